/*
 * Swaps chosen members in a luabind class's table for C closures, each keeping the bound function
 * it replaces as its first upvalue. DirectMembers wraps the list in a registration that finds the
 * class by id, so it must run after the class's own. An entry can pass a call on to
 * CallBoundFunction, which runs that upvalue with the same arguments. A missing or overloaded
 * member ends the registration with an exception.
 */
#include <lua.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <luabind/make_function.hpp>

#include "source/ai/luabinding.h"

int CallBoundFunction(lua_State* state)
{
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    // With two arguments the stack now holds the function and both of them, so the top is 3 and
    // the call takes 2. It consumes them all, leaving just the results to count.
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

namespace
{

// Whether the value on top is a luabind function without overloads: a
// direct entry would take calls that another overload might fit better.
bool IsSingleBoundFunction(lua_State* state)
{
    if (!luabind::detail::is_luabind_function(state, -1) || !lua_getupvalue(state, -1, 1))
        return false;
    // Upvalue 1 points to the function object, whose next links to a further overload.
    const auto* function = *static_cast<luabind::detail::function_object* const*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return function->next == nullptr;
}

class CDirectMembersRegistration : public luabind::detail::registration
{
public:
    CDirectMembersRegistration(luabind::detail::class_id type, std::initializer_list<CDirectMember> members)
        : m_type(type), m_members(members)
    {
    }

private:
    // A refusal leaves the stack as it found it, as luabind expects.
    void register_(lua_State* state) const override
    {
        lua_rawgetp(state, LUA_REGISTRYINDEX, &luabind::detail::class_map_tag);
        const auto* classes = static_cast<const luabind::detail::class_map*>(lua_touserdata(state, -1));
        lua_pop(state, 1);
        luabind::detail::class_rep* type = classes ? classes->get(m_type) : nullptr;
        if (type == nullptr)
            throw std::logic_error("direct members of a class not registered");
        const int top = lua_gettop(state);
        type->get_table(state);
        for (const CDirectMember& member : m_members) {
            if (!PutInFront(state, member)) {
                lua_settop(state, top);
                throw std::logic_error(std::string("no single bound member for a direct entry: ") + member.name);
            }
        }
        lua_settop(state, top);
    }

    // Replaces the member of the class table on top by its direct entry.
    static bool PutInFront(lua_State* state, const CDirectMember& member)
    {
        lua_pushstring(state, member.name);
        lua_rawget(state, -2);
        if (!IsSingleBoundFunction(state))
            return false;
        lua_pushstring(state, member.name);
        // Leaves table, name, function. The closure then takes the function as its upvalue, so the
        // table is at -3 for the raw set.
        lua_insert(state, -2);
        lua_pushcclosure(state, member.entry, 1);
        lua_rawset(state, -3);
        return true;
    }

    luabind::detail::class_id m_type;
    std::vector<CDirectMember> m_members;
};

} // namespace

luabind::scope DirectMembers(luabind::detail::class_id type, std::initializer_list<CDirectMember> members)
{
    return luabind::scope(std::make_unique<CDirectMembersRegistration>(type, members));
}
