// The commands a script builds for its AI to post. Building one changes
// nothing but the ids a production order reserves; nil, too few shares, an
// empty or holed list of sub-unit types and runs the game never queues are a
// Lua error, never a command. Each remembers the country it was built for, so
// that an AI posts only its own country's commands.

#include "source/ai/luacommands.h"

#include <stdexcept>
#include <string>

#include <luabind/adopt_policy.hpp>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/net/command.h"
#include "morvanelib/tokens/cid.h"
#include "source/ai/luabinding.h"
#include "source/country/country.h"
#include "source/country/countrycommands.h"
#include "source/country/countrytag.h"
#include "source/country/mobilizecommand.h"
#include "source/country/researchcommands.h"
#include "source/country/slidercommands.h"
#include "source/country/spycommands.h"
#include "source/country/vassalcommands.h"
#include "source/economy/law.h"
#include "source/economy/productioncommands.h"
#include "source/economy/technology.h"
#include "source/map/building.h"
#include "source/units/subunitdefinition.h"

namespace
{

using CSubUnitList = CList<const CSubUnitDefinition*>;

// The slider shares of a command, at least one for each of kCount sliders.
template <int kCount>
struct CScriptShares
{
    const CArray<CFixedPoint>* values;
    operator const CArray<CFixedPoint>&() const { return *values; }
};

// The sub-unit types of a unit order: at least one, none of them nil.
struct CScriptSubUnits
{
    const CSubUnitList* types;
    operator const CSubUnitList&() const { return *types; }
};

// How many times a production order builds its item: the orders the game
// queues run 1 to 1000 times, and each reserves ids for every run.
struct CScriptRun
{
    int value;
    operator int() const { return value; }
};

constexpr int kLongestRun = 1000;

// What a command built by a script knows beyond the game's command.
class CScriptCommandBase
{
public:
    explicit CScriptCommandBase(const CCountryTag& actor) : m_actor(actor) {}
    virtual ~CScriptCommandBase() = default;

    const CCountryTag& GetActor() const { return m_actor; }
    // A copy that still knows its country; it belongs to the caller.
    virtual CCommand* CloneForScript() const = 0;

private:
    CCountryTag m_actor;
};

// A game command built by a script for the country of its first argument.
// Only the script's objects are of this class: what an AI posts is the
// game command's own copy.
template <class TCommand>
class CScriptCommand final : public TCommand, public CScriptCommandBase
{
public:
    template <class... TArguments>
    explicit CScriptCommand(const CCountryTag& actor, const TArguments&... arguments)
        : TCommand(actor, arguments...), CScriptCommandBase(actor)
    {
    }

    CCommand* CloneForScript() const override { return new CScriptCommand(*this); }
};

// The liberation built by a script: (liberated, liberator) as the command
// takes them, for the liberator, whose AI posts it.
class CScriptLiberateCountryCommand final : public CLiberateCountryCommand, public CScriptCommandBase
{
public:
    CScriptLiberateCountryCommand(const CCountryTag& from, const CCountryTag& to)
        : CLiberateCountryCommand(from, to), CScriptCommandBase(to)
    {
    }

    CCommand* CloneForScript() const override { return new CScriptLiberateCountryCommand(*this); }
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

template <>
struct default_converter<CScriptSubUnits> : native_converter_base<CScriptSubUnits>
{
    default_converter<const CSubUnitList&> list;

    int compute_score(lua_State* state, int index)
    {
        return list.match(state, detail::by_const_reference<CSubUnitList>(), index);
    }

    CScriptSubUnits from(lua_State* state, int index)
    {
        const CSubUnitList& types = list.apply(state, detail::by_const_reference<CSubUnitList>(), index);
        if (types.IsEmpty())
            throw std::invalid_argument("a unit needs at least one sub-unit type");
        for (const auto* node = types.GetHead(); node; node = node->next) {
            if (node->value == nullptr)
                throw std::invalid_argument("nil stands among the sub-unit types");
        }
        return {&types};
    }
};

template <>
struct default_converter<CScriptRun> : script_number_converter<CScriptRun>
{
    CScriptRun from(lua_State* state, int index)
    {
        const int run = ToScriptInt(lua_tonumber(state, index));
        if (run < 1 || run > kLongestRun)
            throw std::out_of_range(std::to_string(run) + " is no run of 1 to " + std::to_string(kLongestRun));
        return {run};
    }
};

} // namespace luabind

namespace
{

// The copy belongs to Lua's collector.
CCommand* Clone(const CCommand& command, const CString& name)
{
    if (const auto* own = dynamic_cast<const CScriptCommandBase*>(&command))
        return own->CloneForScript();
    return command.Clone(name).release();
}

template <class TCommand, class... TArguments>
luabind::scope ScriptCommand(const char* name)
{
    return luabind::class_<TCommand, CCommand>(name).def(luabind::constructor<const CCountryTag&, TArguments...>());
}

} // namespace

const CCountryTag& GetScriptCommandCountry(const CCommand& command)
{
    const auto* own = dynamic_cast<const CScriptCommandBase*>(&command);
    if (own == nullptr)
        throw std::invalid_argument("the command was not built by a script");
    return own->GetActor();
}

luabind::scope BindCommand(const char* name)
{
    return luabind::class_<CCommand>(name)
        .def("IsValid", ScriptMethod<CCommand, &CCommand::IsValid>)
        .def("Clone", &Clone, luabind::adopt(luabind::result));
}

luabind::scope BindConstructSingleUnitCommand(const char* name)
{
    return luabind::class_<CConstructSingleUnitCommand, CCommand>(name);
}

luabind::scope BindConstructUnitCommand(const char* name)
{
    return ScriptCommand<CScriptCommand<CConstructUnitCommand>, CScriptSubUnits, CScriptInt, CScriptRun, bool,
                         const CCountryTag&, const CID&>(name);
}

luabind::scope BindCancelUnitConstructionCommand(const char* name)
{
    return ScriptCommand<CScriptCommand<CCancelUnitConstructionCommand>, const CID&>(name);
}

luabind::scope BindChangeInvestmentCommand(const char* name)
{
    return ScriptCommand<CScriptCommand<CChangeInvestmentCommand>,
                         CScriptShares<CCountry::kProductionSliderCount>>(name);
}

luabind::scope BindChangeLeadershipCommand(const char* name)
{
    return ScriptCommand<CScriptCommand<CChangeLeadershipCommand>,
                         CScriptShares<CCountry::kLeadershipSliderCount>>(name);
}

luabind::scope BindConstructBuildingCommand(const char* name)
{
    return ScriptCommand<CScriptCommand<CConstructBuildingCommand>, const CBuilding&, CScriptInt, CScriptRun>(name);
}

luabind::scope BindChangeSpyPriority(const char* name)
{
    return ScriptCommand<CScriptCommand<CChangeSpyPriority>, const CCountryTag&, CScriptInt>(name);
}

luabind::scope BindChangeSpyMission(const char* name)
{
    return ScriptCommand<CScriptCommand<CChangeSpyMission>, const CCountryTag&, CScriptInt>(name);
}

luabind::scope BindStartResearchCommand(const char* name)
{
    return ScriptCommand<CScriptCommand<CStartResearchCommand>, const CTechnology&>(name);
}

luabind::scope BindChangeLawCommand(const char* name)
{
    return ScriptCommand<CScriptCommand<CChangeLawCommand>, const CLaw&, const CLawGroup&>(name);
}

luabind::scope BindLiberateCountryCommand(const char* name)
{
    return ScriptCommand<CScriptLiberateCountryCommand, const CCountryTag&>(name);
}

luabind::scope BindToggleMobilizationCommand(const char* name)
{
    return ScriptCommand<CScriptCommand<CToggleMobilizationCommand>, bool>(name);
}

luabind::scope BindConstructConvoyCommand(const char* name)
{
    return ScriptCommand<CScriptCommand<CConstructConvoyCommand>, bool, CScriptRun>(name);
}
