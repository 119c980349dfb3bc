// The containers scripts build or work through: arrays of shares, the AI's
// production queue, lists of sub-unit types, tags and units; and the
// iterator policy's refusal of an iterator kept beyond its call.

#include "source/ai/luacontainers.h"

#include <stdexcept>
#include <string>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/numberformat.h"
#include "source/ai/luaiterator.h"
#include "source/ai/subunitconstructionentry.h"
#include "source/country/countrylist.h"
#include "source/country/countrytag.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unitlist.h"

namespace
{

constexpr double kMaxArraySize = 65536;

// The size of an array a script makes, cut towards zero; a size below 0 or
// above kMaxArraySize, or no number, raises a Lua error instead of making a
// huge array.
struct CScriptArraySize
{
    unsigned int size;

    template <class T>
    operator CArray<T>() const
    {
        CArray<T> array;
        array.SetSize(static_cast<int>(size));
        return array;
    }
};

CScriptArraySize ToScriptArraySize(double number)
{
    if (number > -1.0 && number < kMaxArraySize + 1.0)
        return {static_cast<unsigned int>(number)};
    char text[32];
    FormatFloatGeneral(number, 6, text, sizeof(text));
    throw std::range_error(std::string(text) + " is no array size (0 to 65536)");
}

using CSubUnitConstructionQueue = CList<CSubUnitConstructionEntry>;
using CSubUnitList = CList<const CSubUnitDefinition*>;

// A copy: a reference into the array would outlive an element a later
// resize moves.
CFixedPoint GetFixedPointAt(const CArray<CFixedPoint>& array, CScriptInt index)
{
    return array.GetAt(index);
}

void RefuseEmptyList(const CSubUnitConstructionQueue& queue)
{
    if (queue.IsEmpty())
        throw std::out_of_range("the list is empty");
}

// Copies: the script may remove the node while it holds the entry.
CSubUnitConstructionEntry GetHeadEntry(const CSubUnitConstructionQueue& queue)
{
    RefuseEmptyList(queue);
    return queue.GetHeadData();
}

CSubUnitConstructionEntry GetTailEntry(const CSubUnitConstructionQueue& queue)
{
    RefuseEmptyList(queue);
    return queue.GetTailData();
}

void AppendSubUnit(CSubUnitList& list, const CSubUnitDefinition* type)
{
    list.AddTail(type);
}

} // namespace

namespace luabind
{

template <>
struct default_converter<CScriptArraySize> : script_number_converter<CScriptArraySize>
{
    CScriptArraySize from(lua_State* state, int index) { return ToScriptArraySize(lua_tonumber(state, index)); }
    void to(lua_State* state, const CScriptArraySize& value) { lua_pushnumber(state, value.size); }
};

} // namespace luabind

void RefuseStaleIterator(lua_State* state, unsigned int call)
{
    if (call != GetLuaCallSerial())
        luaL_error(state, "an iterator was used after the call into Lua that made it");
}

luabind::scope BindArrayFloat(const char* name)
{
    using CArrayFloat = CArray<float>;
    return luabind::class_<CArrayFloat>(name)
        .def(luabind::constructor<CScriptArraySize>())
        .def("GetAt", ScriptMethod<CArrayFloat, &CArrayFloat::GetAt>)
        .def("SetAt", ScriptMethod<CArrayFloat, &CArrayFloat::SetAt>);
}

luabind::scope BindArrayFix(const char* name)
{
    using CArrayFix = CArray<CFixedPoint>;
    return luabind::class_<CArrayFix>(name)
        .def(luabind::constructor<CScriptArraySize>())
        .def("GetAt", &GetFixedPointAt)
        .def("SetAt", ScriptMethod<CArrayFix, &CArrayFix::SetAt>);
}

luabind::scope BindSubUnitConstructionQueue(const char* name)
{
    return luabind::class_<CSubUnitConstructionQueue>(name)
        .def("IsEmpty", ScriptMethod<CSubUnitConstructionQueue, &CSubUnitConstructionQueue::IsEmpty>)
        .def("GetHeadData", &GetHeadEntry)
        .def("GetTailData", &GetTailEntry)
        .def("RemoveHead", ScriptMethod<CSubUnitConstructionQueue, &CSubUnitConstructionQueue::RemoveHead>)
        .def("RemoveTail", ScriptMethod<CSubUnitConstructionQueue, &CSubUnitConstructionQueue::RemoveTail>);
}

luabind::scope BindCountryTagList(const char* name)
{
    return luabind::class_<CList<CCountryTag>>(name);
}

luabind::scope BindCountryList(const char* name)
{
    return luabind::class_<CCountryList, CList<CCountryTag>>(name).def(
        "IsEnemy", ScriptMethod<CCountryList, &CCountryList::IsEnemy>);
}

luabind::scope BindUnitList(const char* name)
{
    return luabind::class_<CUnitList>(name).def("GetTotalStrength",
                                                ScriptMethod<CUnitList, &CUnitList::GetTotalStrength>);
}

luabind::scope BindSubUnitList(const char* name)
{
    return luabind::class_<CSubUnitList>(name)
        .def(luabind::constructor<>())
        .def("GetSize", ScriptMethod<CSubUnitList, &CSubUnitList::GetSize>)
        .scope[luabind::def("Append", &AppendSubUnit)];
}
