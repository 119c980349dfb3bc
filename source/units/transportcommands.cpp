/*
 * Carries out the commands that put an army aboard a carrier, take it off again, or hand a unit to
 * another country. A command keeps references and tags, and looks the units up again when it is
 * checked and when it runs. Execute therefore starts with the command's own IsValid and does
 * nothing if that fails. The two load commands share one flow, in which the derived class supplies
 * the saved key, the kind of carrier and the boarding test. Sending a unit abroad works down its
 * command tree, moving a parent before its children.
 */
#include "source/units/transportcommands.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/map/province.h"
#include "source/units/unit.h"

namespace
{

// The army of the command's unit, standing in a land province.
CArmy* ArmyOnLand(CUnit* unit)
{
    CArmy* army = unit ? unit->AsArmy() : nullptr;
    // A missing unit, one that is no army, an army without a province and one outside a land
    // province all end as null, so callers need a single test.
    const CProvince* location = army ? army->GetLocationProvince() : nullptr;
    return location && location->IsLand() ? army : nullptr;
}

} // namespace

CLoadCommand::CLoadCommand(int type, int carrierKey, CUnit& army, CCarrierUnit& carrier)
    : CUnitCommand(type, army), m_carrier(&carrier, carrier.GetName()), m_carrierKey(carrierKey)
{
}

void CLoadCommand::WriteOwnFields(CTokenWriter& writer)
{
    m_carrier.Write(writer, m_carrierKey);
}

bool CLoadCommand::ReadOwnField(CTokenReader& reader, int key)
{
    // False leaves the key to the caller, with nothing taken from the reader.
    if (key != m_carrierKey)
        return false;
    m_carrier.Read(reader);
    return true;
}

bool CLoadCommand::IsValid()
{
    CUnit* unit = ResolveUnit();
    const CArmy* army = unit ? unit->AsArmy() : nullptr;
    const CCarrierUnit* carrier = ResolveCarrier();
    return army && carrier && carrier->CanLoadUnit(*army);
}

bool CLoadCommand::IsAllowedFrom(const CCommandSender& sender)
{
    const CCarrierUnit* carrier = ResolveCarrier();
    // Control of the carrier's owner is asked for on top of the base class's check; a carrier that
    // no longer resolves refuses the command.
    return CUnitCommand::IsAllowedFrom(sender) && carrier && ControlsCountry(sender, carrier->GetOwner());
}

// The player keeps a handle on the loaded force: a selected army gives its
// place in the selection to the carrier.
void CLoadCommand::Execute()
{
    // The dereferences below rest on this check, which proves that army and carrier both resolve.
    if (!IsValid())
        return;
    CArmy& army = *ResolveUnit()->AsArmy();
    CCarrierUnit& carrier = *ResolveCarrier();
    // Boarding is not part of IsValid, so a valid command can still end here without effect.
    if (!MayBoard(army))
        return;
    // Read before the selection is cleared, which would lose the answer. Without an idler the army
    // is loaded all the same.
    const bool selected = army.IsSelected();
    CKovIdler* idler = GetCurrentIdler();
    if (selected && idler)
        idler->ClearSelection();
    carrier.LoadUnit(army);
    if (selected && idler)
        idler->AddToSelection(&carrier);
}

CLoadArmyCommand::CLoadArmyCommand() : CLoadCommand(kType, kKeywordNavy)
{
}

CLoadArmyCommand::CLoadArmyCommand(CUnit& army, CCarrierUnit& fleet) : CLoadCommand(kType, kKeywordNavy, army, fleet)
{
}

CCarrierUnit* CLoadArmyCommand::ResolveCarrier()
{
    return m_carrier.ResolveAs<CNavy>();
}

bool CLoadArmyCommand::MayBoard(const CArmy& army) const
{
    return !army.IsOnTransport();
}

std::unique_ptr<CCommand> CLoadArmyCommand::Clone(const CString&) const
{
    return std::make_unique<CLoadArmyCommand>(*this);
}

CLoadOnPlaneCommand::CLoadOnPlaneCommand() : CLoadCommand(kType, kKeywordAir)
{
}

CLoadOnPlaneCommand::CLoadOnPlaneCommand(CUnit& army, CCarrierUnit& air) : CLoadCommand(kType, kKeywordAir, army, air)
{
}

CCarrierUnit* CLoadOnPlaneCommand::ResolveCarrier()
{
    return m_carrier.ResolveAs<CAir>();
}

std::unique_ptr<CCommand> CLoadOnPlaneCommand::Clone(const CString&) const
{
    return std::make_unique<CLoadOnPlaneCommand>(*this);
}

bool CUnloadArmyCommand::IsValid()
{
    const CArmy* army = ArmyOnLand(ResolveUnit());
    return army && army->IsOnTransport();
}

void CUnloadArmyCommand::Execute()
{
    if (!IsValid())
        return;
    CArmy& army = *ResolveUnit()->AsArmy();
    army.GetTransport()->UnloadUnit(army);
}

std::unique_ptr<CCommand> CUnloadArmyCommand::Clone(const CString&) const
{
    return std::make_unique<CUnloadArmyCommand>(*this);
}

bool CUnloadFromPlaneCommand::IsValid()
{
    const CArmy* army = ArmyOnLand(ResolveUnit());
    // IsOnPlane must be tested before the plane is asked for its base, as GetTransportPlane can
    // give null.
    return army && army->IsOnPlane() && army->GetTransportPlane()->IsAtBase();
}

void CUnloadFromPlaneCommand::Execute()
{
    if (!IsValid())
        return;
    CArmy& army = *ResolveUnit()->AsArmy();
    army.GetTransportPlane()->UnloadUnit(army);
}

std::unique_ptr<CCommand> CUnloadFromPlaneCommand::Clone(const CString&) const
{
    return std::make_unique<CUnloadFromPlaneCommand>(*this);
}

void CSendExpeditionCommand::WriteOwnFields(CTokenWriter& writer)
{
    WriteCountryTag(writer, kKeywordTarget, m_target);
}

bool CSendExpeditionCommand::ReadOwnField(CTokenReader& reader, int key)
{
    if (key != kKeywordTarget)
        return false;
    m_target = ReadCountryTag(reader);
    return true;
}

bool CSendExpeditionCommand::IsValid()
{
    const CUnit* unit = ResolveUnit();
    // Refusing the present owner as target keeps ChangeCountry from taking the unit out of a
    // country and adding it to the same one.
    return unit && IsRealCountry(m_target) && !(unit->GetOwner() == m_target);
}

void CSendExpeditionCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *ResolveUnit();
    // The old parent stays behind with the old country, so the link is cut before the owner
    // changes.
    unit.DetachFromParent();
    ChangeCountry(unit);
    TransferChildren(unit);
}

// A unit going back to its lender is home again; any other records the
// country it leaves.
void CSendExpeditionCommand::ChangeCountry(CUnit& unit)
{
    // If A lends to B, A is recorded; when B sends the unit back to A, the record matches the
    // target and is cleared. If B sends it on to C instead, B replaces A. This must run before the
    // unit changes hands, while GetOwner still gives the country being left.
    if (unit.GetExpeditionaryOwner() == m_target)
        unit.SetExpeditionaryOwner(CCountryTag());
    else
        unit.SetExpeditionaryOwner(unit.GetOwner());
    if (CCountry* owner = unit.GetOwnerCountry())
        owner->RemoveUnit(&unit);
    GetCommandCountry(m_target)->AddUnit(&unit);
}

void CSendExpeditionCommand::TransferChildren(CUnit& unit)
{
    // A copy is walked because detaching a child removes it from the parent's own list.
    const CList<CUnit*> children = unit.GetChildren();
    for (const auto* node = children.GetHead(); node; node = node->next) {
        CUnit& child = *node->value;
        child.DetachFromParent();
        ChangeCountry(child);
        // The argument is the parent: the child is hung under the unit. AttachChild refuses
        // differing owners, so both must have changed country by now.
        child.AttachChild(unit);
        TransferChildren(child);
    }
}

std::unique_ptr<CCommand> CSendExpeditionCommand::Clone(const CString&) const
{
    return std::make_unique<CSendExpeditionCommand>(*this);
}
