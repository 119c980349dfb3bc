#pragma once

#include <cstdint>
#include <memory>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/views/childwindow.h"
#include "source/views/itemwindowrow.h"

class CBrigadePicker;
class CButton;
class CCountry;
class CGuiObject;
class CSubUnitDefinition;

// What a list of brigade types adds up to when the country builds it as it
// is now; the sums and means in thousandths.
struct CDivisionTotals
{
    std::int64_t strength = 0;
    std::int64_t organisation = 0;
    std::int64_t combatWidth = 0;
    std::int64_t softAttack = 0;
    std::int64_t hardAttack = 0;
    std::int64_t airAttack = 0;
    std::int64_t defensiveness = 0;
    std::int64_t airDefence = 0;
    std::int64_t toughness = 0;
    std::int64_t softness = 0;
    std::int64_t suppression = 0;
    std::int64_t supplyConsumption = 0;
    std::int64_t fuelConsumption = 0;
    std::int64_t minimumSpeed = 99999000;
    std::int64_t manpower = 0;
    // IC per day of one division: the IC of every brigade over its days,
    // spread over the longest build time; 0 while that is 0.
    std::int64_t icPerDay = 0;
    // In days x 1000.
    std::int64_t longestTime = 0;
};

// Sums the brigades; organisation and softness become means.
CDivisionTotals SumDivision(const CCountry& country, const CList<const CSubUnitDefinition*>& brigades, bool reserves);

// The window in which the player puts a division together from brigade
// types, picked or taken from a saved template, reads its statistics and
// costs, orders it built and saves the list back into the template.
class CDivisionDesigner : public CChildWindow
{
public:
    // The template buttons the layout has, "divdesign_button1" on.
    static constexpr int kTemplateButtons = 12;

    explicit CDivisionDesigner(TInGameViewOwner& owner, const CString& windowType = CString("division_designer"));
    ~CDivisionDesigner() override;

    void Show() override;
    void Hide() override;
    void Refresh();
    CTextLine GetTooltip(const CGuiObject* widget) const;

    // Recomputes the totals and their widgets from the brigades.
    void Update();
    // Below the merge limit the type joins in priority order.
    void AddBrigade(const CSubUnitDefinition& type);
    // Appends the template's brigades and selects it; an index the country
    // has no template for does nothing.
    void ApplyTemplate(int index);
    // Takes out the first brigade of the type, when there is one.
    void RemoveBrigade(const CSubUnitDefinition& type);
    void RebuildBrigadeQueue();

    void OnAccept();
    void OnParallelMinus() { ChangeCount(m_parallel, -1); }
    void OnParallelPlus() { ChangeCount(m_parallel, 1); }
    void OnSerialMinus() { ChangeCount(m_serial, -1); }
    void OnSerialPlus() { ChangeCount(m_serial, 1); }
    void OnSaveTemplate();
    void OnReservesToggled() { Update(); }
    void OnTemplateButton(CButton* button);

    const CList<const CSubUnitDefinition*>& GetBrigades() const { return m_brigades; }
    int GetSelectedTemplate() const { return m_selectedTemplate; }
    int GetParallel() const { return m_parallel; }
    int GetSerial() const { return m_serial; }
    CFixedPoint GetSoftness() const { return m_softness; }
    CBrigadePicker& GetPicker() const { return *m_picker; }
    // A row per brigade: its completion category's icon and the size it
    // adds; null where the layout has no "on_complete_box".
    const CItemWindowRow<CStandardlistboxItem>* GetCompletionBox() const { return m_completion.get(); }

private:
    void BindWidgets(CFixedWindow& window) override;
    void BindTemplateButtons(CFixedWindow& window);
    void ChangeCount(int& count, int step);
    bool AreReserves() const;
    void ShowTotals(const CFixedWindow& window, const CDivisionTotals& totals, int mergeLimit);
    void RefreshTemplateButtons(const CFixedWindow& window) const;
    void ShowCompletion();

    CList<const CSubUnitDefinition*> m_brigades;
    int m_selectedTemplate = -1;
    int m_parallel = 1;
    int m_serial = 1;
    // Of the whole order, as the last Update found it.
    CFixedPoint m_manpower;
    CFixedPoint m_softness;
    std::unique_ptr<CBrigadePicker> m_picker;
    std::unique_ptr<CItemWindowRow<CStandardlistboxItem>> m_completion;
    CButtonObserverGlue<CDivisionDesigner> m_acceptGlue;
    CButtonObserverGlue<CDivisionDesigner> m_cancelGlue;
    CButtonObserverGlue<CDivisionDesigner> m_parallelMinusGlue;
    CButtonObserverGlue<CDivisionDesigner> m_parallelPlusGlue;
    CButtonObserverGlue<CDivisionDesigner> m_serialMinusGlue;
    CButtonObserverGlue<CDivisionDesigner> m_serialPlusGlue;
    CButtonObserverGlue<CDivisionDesigner> m_saveGlue;
    CButtonObserverGlue<CDivisionDesigner> m_templateGlue;
    CCheckBoxObserverGlue<CDivisionDesigner> m_reservesGlue;
};
