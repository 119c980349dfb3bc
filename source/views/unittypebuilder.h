#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/observerglue.h"
#include "source/views/childwindow.h"
#include "source/views/typesort.h"

class CButton;
class CCountry;
class CGuiObject;
class CStandardlistboxItem;
class CSubUnit;
class CSubUnitDefinition;

// What the air wing builder and the brigade builder share: the sorted list
// of the types the player's country may build of one kind, the chosen type
// as the country would build it now, the counts and costs of the order,
// and the orders it posts, one per parallel run.
class CUnitTypeBuilder : public CChildWindow
{
public:
    using CTypeFilter = bool (*)(const CCountry&, const CSubUnitDefinition&);

    struct CKind
    {
        const CTypeSortButton* buttons;
        int buttonCount;
        // Each button's direction alternates with its presses.
        bool alternates;
        CTypeFilter filter;
    };

    CUnitTypeBuilder(TInGameViewOwner& owner, const CString& windowType, const CKind& kind);
    ~CUnitTypeBuilder() override;

    // The panel is built again at the next Refresh, the list now.
    void Show() override;
    void Refresh();
    CTextLine GetTooltip(const CGuiObject* widget) const;
    void SortList();

    // The next Refresh shows the type.
    void SelectType(const CSubUnitDefinition& type) { m_selected = &type; }
    void OnSortButton(CButton* button);
    void OnAccept();
    void OnParallelMinus() { m_parallel -= 1; }
    void OnParallelPlus() { m_parallel += 1; }
    void OnSerialMinus() { m_serial -= 1; }
    void OnSerialPlus() { m_serial += 1; }

    const CSubUnitDefinition* GetSelectedType() const { return m_selected; }
    int GetParallel() const { return m_parallel; }
    int GetSerial() const { return m_serial; }
    // The types in the list's order.
    const std::vector<const CSubUnitDefinition*>& GetListedTypes() const { return m_listed; }

protected:
    void BindWidgets(CFixedWindow& window) override;
    virtual CStandardlistboxItem* MakeRow(const CSubUnitDefinition& type) = 0;
    // The selected type's panel for the sub-unit as the country would build
    // it, or empty with no type.
    virtual void ShowPanel(const CCountry& country, const CSubUnit& unit) = 0;
    virtual void ClearPanel() = 0;
    virtual bool IsReserve() const { return false; }
    // The panel is built again at the next Refresh.
    void InvalidatePanel() { m_shown = nullptr; }
    // The label of the type: the country's model nearest to the sub-unit's
    // levels, or the type's name when the country has none.
    static CString GetModelLabel(const CSubUnitDefinition& type, const CSubUnit& unit);

private:
    CTypeListSort m_sort;
    CTypeFilter m_filter;
    std::vector<const CSubUnitDefinition*> m_listed;
    const CSubUnitDefinition* m_selected = nullptr;
    // The type the panel was last built for.
    const CSubUnitDefinition* m_shown = nullptr;
    int m_parallel = 1;
    int m_serial = 1;
    // Of the whole order, as the last Refresh found it.
    CFixedPoint m_orderManpower;
    CButtonObserverGlue<CUnitTypeBuilder> m_acceptGlue;
    CButtonObserverGlue<CUnitTypeBuilder> m_cancelGlue;
    CButtonObserverGlue<CUnitTypeBuilder> m_serialPlusGlue;
    CButtonObserverGlue<CUnitTypeBuilder> m_parallelPlusGlue;
    CButtonObserverGlue<CUnitTypeBuilder> m_serialMinusGlue;
    CButtonObserverGlue<CUnitTypeBuilder> m_parallelMinusGlue;
    CButtonObserverGlue<CUnitTypeBuilder> m_sortGlue;
};

// The type as the country would build it now, carrying the country's tag
// so that its models are the country's; the sum of its levels.
std::unique_ptr<CSubUnit> CreateCurrentSubUnit(const CCountry& country, const CSubUnitDefinition& type, int& levelSum);
