#pragma once

// The frame of the game's Lua classes, for the .cpp files that bind them
// only: it brings luabind, which no other header may include.

#include <lua.hpp>

#include <luabind/luabind.hpp>

#include "morvanelib/core/fixedpoint.h"

// A Lua number passed for a 32-bit integer, cut towards zero. NaN, the
// infinities and numbers beyond the integer's range raise a Lua error instead
// of becoming an arbitrary value.
struct CScriptInt
{
    int value;
    operator int() const { return value; }
};

struct CScriptUnsigned
{
    unsigned int value;
    operator unsigned int() const { return value; }
};

// A Lua string passed for a text; nil raises a Lua error instead of becoming
// a null pointer.
struct CScriptText
{
    const char* text;
    operator const char*() const { return text; }
};

CScriptInt ToScriptInt(double number);
CScriptUnsigned ToScriptUnsigned(double number);

// Pushes a new Lua object of the class CFixedPoint that holds the value in
// place, with no copy on the heap behind it and no finaliser.
void PushFixedPoint(lua_State* state, const CFixedPoint& value);

namespace luabind
{

template <class T>
struct script_number_converter : native_converter_base<T>
{
    static int compute_score(lua_State* state, int index) { return lua_type(state, index) == LUA_TNUMBER ? 0 : -1; }
    void to(lua_State* state, const T& value) { lua_pushnumber(state, static_cast<lua_Number>(value.value)); }
};

template <>
struct default_converter<CScriptInt> : script_number_converter<CScriptInt>
{
    CScriptInt from(lua_State* state, int index) { return ToScriptInt(lua_tonumber(state, index)); }
};

template <>
struct default_converter<CScriptUnsigned> : script_number_converter<CScriptUnsigned>
{
    CScriptUnsigned from(lua_State* state, int index) { return ToScriptUnsigned(lua_tonumber(state, index)); }
};

// A fixed-point result is a new object of its own, as every result is; it
// is only made without a heap copy or a finaliser. Scripts' objects come
// back as before.
template <>
struct default_converter<CFixedPoint> : detail::value_converter
{
    using type = default_converter;
    using detail::value_converter::apply;
    void apply(lua_State* state, const CFixedPoint& value) { PushFixedPoint(state, value); }
};

template <>
struct default_converter<CScriptText> : native_converter_base<CScriptText>
{
    static int compute_score(lua_State* state, int index) { return lua_type(state, index) == LUA_TSTRING ? 0 : -1; }
    CScriptText from(lua_State* state, int index) { return {lua_tostring(state, index)}; }
    void to(lua_State* state, const CScriptText& value) { lua_pushstring(state, value.text); }
};

} // namespace luabind

// The type a bound function takes from Lua for a parameter of type T.
template <class T>
struct CScriptArgument
{
    using Type = T;
};

template <>
struct CScriptArgument<int>
{
    using Type = CScriptInt;
};

template <>
struct CScriptArgument<unsigned int>
{
    using Type = CScriptUnsigned;
};

template <>
struct CScriptArgument<const char*>
{
    using Type = CScriptText;
};

// A member function as Lua calls it: on an object of TSelf (the class as
// registered, which may derive from the function's class), with its integer
// and text parameters checked. A non-constant function does not match a
// constant object.
template <class TSelf, auto kMethod>
struct CScriptMethod;

template <class TSelf, class TClass, class TResult, class... TArguments, TResult (TClass::*kMethod)(TArguments...)>
struct CScriptMethod<TSelf, kMethod>
{
    static TResult Call(TSelf& self, typename CScriptArgument<TArguments>::Type... arguments)
    {
        TClass& object = self;
        return (object.*kMethod)(arguments...);
    }
};

template <class TSelf, class TClass, class TResult, class... TArguments,
          TResult (TClass::*kMethod)(TArguments...) const>
struct CScriptMethod<TSelf, kMethod>
{
    static TResult Call(const TSelf& self, typename CScriptArgument<TArguments>::Type... arguments)
    {
        const TClass& object = self;
        return (object.*kMethod)(arguments...);
    }
};

// Binds a member function of the registered class TSelf for Lua:
// .def("AddDays", &ScriptMethod<CKovDate, &CGregorianDate::AddDays>).
template <class TSelf, auto kMethod>
constexpr auto ScriptMethod = &CScriptMethod<TSelf, kMethod>::Call;

// The classes of the game's Lua interface, each registered under the name
// given, in the order of RegisterLuaAPI.
luabind::scope BindID(const char* name);
luabind::scope BindFixedPoint(const char* name);
luabind::scope BindString(const char* name);
luabind::scope BindDate(const char* name);
luabind::scope BindCountryTag(const char* name);
luabind::scope BindNullTag(const char* name);
luabind::scope BindCountryDataBase(const char* name);
luabind::scope BindSimpleRandom(const char* name);

// The country AI, its agents and ministers, and the decisions and scopes
// they weigh (source/ai/luaai.cpp).
luabind::scope BindAI(const char* name);
luabind::scope BindAIStrategy(const char* name);
luabind::scope BindAISubscriber(const char* name);
luabind::scope BindAIAgent(const char* name);
luabind::scope BindForeignMinister(const char* name);
luabind::scope BindProductionMinister(const char* name);
luabind::scope BindEspionageMinister(const char* name);
luabind::scope BindTechMinister(const char* name);
luabind::scope BindPoliticsMinister(const char* name);
luabind::scope BindAIIntel(const char* name);
luabind::scope BindDecision(const char* name);
luabind::scope BindEventScope(const char* name);
