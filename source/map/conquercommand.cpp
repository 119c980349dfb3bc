/*
 * Carries a province id and a country tag as a command that is written and read by keyword,
 * checked, and executed by transferring the province. The province is stored as an id and looked
 * up through LandProvince at every step, so each check sees the current game state.
 */
#include "source/map/conquercommand.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"

namespace
{

CProvince* LandProvince(int id)
{
    // Ids of 0 and below, unknown ids and provinces that aren't land all give null, which callers
    // take as no target.
    CProvince* province = id > 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
    return province && province->IsLand() ? province : nullptr;
}

} // namespace

void CConquerProvinceCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteInt(kKeywordProvince, m_province);
    writer.WriteString(kKeywordOwner, m_owner.GetLetters());
}

void CConquerProvinceCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordOwner:
        m_owner = ReadCountryTag(reader);
        break;
    case kKeywordProvince:
        reader.ReadInt(m_province);
        break;
    default:
        // Keys written by the base class go back to it.
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CConquerProvinceCommand::IsValid()
{
    return LandProvince(m_province) && !m_owner.IsNull() && !m_owner.IsRebelTag();
}

bool CConquerProvinceCommand::IsAllowedFrom(const CCommandSender& sender)
{
    const CProvince* province = LandProvince(m_province);
    if (!province)
        return false;
    // No country can vouch for an unowned province, so the right falls to the host.
    if (province->GetOwner().IsNull())
        return IsHostSender(sender);
    return ControlsCountry(sender, province->GetOwner());
}

int CConquerProvinceCommand::GetActingCountryIndex()
{
    const CProvince* province = LandProvince(m_province);
    return province && !province->GetOwner().IsNull() ? province->GetOwner().GetIndex() : kNoActingCountry;
}

void CConquerProvinceCommand::Execute()
{
    // Looked up again; without a land province the command does nothing.
    if (CProvince* province = LandProvince(m_province))
        province->TransferTo(m_owner, GetCurrentGameState().GetDate(), true, true);
}

std::unique_ptr<CCommand> CConquerProvinceCommand::Clone(const CString&) const
{
    return std::make_unique<CConquerProvinceCommand>(*this);
}
