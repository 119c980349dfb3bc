/*
 * Fills and updates one player's row in the set-up list and holds the transfer of the saved game
 * to that player. The transfer and m_saveRefused together tell the state of that save: progress
 * clears a refusal, and a refusal ends the transfer. Window parts are looked up by name at each
 * use and may be missing, in which case the change is skipped.
 */
#include "source/frontend/humanitem.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/net/largefile.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/app/kovidler.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/map/province.h"

namespace
{

const char* const kShield = "player_shield";

} // namespace

CString FormatSaveProgress(float progress, bool done)
{
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "SAVE_PROG");
    // The fraction is cut, not rounded, to whole percent: 0.456 gives 45 and 0.999 gives 99.
    text.AddInt("VALUE", static_cast<int>(progress * 100.0f));
    return CString(done ? kColourGood : kColourNeutral) + text.GetString(GetSettings()->GetGuiBlock()) +
           kColourEnd;
}

void LookAtCapitalOf(const CCountryTag& tag)
{
    // Index 0 is treated as no country, so such a tag is not looked up.
    const CCountry* country = tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
    CProvince* capital = country ? country->GetCapitalLocation() : nullptr;
    if (capital != nullptr && GetCurrentIdler() != nullptr)
        GetCurrentIdler()->CenterOnProvince(capital);
}

CHumanItem::CHumanItem(CGui* gui, const CString& windowType, const CPlayer& player, C2dObject* parent)
    : CStandardlistboxItem(gui, parent, windowType), m_player(player), m_shieldGlue(this, &CHumanItem::OnShieldClicked)
{
    if (TButton* shield = GetButton(kShield)) {
        shield->AddObserver(&m_shieldGlue);
        if (CGraphicalObject* object = shield->GetGraphicalObject())
            object->SetCountry(kNullCountryTag.GetIndex());
    }
    SetText("name", player.name);
}

// The glue is a member and dies with the row, so it must leave the button's observers first. The
// body also belongs in this file, where CLargeFileTransfer is complete, as unique_ptr must delete
// it.
CHumanItem::~CHumanItem()
{
    if (TButton* shield = GetButton(kShield))
        shield->RemoveObserver(&m_shieldGlue);
}

TButton* CHumanItem::GetButton(const char* name) const
{
    return GetWindow() ? GetWindow()->GetButton(name) : nullptr;
}

CString CHumanItem::GetText(const char* name) const
{
    CInstantTextBox* box = GetWindow() ? GetWindow()->GetInstantTextBox(name) : nullptr;
    return box ? box->GetText() : CString();
}

void CHumanItem::SetText(const char* name, const CString& text)
{
    if (CInstantTextBox* box = GetWindow() ? GetWindow()->GetInstantTextBox(name) : nullptr)
        box->SetText(text);
}

void CHumanItem::SetTransfer(std::unique_ptr<CLargeFileTransfer> transfer)
{
    m_transfer = std::move(transfer);
    if (m_transfer)
        ShowProgress(m_transfer->GetProgress(), false);
}

void CHumanItem::ShowProgress(float progress, bool done)
{
    m_saveRefused = false;
    SetText("save_progress", FormatSaveProgress(progress, done));
    // Marking the transfer complete is what lets LoadSaveOnceSent stop waiting for this row; a row
    // without a transfer only changes its text.
    if (done && m_transfer)
        m_transfer->MarkComplete();
}

void CHumanItem::ShowRefusal()
{
    m_transfer.reset();
    m_saveRefused = true;
    SetText("save_progress", CString(kColourBad) +
                                 GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "SAVE_REFUSED") + kColourEnd);
}

void CHumanItem::ClearRefusal()
{
    // Leaves the progress text of a row that did not refuse.
    if (!m_saveRefused)
        return;
    m_saveRefused = false;
    SetText("save_progress", CString());
}

void CHumanItem::ShowNation(const CCountryTag& tag)
{
    m_player.tag = tag;
    if (CGraphicalObject* object = GetButton(kShield) ? GetButton(kShield)->GetGraphicalObject() : nullptr)
        object->SetCountry(tag.GetIndex());
    // Built from the stored name each time, so tags do not pile up: Player1 with ABC, then XYZ,
    // shows Player1 (XYZ).
    SetText("name", m_player.name + " (" + tag.GetLetters() + ")");
}

void CHumanItem::OnShieldClicked()
{
    LookAtCapitalOf(m_player.tag);
}
