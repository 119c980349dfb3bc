#include "source/modifiers/timedmodifier.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/modifiers/modifierdatabase.h"

void CTimedModifier::WriteFields(CTokenWriter& writer)
{
    if (m_modifier)
        writer.WriteString(kKeywordModifier, m_modifier->GetKey());
    writer.WriteString(kKeywordDate, m_expiry.ToString());
}

void CTimedModifier::ReadField(CTokenReader& reader, int key)
{
    CString text;
    switch (key) {
    case kKeywordModifier:
        reader.ReadString(text, false);
        m_modifier = GetStaticModifierDataBase().GetModifier(text);
        if (!m_modifier)
            LogDataError(reader, "timed modifier of the unknown modifier '" + text + "'");
        break;
    case kKeywordDate:
        reader.ReadString(text, false);
        m_expiry.Parse(text);
        break;
    default:
        CPersistent::ReadField(reader, key);
    }
}
