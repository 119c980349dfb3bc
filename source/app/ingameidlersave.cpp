// The in-game idler's save menu: the typed name made a path in the save
// folder, the question before an existing file is replaced, and the write.
#include "source/app/ingameidler.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/kovapplication.h"
#include "source/app/kovdialog.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/app/quitdialog.h"
#include "source/app/savegamenames.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/game/gamestate.h"
#include "source/game/savegamefile.h"
#include "source/views/widgetstate.h"

namespace
{

const CString kExtension(".brel");

// An empty mod name gives the plain save folder. A mod called "abc" gives "mod\abc\" followed by
// that same folder name, so each mod's saves stay apart.
CString SaveFolderOf(const CString& modName)
{
    if (modName.IsEmpty())
        return CString(kSaveGameFolder);
    return "mod\\" + modName + "\\" + kSaveGameFolder;
}

// Asks before the save replaces the file; the game written is the one of
// the moment the player agrees. The name is shown as typed, colour codes
// and all.
class CConfirmSave : public CKovDialog
{
public:
    // If the dialog has no window, the constructor stops early and leaves the texts and position
    // unset.
    CConfirmSave(CInGameIdler& idler, const CString& fileName, std::pair<int, int> screen)
        : CKovDialog(idler, "DefaultConfirm"), m_idler(idler), m_fileName(fileName)
    {
        CKovDialogGui* window = GetWindow();
        if (window == nullptr)
            return;
        SetWindowText(*window, "Title",
                      GetLocalisedText(CSourceLocation("ingameidler", __LINE__), "CONFIRMSAVETITLE"));
        SetWindowText(*window, "Description",
                      GetLocalisedText(CSourceLocation("ingameidler", __LINE__), "CONFIRMSAVETEXT", "NAME", fileName));
        // The window is centred: on a 1280 by 720 screen, a 400 by 200 window goes to 640 - 200 =
        // 440 and 360 - 100 = 260.
        const CPoint<int> size = window->GetWindowSize();
        SetPosition({screen.first / 2 - size.x / 2, screen.second / 2 - size.y / 2});
    }

    void OnAgree() override
    {
        // The dialog keeps only the file name, so the path is built again here with the mod name
        // then in the settings. SaveUnderName has already checked that name.
        m_idler.WriteSaveGame(MakeSaveGamePath(m_fileName, GetSettings()->m_modName));
        MarkFinished();
    }

private:
    // Held by reference, so the idler must outlive the dialog.
    CInGameIdler& m_idler;
    CString m_fileName;
};

// Null for a missing row, a row without a window or a window without the box, so callers have one
// result to test.
CCheckBox* GetGameBox(const CStandardlistboxItem* row)
{
    return row != nullptr && row->GetWindow() != nullptr ? row->GetWindow()->GetCheckBox("game") : nullptr;
}

} // namespace

// Turns typed text into a file name with one rule for the extension. "foo" becomes "foo.brel",
// "foo.brel" stays as it is, and "v1.5" becomes "v1.5.brel" because ".5" is not the extension.
// Blank text gives an empty name, which SaveUnderName takes as nothing to save.
CString MakeSaveFileName(const CString& typed)
{
    const CString name = typed.Trim();
    if (name.IsEmpty())
        return CString();
    const int dot = name.ReverseFind('.', -1);
    // A dot at position 0 does not count as the start of an extension: ".brel" alone becomes
    // ".brel.brel", so a file always has something before its extension.
    if (dot <= 0 || !(name.Mid(dot, name.GetLength()) == kExtension))
        return name + kExtension;
    return name;
}

// Joins the parts without checking them; the file name must already have passed the tests in
// SaveUnderName.
CString MakeSaveGamePath(const CString& fileName, const CString& modName)
{
    return SaveFolderOf(modName) + "\\" + fileName;
}

CString CInGameIdler::GetSaveFolder() const
{
    return SaveFolderOf(GetSettings()->m_modName);
}

void CInGameIdler::OnSaveButton()
{
    const CFixedWindow* saveMenu = GetSaveMenu();
    const auto* edit = saveMenu != nullptr ? dynamic_cast<CEditBox*>(saveMenu->FindChild("game_name")) : nullptr;
    if (edit != nullptr)
        SaveUnderName(edit->GetText());
}

void CInGameIdler::SaveUnderName(const CString& typed)
{
    const CString fileName = MakeSaveFileName(typed);
    // Blank input is dropped silently: nothing is written and the menu stays as it was.
    if (fileName.IsEmpty())
        return;
    // The name becomes part of a path: one that would leave the folder is
    // refused.
    if (!IsPlainName(fileName) || fileName.Find(':', 0) >= 0 || fileName.Find(CString(".."), 0) >= 0) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Refused to save under the name " << fileName << "\n";
        return;
    }
    const CString path = MakeSaveGamePath(fileName, GetSettings()->m_modName);
    // The question needs a GUI to show it. Without one, an existing file is replaced without
    // asking.
    if (GetSystemInterface()->FileExists(path) && GetGui() != nullptr)
        AddUpdateable(std::make_unique<CConfirmSave>(*this, fileName, GetScreenSize()));
    else
        WriteSaveGame(path);
}

// Shared by the save menu, the confirm dialog and the replay's run-to step. A file exception is
// logged and goes no further, so callers are not told that the save failed; other exceptions pass
// through.
void CInGameIdler::WriteSaveGame(const CString& path)
{
    // The leading :: is needed, as the member of the same name would otherwise hide the free
    // function that writes the file.
    try {
        ::WriteSaveGame(GetCurrentGameState(), path);
    } catch (const CFileException& failure) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Failed to write save file " << "File exception: "
                                                  << failure.GetText() << "\n";
        if (m_menuWindow != nullptr)
            m_menuWindow->Hide();
    }
    // Reached after a failed write as well as a good one.
    ShowMenuPanel();
}

// Null when there is no menu window, or when its "menu_save" child is absent or is not a fixed
// window. A result that is not null therefore proves m_menuWindow is set, which OpenSaveMenu
// relies on.
CFixedWindow* CInGameIdler::GetSaveMenu() const
{
    return m_menuWindow != nullptr ? dynamic_cast<CFixedWindow*>(m_menuWindow->FindChild("menu_save")) : nullptr;
}

void CInGameIdler::OpenSaveMenu()
{
    CFixedWindow* saveMenu = GetSaveMenu();
    if (saveMenu == nullptr)
        return;
    m_menuWindow->Show();
    // This must come before saveMenu->Show() below, or the save menu would be hidden along with
    // the other subwindows.
    m_menuWindow->HideSubwindows();
    FillSaveGameList(*saveMenu);
    const CCurrentGameState& state = GetCurrentGameState();
    if (CEditBox* edit = saveMenu->GetEditBox("game_name")) {
        // The suggestion is made from the player's country, the game date and whether the game is
        // multiplayer, and replaces what was typed before.
        edit->SetText(SuggestSaveGameName(state.GetPlayerCountry().GetName(), state.GetDate(), IsMultiplayer()));
        edit->RefreshText();
        edit->SetFocus();
    }
    saveMenu->Show();
    m_menuWindow->BringToFront();
}

void CInGameIdler::FillSaveGameList(CFixedWindow& saveMenu)
{
    CGuiListbox* games = saveMenu.GetListbox("games");
    if (games == nullptr)
        return;
    // The old rows go first, so that opening the menu again does not list the files twice.
    games->DeleteAll();
    const CList<CString> files = GetSystemInterface()->ListFiles(GetSaveFolder(), "brel", true);
    for (const auto* node = files.GetHead(); node != nullptr; node = node->next) {
        auto* row = new CStandardlistboxItem(GetViewGui(), nullptr, CString("save_game_entry"));
        if (CCheckBox* box = GetGameBox(row)) {
            box->SetText(GetSaveGameDisplayName(node->value));
            // The glue stays owned by the idler and the box gets a bare pointer, so the glue must
            // last as long as the rows may report to it.
            box->AddObserver(m_saveEntryGlue.get());
        }
        games->AddItem(row, true);
    }
}

// Makes the rows behave as a radio group: the ticked box gives the name and the other boxes are
// cleared. The name goes into the edit box, so saving takes the same path as typed text, including
// the question before a file is replaced.
void CInGameIdler::OnSaveGameChecked(CCheckBox* checked)
{
    CFixedWindow* saveMenu = GetSaveMenu();
    CGuiListbox* games = saveMenu != nullptr ? saveMenu->GetListbox("games") : nullptr;
    if (games == nullptr)
        return;
    // Stays empty if the ticked box is in none of the rows, and the edit box is then emptied.
    CString chosen;
    for (const auto* node = games->GetRows().GetHead(); node != nullptr; node = node->next) {
        CCheckBox* box = GetGameBox(node->value);
        if (box == checked)
            chosen = box->GetText();
        else if (box != nullptr)
            box->SetUnchecked();
    }
    if (CEditBox* edit = saveMenu->GetEditBox("game_name")) {
        edit->SetText(chosen);
        edit->RefreshText();
    }
}

// Each asks first; the player's country shows in both shields.
void CInGameIdler::OpenQuitDialog(const char* kind)
{
    // The kind picks between quitting and resigning; ownership of the dialog passes to the idler's
    // updateables.
    auto dialog = std::make_unique<CQuitDialog>(*this, kind);
    dialog->SetLeftShield(GetCurrentGameState().GetPlayerCountry());
    dialog->SetRightShield(GetCurrentGameState().GetPlayerCountry());
    AddUpdateable(std::move(dialog));
}

void CInGameIdler::OnQuitButton()
{
    OpenQuitDialog(CQuitDialog::kQuit);
}

void CInGameIdler::OnResignButton()
{
    OpenQuitDialog(CQuitDialog::kResign);
}
