// What scripts read of relations, wars and trade routes, and the diplomatic
// actions they build, fill in and score. Building an action changes nothing
// in the game; only a posted command does.

#include "source/ai/luadiplomacy.h"

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "source/ai/luabinding.h"
#include "source/ai/luaiterator.h"

#include <luabind/adopt_policy.hpp>

#include "source/ai/luapolitics.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/allianceaction.h"
#include "source/diplomacy/callallyaction.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/diplomacy/factionaction.h"
#include "source/diplomacy/guaranteeaction.h"
#include "source/diplomacy/influenceallianceleader.h"
#include "source/diplomacy/influencenation.h"
#include "source/diplomacy/napaction.h"
#include "source/diplomacy/peaceaction.h"
#include "source/diplomacy/debtaction.h"
#include "source/diplomacy/embargoaction.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/diplomacy/militaryaccessaction.h"
#include "source/diplomacy/tradeaction.h"
#include "source/diplomacy/sendexpeditionaryforceaction.h"
#include "source/diplomacy/traderoute.h"
#include "source/diplomacy/war.h"
#include "source/game/kovdate.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

using luabind::constructor;

// Hands scripts the war's own list by address, not a copy, and without ownership, so the pointer
// holds only as long as the war does.
const CList<CCountryTag>* Attackers(const CWar& war)
{
    return &war.GetAttackers();
}

const CList<CCountryTag>* Defenders(const CWar& war)
{
    return &war.GetDefenders();
}

// Lua passes the goods as a number, which CheckGoodsCategory turns into the argument the route
// takes. The other wrappers with a goods parameter do the same, and a new one has to as well.
CFixedPoint TradedFrom(const CTradeRoute& route, CScriptInt goods)
{
    return route.GetTradedFromOf(CheckGoodsCategory(goods));
}

CFixedPoint TradedTo(const CTradeRoute& route, CScriptInt goods)
{
    return route.GetTradedToOf(CheckGoodsCategory(goods));
}

// Returns the date by value, so the script's copy stays usable after the route is gone.
CKovDate LastInactive(const CTradeRoute& route)
{
    return route.GetLastInactive();
}

// Needs no route object: it is bound in the class's scope, so scripts can price a trade before
// they have a route.
CFixedPoint TradeCost(CScriptInt goods, CFixedPoint amount, const CCountryTag& from, const CCountryTag& to)
{
    return CTradeRoute::GetCost(CheckGoodsCategory(goods), amount, from, to);
}

CFixedPoint Trading(const CTradeAction& action, CScriptInt goods, const CCountryTag& side)
{
    return action.GetTrading(CheckGoodsCategory(goods), side);
}

// Takes the amount first and the goods second, while Trading starts with the goods. From Lua the
// call is action:SetTrading(amount, goods).
void SetTrading(CTradeAction& action, CFixedPoint amount, CScriptInt goods)
{
    action.SetTrading(amount, CheckGoodsCategory(goods));
}

// Bound without an adopt policy, so Lua's collector never deletes the unit a script got from here.
CUnit* ExpeditionUnit(const CSendExpeditionaryForceAction& action)
{
    return action.GetUnit();
}

// A new action between two countries, dated today, that Lua's collector owns.
template <class TAction>
TAction* CreateAction(const CCountryTag& actor, const CCountryTag& recipient)
{
    // Nothing here frees the object. The adopt policy at the registration of Create passes it to
    // Lua; bound without that policy, each call would leak an action.
    return new TAction(actor, recipient);
}

CCallAllyAction* CreateCallAlly(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus)
{
    return new CCallAllyAction(actor, recipient, versus);
}

// The constructor of most actions: actor and recipient.
using CBetweenTwo = constructor<const CCountryTag&, const CCountryTag&>;

// Naming CDiplomaticAction as the base lets scripts call its members, such as IsValid, on each of
// these actions. luabind needs a base registered before the classes derived from it, so
// BindDiplomaticAction has to come first.
template <class TAction>
using CActionClass = luabind::class_<TAction, CDiplomaticAction>;

// An action with a constructor and a Create of the same arguments.
template <class TAction>
luabind::scope CreatableAction(const char* name)
{
    // Scripts can build the action by calling the class with actor and recipient, or by calling
    // Create on the class with the same two tags. Lua owns the result either way: the constructor
    // makes it so by itself, Create through the adopt policy.
    return CActionClass<TAction>(name).def(CBetweenTwo()).scope[luabind::def(
        "Create", &CreateAction<TAction>, luabind::adopt(luabind::result))];
}

// For actions without a Create: scripts build them only by calling the class, and Lua owns what
// that makes.
template <class TAction>
luabind::scope PlainAction(const char* name)
{
    return CActionClass<TAction>(name).def(CBetweenTwo());
}

} // namespace

void PushScriptTag(lua_State* state, const CCountryTag& tag)
{
    // The luabind object is a temporary that lets go of its value at the end of the statement; the
    // one value pushed on the stack is what keeps the copy alive.
    luabind::object(state, tag).push(state);
}

void PushScriptProposal(lua_State* state, const CDiplomaticAction& action)
{
    // Passing the address rather than the action avoids a copy and leaves ownership with the
    // caller, so the action must outlive the script's use of it. The const reference is what makes
    // the object read-only.
    luabind::object(state, &action).push(state);
}

// The strings are the names scripts call, so a changed spelling, even of "IsGuaranting", breaks
// them. GetTradeRoutes is the one member here whose result goes through the iterator policy.
luabind::scope BindDiplomacyStatus(const char* name)
{
    return luabind::class_<CDiplomacyStatus>(name)
        .def("GetValue", &CDiplomacyStatus::GetValue)
        .def("IsGuaranting", &CDiplomacyStatus::IsGuaranting)
        .def("IsGuaranteed", &CDiplomacyStatus::IsGuaranteed)
        .def("HasNap", &CDiplomacyStatus::HasNap)
        .def("HasEmbargo", &CDiplomacyStatus::HasEmbargo)
        .def("IsBeingInfluenced", &CDiplomacyStatus::IsBeingInfluenced)
        .def("HasAlliance", &CDiplomacyStatus::HasAlliance)
        .def("GetThreat", &CDiplomacyStatus::GetThreat)
        .def("HasMilitaryAccess", &CDiplomacyStatus::HasMilitaryAccess)
        .def("IsFightingWarTogether", &CDiplomacyStatus::IsFightingWarTogether)
        .def("HasWar", &CDiplomacyStatus::HasWar)
        .def("HasTruce", &CDiplomacyStatus::HasTruce)
        .def("AllowDebts", &CDiplomacyStatus::AllowDebts)
        .def("HasAnyAgreement", &CDiplomacyStatus::HasAnyAgreement)
        .def("HasFriendlyAgreement", &CDiplomacyStatus::HasFriendlyAgreement)
        .def("HasHostileAgreement", &CDiplomacyStatus::HasHostileAgreement)
        .def("GetTarget", &CDiplomacyStatus::GetTarget)
        .def("GetWar", &CDiplomacyStatus::GetWar)
        .def("GetTradeRoutes", &CDiplomacyStatus::GetTradeRoutes, morvane_iterator_policy);
}

luabind::scope BindWar(const char* name)
{
    return luabind::class_<CWar>(name)
        .def("IsLimited", &CWar::IsLimited)
        .def("GetAttackers", &Attackers)
        .def("GetDefenders", &Defenders)
        .def("IsPartOfWar", &CWar::IsPartOfWar);
}

luabind::scope BindTradeRoute(const char* name)
{
    using T = CTradeRoute;
    // The comma joins two registrations that run in order: DirectMembers looks the class up by id
    // and throws when it is not there yet. Its four names must each match a def above that has no
    // overloads, because the direct entry wraps that bound function. Renaming "GetFrom" in the def
    // alone, for example, would leave the lookup with nil and stop the registration with an
    // exception.
    return (luabind::class_<CTradeRoute>(name)
        .def("GetTradedFromOf", &TradedFrom)
        .def("GetTradedToOf", &TradedTo)
        .def("GetFrom", &CTradeRoute::GetFrom)
        .def("GetTo", &CTradeRoute::GetTo)
        .def("IsValid", &CTradeRoute::IsValid)
        .def("IsInactive", &CTradeRoute::IsInactive)
        .def("GetConvoyResponsible", &CTradeRoute::GetConvoyResponsible)
        .def("GetLastInactive", &LastInactive)
        .scope[luabind::def("GetCost", &TradeCost)],
            DirectMembers(luabind::detail::registered_class<T>::id,
                          {DirectMember<&TradedFrom>("GetTradedFromOf"), DirectMember<&TradedTo>("GetTradedToOf"),
                           DirectMember<ScriptMethod<T, &T::GetFrom>>("GetFrom"),
                           DirectMember<ScriptMethod<T, &T::GetTo>>("GetTo")}));
}

luabind::scope BindDiplomaticAction(const char* name)
{
    using luabind::value;
    // No constructor is registered, so scripts cannot make a bare action, only the derived ones.
    // luabind ignores the name "constants": the values become fields of the class itself. The
    // inner parentheses keep the commas as luabind's operator that joins the values into one list.
    return luabind::class_<CDiplomaticAction>(name)
        .def("GetValue", &CDiplomaticAction::GetValue)
        .def("SetValue", &CDiplomaticAction::SetValue)
        .def("GetType", &CDiplomaticAction::GetType)
        .def("IsValid", &CDiplomaticAction::IsValid)
        .def("IsSelectable", &CDiplomaticAction::IsSelectable)
        .def("GetAIAcceptance", &CDiplomaticAction::GetAIAcceptance)
        .enum_("constants")[(value("PROPOSE", CDiplomaticAction::PROPOSE),
                            value("DECLINE", CDiplomaticAction::DECLINE),
                            value("ACCEPT", CDiplomaticAction::ACCEPT))];
}

luabind::scope BindTradeAction(const char* name)
{
    // Spelled out because CreatableAction returns a finished luabind::scope, to which no further
    // def can be chained.
    return CActionClass<CTradeAction>(name)
        .def(CBetweenTwo())
        .def("GetRoute", &CTradeAction::GetRoute)
        .def("GetTrading", &Trading)
        .def("SetTrading", &SetTrading)
        .def("SetRoute", &CTradeAction::SetRoute)
        .def("IsConvoyPossible", &CTradeAction::IsConvoyPossible)
        .scope[luabind::def("Create", &CreateAction<CTradeAction>, luabind::adopt(luabind::result))];
}

luabind::scope BindDeclareWarAction(const char* name)
{
    // An action that adds no members for scripts needs only the helper; GetValue, GetAIAcceptance
    // and the rest come from the base class.
    return CreatableAction<CDeclareWarAction>(name);
}

luabind::scope BindGuaranteeAction(const char* name)
{
    return CreatableAction<CGuaranteeAction>(name);
}

luabind::scope BindInfluenceNation(const char* name)
{
    return CreatableAction<CInfluenceNation>(name);
}

luabind::scope BindMilitaryAccessAction(const char* name)
{
    return CreatableAction<CMilitaryAccessAction>(name);
}

luabind::scope BindAllianceAction(const char* name)
{
    return CreatableAction<CAllianceAction>(name);
}

luabind::scope BindOfferMilitaryAccessAction(const char* name)
{
    return CreatableAction<COfferMilitaryAccessAction>(name);
}

luabind::scope BindCallAllyAction(const char* name)
{
    // The constructor and Create both take a third tag, so the two-tag helpers do not fit.
    return CActionClass<CCallAllyAction>(name)
        .def(constructor<const CCountryTag&, const CCountryTag&, const CCountryTag&>())
        .def("GetVersus", &CCallAllyAction::GetVersus)
        .def("SetVersus", &CCallAllyAction::SetVersus)
        .scope[luabind::def("Create", &CreateCallAlly, luabind::adopt(luabind::result))];
}

luabind::scope BindNapAction(const char* name)
{
    return CreatableAction<CNapAction>(name);
}

luabind::scope BindInfluenceAllianceLeader(const char* name)
{
    return CreatableAction<CInfluenceAllianceLeader>(name);
}

luabind::scope BindEmbargoAction(const char* name)
{
    return CreatableAction<CEmbargoAction>(name);
}

luabind::scope BindFactionAction(const char* name)
{
    return CreatableAction<CFactionAction>(name);
}

luabind::scope BindPeaceAction(const char* name)
{
    return PlainAction<CPeaceAction>(name);
}

luabind::scope BindSendExpeditionaryForceAction(const char* name)
{
    using luabind::value;
    using CAction = CSendExpeditionaryForceAction;
    // Scripts can read the tag, unit and claim type but get no setters for them.
    return CActionClass<CAction>(name)
        .def(CBetweenTwo())
        .def("GetTag", &CAction::GetTag)
        .def("GetUnit", &ExpeditionUnit)
        .def("GetClaimType", &CAction::GetClaimType)
        .enum_("constants")[(value("TAKE", CAction::TAKE), value("SEND", CAction::SEND))];
}

luabind::scope BindLicenceTechnologyAction(const char* name)
{
    // Only getters beyond the constructor and the base's members. "GetParalell" is the spelling
    // scripts look up, so it has to stay in step with them.
    return CActionClass<CLicenceTechnologyAction>(name)
        .def(CBetweenTwo())
        .def("GetSubunit", &CLicenceTechnologyAction::GetSubunit)
        .def("GetSerial", &CLicenceTechnologyAction::GetSerial)
        .def("GetParalell", &CLicenceTechnologyAction::GetParalell)
        .def("GetMoney", &CLicenceTechnologyAction::GetMoney);
}

luabind::scope BindDebtAction(const char* name)
{
    return PlainAction<CDebtAction>(name);
}
