#pragma once

#include <array>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/gui/observerglue.h"
#include "source/country/countrytag.h"
#include "source/game/ref.h"
#include "source/views/diplomacy/proposaldialog.h"

class CBrowserItem;
class CGuiListbox;
class CSendExpeditionaryForceAction;
class CUnit;

// The proposal to lend a unit, with the units under it, or to return lent
// units: the units that may take part, one category at a time, armies as a
// tree the player expands. One ticked unit goes into the action; the list
// follows the game every frame and the dialog stays until answered.
class CExpeditionaryForceDialog : public CProposalDialog
{
public:
    enum ECategory
    {
        kAir = 0,
        kNavy = 1,
        kArmy = 2,
    };

    CExpeditionaryForceDialog(CKovIdler& idler, const CDiplomaticAction& action, CDiplomacyView& view);
    ~CExpeditionaryForceDialog() override;

    bool Update() override;
    // The dialog answers no tooltips.
    bool OwnsWidget(const CGuiObject*) const override { return false; }
    void OnAgree() override;

    void OnArmyButton() { ShowCategory(kArmy); }
    void OnNavyButton() { ShowCategory(kNavy); }
    void OnAirButton() { ShowCategory(kAir); }

    void RebuildUnitList();
    // The rows AddUnitRows would add now.
    int CountListedUnits() const;
    // The row's listed descendants are the rows after it that lie deeper.
    void SelectUnit(CBrowserItem& row, bool tickDescendants);
    void DeselectUnit(CBrowserItem& row, bool untickDescendants);
    void SelectRememberedUnit(const CRef& unit);
    void RefreshDescription();

    int GetCategory() const { return m_category; }
    bool HasSelection() const;
    const CSendExpeditionaryForceAction& GetExpedition() const;
    CGuiListbox* GetUnitList() const;

private:
    struct CSource
    {
        const CList<CUnit*>* units = nullptr;
        bool retrieve = false;
        CCountryTag owner;
    };

    CSendExpeditionaryForceAction& GetExpeditionCopy() const;
    CSource GetSource() const;
    // Calls visit(unit, depth) for every unit the list shows, in its order.
    template <typename TVisit>
    void WalkListedUnits(const CList<CUnit*>& units, int depth, const CSource& source, TVisit& visit) const;
    bool IsListed(const CUnit& unit, int depth, const CSource& source) const;
    void AddUnitRows(const CSource& source);
    void ShowCategory(ECategory category);
    // The rows after the row that lie deeper, ticked or unticked quietly.
    void MarkDescendantRows(const CBrowserItem& row, bool ticked);
    void RemoveDescendants(const CUnit& unit, std::vector<CRef>& selection);
    void BindCategoryButtons(bool bind);
    CString DescribeUnit();
    CString DescribeMode() const;

    CButtonObserverGlue<CExpeditionaryForceDialog> m_airGlue;
    CButtonObserverGlue<CExpeditionaryForceDialog> m_armyGlue;
    CButtonObserverGlue<CExpeditionaryForceDialog> m_navyGlue;
    ECategory m_category = kArmy;
    std::array<std::vector<CRef>, 3> m_selection;
};
