#pragma once

#include <memory>

#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/game/player.h"

class CGui;
class CLargeFileTransfer;
class TButton;

// A row of the set-up's player list: the player's name, nation shield and
// the progress of the saved game sent to it. The row owns that transfer.
class CHumanItem : public CStandardlistboxItem
{
public:
    CHumanItem(CGui* gui, const CString& windowType, const CPlayer& player, C2dObject* parent);
    ~CHumanItem() override;

    // Deletes the transfer before and shows the new one's progress.
    void SetTransfer(std::unique_ptr<CLargeFileTransfer> transfer);
    CLargeFileTransfer* GetTransfer() const { return m_transfer.get(); }
    void ShowProgress(float progress, bool done);
    // The player refused the saved game: its transfer ends, and the row
    // says so until another transfer reports or the save is set aside.
    void ShowRefusal();
    void ClearRefusal();
    bool HasRefusedSave() const { return m_saveRefused; }
    // The shield and the name show the player's new nation.
    void ShowNation(const CCountryTag& tag);
    void OnShieldClicked();

    const CPlayer& GetPlayer() const { return m_player; }
    TButton* GetButton(const char* name) const;
    CString GetText(const char* name) const;

private:
    void SetText(const char* name, const CString& text);

    CPlayer m_player;
    std::unique_ptr<CLargeFileTransfer> m_transfer;
    bool m_saveRefused = false;
    CButtonObserverGlue<CHumanItem> m_shieldGlue;
};

// "SAVE_PROG" of the whole percent of the fraction, yellow until done, then
// green.
CString FormatSaveProgress(float progress, bool done);

// Asks the current screen to look at the capital of the tag's country, when
// it has one.
void LookAtCapitalOf(const CCountryTag& tag);
