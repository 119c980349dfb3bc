/*
 * Turns a mission's script block into a CMission and hands out the one mission that stands for
 * none. ReadField gets one key at a time: a nested block goes to the member that keeps it, the
 * type word is looked up in a table, and a key it does not know is logged and skipped so that
 * reading goes on.
 */
#include "source/events/mission.h"

#include <memory>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"

namespace
{

struct CMissionTypeWord
{
    int keyword;
    EMissionType type;
};

constexpr CMissionTypeWord kTypeWords[] = {
    {kKeywordOurProvinces, kMissionOurProvinces},
    {kKeywordNeighborProvinces, kMissionNeighborProvinces},
    {kKeywordEmptyProvinces, kMissionEmptyProvinces},
    {kKeywordEnemyProvinces, kMissionEnemyProvinces},
    {kKeywordSeaZones, kMissionSeaZones},
    {kKeywordNeighborCountries, kMissionNeighborCountries},
    {kKeywordRivalCountries, kMissionRivalCountries},
    {kKeywordThreatCountries, kMissionThreatCountries},
    {kKeywordWarCountries, kMissionWarCountries},
};

// Ownership stays here while the mission database lists the same pointer, so code that empties
// that list must take it out before deleting.
std::unique_ptr<CNullMission> g_nullMission;

} // namespace

void CMission::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordType:
        ReadType(reader);
        break;
    case kKeywordChance:
        ReadDataBlock(reader, m_chance);
        break;
    case kKeywordAbort:
        ReadDataBlock(reader, m_abort);
        break;
    case kKeywordAllow:
        ReadDataBlock(reader, m_allow);
        break;
    case kKeywordSuccess:
        ReadDataBlock(reader, m_success);
        break;
    case kKeywordEffect:
        ReadDataBlock(reader, m_effect);
        break;
    default:
        LogDataError(reader, CString("Unknown key ") + reader.GetKey().text + " in mission " + m_name);
        reader.SkipValue();
        break;
    }
}

// Any word but the listed ones, "country" among them, aims at the country
// itself.
void CMission::ReadType(CTokenReader& reader)
{
    // Set first, so of two type keys the last decides, even when its word is not in the table.
    m_type = kMissionCountry;
    for (const CMissionTypeWord& word : kTypeWords) {
        if (reader.GetValue().type == word.keyword)
            m_type = word.type;
    }
    reader.SkipValue();
}

CMission* GetNullMission()
{
    if (!g_nullMission)
        g_nullMission = std::make_unique<CNullMission>();
    return g_nullMission.get();
}
