#pragma once

// The iterator policy of the game's Lua classes, for the .cpp files that bind
// them only (it brings luabind through luabinding.h). A member bound with
// morvane_iterator_policy gives Lua, instead of the container it returns, a
// function that yields the container's elements one call at a time and nil
// at the end and after, so that a generic for walks the live container:
//
//   .def("GetUnits", &GetProvinceUnits, morvane_iterator_policy)
//
// The function keeps the container's address, so it must not outlive it: it
// raises a Lua error when used in another call from the game into Lua than
// the one that made it. A list that lost a node or its head since the last
// step (a script removing the head in the walk, the game refilling the list)
// ends the walk with nil, and the node to come is followed only while the
// list still links it, so a freed node is never touched. Nodes appended are
// visited; an array's end is read anew on each step.

#include <exception>
#include <new>

#include "morvanelib/core/array.h"
#include "morvanelib/core/list.h"
#include "morvanelib/lua/luainterface.h"
#include "source/ai/luabinding.h"

template <class T>
struct CListIteratorState
{
    using CNode = typename CList<T>::CNode;

    const CList<T>* list;
    const CNode* next;
    // The list's count and head at the last step.
    int count;
    const CNode* head;
    unsigned int call;

    // Whether the node to come is still the one the walk expects.
    bool IsNextLinked() const
    {
        if (list->GetSize() < count || list->GetHead() != head)
            return false;
        for (const CNode* node = head; node; node = node->next) {
            if (node == next)
                return true;
        }
        return false;
    }
};

template <class T>
struct CArrayIteratorState
{
    const CArray<T>* array;
    // -1 once the end was reached.
    int position;
    unsigned int call;
};

// Raises a Lua error when the call that made the iterator has ended.
void RefuseStaleIterator(lua_State* state, unsigned int call);

// A pointer element becomes a reference to the game's object (nil for a null
// pointer), an element held by value a Lua object holding a copy, a number a
// number. What the conversion throws becomes a Lua error: no C++ exception
// may cross Lua's own frames.
template <class T>
int PushIteratorElement(lua_State* state, const T& element)
{
    try {
        luabind::detail::convert_to_lua(state, element);
        return 1;
    } catch (const std::exception& error) {
        lua_pushstring(state, error.what());
    }
    return lua_error(state);
}

template <class T>
const T& SameElement(const T& element)
{
    return element;
}

// kConvert gives what Lua sees of an element (a province for its id).
template <class T, auto kConvert = &SameElement<T>>
int ListIteratorNext(lua_State* state)
{
    auto* iterator = static_cast<CListIteratorState<T>*>(lua_touserdata(state, lua_upvalueindex(1)));
    RefuseStaleIterator(state, iterator->call);
    if (iterator->next && !iterator->IsNextLinked())
        iterator->next = nullptr;
    const auto* node = iterator->next;
    // A node removed while the game walks the list stays linked until the
    // walk ends; its value may be gone already.
    while (node && node->deleted)
        node = node->next;
    if (!node) {
        lua_pushnil(state);
        return 1;
    }
    iterator->next = node->next;
    iterator->count = iterator->list->GetSize();
    return PushIteratorElement(state, kConvert(node->value));
}

template <class T>
int ArrayIteratorNext(lua_State* state)
{
    auto* iterator = static_cast<CArrayIteratorState<T>*>(lua_touserdata(state, lua_upvalueindex(1)));
    RefuseStaleIterator(state, iterator->call);
    if (iterator->position < 0 || iterator->position >= iterator->array->GetSize()) {
        iterator->position = -1;
        lua_pushnil(state);
        return 1;
    }
    return PushIteratorElement(state, iterator->array->GetAt(iterator->position++));
}

// Pushes the iterator function over the list, starting at its present head.
template <class T, auto kConvert = &SameElement<T>>
void MakeListIterator(lua_State* state, const CList<T>& list)
{
    void* storage = lua_newuserdata(state, sizeof(CListIteratorState<T>));
    new (storage) CListIteratorState<T>{&list, list.GetHead(), list.GetSize(), list.GetHead(), GetLuaCallSerial()};
    lua_pushcclosure(state, &ListIteratorNext<T, kConvert>, 1);
}

// The same iterator function as a value to return from a bound function.
template <class T, auto kConvert = &SameElement<T>>
luabind::object ListIteratorObject(lua_State* state, const CList<T>& list)
{
    MakeListIterator<T, kConvert>(state, list);
    luabind::object iterator(luabind::from_stack(state, -1));
    lua_pop(state, 1);
    return iterator;
}

template <class T>
void MakeArrayIterator(lua_State* state, const CArray<T>& array)
{
    void* storage = lua_newuserdata(state, sizeof(CArrayIteratorState<T>));
    new (storage) CArrayIteratorState<T>{&array, 0, GetLuaCallSerial()};
    lua_pushcclosure(state, &ArrayIteratorNext<T>, 1);
}

struct CIteratorConverter
{
    template <class T>
    void apply(lua_State* state, const CList<T>& list)
    {
        MakeListIterator(state, list);
    }

    template <class T>
    void apply(lua_State* state, const CArray<T>& array)
    {
        MakeArrayIterator(state, array);
    }
};

// Applies to the result (index 0) of the bound function.
struct CIteratorPolicy : luabind::conversion_policy<0>
{
    static void precall(lua_State*, const luabind::index_map&) {}
    static void postcall(lua_State*, const luabind::index_map&) {}

    template <class T, class TDirection>
    struct apply
    {
        using type = CIteratorConverter;
    };
};

inline constexpr luabind::detail::policy_cons<CIteratorPolicy, luabind::detail::null_type> morvane_iterator_policy = {};
