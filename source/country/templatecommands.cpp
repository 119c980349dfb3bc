/*
 * Carries two player edits as commands: overwriting a saved division template and renaming a
 * province. Both write their fields under keywords and read them back one key at a time, leaving
 * unknown keys to CCommand. They name their target by country tag and index or by province number,
 * not by pointer, and look it up in the game state again for each check. Execute calls IsValid
 * itself, so a target that has gone by then leaves the game unchanged.
 */
#include "source/country/templatecommands.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/common/fieldforms.h"
#include "source/common/onelinetext.h"
#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/render/graphicalmap.h"
#include "source/units/subunitdefinition.h"

bool IsFitCommandName(const CString& name)
{
    return IsOneLineOfAtMost(name, kMaxCommandNameLength);
}

void CChangeTemplateCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    writer.WriteInt(kKeywordIndex, m_index);
    writer.WriteObject(kKeywordWhich, m_template);
}

void CChangeTemplateCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordIndex:
        reader.ReadInt(m_index);
        break;
    case kKeywordWhich:
        // Only a braced block is read as a template. Any other value is skipped whole, so
        // m_template keeps its content and the reader stands at the next key.
        if (reader.GetValue().type == kTokenOpenBrace)
            reader.ReadObject(&m_template);
        else
            reader.SkipValue();
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

CDivisionTemplate* CChangeTemplateCommand::FindSavedTemplate() const
{
    const CCountry* country = GetCommandCountry(m_country);
    // The index comes in with the command, so both ends are checked: with three saved templates 0
    // to 2 pass, while 3 or -1 gives null.
    if (!country || m_index < 0 || m_index >= country->GetSavedTemplates().GetSize())
        return nullptr;
    return country->GetSavedTemplates().GetAt(m_index);
}

namespace
{

// A template builds divisions, so it holds brigades of land types only.
bool HoldsLandTypesOnly(const CDivisionTemplate& division)
{
    // A template without brigades passes, as the loop finds nothing to refuse.
    for (const auto* node = division.GetBrigades().GetHead(); node; node = node->next) {
        if (!node->value->IsRegiment())
            return false;
    }
    return true;
}

} // namespace

bool CChangeTemplateCommand::IsValid()
{
    // Name and brigades are checked on the incoming template; the saved one only has to exist.
    return FindSavedTemplate() && IsFitCommandName(m_template.GetName()) && HoldsLandTypesOnly(m_template);
}

bool CChangeTemplateCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

void CChangeTemplateCommand::Execute()
{
    // IsValid has just found the saved template, so the second lookup isn't null. The assignment
    // writes into the country's own list entry, which keeps its index.
    if (IsValid())
        *FindSavedTemplate() = m_template;
}

std::unique_ptr<CCommand> CChangeTemplateCommand::Clone(const CString&) const
{
    return std::make_unique<CChangeTemplateCommand>(*this);
}

void CChangeProvinceNameCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteString(kKeywordName, m_name);
    writer.WriteInt(kKeywordLocation, m_location);
}

void CChangeProvinceNameCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordName)
        reader.ReadString(m_name, true);
    else if (key == kKeywordLocation)
        reader.ReadInt(m_location);
    else
        CCommand::ReadField(reader, key);
}

bool CChangeProvinceNameCommand::IsValid()
{
    // A command built without arguments has location 0 and stays invalid until a real province
    // number is read.
    return m_location > 0 && GetCurrentGameState().GetProvince(m_location) && IsFitCommandName(m_name);
}

bool CChangeProvinceNameCommand::IsAllowedFrom(const CCommandSender& sender)
{
    // The right to rename follows the province's owner at the time of the check, not its
    // controller. Without a province nobody may send the command.
    const CProvince* province = m_location > 0 ? GetCurrentGameState().GetProvince(m_location) : nullptr;
    return province && ControlsCountry(sender, province->GetOwner());
}

int CChangeProvinceNameCommand::GetActingCountryIndex()
{
    // The command stores no country, so the acting one is taken from the province's present owner.
    const CProvince* province = GetCurrentGameState().GetProvince(m_location);
    return province ? province->GetOwner().GetIndex() : kNoActingCountry;
}

void CChangeProvinceNameCommand::Execute()
{
    if (!IsValid())
        return;
    GetCurrentGameState().GetProvince(m_location)->SetName(m_name);
    // The idler or its map may be absent. The new name stands all the same, and only the redrawing
    // of the map text is left out.
    CKovIdler* idler = GetCurrentIdler();
    if (CGraphicalMap* map = idler ? idler->GetGraphicalMap() : nullptr)
        map->RefreshProvinceText(m_location);
}

std::unique_ptr<CCommand> CChangeProvinceNameCommand::Clone(const CString&) const
{
    return std::make_unique<CChangeProvinceNameCommand>(*this);
}
