/*
 * Supplies a country's own display strings and builds the key and text pairs that messages fill
 * in. GetTextVariables empties m_textVariables, adds the name and title pairs and then lets
 * AddMinisterTextVariables append a line per government post. The list is a member returned by
 * reference, so the next call rewrites what an earlier caller still refers to.
 */
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/app/kovidler.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/minister.h"
#include "source/modifiers/modifiertype.h"

bool CCountry::CanAppoint(const CMinister& minister, const CGovernmentPosition& position) const
{
    return m_government->HasEntry(minister.GetIdeology()) && minister.HasPosition(&position);
}

CString CCountry::GetLocalisedName() const
{
    return m_tag.GetName();
}

CString CCountry::GetRulerTitle() const
{
    return m_government->GetRulerTitle(false, false);
}

CString CCountry::GetHeadOfStateTitle() const
{
    // Passes m_isSubject where GetRulerTitle passes false, so a subject's head of state can bear
    // another title than its ruler title.
    return m_government->GetRulerTitle(false, m_isSubject);
}

CString CCountry::GetGlobalModifierText() const
{
    return m_globalModifier.GetValueBreakdown(kModifierNationalUnity, CFixedPoint(1));
}

bool CCountry::CenterMapOnCapital(const CCountryTag& messageCountry)
{
    const CCountry* country = messageCountry.IsNull() ? nullptr : messageCountry.GetCountry();
    CKovIdler* idler = GetCurrentIdler();
    if (country != nullptr && idler != nullptr) {
        if (CProvince* capital = country->GetActingCapitalLocation())
            idler->CenterOnProvince(capital);
    }
    // True also when the tag, the idler or the capital was null, so the result does not tell
    // whether the map moved.
    return true;
}

// Both title keys name the same text.
const CCountry::CTextVariableList& CCountry::GetTextVariables()
{
    ClearTextVariables();
    m_textVariables.AddTail({CString("COUNTRY"), GetLocalisedName()});
    const CString title = GetRulerTitle();
    m_textVariables.AddTail({CString("MONARCHTITLE"), title});
    m_textVariables.AddTail({CString("TITLE"), title});
    return AddMinisterTextVariables();
}

// The first post is left out; a post without a minister shows the null
// minister's name.
const CCountry::CTextVariableList& CCountry::AddMinisterTextVariables()
{
    // Appends without clearing, so a caller other than GetTextVariables must empty the list first
    // or the posts appear twice.
    const CGovernmentPositionDataBase& positions = GetGovernmentPositionDataBase();
    for (int index = 1; index < positions.GetCount(); ++index) {
        const CGovernmentPosition& position = *positions.GetByIndex(index);
        CInternationalizedText line = GetText(CSourceLocation(__FILE__, __LINE__), "MINISTER_MESSAGE_ENTRY");
        line.AddString("TITLE", position.GetName());
        line.AddString("NAME", GetMinister(position)->GetName());
        m_textVariables.AddTail({position.GetKey(), line.GetString(GetSettings()->GetGuiBlock())});
    }
    return m_textVariables;
}

void CCountry::ClearTextVariables()
{
    m_textVariables.RemoveAll();
}
