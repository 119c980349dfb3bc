/*
 * Builds the rows for the two things a game can start from, bookmarks and saved games, and
 * switches the set-up screen between their tabs. A bookmark row only posts its choice as a
 * command. A save row reads the date and nation from the head of its file when it is built.
 * Ticking its check box, or clicking its shield while the row is not yet chosen, leads to
 * OnSaveGameChecked, which marks the row, keeps the file name and starts the sending. That mark
 * decides what the next click on the shield does, so both paths must go through it.
 */
#include "source/frontend/gamesetuplists.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/common/datafile.h"
#include "source/common/fieldforms.h"
#include "source/config/directorysettings.h"
#include "source/frontend/gamesetup.h"
#include "source/game/gamestate.h"
#include "source/game/savegamefile.h"
#include "source/game/setupcommands.h"
#include "source/history/bookmark.h"
#include "source/map/province.h"
#include "source/country/country.h"

namespace
{

// The listing filters by the ending without the dot, while titles are cut at the one with it. A
// file called "oldbrel" is therefore listed and keeps its whole name as title.
const CString kSaveEnding("brel");
const CString kSaveExtension(".brel");

void SetRowText(const CStandardlistboxItem& row, const char* name, const CString& text)
{
    if (CInstantTextBox* box = row.GetWindow() ? row.GetWindow()->GetInstantTextBox(name) : nullptr)
        box->SetText(text);
}

} // namespace

CString GetSaveGameFolder()
{
    // Without settings, or with an empty mod name, the plain folder is used; a mod named "x" gives
    // "mod/x/" and then the folder's name.
    const CDirectorySettings* settings = GetDirectorySettings();
    if (settings == nullptr || settings->GetModName().IsEmpty())
        return kSaveGameFolder;
    return "mod/" + settings->GetModName() + "/" + kSaveGameFolder;
}

CList<CString> ListSaveGames()
{
    return GetSystemInterface()->ListFiles(GetSaveGameFolder(), kSaveEnding, true);
}

CString GetSaveGameTitle(const CString& fileName)
{
    // Position 0 counts as found, so a file named just ".brel" gets an empty title; "a.brel.brel"
    // becomes "a".
    const int end = fileName.Find(kSaveExtension, 0);
    return end >= 0 ? fileName.Mid(0, end) : fileName;
}

// The bookmark is held by reference and read again at each press, so it must outlive the row.
CBookmarkEntry::CBookmarkEntry(CGui* gui, const CString& windowType, const CBookmark& bookmark, CGameSetup* setup)
    : CStandardlistboxItem(gui, nullptr, windowType), m_bookmark(bookmark), m_setup(setup),
      m_glue(this, &CBookmarkEntry::OnClick)
{
    if (TButton* button = GetButton()) {
        button->AddObserver(&m_glue);
        // Without an icon of its own the bookmark keeps the sprite that the layout gave the
        // button.
        if (!bookmark.GetIcon().IsEmpty())
            button->SetSprite(bookmark.GetIcon());
    }
    SetRowText(*this, "title", bookmark.GetName());
    SetRowText(*this, "date", bookmark.GetDate().ToDisplayText());
}

CBookmarkEntry::~CBookmarkEntry()
{
    // The button holds a pointer to the glue, which is a member of this row, so it must be taken
    // off before the row's memory goes.
    if (TButton* button = GetButton())
        button->RemoveObserver(&m_glue);
}

TButton* CBookmarkEntry::GetButton() const
{
    return GetWindow() ? GetWindow()->GetButton("bookmark") : nullptr;
}

void CBookmarkEntry::OnClick()
{
    CKovIdler* idler = GetCurrentIdler();
    // Nothing changes in the row itself: the choice takes effect when the command runs. Without a
    // session the press is dropped.
    if (idler != nullptr && idler->GetSession() != nullptr)
        idler->GetSession()->PostCommand(new CSelectBookmark(m_bookmark));
}

void CBookmarkEntry::DisableButton()
{
    if (TButton* button = GetButton())
        button->Disable();
}

CSavegameItem::CSavegameItem(CGui* gui, const CString& fileName, CGameSetup* setup)
    : CStandardlistboxItem(gui, nullptr, CString("savegameentry")), m_fileName(fileName), m_setup(setup),
      m_glue(this, &CSavegameItem::Select)
{
    SetRowText(*this, "title", GetSaveGameTitle(fileName));
    // Must come before the date and the shield are filled in, as both show what it leaves in
    // m_date and m_nation.
    ReadHead(GetSaveGameFolder() + "/" + fileName);
    SetRowText(*this, "date", m_date.ToDisplayText());
    TButton* shield = GetShield();
    if (shield == nullptr)
        return;
    if (CGraphicalObject* object = shield->GetGraphicalObject())
        object->SetCountry(m_nation.GetIndex());
    // A save with no known nation gets a shield that does not react. The flag records this, so
    // that the destructor removes only a glue that was added.
    if (!m_nation.IsNull()) {
        shield->AddObserver(&m_glue);
        m_glueAttached = true;
    }
}

CSavegameItem::~CSavegameItem()
{
    if (TButton* shield = GetShield(); shield && m_glueAttached)
        shield->RemoveObserver(&m_glue);
}

// The save's first key is its date and the second its player's tag; the
// file itself is left as it is.
void CSavegameItem::ReadHead(const CString& path)
{
    try {
        std::unique_ptr<CTokenReader> reader = OpenDataFile(path);
        reader->NextKey();
        // Nothing has been stored yet at this point, so the date and the nation keep their
        // defaults.
        if (!reader->IsOk())
            return;
        m_date = ReadDate(*reader);
        reader->NextKey();
        // Any other second key leaves the nation null but keeps the date: the row then shows its
        // date, with a shield that cannot be clicked.
        if (reader->IsOk() && reader->GetKey().IsType(kKeywordPlayer))
            m_nation = ReadCountryTag(*reader);
    } catch (const CException&) {
        // Both are put back, since the exception may come from the tag after the date was already
        // read; the row never shows half a head.
        m_date = CKovDate();
        m_nation = CCountryTag();
    }
}

TButton* CSavegameItem::GetShield() const
{
    return GetWindow() ? GetWindow()->GetButton("shield") : nullptr;
}

CCheckBox* CSavegameItem::GetCheckBox() const
{
    return GetWindow() ? GetWindow()->GetCheckBox("save_game") : nullptr;
}

// The chosen save's nation is taken as a click on its capital; a row not yet
// chosen is chosen as by its check box.
void CSavegameItem::Select()
{
    // The nation is asked for even when it has no capital; only the move of the map is left out
    // then.
    if (IsChosen() && !m_nation.IsNull()) {
        const CCountry* country = m_nation.GetCountry();
        CProvince* capital = country ? country->GetCapitalLocation() : nullptr;
        m_setup->ChooseNation(m_nation);
        if (capital != nullptr && GetCurrentIdler() != nullptr)
            GetCurrentIdler()->CenterOnProvince(capital);
        return;
    }
    CCheckBox* box = GetCheckBox();
    // A ticked box has nothing more to report, so its observers are not told again and the save is
    // not sent a second time.
    if (IsChosen() || box == nullptr || box->IsChecked())
        return;
    // The box is ticked before its observers hear of it. The box passed along is what
    // OnSaveGameChecked compares with each row's own to find the chosen one.
    box->SetCheckedQuiet();
    box->NotifyAll(&CCheckBoxObserver::OnCheckBoxChecked, box);
}

namespace
{

void ShowTabFrames(CFixedWindow* window, bool newGame)
{
    constexpr int kActiveFrame = 2;
    constexpr int kIdleFrame = 1;
    if (TButton* tab = window ? window->GetButton("newgame_tab") : nullptr)
        tab->SetFrameOverride(newGame ? kActiveFrame : kIdleFrame);
    if (TButton* tab = window ? window->GetButton("savedgame_tab") : nullptr)
        tab->SetFrameOverride(newGame ? kIdleFrame : kActiveFrame);
}

CFixedWindow* FindSubWindow(CFixedWindow* window, const char* name)
{
    return window ? dynamic_cast<CFixedWindow*>(window->GetWindow(name)) : nullptr;
}

} // namespace

void CGameSetup::ShowNewGameTab()
{
    // The reset below would set the chosen save aside while it is still on its way to the players,
    // so the tab stays as it is until the transfer is over.
    if (m_transferPending)
        return;
    ShowTabFrames(m_window, true);
    if (CFixedWindow* bookmarks = FindSubWindow(m_window, "bookmarks"))
        bookmarks->Show();
    if (CFixedWindow* saves = FindSubWindow(m_window, "save_games"))
        saves->Hide();
    // Going back and forth between the tabs without loading a save needs no reset and posts
    // nothing.
    if (GetCurrentGameState().IsLoadedFromSave())
        Post(new CResetGame(false));
}

void CGameSetup::ShowSavedGamesTab()
{
    ShowTabFrames(m_window, false);
    if (CFixedWindow* bookmarks = FindSubWindow(m_window, "bookmarks"))
        bookmarks->Hide();
    CFixedWindow* saves = FindSubWindow(m_window, "save_games");
    CGuiListbox* list = saves ? saves->GetListbox("save_games_list") : nullptr;
    if (list == nullptr || GetGui() == nullptr)
        return;
    // The list is built anew from the folder at each showing, so saves written meanwhile appear;
    // the new rows all start unchosen.
    list->DeleteAll();
    const CList<CString> names = ListSaveGames();
    for (const auto* node = names.GetHead(); node; node = node->next) {
        auto* row = new CSavegameItem(GetGui(), node->value, this);
        // All rows share the screen's one glue, so the box handed to the handler is the only sign
        // of which row was meant.
        if (CCheckBox* box = row->GetCheckBox())
            box->AddObserver(&m_saveCheckGlue);
        list->AddItem(row, true);
    }
    saves->Show();
}

// Choosing a save clears the bookmark on every machine, marks the row and
// sends the save.
void CGameSetup::OnSaveGameChecked(CCheckBox* box)
{
    CFixedWindow* saves = FindSubWindow(m_window, "save_games");
    CGuiListbox* list = saves ? saves->GetListbox("save_games_list") : nullptr;
    if (list == nullptr)
        return;
    // Posted before any part of the save is sent, so the old bookmark is on its way out first.
    Post(new CClearBookmark());
    // Emptied first, so that no earlier name survives if the box belongs to none of the rows.
    m_chosenSaveName = CString();
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        auto* row = dynamic_cast<CSavegameItem*>(node->value);
        if (row == nullptr)
            continue;
        // The boxes work as a group of which one is ticked. With rows A, B and C and B's box
        // passed in, B is marked 1 and gives the name, while A and C are marked 0 and unticked.
        const bool chosen = row->GetCheckBox() == box;
        row->SetData(chosen ? 1 : 0);
        if (chosen)
            m_chosenSaveName = row->GetFileName();
        else if (row->GetCheckBox())
            row->GetCheckBox()->SetUncheckedQuiet();
    }
    SendSaveGameToClients();
}
