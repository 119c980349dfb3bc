/*
 * Compares the year or the month of the current game date with a whole number from the script, and
 * words that condition. Both triggers ignore the scope and share DescribeDate for the layout of
 * their line.
 */
#include "source/script/datetriggers.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"

namespace
{

constexpr int kMonthsPerYear = 12;

CString DescribeDate(const char* key, const CString& shown)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key) + kColourNeutral + shown + kColourEnd + "\n";
}

// The month of the index; 12 runs over to January. An index past that names
// no month and shows as the number.
CString GetMonthText(int index)
{
    if (index < 0 || index > kMonthsPerYear)
        return CString::FromInt(index);
    // The date is only a carrier for the month, so that the name comes from the date class in the
    // language of the settings.
    CKovDate date;
    date.SetMonth(index);
    return date.GetMonthName(false).GetString(GetSettings()->GetGuiBlock());
}

} // namespace

bool CYearTrigger::IsTrue(CEventScope&)
{
    return GetCurrentGameState().GetDate().GetYear() >= m_value;
}

CString CYearTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return DescribeDate(negated ? "THE_YEAR_IS_BEFORE" : "THE_YEAR_IS_AFTER", CString::FromInt(m_value));
}

bool CMonthTrigger::IsTrue(CEventScope&)
{
    // The index starts at 0, so a value of 3 holds from April to December and fails again in
    // January.
    return GetCurrentGameState().GetDate().GetMonthOfYear() >= m_value;
}

CString CMonthTrigger::GetDescription(CEventScope&, bool negated, int)
{
    return DescribeDate(negated ? "THE_MONTH_IS_BEFORE" : "THE_MONTH_IS_AFTER", GetMonthText(m_value));
}
