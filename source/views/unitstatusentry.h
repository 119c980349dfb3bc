#pragma once

#include "morvanelib/gui/observerglue.h"
#include "source/game/ref.h"
#include "source/views/unitviewbaseentry.h"
#include "source/views/windowtext.h"

class CIcon;
class CProvince;
class CUnit;
class TInGameViewOwner;

// The name of the province an army draws its supplies through: where it
// stands, or the base of the fleet or air group carrying it (the air group
// first); "???" when that province's controller is no friend of the owner.
CString GetArmySupplyBaseText(const CUnit& army);
// A fleet's or air group's base province and range, "Kiel(800km)"; a
// carrier-based air group names the base of the carrier's fleet; "???"
// without a base.
CString GetBaseAndRangeText(const CUnit& unit);
// Whether a softness lies in the combined-arms band, 0.33 to 0.67.
bool IsCombinedArmsSoftness(CFixedPoint softness);
// The command-range report: out of range, the unit's radio strength, the
// distance to each headquarters above.
CString GetCommandRangeText(const CUnit& unit);

// One line of where the unit stands and how it fares ("sup_unit_status").
// It only reads the model; its button centres the map on the unit.
class CUnitStatusEntry : public CUnitViewBaseEntry
{
public:
    CUnitStatusEntry(TInGameViewOwner& owner, CUnit& unit);
    ~CUnitStatusEntry() override;
    CUnitStatusEntry(const CUnitStatusEntry&) = delete;
    CUnitStatusEntry& operator=(const CUnitStatusEntry&) = delete;

    void Update() override;
    void Show() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    void OnLocationButton();

    // Null once the unit is gone.
    CUnit* ResolveUnit() const { return m_unit.ResolveUnit(); }

private:
    // Found once: the row sets them every frame.
    struct CWidgets
    {
        CWindowText attrition;
        CWindowText location;
        CWindowText base;
        CWindowText speed;
        CIcon* widthStrip;
        CIcon* supplies;
        CIcon* fuel;
        CIcon* distance;
        CIcon* moving;
        CIcon* combinedArms;
        CIcon* nuke;
        CIcon* dugIn;
        CIcon* delay;
    };

    void ShowIcons(const CUnit& unit) const;
    CString GetTooltipText(const CUnit& unit, const CString& name) const;

    CWidgets m_widgets;
    mutable CRef m_unit;
    TInGameViewOwner* m_owner;
    CButtonObserverGlue<CUnitStatusEntry> m_locationGlue;
};
