/*
 * Changes a country's research queue through three commands with a common base. The base reads and
 * writes the country and the technology and offers two lookups, the second of which also needs the
 * technology to be queued. Starting requires that the technology is absent from the queue,
 * stopping and moving that it is present. Each Execute tests this again against the queue as it
 * stands then, so an order that no longer fits does nothing.
 */
#include "source/country/researchcommands.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/common/queuemove.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/game/commandauthority.h"

CResearchCommand::CResearchCommand(int type, const CCountryTag& country, const CTechnology& technology)
    : CCommand(type), m_country(country), m_technology(&technology)
{
}

// The derived WriteFields methods call this first; the priority command then adds its direction.
void CResearchCommand::WriteCountryAndTechnology(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    if (m_technology)
        writer.WriteKeyword(kKeywordTechnology, m_technology->GetKeywordId());
}

void CResearchCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordTechnology: {
        CString name;
        reader.ReadString(name);
        // An unknown name keeps the earlier value. In a newly made command that is null, so
        // FindCountry returns null and IsValid fails.
        if (const CTechnology* technology = GetTechnologyDataBase().GetTechnologyByName(name))
            m_technology = technology;
        break;
    }
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CResearchCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

CCountry* CResearchCommand::FindCountry() const
{
    return m_technology ? GetCommandCountry(m_country) : nullptr;
}

CCountry* CResearchCommand::FindQueuingCountry() const
{
    CCountry* country = FindCountry();
    return country && country->GetResearchQueue().Contains(m_technology) ? country : nullptr;
}

void CStartResearchCommand::WriteFields(CTokenWriter& writer)
{
    WriteCountryAndTechnology(writer);
}

bool CStartResearchCommand::IsValid()
{
    const CCountry* country = FindCountry();
    return country && !country->GetResearchQueue().Contains(m_technology);
}

void CStartResearchCommand::Execute()
{
    // IsValid has just found the country, so FindCountry is not null here. If two starts for one
    // technology arrive, the first queues it and the second does nothing.
    if (IsValid())
        FindCountry()->GetResearchQueue().AddTail(m_technology);
}

std::unique_ptr<CCommand> CStartResearchCommand::Clone(const CString&) const
{
    return std::make_unique<CStartResearchCommand>(*this);
}

void CStopResearchCommand::WriteFields(CTokenWriter& writer)
{
    WriteCountryAndTechnology(writer);
}

bool CStopResearchCommand::IsValid()
{
    return FindQueuingCountry() != nullptr;
}

void CStopResearchCommand::Execute()
{
    if (CCountry* country = FindQueuingCountry())
        country->GetResearchQueue().Remove(m_technology);
}

std::unique_ptr<CCommand> CStopResearchCommand::Clone(const CString&) const
{
    return std::make_unique<CStopResearchCommand>(*this);
}

void CChangeTechPriorityCommand::WriteFields(CTokenWriter& writer)
{
    WriteCountryAndTechnology(writer);
    writer.WriteInt(kKeywordDirection, m_direction);
}

void CChangeTechPriorityCommand::ReadField(CTokenReader& reader, int key)
{
    // Other keys pass to the research base, which handles the country and the technology and hands
    // the rest to CCommand.
    if (key == kKeywordDirection)
        reader.ReadInt(m_direction);
    else
        CResearchCommand::ReadField(reader, key);
}

bool CChangeTechPriorityCommand::IsValid()
{
    return FindQueuingCountry() != nullptr;
}

void CChangeTechPriorityCommand::Execute()
{
    if (CCountry* country = FindQueuingCountry()) {
        // Taken by reference, so the move changes the country's own queue. FindQueuingCountry has
        // confirmed that the technology is in it, so Find has an entry to return.
        CList<const CTechnology*>& queue = country->GetResearchQueue();
        MoveInQueue(queue, queue.Find(m_technology), m_direction);
    }
}

std::unique_ptr<CCommand> CChangeTechPriorityCommand::Clone(const CString&) const
{
    return std::make_unique<CChangeTechPriorityCommand>(*this);
}
