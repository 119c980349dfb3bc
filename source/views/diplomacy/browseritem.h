#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/game/ref.h"

class CCheckBox;
class CExpeditionaryForceDialog;
class CKovIdler;
class CUnit;
class TButton;

// A row of the expedition dialog's unit list: the unit's counter, name and
// place, a tick box and, for an army, a button that expands the units below
// it. Rows under an expanded army are indented by their depth.
class CBrowserItem : public CStandardlistboxItem
{
public:
    CBrowserItem(CKovIdler& idler, CExpeditionaryForceDialog& dialog, CUnit& unit, int depth);
    ~CBrowserItem() override;
    CBrowserItem(const CBrowserItem&) = delete;
    CBrowserItem& operator=(const CBrowserItem&) = delete;

    void Update() override;
    void ReleaseWindow() override;
    // A gone unit ignores the clicks.
    void OnExpand();
    void OnChecked();
    void OnUnchecked();
    // Set without telling anyone.
    void Check();
    void Uncheck();

    // Null once the unit is gone.
    CUnit* ResolveUnit();
    const CRef& GetUnitRef() const { return m_unit; }
    int GetDepth() const { return m_depth; }
    bool IsChecked() const;

private:
    CCheckBox* GetSelectBox() const;

    CRef m_unit;
    CExpeditionaryForceDialog* m_dialog;
    int m_depth;
    // The depth in steps of the layout's "browser_offset".
    int m_indent;
    // Looked up once: the row updates every frame.
    TButton* m_expand = nullptr;
    CButtonObserverGlue<CBrowserItem> m_expandGlue;
    CCheckBoxObserverGlue<CBrowserItem> m_checkGlue;
};
