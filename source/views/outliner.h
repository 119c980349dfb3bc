#pragma once

#include <array>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/textline.h"

class CCheckBox;
class CCombat;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CIcon;
class COutLiner;
class COutLinerMember;
struct COutlinerBase;
struct COutlinerObjects;
class CUnit;
class TInGameViewOwner;

// The title text of a category; empty for 0 and 9.
CString GetOutlinerCategoryName(int category);
// The list's largest height on a screen of the height: whole rows of 16
// pixels of what the screen leaves, less the header.
int GetOutlinerMaxListHeight(int screenHeight);

// One group of rows, by its id.
struct COutLinerCategory
{
    int id = 0;
    // Its rows were in the list after the last refresh.
    bool shown = false;
    // The player wants it listed.
    bool enabled = false;
    std::vector<COutLinerMember*> rows;
};

// A line of the configuration list: one category's check box.
class CConfigMember : public CStandardlistboxItem
{
public:
    CConfigMember(COutLiner& outliner, TInGameViewOwner& owner, int category, bool checked);

    void OnChecked();
    void OnUnchecked();

private:
    CCheckBoxObserverGlue<CConfigMember> m_glue;
    int m_category;
    COutLiner* m_outliner;
};

// The panel that lists the player's battles and raids, armies, fleets and
// air units, each group under its title; eight check boxes choose the
// groups. The saved list "outliner" of the settings holds the chosen ids,
// and 9 while the panel is open, so both outlive the program. The top bar
// opens, closes and refreshes it.
class COutLiner
{
public:
    static constexpr int kLandBattleCategory = 1;
    static constexpr int kNavalBattleCategory = 2;
    static constexpr int kAirBattleCategory = 3;
    static constexpr int kOurRaidCategory = 4;
    static constexpr int kRaidOnUsCategory = 5;
    static constexpr int kArmyCategory = 6;
    static constexpr int kNavyCategory = 7;
    static constexpr int kAirCategory = 8;
    // The saved value of an open outliner, and no category.
    static constexpr int kOpenMark = 9;
    static constexpr int kTitleCategory = 10;
    static constexpr int kCategoryCount = 11;

    // Opens at once when the saved list holds 9; saved values outside 1 to
    // 9 are dropped.
    explicit COutLiner(TInGameViewOwner& owner);
    // Deletes the rows and gives the windows back to the GUI.
    ~COutLiner();
    COutLiner(const COutLiner&) = delete;
    COutLiner& operator=(const COutLiner&) = delete;

    void Open();
    void Close();
    bool IsVisible() const;
    // The list brought up to date with the player's battles and units; the
    // rows are made anew only when what they stand for changed.
    void Refresh();
    // The tooltip of the row that owns the widget; empty for other widgets.
    CTextLine GetTooltip(const CGuiObject* widget) const;
    // True appends the id to the saved list unless there; false removes its
    // first occurrence.
    void SetCategoryEnabled(int category, bool enabled);
    // Hides the configuration window and saves the settings file.
    void OnConfigurationClose();
    // The battle ends: its rows leave the list before it is deleted, open
    // or not.
    void OnBattleDeleting(const CCombat* battle);
    // Puts the new rows of the category into the list: after its block,
    // under its title; the heights added.
    int AddCategoryRows(int category, const std::vector<COutLinerMember*>& rows);

    CFixedWindow* GetWindow() const { return m_window; }
    CFixedWindow* GetConfigurationWindow() const { return m_configuration; }
    CGuiListbox* GetList() const;
    CIcon* GetBottomIcon() const { return m_bottom; }
    int GetMaxListHeight() const { return m_maxListHeight; }
    const COutLinerCategory& GetCategory(int id) const { return m_categories[id]; }

private:
    void ReadSavedList();
    void ApplyCheckBoxes();
    void ListRows();
    // Whether the gathered objects differ from the rows of the category.
    bool HasCategoryChanged(const COutlinerObjects& objects, int category);
    bool HaveBasesChanged(const std::vector<COutlinerBase>& bases, int category);
    void Rebuild(const COutlinerObjects& objects, int& height);
    std::vector<COutLinerMember*> MakeRows(const COutlinerObjects& objects, int category);
    // The armies' rows, each kept from the old rows where one of the unit
    // has its depth; the old rows not kept are deleted.
    std::vector<COutLinerMember*> KeepArmyRows(const std::vector<CUnit*>& armies,
                                               const std::vector<COutLinerMember*>& oldRows);
    void DeleteRows(int firstCategory, int lastCategory);
    COutLinerMember* FindTitle(int category) const;
    // The row after the category's block, or null; whether the title came
    // before its end.
    COutLinerMember* FindCategoryEnd(int category, bool& titlePresent) const;
    void PlaceList(int height, bool rowsChanged);

    TInGameViewOwner* m_owner;
    CFixedWindow* m_window = nullptr;
    int m_maxListHeight;
    std::array<COutLinerCategory, kCategoryCount> m_categories;
    CFixedWindow* m_configuration = nullptr;
    CButtonObserverGlue<COutLiner> m_closeGlue;
    CIcon* m_bottom = nullptr;
};
