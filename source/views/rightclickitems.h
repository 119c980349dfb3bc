#pragma once

#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"

class CGuiListbox;
class CKovGui;
class CProvince;
class CSubUnitDefinition;
class TButton;

// What the owner of the map's right-click menu asks of each row.
class CRightClickItemInterface
{
public:
    virtual ~CRightClickItemInterface() = default;

    // Whether the row's action may run now.
    virtual bool IsAvailable() const = 0;
    virtual void UpdateButton() = 0;
    virtual void Execute() = 0;
};

// A row of the right-click menu: the row type "right_click_entry", whose
// button "button" carries the caption and runs the row's action. The owner
// refreshes every row each frame and hides the menu once one was chosen.
class CRightClickItem : public CRightClickItemInterface, public CStandardlistboxItem
{
public:
    CRightClickItem(CKovGui* gui, const CString& caption);
    ~CRightClickItem() override;

    // The button is enabled while the action may run.
    void UpdateButton() override;
    void Execute() override { m_chosen = true; }
    bool WasChosen() const { return m_chosen; }

private:
    TButton* FindButton() const;
    // Through the interface, so that the row's own action runs.
    void OnClicked() { Execute(); }

    CButtonObserverGlue<CRightClickItem> m_glue;
    bool m_chosen = false;
};

// One unit type that the local player's country may build in the clicked
// province; choosing it only closes the menu.
class CRightClickBuildUnitsItem : public CRightClickItem
{
public:
    // Neither the type nor the province is owned.
    CRightClickBuildUnitsItem(CKovGui* gui, const CSubUnitDefinition& unitType, const CProvince& province);

    bool IsAvailable() const override;

private:
    const CSubUnitDefinition& m_unitType;
    const CProvince& m_province;
};

class CRightClickCloseItem : public CRightClickItem
{
public:
    explicit CRightClickCloseItem(CKovGui* gui);

    bool IsAvailable() const override { return true; }
};

// Reads the layout file of the widget under the pointer again.
class CRightClickReloadItem : public CRightClickItem
{
public:
    CRightClickReloadItem(CKovGui* gui, const CString& fileName);

    bool IsAvailable() const override { return !m_fileName.IsEmpty(); }
    // Reloads even when the file fails to read; the menu closes either way.
    void Execute() override;

private:
    CString m_fileName;
};

// The unit types that may be built in the province: those its owner may
// order; none for a province without an owner.
std::vector<const CSubUnitDefinition*> GetBuildableUnitTypes(const CProvince& province);

// A build row for each type, appended only where the player's country both
// owns and controls the province.
void AddBuildRows(CGuiListbox& options, CKovGui* gui, const CProvince& province,
                  const std::vector<const CSubUnitDefinition*>& types);
