#pragma once

// The frame of the game's Lua classes, for the .cpp files that bind them
// only: it brings luabind, which no other header may include.

#include <lua.hpp>

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <luabind/exception_handler.hpp>
#include <luabind/luabind.hpp>

#include "morvanelib/core/fixedpoint.h"
#include "source/country/countrytag.h"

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

class CAIEspionageMinister;
class CAIForeignMinister;
class CAIPoliticsMinister;
class CAIProductionMinister;
class CAIStrategy;
class CAITechMinister;
class CCountry;
class CDiplomacyStatus;
class CDistributionSetting;
class CGoodsPool;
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
             CAITechMinister, CCountry, CDiplomacyStatus, CDistributionSetting, CGoodsPool, CIdeology, CIdeologyGroup,
             CKovAI, CLaw, CLawGroup, CProvince>;

// The object a pointer or reference of type T refers to, with its constness.
template <class T>
using CScriptReferee = std::remove_pointer_t<std::remove_reference_t<T>>;

// Whether T is a pointer or reference to a lasting object.
template <class T>
constexpr bool kRefersToLastingObject =
    (std::is_pointer_v<T> || std::is_reference_v<T>) &&
    kIsLastingScriptObject<std::remove_cv_t<CScriptReferee<T>>>;

// Pushes the Lua object that the object, as a pointer to a type named by
// the address typeKey, got earlier in the running call; else the one pushNew
// pushes, kept as the object's for the rest of the call. Outside a call,
// where the game goes on and may free the object, it keeps none.
void PushLastingObject(lua_State* state, const void* object, const void* typeKey,
                       void (*pushNew)(lua_State* state, const void* object));

template <class T>
struct CLastingObjectsKey
{
    static constexpr char key = 0;
};

// What the glue keeps in the words of a state's memory (CLuaBlockPool's
// FindStateWords): its classes for objects without a finaliser, and the
// index of the running call's lasting objects.
enum EStateWord
{
    kStateWordClassEntries,
    kStateWordLastingObjects
};

// The bytes for the holder inside luabind's object: its allocate takes the
// heap beyond them, which only the finaliser would free.
constexpr std::size_t kInstanceHolderBytes = 32;

// Pushes a new Lua object of the class registered under the id, with the
// class's members, whose metatable is a copy of the class's without "__gc";
// its holder is still to be set. Null, and nothing pushed, for an id that
// names no class of the state.
luabind::detail::object_rep* PushInstanceWithoutFinaliser(lua_State* state, luabind::detail::class_id id);

// The values that scripts get by value of the game, as a new object each:
// small, and freed without a destructor.
template <class T>
constexpr bool kIsInPlaceValue = kIsOneOf<T, CFixedPoint, CCountryTag>;

// The holder of such a value's copy, inside its Lua object: a result costs
// Lua one block, not a second one on the heap, and no finaliser.
template <class T>
class CValueHolder final : public luabind::detail::instance_holder
{
public:
    explicit CValueHolder(const T& value) : instance_holder(false), m_value(value) {}

    std::pair<void*, int> get(const luabind::detail::cast_graph& casts,
                              luabind::detail::class_id target) const override
    {
        const luabind::detail::class_id own = luabind::detail::registered_class<T>::id;
        void* value = const_cast<T*>(&m_value);
        if (target == own)
            return {value, 0};
        return casts.cast(value, own, target, own, value);
    }

    // Lua keeps the value; nothing can take it over.
    void release() override { throw std::runtime_error("a value held by Lua cannot be adopted"); }

private:
    T m_value;
};

// Pushes a new Lua object of the value's class holding a copy of it.
template <class T>
void PushInPlaceValue(lua_State* state, const T& value)
{
    using namespace luabind::detail;
    static_assert(std::is_trivially_destructible_v<T>);
    static_assert(sizeof(CValueHolder<T>) <= kInstanceHolderBytes);
    object_rep* instance = PushInstanceWithoutFinaliser(state, registered_class<T>::id);
    if (instance == nullptr)
        throw std::runtime_error("a value's class is not registered in this Lua state");
    instance->set_instance(new (instance->allocate(sizeof(CValueHolder<T>))) CValueHolder<T>(value));
}

// What a Lua object that refers to a game object holds, as luabind's holder
// of a plain pointer holds it but within the 32 bytes inside luabind's
// object: the address and the object's dynamic class. It owns nothing, so
// the object needs neither a heap block nor a finaliser.
template <class T>
class CReferenceHolder final : public luabind::detail::instance_holder
{
public:
    CReferenceHolder(T* object, luabind::detail::class_id dynamicClass)
        : instance_holder(std::is_const_v<T>), m_object(object), m_dynamicClass(dynamicClass)
    {
    }

    std::pair<void*, int> get(const luabind::detail::cast_graph& casts,
                              luabind::detail::class_id target) const override
    {
        if (target == luabind::detail::registered_class<T*>::id)
            return {&m_object, 0};
        void* address = const_cast<void*>(static_cast<const void*>(m_object));
        // luabind's cast answers the same for the object's own class, after a
        // call and a dynamic cast that most member calls need not pay.
        if (target == luabind::detail::registered_class<T>::id)
            return {address, 0};
        return casts.cast(address, luabind::detail::registered_class<T>::id, target, m_dynamicClass,
                          DynamicAddress());
    }

    void release() override { throw std::runtime_error("the game's object cannot be adopted"); }

private:
    void* DynamicAddress() const
    {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<void*>(const_cast<std::remove_const_t<T>*>(m_object));
        else
            return const_cast<void*>(static_cast<const void*>(m_object));
    }

    mutable T* m_object;
    luabind::detail::class_id m_dynamicClass;
};

// The id luabind gave the type in the state earlier while it still holds,
// else luabind's unknown_class.
luabind::detail::class_id FindDynamicClass(lua_State* state, const std::type_info& type);
// Keeps the id luabind gave the type for later objects.
void KeepDynamicClass(lua_State* state, const std::type_info& type, luabind::detail::class_id id);

// The class id of the object's dynamic type, as luabind finds it, but
// without comparing type names each time.
template <class T>
luabind::detail::class_id GetDynamicClass(lua_State* state, T* object)
{
    using namespace luabind::detail;
    if constexpr (std::is_polymorphic_v<T>) {
        const std::type_info& type = typeid(*object);
        class_id id = FindDynamicClass(state, type);
        if (id == unknown_class) {
            id = get_dynamic_class(state, object).first;
            KeepDynamicClass(state, type, id);
        }
        return id;
    } else
        return get_dynamic_class(state, object).first;
}

// Pushes a new Lua object that refers to the game's object, of the class of
// its dynamic type as luabind makes one: Lua frees it as it frees a string.
template <class T>
void PushGameReference(lua_State* state, T* object)
{
    using namespace luabind::detail;
    static_assert(sizeof(CReferenceHolder<T>) <= kInstanceHolderBytes);
    const class_id dynamicClass = GetDynamicClass(state, object);
    object_rep* instance = PushInstanceWithoutFinaliser(state, dynamicClass);
    if (instance == nullptr)
        instance = PushInstanceWithoutFinaliser(state, registered_class<T>::id);
    if (instance == nullptr)
        throw std::runtime_error("Trying to use unregistered class");
    instance->set_instance(new (instance->allocate(sizeof(CReferenceHolder<T>)))
                               CReferenceHolder<T>(object, dynamicClass));
}

// Pushes the Lua object of a lasting object: the one it got earlier in this
// call, else a new one that it keeps for the rest of the call.
template <class T>
void PushLastingObject(lua_State* state, T* object)
{
    if (object == nullptr) {
        lua_pushnil(state);
        return;
    }
    PushLastingObject(state, object, &CLastingObjectsKey<T>::key, [](lua_State* lua, const void* pushed) {
        PushGameReference(lua, static_cast<T*>(const_cast<void*>(pushed)));
    });
}

// Whether T is a pointer or reference to an object of a class that luabind
// passes as its own object: not a value wrapper (luabind::object and its kin).
template <class T>
constexpr bool kRefersToGameObject = (std::is_pointer_v<T> || std::is_reference_v<T>) &&
                                     std::is_class_v<CScriptReferee<T>> &&
                                     !luabind::is_value_wrapper_arg<T>::value;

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

// A fixed-point or tag result is a new object of its own, as every result
// is; it is only made without a heap copy or a finaliser. Scripts' objects
// come back as before.
template <class T>
struct default_converter<T, std::enable_if_t<kIsInPlaceValue<T>>> : detail::value_converter
{
    using type = default_converter;
    using detail::value_converter::apply;
    void apply(lua_State* state, const T& value) { PushInPlaceValue(state, value); }
};

// A game object passed to Lua by pointer or reference, the way luabind passes
// any but without a finaliser; a lasting one with one Lua object in a call.
template <class T>
struct default_converter<T, std::enable_if_t<kRefersToGameObject<T>>> : detail::default_converter_generator<T>::type
{
    using Referee = CScriptReferee<T>;
    using detail::default_converter_generator<T>::type::apply;
    void apply(lua_State* state, Referee* object) { Push(state, object); }
    void apply(lua_State* state, Referee& object) { Push(state, &object); }

private:
    static void Push(lua_State* state, Referee* object)
    {
        if constexpr (kRefersToLastingObject<T>)
            PushLastingObject(state, object);
        else if (object == nullptr)
            lua_pushnil(state);
        else
            PushGameReference(state, object);
    }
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

// Calls the luabind function that a direct entry stands in front of, its
// upvalue, with the entry's arguments, and answers its results.
int CallBoundFunction(lua_State* state);

// A bound function's entry for the calls that scripts make most: the same
// conversions luabind's call makes, without its search through overloads.
// A call it does not take (another count of arguments, or one luabind would
// not convert) goes to the luabind function, which reports the error.
template <auto kFunction>
struct CDirectEntry;

template <class TResult, class... TArguments, TResult (*kFunction)(TArguments...)>
struct CDirectEntry<kFunction>
{
    static_assert(!(std::is_same_v<TArguments, lua_State*> || ...), "an argument that takes no Lua value");

    static int Enter(lua_State* state)
    {
        const int arguments = lua_gettop(state);
        if (arguments != static_cast<int>(sizeof...(TArguments)))
            return CallBoundFunction(state);
        const int results = Call(state, arguments, std::index_sequence_for<TArguments...>());
        return results == kFailed ? lua_error(state) : results;
    }

private:
    static constexpr int kFailed = -1;

    template <class T>
    using CFromLua = typename luabind::detail::default_policy::template apply<T, luabind::detail::lua_to_cpp>::type;
    using CToLua = typename luabind::detail::default_policy::template apply<TResult, luabind::detail::cpp_to_lua>::type;

    // kFailed once the error of an exception is on the stack, as luabind
    // leaves it.
    template <std::size_t... kIndexes>
    static int Call(lua_State* state, int arguments, std::index_sequence<kIndexes...>)
    {
        std::tuple<CFromLua<TArguments>...> converters;
        if (((std::get<kIndexes>(converters).match(state, LUABIND_DECORATE_TYPE(TArguments), kIndexes + 1) < 0) ||
             ...))
            return CallBoundFunction(state);
        try {
            if constexpr (std::is_void_v<TResult>)
                kFunction(std::get<kIndexes>(converters).apply(state, LUABIND_DECORATE_TYPE(TArguments), kIndexes + 1)...);
            else
                CToLua().apply(state, kFunction(std::get<kIndexes>(converters).apply(
                                          state, LUABIND_DECORATE_TYPE(TArguments), kIndexes + 1)...));
        } catch (...) {
            luabind::detail::handle_exception_aux(state);
            return kFailed;
        }
        return lua_gettop(state) - arguments;
    }
};

// A member of a class that scripts call through its direct entry.
struct CDirectMember
{
    const char* name;
    lua_CFunction entry;
};

template <auto kFunction>
constexpr CDirectMember DirectMember(const char* name)
{
    return {name, &CDirectEntry<kFunction>::Enter};
}

// Registered after the class of the id, puts the direct entries in front of
// its members of those names; a name that is no member, or one with
// overloads, is refused.
luabind::scope DirectMembers(luabind::detail::class_id type, std::initializer_list<CDirectMember> members);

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
