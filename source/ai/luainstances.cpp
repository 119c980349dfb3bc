#include <lua.hpp>

#include <limits>
#include <new>
#include <typeinfo>

#include "source/ai/luabinding.h"

namespace
{

// The registry key of a state's table of the entries below, by class id.
const char kMetatablesKey = 0;

// A copy of the class's metatable for its objects without "__gc": Lua then
// frees such an object as it frees a string, where a finaliser cost more than
// the getter that made it. A copy, not a new table of luabind's, keeps the
// very operator functions: Lua compares two objects only when both have the
// same one.
void PushMetatableWithoutFinaliser(lua_State* state, const luabind::detail::class_rep& type)
{
    lua_newtable(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, type.metatable_ref());
    for (lua_pushnil(state); lua_next(state, -2);) {
        lua_pushvalue(state, -2);
        lua_insert(state, -2);
        lua_rawset(state, -5);
    }
    lua_pop(state, 1);
    lua_pushnil(state);
    lua_setfield(state, -2, "__gc");
}

// Whether luabind's lookup of an object's member, a raw get in the class's
// table, would find the same as Lua's own lookup through that table: the
// table has no metatable and no properties, whose getters luabind calls.
bool IsPlainClassTable(lua_State* state, const luabind::detail::class_rep& type)
{
    type.get_table(state);
    bool plain = !lua_getmetatable(state, -1);
    if (!plain)
        lua_pop(state, 1);
    for (lua_pushnil(state); plain && lua_next(state, -2); lua_pop(state, 1))
        plain = lua_tocfunction(state, -1) != &luabind::detail::property_tag;
    lua_pop(state, plain ? 1 : 2);
    return plain;
}

// An object's first field of its own makes luabind give it a table of its
// own, which only luabind's lookup reads: the object takes the metatable
// with that lookup, the upvalue.
int SetOwnField(lua_State* state)
{
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_setmetatable(state, 1);
    lua_getfield(state, lua_upvalueindex(1), "__newindex");
    lua_insert(state, 1);
    lua_call(state, 3, 0);
    return 0;
}

// Pushes the metatable for new objects of the class, given the one without
// "__gc" on top: for a plain class table a copy that finds members through
// the table itself, without a call into luabind for each.
void PushMetatableForNewObjects(lua_State* state, const luabind::detail::class_rep& type)
{
    if (!IsPlainClassTable(state, type)) {
        lua_pushvalue(state, -1);
        return;
    }
    lua_newtable(state);
    for (lua_pushnil(state); lua_next(state, -3);) {
        lua_pushvalue(state, -2);
        lua_insert(state, -2);
        lua_rawset(state, -4);
    }
    type.get_table(state);
    lua_setfield(state, -2, "__index");
    lua_pushvalue(state, -2);
    lua_pushcclosure(state, &SetOwnField, 1);
    lua_setfield(state, -2, "__newindex");
}

// What a state keeps of a class for its objects: the class and the metatable
// of its new objects.
enum
{
    kEntryClass = 1,
    kEntryMetatable
};

// Pushes the table of the entries by class id, made on first use.
void PushClassEntries(lua_State* state)
{
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kMetatablesKey);
    if (!lua_isnil(state, -1))
        return;
    lua_pop(state, 1);
    lua_newtable(state);
    lua_pushvalue(state, -1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kMetatablesKey);
}

// Pushes the entry of the class of the id into the entries on top, made on
// first use; false, and nothing pushed, when no class has the id. The ids
// luabind gives the dynamic types it met unregistered lie beyond an int: no
// class has them, and they would wrap onto the ids of registered classes.
bool PushClassEntry(lua_State* state, luabind::detail::class_id id)
{
    using luabind::detail::class_map;
    const bool keyed = id <= static_cast<luabind::detail::class_id>(std::numeric_limits<int>::max());
    if (keyed) {
        lua_rawgeti(state, -1, static_cast<int>(id));
        if (!lua_isnil(state, -1))
            return true;
        lua_pop(state, 1);
    }
    lua_rawgetp(state, LUA_REGISTRYINDEX, &luabind::detail::class_map_tag);
    const class_map& classes = *static_cast<const class_map*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    luabind::detail::class_rep* type = classes.get(id);
    if (type == nullptr)
        return false;
    lua_createtable(state, 2, 0);
    lua_pushlightuserdata(state, type);
    lua_rawseti(state, -2, kEntryClass);
    PushMetatableWithoutFinaliser(state, *type);
    PushMetatableForNewObjects(state, *type);
    lua_rawseti(state, -3, kEntryMetatable);
    lua_pop(state, 1);
    if (keyed) {
        lua_pushvalue(state, -1);
        lua_rawseti(state, -3, static_cast<int>(id));
    }
    return true;
}

} // namespace

// The ids of registered classes are kept under their type's address in the
// table of the entries; a type met unregistered may yet be registered, so its
// id is not kept.
luabind::detail::class_id FindRegisteredDynamicClass(lua_State* state, const std::type_info& type)
{
    PushClassEntries(state);
    lua_rawgetp(state, -1, &type);
    const luabind::detail::class_id id = lua_isnumber(state, -1)
                                             ? static_cast<luabind::detail::class_id>(lua_tointeger(state, -1))
                                             : luabind::detail::unknown_class;
    lua_pop(state, 2);
    return id;
}

void KeepRegisteredDynamicClass(lua_State* state, const std::type_info& type, luabind::detail::class_id id)
{
    lua_rawgetp(state, LUA_REGISTRYINDEX, &luabind::detail::class_map_tag);
    const auto& classes = *static_cast<const luabind::detail::class_map*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    if (classes.get(id) == nullptr)
        return;
    PushClassEntries(state);
    lua_pushinteger(state, static_cast<lua_Integer>(id));
    lua_rawsetp(state, -2, &type);
    lua_pop(state, 1);
}

// As luabind makes an object of a class, but for the metatable.
luabind::detail::object_rep* PushInstanceWithoutFinaliser(lua_State* state, luabind::detail::class_id id)
{
    using luabind::detail::class_rep;
    using luabind::detail::object_rep;
    PushClassEntries(state);
    if (!PushClassEntry(state, id)) {
        lua_pop(state, 1);
        return nullptr;
    }
    lua_rawgeti(state, -1, kEntryClass);
    auto* type = static_cast<class_rep*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    auto* instance = new (lua_newuserdata(state, sizeof(object_rep))) object_rep(nullptr, type);
    type->get_table(state);
    lua_setuservalue(state, -2);
    lua_rawgeti(state, -2, kEntryMetatable);
    lua_setmetatable(state, -2);
    lua_replace(state, -3);
    lua_pop(state, 1);
    return instance;
}
