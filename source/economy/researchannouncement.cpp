#include "source/economy/researchannouncement.h"

#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"

// What the level enables, then the practical experience it gives; the
// first colour end becomes the text's own colour, so the enabled lines read
// in the dialog's ink.
std::vector<std::pair<CString, CString>> GetResearchAnnouncementVariables(const CCountry& country,
                                                                          const CTechnology& technology)
{
    const CTechnologyCategory* category = technology.GetCompletionCategory();
    CString effect = technology.GetEnablesText(1, nullptr) + "\n" + (category ? category->GetName() : CString()) +
                     ": " + kColourNeutral + "+1" + kColourEnd;
    effect.Replace(CString(kColourEnd), CString("\xA7" "b"));
    return {{"LEVEL", CString::FromInt(country.GetTechnologyStatus().GetLevel(technology))},
            {"TYPE", technology.GetName()},
            {"TITLE", country.GetRulerTitle()},
            {"EFFECT", effect}};
}
