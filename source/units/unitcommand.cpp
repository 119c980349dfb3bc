/*
 * Gives the unit commands their common frame: the unit reference is streamed, the sender is
 * checked against the unit's owner, and the owner becomes the acting country. A key that is read
 * goes to the reference first, then to the derived class, then to CCommand. References are
 * resolved at each call, so a unit that has gone yields false, null or no acting country instead
 * of a stale pointer.
 */
#include "source/units/unitcommand.h"

#include "morvanelib/tokens/keywordids.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"

namespace
{

constexpr int kLongestName = 64;

} // namespace

CUnitCommand::CUnitCommand(int type, CUnit& unit) : CCommand(type), m_unit(&unit, unit.GetName())
{
}

void CUnitCommand::WriteFields(CTokenWriter& writer)
{
    m_unit.Write(writer, kKeywordUnit);
    WriteOwnFields(writer);
    CCommand::WriteFields(writer);
}

void CUnitCommand::ReadField(CTokenReader& reader, int key)
{
    // The unit key is taken before the derived class is asked, so a derived class cannot use it
    // for a field of its own.
    if (key == kKeywordUnit)
        m_unit.Read(reader);
    else if (!ReadOwnField(reader, key))
        CCommand::ReadField(reader, key);
}

bool CUnitCommand::IsValid()
{
    return ResolveUnit() != nullptr;
}

bool CUnitCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsUnitOf(sender, m_unit);
}

int CUnitCommand::GetActingCountryIndex()
{
    return GetOwnerIndexOf(m_unit);
}

bool ControlsUnitOf(const CCommandSender& sender, CRef& reference)
{
    const CUnit* unit = reference.ResolveUnit();
    return unit && ControlsCountry(sender, unit->GetOwner());
}

CSubUnit* ResolveSubUnit(CRef& reference)
{
    return reference.ResolveAs<CSubUnit>();
}

bool ControlsSubUnitOf(const CCommandSender& sender, CRef& reference)
{
    const CSubUnit* subUnit = ResolveSubUnit(reference);
    // A brigade without a unit is refused, as there is no owner to compare with the sender.
    return subUnit && subUnit->GetUnit() && ControlsCountry(sender, subUnit->GetUnit()->GetOwner());
}

int GetOwnerIndexOf(CRef& reference)
{
    const CUnit* unit = reference.ResolveUnit();
    return unit ? unit->GetOwner().GetIndex() : CCommand::kNoActingCountry;
}

CProvince* FindMapProvince(int id)
{
    return id > 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
}

bool AreMapProvinces(const CList<int>& provinces, bool zeroAllowed)
{
    // The bound comes before the walk, so an overlong list costs no lookups. Duplicates count
    // towards it, and an empty list passes.
    if (provinces.GetSize() > GetCurrentGameState().GetNumProvinces())
        return false;
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        if (!(zeroAllowed && node->value == 0) && !FindMapProvince(node->value))
            return false;
    }
    return true;
}

bool IsAcceptableName(const CString& name)
{
    // 64 bytes pass and 65 fail; an empty name passes too. Find gives a negative number when the
    // character is absent.
    return name.GetLength() <= kLongestName && name.Find('\n', 0) < 0 && name.Find('\r', 0) < 0;
}

bool IsRealCountry(const CCountryTag& tag)
{
    return GetCommandCountry(tag) != nullptr && tag.IsReal();
}

void ShowOwnMessage(const char* type, const CUnit& unit, const std::vector<std::pair<CString, CString>>& variables)
{
    if (!(unit.GetOwner() == GetCurrentGameState().GetPlayerCountry()))
        return;
    CMessageHandler::GetInstance().ShowMessageOfType(type, unit.GetOwner(), CCountryTag(), variables);
}
