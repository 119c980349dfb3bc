#include <lua.hpp>

#include <new>
#include <typeinfo>
#include <vector>

#include "morvanelib/lua/luablockpool.h"
#include "source/ai/luabinding.h"

namespace
{

// Pushes a new table with the fields of the table at the index.
void PushCopyOfTable(lua_State* state, int index)
{
    const int source = lua_absindex(state, index);
    lua_newtable(state);
    for (lua_pushnil(state); lua_next(state, source);) {
        lua_pushvalue(state, -2);
        lua_insert(state, -2);
        lua_rawset(state, -4);
    }
}

// A copy of the class's metatable for its objects without "__gc": Lua then
// frees such an object as it frees a string, where a finaliser cost more than
// the getter that made it. A copy, not a new table of luabind's, keeps the
// very operator functions: Lua compares two objects only when both have the
// same one.
void PushMetatableWithoutFinaliser(lua_State* state, const luabind::detail::class_rep& type)
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, type.metatable_ref());
    PushCopyOfTable(state, -1);
    lua_remove(state, -2);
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
    PushCopyOfTable(state, -1);
    type.get_table(state);
    lua_setfield(state, -2, "__index");
    lua_pushvalue(state, -2);
    lua_pushcclosure(state, &SetOwnField, 1);
    lua_setfield(state, -2, "__newindex");
}

// What a state keeps of the classes for its objects: by class id, the class
// and the registry reference of its objects' metatable, and the ids luabind
// gave the dynamic types it met. A type met unregistered keeps the id luabind
// gave it, of no class, until the id its class would take names one.
class CClassEntries
{
public:
    explicit CClassEntries(lua_State* state)
    {
        lua_rawgetp(state, LUA_REGISTRYINDEX, &luabind::detail::class_map_tag);
        m_classes = static_cast<const luabind::detail::class_map*>(lua_touserdata(state, -1));
        lua_pop(state, 1);
    }

    struct CEntry
    {
        luabind::detail::class_rep* type = nullptr;
        int metatable = LUA_NOREF;
    };

    // The entry of the class of the id, made on first use; null when no class
    // has the id.
    const CEntry* Find(lua_State* state, luabind::detail::class_id id)
    {
        if (id < m_byId.size() && m_byId[id].type != nullptr)
            return &m_byId[id];
        luabind::detail::class_rep* type = m_classes->get(id);
        if (type == nullptr)
            return nullptr;
        if (id >= m_byId.size())
            m_byId.resize(id + 1);
        PushMetatableWithoutFinaliser(state, *type);
        PushMetatableForNewObjects(state, *type);
        m_byId[id].metatable = luaL_ref(state, LUA_REGISTRYINDEX);
        lua_pop(state, 1);
        m_byId[id].type = type;
        return &m_byId[id];
    }

    luabind::detail::class_id FindDynamicClass(const std::type_info& type)
    {
        const CDynamicClass* known = FindKnownType(type);
        if (known == nullptr || (known->id != known->registeredId && m_classes->get(known->registeredId)))
            return luabind::detail::unknown_class;
        return known->id;
    }

    void KeepDynamicClass(const std::type_info& type, luabind::detail::class_id id)
    {
        const luabind::detail::class_id registeredId =
            m_classes->get(id) ? id : luabind::detail::allocate_class_id(luabind::type_id(type));
        if (CDynamicClass* known = FindKnownType(type))
            *known = {&type, id, registeredId};
        else
            m_dynamicClasses.push_back({&type, id, registeredId});
    }

private:
    // The id luabind gave the type, and the one its class takes once
    // registered.
    struct CDynamicClass
    {
        const std::type_info* type;
        luabind::detail::class_id id;
        luabind::detail::class_id registeredId;
    };

    CDynamicClass* FindKnownType(const std::type_info& type)
    {
        for (CDynamicClass& known : m_dynamicClasses) {
            if (known.type == &type)
                return &known;
        }
        return nullptr;
    }

    // luabind's classes of the state, which live as long as it does.
    const luabind::detail::class_map* m_classes;
    std::vector<CEntry> m_byId;
    std::vector<CDynamicClass> m_dynamicClasses;
};

// The address is the registry key of the state's entries.
const char kClassEntriesKey = 0;

int DestroyClassEntries(lua_State* state)
{
    if (void** words = CLuaBlockPool::FindStateWords(state))
        words[kStateWordClassEntries] = nullptr;
    static_cast<CClassEntries*>(lua_touserdata(state, 1))->~CClassEntries();
    return 0;
}

// The state's entries, made on first use; they go as the state closes. The
// registry holds them, the state's memory keeps where they are.
CClassEntries& GetClassEntries(lua_State* state)
{
    void** words = CLuaBlockPool::FindStateWords(state);
    if (words != nullptr && words[kStateWordClassEntries] != nullptr)
        return *static_cast<CClassEntries*>(words[kStateWordClassEntries]);
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kClassEntriesKey);
    auto* entries = static_cast<CClassEntries*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    if (entries == nullptr) {
        entries = new (lua_newuserdata(state, sizeof(CClassEntries))) CClassEntries(state);
        lua_createtable(state, 0, 1);
        lua_pushcfunction(state, &DestroyClassEntries);
        lua_setfield(state, -2, "__gc");
        lua_setmetatable(state, -2);
        lua_rawsetp(state, LUA_REGISTRYINDEX, &kClassEntriesKey);
    }
    if (words != nullptr)
        words[kStateWordClassEntries] = entries;
    return *entries;
}

} // namespace

luabind::detail::class_id FindDynamicClass(lua_State* state, const std::type_info& type)
{
    return GetClassEntries(state).FindDynamicClass(type);
}

void KeepDynamicClass(lua_State* state, const std::type_info& type, luabind::detail::class_id id)
{
    GetClassEntries(state).KeepDynamicClass(type, id);
}

// As luabind makes an object of a class, but for the metatable.
luabind::detail::object_rep* PushInstanceWithoutFinaliser(lua_State* state, luabind::detail::class_id id)
{
    using luabind::detail::object_rep;
    const CClassEntries::CEntry* entry = GetClassEntries(state).Find(state, id);
    if (entry == nullptr)
        return nullptr;
    auto* instance = new (lua_newuserdata(state, sizeof(object_rep))) object_rep(nullptr, entry->type);
    entry->type->get_table(state);
    lua_setuservalue(state, -2);
    lua_rawgeti(state, LUA_REGISTRYINDEX, entry->metatable);
    lua_setmetatable(state, -2);
    return instance;
}
