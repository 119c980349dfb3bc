/*
 * Builds the texts that describe a technology: its description for a level, what its research
 * requires, and what a number of levels gives. Each text is put together from localised keys,
 * falling back from specific to general ones for descriptions. The text of what is enabled scales
 * copies of the unit blocks and ends with the technology's own statistics lines.
 */
#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/map/building.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"
#include "source/units/subunitdefinition.h"

namespace
{

// The hex escape ends at the letter because Y and W are not hex digits; a letter from A to F would
// be taken into the number.
const CString kYellow("\xA7Y");
const CString kWhite("\xA7W");

CString Text(const CString& key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// "KEY name" with the name in yellow, as one line.
CString EnabledLine(const char* key, const CString& name)
{
    return Text(key) + " " + kYellow + name + kWhite + "\n";
}

// A statistics text of several lines as one line of comma-separated parts.
CString OneLine(const CString& text)
{
    CString line = text.Trim();
    // Repeats until Replace finds nothing more; the replacement holds no line break, so the loop
    // ends.
    while (line.Replace(" \n", ", ")) {
    }
    return line;
}

int LineCount(const CString& text)
{
    return static_cast<int>(text.Split('\n').size());
}

} // namespace

CString CTechnology::GetDescriptionText(const CCountryTag& tag, int level) const
{
    // For tag ENG, key radar and level 2 the order is ENG_radar_2_desc, radar_2_desc, then
    // radar_desc.
    const CString levelKey = m_key + "_" + CString::FromInt(level) + "_desc";
    for (const CString& key : {CString(tag.GetLetters()) + "_" + levelKey, levelKey}) {
        const CString text = Text(key);
        // The text database renders a key it lacks as the key itself.
        if (text != key)
            return text;
    }
    return Text(m_key + "_desc");
}

CString CTechnology::GetResearchBlockText(const CCountryTag& tag) const
{
    const CCountry* country = tag.GetCountry();
    // A tag without a country skips this test and gets the list of conditions.
    if (IsOneLevelOnly() && country && country->GetTechnologyStatus().GetLevel(*this) > 0)
        return Text("ALREADY_RESEARCHED");
    CEventScope scope(0);
    scope.SetCountry(tag);
    return m_allow->GetListDescription(scope, false, 0);
}

CString CTechnology::GetEnablesText(int levels, const CSubUnitDefinition* filter) const
{
    CString text;
    // What is enabled comes with the first level, so texts for two or more levels leave it out.
    if (m_activateUnit->IsValid() && levels < 2)
        text += EnabledLine("ENABLE_UNIT_TECH", m_activateUnit->GetName());
    if (m_activateBuilding != GetNullBuilding() && levels < 2)
        text += EnabledLine("ENABLE_BUILDING_TECH", m_activateBuilding->GetName());
    for (const auto* node = m_unitBlocks.GetHead(); node; node = node->next) {
        const CSubUnitDefinition& block = *node->value;
        if (filter && block.GetKey() != filter->GetKey())
            continue;
        // The scaling is done on a copy, since the block belongs to the technology and is used
        // again.
        CSubUnitDefinition scaled(block);
        scaled.Scale(CFixedPoint(levels));
        const CString statistics = scaled.GetStatisticsText(CString(), true);
        if (!filter) {
            text += block.GetShortName() + ": " + OneLine(statistics) + "\n";
            continue;
        }
        // A blank line sets off a longer block, but only when some text already stands before it.
        if (LineCount(statistics) >= 3 && text.GetLength() >= 2)
            text += "\n";
        text += statistics;
    }
    return text + GetStatisticsText(levels);
}
