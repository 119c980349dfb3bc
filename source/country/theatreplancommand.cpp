/*
 * Passes a request for theatre planning to a country as a command, with one flag to choose between
 * two jobs. Execute only marks the theatres dirty or asks the AI for an allocation; the planning
 * itself is done elsewhere.
 */
#include "source/country/theatreplancommand.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/kovai.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/game/commandauthority.h"

void CPlanTheatresCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    writer.WriteInt(kKeywordValue, m_assign ? 1 : 0);
}

void CPlanTheatresCommand::ReadField(CTokenReader& reader, int key)
{
    int value = 0;
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordValue:
        reader.ReadInt(value);
        // The flag is written as 1 or 0, but any value other than 0 reads as an assignment.
        m_assign = value != 0;
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CPlanTheatresCommand::IsValid()
{
    return GetCommandCountry(m_country) != nullptr;
}

bool CPlanTheatresCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

void CPlanTheatresCommand::Execute()
{
    CCountry* country = GetCommandCountry(m_country);
    if (country == nullptr)
        return;
    // Marking the theatres goes through the country's strategy and needs no AI. An assignment
    // does, and a country without one ignores it.
    if (!m_assign)
        country->GetStrategy().SetTheatresDirty(true);
    else if (CKovAI* ai = country->GetAI())
        ai->RequestUnitAllocation();
}

std::unique_ptr<CCommand> CPlanTheatresCommand::Clone(const CString&) const
{
    return std::make_unique<CPlanTheatresCommand>(*this);
}
