// The in-game idler's save menu: the typed name made a path in the save
// folder, the question before an existing file is replaced, and the write.
#include "source/app/ingameidler.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/kovapplication.h"
#include "source/app/kovdialog.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/game/gamestate.h"
#include "source/game/savegamefile.h"

namespace
{

const CString kExtension(".brel");

CString SaveFolderOf(const CString& modName)
{
    if (modName.IsEmpty())
        return CString(kSaveGameFolder);
    return "mod\\" + modName + "\\" + kSaveGameFolder;
}

// Asks before the save replaces the file; the game written is the one of
// the moment the player agrees.
class CConfirmSave : public CKovDialog
{
public:
    CConfirmSave(CInGameIdler& idler, const CString& fileName)
        : CKovDialog(idler, "DefaultConfirm"), m_idler(idler), m_fileName(fileName)
    {
        SetTitle(GetLocalisedText(CSourceLocation("ingameidler", __LINE__), "CONFIRMSAVETITLE"));
        SetDescription(
            GetLocalisedText(CSourceLocation("ingameidler", __LINE__), "CONFIRMSAVETEXT", "NAME", fileName));
    }

    void OnAgree() override
    {
        m_idler.WriteSaveGame(MakeSaveGamePath(m_fileName, GetSettings()->m_modName));
        MarkFinished();
    }

private:
    CInGameIdler& m_idler;
    CString m_fileName;
};

} // namespace

CString MakeSaveFileName(const CString& typed)
{
    const CString name = typed.Trim();
    if (name.IsEmpty())
        return CString();
    const int dot = name.ReverseFind('.', -1);
    if (dot <= 0 || !(name.Mid(dot, name.GetLength()) == kExtension))
        return name + kExtension;
    return name;
}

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
    const auto* saveMenu = m_menuWindow != nullptr ? dynamic_cast<CFixedWindow*>(m_menuWindow->FindChild("menu_save"))
                                                   : nullptr;
    const auto* edit = saveMenu != nullptr ? dynamic_cast<CEditBox*>(saveMenu->FindChild("game_name")) : nullptr;
    if (edit != nullptr)
        SaveUnderName(edit->GetText());
}

void CInGameIdler::SaveUnderName(const CString& typed)
{
    const CString fileName = MakeSaveFileName(typed);
    if (fileName.IsEmpty())
        return;
    // The name becomes part of a path: one that would leave the folder is
    // refused.
    if (!IsPlainName(fileName) || fileName.Find(':', 0) >= 0 || fileName.Find(CString(".."), 0) >= 0) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Refused to save under the name " << fileName << "\n";
        return;
    }
    const CString path = MakeSaveGamePath(fileName, GetSettings()->m_modName);
    if (GetSystemInterface()->FileExists(path) && GetGui() != nullptr)
        AddUpdateable(std::make_unique<CConfirmSave>(*this, fileName));
    else
        WriteSaveGame(path);
}

void CInGameIdler::WriteSaveGame(const CString& path)
{
    try {
        ::WriteSaveGame(GetCurrentGameState(), path);
    } catch (const CFileException& failure) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Failed to write save file " << "File exception: "
                                                  << failure.GetText() << "\n";
        if (m_menuWindow != nullptr)
            m_menuWindow->Hide();
    }
    ShowMenuPanel();
}

void CInGameIdler::OpenSaveMenu()
{
    if (m_menuWindow == nullptr)
        return;
    if (CGuiObject* main = m_menuWindow->FindChild("menu_panel"))
        main->Hide();
    if (CGuiObject* save = m_menuWindow->FindChild("menu_save"))
        save->Show();
}

void CInGameIdler::OnMenuQuit()
{
    RequestQuit();
}
