#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/observerglue.h"
#include "source/views/childwindow.h"
#include "source/views/typesort.h"

class CButton;
class CCountry;
class CCountryTag;
class CGuiObject;
class CSubUnit;
class CSubUnitDefinition;

// The window in which the player orders ships: the buildable ship types,
// sorted by the pressed button; the chosen type as it would be built, with
// an older level of a technology where the player picks one; the counts
// and costs of the order, which posts one order per parallel run and, for
// a carrier, its air groups.
class CShipBuilder : public CChildWindow
{
public:
    explicit CShipBuilder(TInGameViewOwner& owner, const CString& windowType = CString("ship_builder_window"));
    ~CShipBuilder() override;

    bool Reload() override;
    // Starts from the country's own levels and sorts the list again.
    void Show() override;
    void Refresh();
    CTextLine GetTooltip(const CGuiObject* widget) const;
    void SortList();

    // The next Refresh shows the type.
    void SelectType(const CSubUnitDefinition& type) { m_selected = &type; }
    // Opens the levels of the ship's technology at the index.
    void OpenModelSelection(int index);
    void ChooseModel(int index, int level);

    void OnSortButton(CButton* button);
    void OnAccept();
    void OnParallelMinus() { m_parallel -= 1; }
    void OnParallelPlus() { m_parallel += 1; }
    void OnSerialMinus() { m_serial -= 1; }
    void OnSerialPlus() { m_serial += 1; }
    void OnModelSelectionBack();

    const CSubUnitDefinition* GetSelectedType() const { return m_selected; }
    const std::vector<int>& GetLevels() const { return m_levels; }
    bool IsModelSelectionOpen() const { return m_modelSelectionOpen; }
    int GetParallel() const { return m_parallel; }
    int GetSerial() const { return m_serial; }

private:
    void BindWidgets(CFixedWindow& window) override;
    CFixedWindow* GetSelectedWindow() const;
    CFixedWindow* GetModelSelection() const;
    void ShowModelSelection(bool open);
    // Makes the ship at the chosen levels again; the level sum.
    int BuildShip(const CCountry& country, bool& rebuilt);
    void RebuildPanel(const CCountry& country);
    void ShowLabel();
    void ShowOnCompletion();
    void PostAirGroups(const CCountryTag& tag, int capital);

    const CSubUnitDefinition* m_selected = nullptr;
    const CSubUnitDefinition* m_builtFor = nullptr;
    std::unique_ptr<CSubUnit> m_ship;
    std::vector<int> m_levels;
    bool m_modelSelectionOpen = false;
    int m_parallel = 1;
    int m_serial = 1;
    // Of the whole order, as the last Refresh found it.
    CFixedPoint m_orderManpower;
    CTypeListSort m_sort;
    CButtonObserverGlue<CShipBuilder> m_backGlue;
    CButtonObserverGlue<CShipBuilder> m_acceptGlue;
    CButtonObserverGlue<CShipBuilder> m_cancelGlue;
    CButtonObserverGlue<CShipBuilder> m_serialPlusGlue;
    CButtonObserverGlue<CShipBuilder> m_parallelPlusGlue;
    CButtonObserverGlue<CShipBuilder> m_serialMinusGlue;
    CButtonObserverGlue<CShipBuilder> m_parallelMinusGlue;
    CButtonObserverGlue<CShipBuilder> m_sortGlue;
};
