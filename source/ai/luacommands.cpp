// The commands a script builds for its AI to post. Building one changes
// nothing; nil or too few shares are a Lua error, never a command.

#include "source/ai/luacommands.h"

#include <stdexcept>
#include <string>

#include <luabind/adopt_policy.hpp>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/net/command.h"
#include "source/ai/luabinding.h"
#include "source/country/country.h"
#include "source/country/countrycommands.h"
#include "source/country/countrytag.h"
#include "source/country/slidercommands.h"
#include "source/economy/law.h"

namespace
{

// The slider shares of a command, at least one for each of kCount sliders.
template <int kCount>
struct CScriptShares
{
    const CArray<CFixedPoint>* values;
    operator const CArray<CFixedPoint>&() const { return *values; }
};

} // namespace

namespace luabind
{

template <int kCount>
struct default_converter<CScriptShares<kCount>> : native_converter_base<CScriptShares<kCount>>
{
    using CArrayFix = CArray<CFixedPoint>;

    default_converter<const CArrayFix&> array;

    int compute_score(lua_State* state, int index)
    {
        return array.match(state, detail::by_const_reference<CArrayFix>(), index);
    }

    CScriptShares<kCount> from(lua_State* state, int index)
    {
        const CArrayFix& values = array.apply(state, detail::by_const_reference<CArrayFix>(), index);
        if (values.GetSize() < kCount) {
            throw std::invalid_argument("the shares need " + std::to_string(kCount) + " values, not " +
                                        std::to_string(values.GetSize()));
        }
        return {&values};
    }
};

} // namespace luabind

namespace
{

// The copy belongs to Lua's collector.
CCommand* Clone(const CCommand& command, const CString& name)
{
    return command.Clone(name).release();
}

} // namespace

luabind::scope BindCommand(const char* name)
{
    return luabind::class_<CCommand>(name)
        .def("IsValid", ScriptMethod<CCommand, &CCommand::IsValid>)
        .def("Clone", &Clone, luabind::adopt(luabind::result));
}

luabind::scope BindChangeInvestmentCommand(const char* name)
{
    return luabind::class_<CChangeInvestmentCommand, CCommand>(name).def(
        luabind::constructor<const CCountryTag&, CScriptShares<CCountry::kProductionSliderCount>>());
}

luabind::scope BindChangeLeadershipCommand(const char* name)
{
    return luabind::class_<CChangeLeadershipCommand, CCommand>(name).def(
        luabind::constructor<const CCountryTag&, CScriptShares<CCountry::kLeadershipSliderCount>>());
}

luabind::scope BindChangeLawCommand(const char* name)
{
    return luabind::class_<CChangeLawCommand, CCommand>(name).def(
        luabind::constructor<const CCountryTag&, const CLaw&, const CLawGroup&>());
}
