#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

class CBookmark;
class CCheckBox;
class CGameSetup;
class TButton;

// A row of the set-up's bookmark list: pressing it asks every machine to
// take the bookmark.
class CBookmarkEntry : public CStandardlistboxItem
{
public:
    CBookmarkEntry(CGui* gui, const CString& windowType, const CBookmark& bookmark, CGameSetup* setup);
    ~CBookmarkEntry() override;

    void OnClick();
    // Only the host or a single player chooses the bookmark.
    void DisableButton();

private:
    TButton* GetButton() const;

    const CBookmark& m_bookmark;
    CGameSetup* m_setup;
    CButtonObserverGlue<CBookmarkEntry> m_glue;
};

// A row of the set-up's saved-game list, with the date and nation read from
// the head of the save; a save that cannot be read keeps its title only.
class CSavegameItem : public CStandardlistboxItem
{
public:
    CSavegameItem(CGui* gui, const CString& fileName, CGameSetup* setup);
    ~CSavegameItem() override;

    void Select();
    void SetData(int chosen) { m_chosen = chosen; }
    bool IsChosen() const { return m_chosen != 0; }
    const CString& GetFileName() const { return m_fileName; }
    const CCountryTag& GetNation() const { return m_nation; }
    const CKovDate& GetDate() const { return m_date; }
    CCheckBox* GetCheckBox() const;

private:
    void ReadHead(const CString& path);
    TButton* GetShield() const;

    CString m_fileName;
    CCountryTag m_nation;
    CKovDate m_date;
    CGameSetup* m_setup;
    CButtonObserverGlue<CSavegameItem> m_glue;
    bool m_glueAttached = false;
    int m_chosen = 0;
};

// The folder of the saves: "save games", or the mod's own.
CString GetSaveGameFolder();
// The save folder's files whose names end in "brel", newest first.
CList<CString> ListSaveGames();
// The file name up to its first ".brel".
CString GetSaveGameTitle(const CString& fileName);
