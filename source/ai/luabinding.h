#pragma once

// The frame of the game's Lua classes, for the .cpp files that bind them
// only: it brings luabind, which no other header may include.

#include <lua.hpp>

#include <type_traits>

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

class CAIEspionageMinister;
class CAIForeignMinister;
class CAIPoliticsMinister;
class CAIProductionMinister;
class CAIStrategy;
class CAITechMinister;
class CCountry;
class CDiplomacyStatus;
class CDistributionSetting;
class CIdeology;
class CIdeologyGroup;
class CKovAI;
class CLaw;
class CLawGroup;
class CProvince;

template <class T, class... TClasses>
constexpr bool kIsOneOf = (std::is_same_v<T, TClasses> || ...);

// The game's objects that live as long as the game does, and that Lua only
// refers to: never a copy that Lua owns and may collect, nor a part of one.
// While one call from the game into Lua runs none of them goes, so each gets
// one Lua object for the whole call, however often scripts ask for it.
template <class T>
constexpr bool kIsLastingScriptObject =
    kIsOneOf<T, CAIEspionageMinister, CAIForeignMinister, CAIPoliticsMinister, CAIProductionMinister, CAIStrategy,
             CAITechMinister, CCountry, CDiplomacyStatus, CDistributionSetting, CIdeology, CIdeologyGroup, CKovAI, CLaw,
             CLawGroup, CProvince>;

// The object a pointer or reference of type T refers to, with its constness.
template <class T>
using CScriptReferee = std::remove_pointer_t<std::remove_reference_t<T>>;

// Whether T is a pointer or reference to a lasting object.
template <class T>
constexpr bool kRefersToLastingObject =
    (std::is_pointer_v<T> || std::is_reference_v<T>) &&
    kIsLastingScriptObject<std::remove_cv_t<CScriptReferee<T>>>;

// The Lua object that the object, as a pointer to a type named by the
// address typeKey, got earlier in the running call: pushed, or false.
bool PushKnownLastingObject(lua_State* state, const void* object, const void* typeKey);
// Keeps the Lua object on top of the stack as the object's for the rest of
// the running call; nothing outside a call, where the game goes on and may
// free the object.
void KeepLastingObject(lua_State* state, const void* object, const void* typeKey);

template <class T>
struct CLastingObjectsKey
{
    static constexpr char key = 0;
};

// Pushes the Lua object of a lasting object: the one it got earlier in this
// call, else a new one that it keeps for the rest of the call.
template <class T>
void PushLastingObject(lua_State* state, T* object)
{
    if (object == nullptr) {
        lua_pushnil(state);
        return;
    }
    if (PushKnownLastingObject(state, object, &CLastingObjectsKey<T>::key))
        return;
    luabind::detail::make_instance(state, object);
    KeepLastingObject(state, object, &CLastingObjectsKey<T>::key);
}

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

// A lasting object passed to Lua by pointer or reference, the way luabind
// passes any, but with one Lua object for it in a call.
template <class T>
struct default_converter<T, std::enable_if_t<kRefersToLastingObject<T>>> : detail::default_converter_generator<T>::type
{
    using Referee = CScriptReferee<T>;
    using detail::default_converter_generator<T>::type::apply;
    void apply(lua_State* state, Referee* object) { PushLastingObject(state, object); }
    void apply(lua_State* state, Referee& object) { PushLastingObject(state, &object); }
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
