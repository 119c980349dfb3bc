// The small value types every other Lua class takes or returns: fixed-point
// numbers, engine strings, dates, country tags, identities and generators.

#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/numberformat.h"
#include "morvanelib/core/random.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/cid.h"
#include "source/ai/luabinding.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

namespace
{

// The null tag as scripts make it: "---" with index 0.
class CNullTag : public CCountryTag
{
};

// Lua 5.1 never called an order metamethod for a number and a userdata; 5.2
// does, and scripts must fail there as they did.
[[noreturn]] void RefuseComparison(const char* left, const char* right)
{
    // The wording is Lua's own for a failed comparison. luabind turns the exception into a Lua
    // error, so the script stops at the comparing line.
    throw std::runtime_error(std::string("attempt to compare ") + left + " with " + right);
}

// Serves `>` as well, because Lua evaluates `a > b` as `b < a`.
bool FixedPointLess(const CFixedPoint& a, const CFixedPoint& b)
{
    return a < b;
}

bool FixedPointLessOrEqual(const CFixedPoint& a, const CFixedPoint& b)
{
    return a <= b;
}

// Lua calls `__eq` only when both operands are userdata, so comparing a fixed-point number with a
// plain number gives false without an error. That is why equality needs no refusing overload as
// the order operators do.
bool FixedPointEqual(const CFixedPoint& a, const CFixedPoint& b)
{
    return a == b;
}

// The operands go unnamed because only their types matter: they let luabind choose this overload,
// which then throws.
bool CompareFixedPointWithNumber(const CFixedPoint&, float)
{
    RefuseComparison("userdata", "number");
}

// Lua swaps the operands of `>`, so `x > 1` with a fixed-point x arrives here as `1 < x` and is
// reported as number with userdata.
bool CompareNumberWithFixedPoint(float, const CFixedPoint&)
{
    RefuseComparison("number", "userdata");
}

// One body serves the three operand pairs bound below. The result has whatever type the C++
// operator yields for that pair.
template <class TLeft, class TRight>
auto Add(const TLeft& a, const TRight& b)
{
    return a + b;
}

// The operands keep their sides, so `10 - x` needs its own instance with the float on the left and
// cannot reuse `x - 10`.
template <class TLeft, class TRight>
auto Subtract(const TLeft& a, const TRight& b)
{
    return a - b;
}

template <class TLeft, class TRight>
auto Multiply(const TLeft& a, const TRight& b)
{
    return a * b;
}

// As with subtraction, the left operand is the dividend in each of the three instances.
template <class TLeft, class TRight>
auto Divide(const TLeft& a, const TRight& b)
{
    return a / b;
}

// The float as a stream writes it by default: six significant digits.
std::string FixedPointText(const CFixedPoint& value)
{
    char text[32];
    // With six digits 0.5 reads "0.5" and 1234567 reads "1.23457e+06", so the text is for display
    // and may lose digits.
    FormatFloatGeneral(value.Get(), 6, text, sizeof(text));
    return text;
}

std::string StringText(const CString& text)
{
    return text.GetString();
}

bool StringEqual(const CString& a, const CString& b)
{
    return a == b;
}

// Lets a script test the result of a lookup, since a null tag is an ordinary object and counts as
// true in a Lua condition.
bool IsValidTag(const CCountryTag& tag)
{
    return !tag.IsNull();
}

bool SameCountry(const CCountryTag& a, const CCountryTag& b)
{
    return a == b;
}

// The database finds a tag only in a letter case that hashes to the tag's
// bucket; scripts may name a tag in any case.
CCountryTag GetTagByName(CScriptText name)
{
    // The spelling as given goes first, so a tag that is stored with small letters can still be
    // found.
    const CCountryTag tag = LookupCountryTag(name.text);
    if (!tag.IsNull())
        return tag;
    // The upper-case form is made in a copy, which leaves the script's text as it was. For "ger"
    // the second lookup asks for "GER".
    CString upper(name.text);
    upper.ToUpperAscii();
    return LookupCountryTag(upper);
}

// The upper half of the unsigned range wraps to negative seeds: 4294967295 is passed on as -1. All
// 32 bits survive, so different seeds stay different.
void SeedGenerator(CSimpleRandom& generator, CScriptUnsigned seed)
{
    generator.Seed(static_cast<int>(seed.value));
}

// For 3000000000 and the first kind below, the message reads "3e+09 is no 32-bit integer".
[[noreturn]] void RefuseNumber(double number, const char* kind)
{
    char text[32];
    FormatFloatGeneral(number, 6, text, sizeof(text));
    throw std::range_error(std::string(text) + " is no " + kind);
}

} // namespace

CScriptInt ToScriptInt(double number)
{
    // The bounds lie one outside the range and are excluded, because the cast drops the fraction:
    // 2147483647.9 still fits as 2147483647, while 2147483648 is refused. The test is negated so
    // that NaN, which fails both comparisons, is refused too. Casting such a value would be
    // undefined behaviour.
    if (!(number > -2147483649.0 && number < 2147483648.0))
        RefuseNumber(number, "32-bit integer");
    return {static_cast<int>(number)};
}

CScriptUnsigned ToScriptUnsigned(double number)
{
    // Anything above -1 truncates to 0 or more, so -0.5 is accepted as 0 and -1 is refused.
    if (!(number > -1.0 && number < 4294967296.0))
        RefuseNumber(number, "unsigned 32-bit integer");
    return {static_cast<unsigned int>(number)};
}

// Scripts can create such an object and hand it on, but this binding gives them no way to read it.
luabind::scope BindID(const char* name)
{
    return luabind::class_<CID>(name).def(luabind::constructor<>());
}

luabind::scope BindFixedPoint(const char* name)
{
    using luabind::constructor;
    // Operators registered under one name are overloads that luabind picks by operand types. Both
    // mixed forms are needed, since a script may write the number on either side.
    return (luabind::class_<CFixedPoint>(name)
        .def(constructor<>())
        .def(constructor<float>())
        .def("Get", &CFixedPoint::Get)
        .def("GetTruncated", &CFixedPoint::GetTruncated)
        .def("GetRounded", &CFixedPoint::GetRounded)
        .def("__add", &Add<CFixedPoint, CFixedPoint>)
        .def("__add", &Add<CFixedPoint, float>)
        .def("__add", &Add<float, CFixedPoint>)
        .def("__sub", &Subtract<CFixedPoint, CFixedPoint>)
        .def("__sub", &Subtract<CFixedPoint, float>)
        .def("__sub", &Subtract<float, CFixedPoint>)
        .def("__mul", &Multiply<CFixedPoint, CFixedPoint>)
        .def("__mul", &Multiply<CFixedPoint, float>)
        .def("__mul", &Multiply<float, CFixedPoint>)
        .def("__div", &Divide<CFixedPoint, CFixedPoint>)
        .def("__div", &Divide<CFixedPoint, float>)
        .def("__div", &Divide<float, CFixedPoint>)
        .def("__eq", &FixedPointEqual)
        .def("__lt", &FixedPointLess)
        .def("__lt", &CompareFixedPointWithNumber)
        .def("__lt", &CompareNumberWithFixedPoint)
        .def("__le", &FixedPointLessOrEqual)
        .def("__le", &CompareFixedPointWithNumber)
        .def("__le", &CompareNumberWithFixedPoint)
        .def("__tostring", &FixedPointText),
            DirectMembers(luabind::detail::registered_class<CFixedPoint>::id,
                          {DirectMember<ScriptMethod<CFixedPoint, &CFixedPoint::Get>>("Get")}));
}

// Without `__eq` Lua would compare two of these objects by identity, so equal texts in separate
// objects would differ.
luabind::scope BindString(const char* name)
{
    return luabind::class_<CString>(name)
        .def(luabind::constructor<CScriptText>())
        .def("GetCharPtr", &CString::GetCharPtr)
        .def("GetString", &CString::GetString)
        .def("__tostring", &StringText)
        .def("__eq", &StringEqual);
}

luabind::scope BindDate(const char* name)
{
    // The methods belong to CGregorianDate but are bound with CKovDate as the object type, so the
    // base class needs no registration here. No constructor is bound, so scripts work on dates
    // they are given.
    return luabind::class_<CKovDate>(name)
        .def("GetYear", ScriptMethod<CKovDate, &CGregorianDate::GetYear>)
        .def("GetMonthOfYear", ScriptMethod<CKovDate, &CGregorianDate::GetMonthOfYear>)
        .def("GetDayOfMonth", ScriptMethod<CKovDate, &CGregorianDate::GetDayOfMonth>)
        .def("AddDays", ScriptMethod<CKovDate, &CGregorianDate::AddDays>);
}

luabind::scope BindCountryTag(const char* name)
{
    // No constructor is bound, so a script gets its tags from other calls, or a null one through
    // the class bound by BindNullTag.
    return (luabind::class_<CCountryTag>(name)
        .def("GetCountry", &CCountryTag::GetCountry)
        .def("GetTag", &CCountryTag::GetLetters)
        .def("GetIndex", &CCountryTag::GetIndex)
        .def("IsValid", &IsValidTag)
        .def("IsReal", &CCountryTag::IsReal)
        .def("__eq", &SameCountry)
        .def("__tostring", &CCountryTag::GetLetters),
            DirectMembers(luabind::detail::registered_class<CCountryTag>::id,
                          {DirectMember<ScriptMethod<CCountryTag, &CCountryTag::GetCountry>>("GetCountry"),
                           DirectMember<ScriptMethod<CCountryTag, &CCountryTag::GetLetters>>("GetTag"),
                           DirectMember<&SameCountry>("__eq")}));
}

luabind::scope BindNullTag(const char* name)
{
    // Naming CCountryTag as the base lets a null tag go wherever a bound function takes a country
    // tag, and gives it the methods of that class.
    return luabind::class_<CNullTag, CCountryTag>(name).def(luabind::constructor<>());
}

luabind::scope BindCountryDataBase(const char* name)
{
    // The function sits in the class's scope and takes no object, so scripts call it with a dot
    // and not a colon.
    return luabind::class_<CCountryDataBase>(name).scope[luabind::def("GetTag", &GetTagByName)];
}

luabind::scope BindSimpleRandom(const char* name)
{
    return luabind::class_<CSimpleRandom>(name)
        .def(luabind::constructor<>())
        .def("Seed", &SeedGenerator)
        .def("GetInteger", &CSimpleRandom::GetInteger)
        .def("GetNumber", &CSimpleRandom::GetNumber)
        .def("GetFixedPoint", &CSimpleRandom::GetFixedPoint);
}
