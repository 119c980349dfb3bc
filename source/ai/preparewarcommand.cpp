/*
 * Carries one change to a country's prepared wars from the sending machine to that country's AI
 * strategy. The fields travel as keyed tokens: WriteFields emits them and ReadField takes them
 * back one key at a time, in whatever order they come. IsValid and IsAllowedFrom judge the result,
 * and Execute then either cancels the war or sets its score and decision. The decision travels as
 * its key and is looked up again on arrival.
 */
#include "source/ai/preparewarcommand.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/aistrategy.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/events/decision.h"
#include "source/events/decisiondatabase.h"
#include "source/game/commandauthority.h"

// The command's type number doubles as a keyword id, so changing one without the other stops the
// build.
static_assert(CPrepareWarCommand::kType == kKeywordWarWith);

// A null decision becomes an empty key, which ResolveDecision later turns back into null.
CPrepareWarCommand::CPrepareWarCommand(const CCountryTag& country, const CCountryTag& target, CFixedPoint score,
                                       const CDecision* decision)
    : CCommand(kType), m_country(country), m_target(target), m_score(score),
      m_decision(decision ? decision->GetKey() : CString())
{
}

CPrepareWarCommand::CPrepareWarCommand(const CCountryTag& country, const CCountryTag& target)
    : CCommand(kType), m_country(country), m_target(target), m_cancel(true)
{
}

void CPrepareWarCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    WriteCountryTag(writer, kKeywordTarget, m_target);
    writer.WriteFixedPoint(kKeywordValue, m_score);
    // An absent key leaves the reader's m_decision as it was, empty in a new command.
    if (!m_decision.IsEmpty())
        writer.WriteString(kKeywordDecision, m_decision);
    if (m_cancel)
        WriteFlag(writer, kKeywordCancel, true);
}

void CPrepareWarCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        return;
    case kKeywordTarget:
        m_target = ReadCountryTag(reader);
        return;
    case kKeywordValue:
        reader.ReadFixedPoint(m_score);
        return;
    case kKeywordDecision:
        reader.ReadString(m_decision);
        return;
    case kKeywordCancel:
        m_cancel = ReadFlag(reader);
        return;
    default:
        CCommand::ReadField(reader, key);
    }
}

CDecision* CPrepareWarCommand::ResolveDecision() const
{
    return m_decision.IsEmpty() ? nullptr : GetDecisionDataBase().GetDiplomaticDecision(m_decision);
}

bool CPrepareWarCommand::IsValid()
{
    if (!GetCommandCountry(m_country) || !GetCommandCountry(m_target) || m_target == m_country)
        return false;
    // A key that names no diplomatic decision fails the whole command, so Execute does not mistake
    // it for "no decision".
    return m_decision.IsEmpty() || ResolveDecision() != nullptr;
}

bool CPrepareWarCommand::IsAllowedFrom(const CCommandSender& sender)
{
    // Only the preparing country counts here; who controls the target does not matter.
    return ControlsCountry(sender, m_country);
}

void CPrepareWarCommand::Execute()
{
    // Relies on IsValid having passed, since the country is used without a null test.
    CAIStrategy& strategy = GetCommandCountry(m_country)->GetStrategy();
    if (m_cancel)
        strategy.CancelPrepareWar(m_target);
    else
        strategy.PrepareWarDecision(m_target, m_score.Get(), ResolveDecision());
}

std::unique_ptr<CCommand> CPrepareWarCommand::Clone(const CString&) const
{
    return std::make_unique<CPrepareWarCommand>(*this);
}
