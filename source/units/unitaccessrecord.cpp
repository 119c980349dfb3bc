/*
 * Saves a unit's expulsion and failed move and reads them back, one key per call. A unit with
 * neither writes nothing, and the reader answers false for a key other than these three, leaving
 * its value unread.
 */
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/common/fieldforms.h"
#include "source/game/gamestate.h"
#include "source/units/unit.h"

// An older save, which lacks these keys, reads as before.
void CUnit::WriteAccessRecord(CTokenWriter& writer) const
{
    if (m_expelled)
        writer.WriteKeyword(kKeywordExpelled, kKeywordYes);
    if (m_failedMoveProvince > 0) {
        writer.WriteUnsigned(kKeywordFailedMove, static_cast<unsigned int>(m_failedMoveProvince));
        writer.WriteString(kKeywordFailedMoveDate, m_failedMoveDate.ToString());
    }
}

// The failed move's province must be one of the map.
bool CUnit::ReadAccessRecord(CTokenReader& reader)
{
    const int key = reader.GetKey().type;
    if (key == kKeywordExpelled) {
        SetExpelled(ReadFlag(reader));
        return true;
    }
    if (key == kKeywordFailedMoveDate) {
        m_failedMoveDate = ReadDate(reader);
        return true;
    }
    if (key != kKeywordFailedMove)
        return false;
    int id = 0;
    reader.ReadInt(id);
    // The sign test comes first, so GetProvince is not asked for 0 or less. A rejected id leaves
    // the member as it was, and the key still counts as handled.
    if (id <= 0 || !GetStateBeingRead().GetProvince(id))
        RejectValue(reader, "no province " + CString::FromInt(id) + " for the failed move of unit " + m_name);
    else
        m_failedMoveProvince = id;
    return true;
}
