#include <lua.hpp>

#include <limits>
#include <new>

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

// What a state keeps of a class for its objects: the class and its
// metatable without "__gc".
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
    lua_rawseti(state, -2, kEntryMetatable);
    if (keyed) {
        lua_pushvalue(state, -1);
        lua_rawseti(state, -3, static_cast<int>(id));
    }
    return true;
}

} // namespace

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
