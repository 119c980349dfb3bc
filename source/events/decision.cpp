/*
 * Fills a decision from its script block, handing each sub-block to the member that parses it, and
 * builds the title and description shown to players from text keys derived from the decision's own
 * key.
 */
#include "source/events/decision.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/country/countrytag.h"
#include "source/events/eventtext.h"
#include "source/script/eventscope.h"

void CDecision::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordPotential:
        ReadDataBlock(reader, m_potential);
        break;
    case kKeywordAllow:
        ReadDataBlock(reader, m_allow);
        break;
    case kKeywordEffect:
        ReadDataBlock(reader, m_effect);
        break;
    case kKeywordAiWillDo:
        ReadDataBlock(reader, m_aiWillDo);
        break;
    default:
        // m_key is set by the constructor, before any field is read, so the message can name the
        // decision even when its first key is the bad one.
        LogDataError(reader, CString("Unknown key ") + reader.GetKey().text + " in decision " + m_key);
        reader.SkipValue();
        break;
    }
}

CString CDecision::GetTitle(const CEventScope& scope) const
{
    return FormatEventText(scope, GetTitleKey(), kNullCountryTag).Trim();
}

CString CDecision::GetDescription(const CEventScope& scope) const
{
    return FormatEventText(scope, GetDescriptionKey(), kNullCountryTag).Trim();
}
