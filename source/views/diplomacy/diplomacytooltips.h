#pragma once

#include <vector>

#include "source/common/textline.h"
#include "source/views/diplomacy/diplomacyview.h"

class CCountryTag;
class CGuiObject;
class CString;

// An "alignment_button" of a marker: the whole drift tooltip of the
// marker's country. False when no marker has the widget as its button.
bool GetAlignmentMarkerTooltip(CTextLine& line, const CString& name, const CGuiObject* widget,
                               const std::vector<CDiplomacyView::CAlignmentMarker>& markers);
// "label_neutrality_value": the neutrality change of the selected country's
// national modifiers. "label_our_neutrality_value": the player's, or, for
// another selected country, the player's threat warning toward it with the
// player's change as the delayed text. False for other names.
bool GetNeutralityTooltip(CTextLine& line, const CString& name, const CCountryTag& selected);
