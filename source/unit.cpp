#include "source/unit.h"

#include <iterator>

#include "source/keywords.h"

const CString kUnknownCounterType = "unknown";
const CString kDefaultLandTypeName = "Infantry";
const CString kDefaultNavalTypeName = "Destroyer";
const CString kDefaultAirTypeName = "Fighter";
const CString kDefaultGraphicalCulture = "Generic";

namespace {

constexpr int kLevelTokens[] = {kKeywordTheatre, kKeywordArmyGroup, kKeywordArmy, kKeywordCorps,
                                kKeywordDivision, kKeywordNavy,     kKeywordAir};

} // namespace

int CUnit::GetLevelToken() const
{
    return m_level >= 0 && m_level < static_cast<int>(std::size(kLevelTokens)) ? kLevelTokens[m_level] : kKeywordArmy;
}

int GetUnitLevelFromToken(int keyword)
{
    for (int level = 0; level < static_cast<int>(std::size(kLevelTokens)); ++level) {
        if (kLevelTokens[level] == keyword)
            return level;
    }
    return -1;
}
