#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/common/fieldforms.h"
#include "source/game/gamestate.h"
#include "source/units/unit.h"

// No keyword names these keys: an older save, which lacks them, reads as
// before.
namespace {

const char* const kExpelledKey = "expelled";
const char* const kFailedMoveKey = "failed_move";
const char* const kFailedMoveDateKey = "failed_move_date";

} // namespace

void CUnit::WriteAccessRecord(CTokenWriter& writer) const
{
    if (m_expelled)
        writer.WriteKeywordNamed(kExpelledKey, kKeywordYes);
    if (m_failedMoveProvince > 0) {
        writer.WriteUnsignedNamed(kFailedMoveKey, static_cast<unsigned int>(m_failedMoveProvince));
        writer.WriteStringNamed(kFailedMoveDateKey, m_failedMoveDate.ToString());
    }
}

// The failed move's province must be one of the map.
bool CUnit::ReadAccessRecord(CTokenReader& reader)
{
    const CString key(reader.GetKey().text);
    if (key == kExpelledKey) {
        SetExpelled(ReadFlag(reader));
        return true;
    }
    if (key == kFailedMoveDateKey) {
        m_failedMoveDate = ReadDate(reader);
        return true;
    }
    if (key != kFailedMoveKey)
        return false;
    int id = 0;
    reader.ReadInt(id);
    if (id <= 0 || !GetStateBeingRead().GetProvince(id))
        RejectValue(reader, "no province " + CString::FromInt(id) + " for the failed move of unit " + m_name);
    else
        m_failedMoveProvince = id;
    return true;
}
