/*
 * Saves a timed modifier as the key of its modifier and its expiry date, and on loading looks that
 * key up again in the static modifier database.
 */
#include "source/timedmodifier.h"

#include "morvanelib/tokenreader.h"
#include "morvanelib/tokenwriter.h"
#include "source/datafile.h"
#include "source/keywords.h"
#include "source/modifierdatabase.h"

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
        // An unknown key is logged and leaves the pointer null, so a later save writes the date
        // alone.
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
