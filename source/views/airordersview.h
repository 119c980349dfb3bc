#pragma once

#include <array>
#include <memory>

#include "morvanelib/gui/observerglue.h"
#include "source/game/kovdate.h"
#include "source/game/ref.h"
#include "source/views/ordersview.h"
#include "source/views/ordersviewparts.h"

class CAirOrder;
class CDateWidget;
class CScrollbar;
class CSubUnitDefinition;

// The wing counts of an air unit: fighters, tactical and strategic bombers.
struct SWingKinds
{
    int fighters = 0;
    int tactical = 0;
    int strategic = 0;
};

enum EMissionWingKind
{
    kFighterWing,
    kTacticalWing,
    kStrategicWing,
};
// A bomber is strategic when its strategic attack exceeds half its soft
// and hard attack together; anything else is a fighter.
EMissionWingKind GetMissionWingKind(const CSubUnitDefinition& definition);

// The mission dialog of air units: the missions that suit the unit and the
// target, the target area's shape, range, angle and width, stance,
// priority, day or night and the mission's dates. While it is open the map
// shows the air range of the chosen mission.
class CAirOrdersView : public COrdersView
{
public:
    CAirOrdersView(TOrdersViewOwner& owner, CUnit* unit, CProvince* target);
    ~CAirOrdersView() override;

    int GetKind() const override { return kAirKind; }
    bool Update() override;
    bool IsVisible() const override;
    void OnProvinceClicked(CProvince* province, bool modifier) override;
    bool OwnsWidget(const CGuiObject* widget) const override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    SOrderSelection GetOrderSelection() const override;

    // The settings an earlier air dialog left.
    void SelectMission(const SOrderSelection& selection);
    // Fills the list for the unit and the target and chooses the mission
    // that starts chosen; requested is a type keyword, 454 "none" for none.
    void BuildMissionList(CUnit* unit, int requested);
    static SWingKinds CountWingKinds(const CUnit& unit);

    void OnAccept();
    void OnCancel() { m_open = false; }
    void OnSelectionChanged();
    void OnPointTarget() { ChooseShape(kPointShape); }
    void OnRegionTarget() { ChooseShape(kRegionShape); }
    void OnCircleTarget() { ChooseShape(kCircleShape); }
    void OnConeTarget() { ChooseShape(kConeShape); }
    // 2 circle, 3 cone, 0 point, any other value region.
    void SetTargetShape(int shape);

    CFixedWindow* GetWindow() const { return m_window; }
    COrderChoiceList& GetChoice() { return m_choice; }
    CAirOrder* GetCurrent() const { return m_current.get(); }
    CStanceAndPriority& GetStanceAndPriority() { return m_steps; }
    CDateWidget& GetStartDate() const { return *m_startDate; }
    CDateWidget& GetEndDate() const { return *m_endDate; }
    float GetRange() const { return m_range; }
    float GetAngle() const { return m_angle; }
    float GetWidth() const { return m_width; }
    int GetTime() const { return m_time; }
    const CString& GetFirstValid() const { return m_firstValid; }

    static constexpr int kPointShape = 0;
    static constexpr int kCircleShape = 2;
    static constexpr int kConeShape = 3;
    static constexpr int kRegionShape = 4;

private:
    // One slider of the area: range, angle or width.
    struct SAreaSlider
    {
        const char* name;
        float CAirOrdersView::*member;
        float tolerance;
    };

    void ChooseShape(int shape);
    // The mission takes the angle, width and range, in that order.
    void GiveAreaToMission();
    bool AddMissionEntry(std::unique_ptr<COrder> mission);
    bool OfferMission(CUnit* unit, int type);
    void ChooseDefaultMission(CUnit& unit, int preferred, bool picked);
    void ChooseByWingKinds(CUnit& unit);
    void ClearMissionList();
    void RefreshTargetArea();
    void RevalidateMissions();
    void UpdateAreaTexts();
    void UpdateDayNight();
    void UpdateAreaValues();
    void UpdateAreaValue(const SAreaSlider& slider);
    void UpdateAccept();
    // The slider's fraction in the member's unit: km of the unit's RANGE or
    // radians of a full turn.
    float GetSliderScale(const SAreaSlider& slider) const;
    CScrollbar* GetSlider(const char* name) const;
    bool IsAnyKnobHeld() const;
    bool CanAccept() const;
    // The mission's reading and setting of the slider's value.
    float GetMissionValue(const SAreaSlider& slider) const;
    void SetMissionValue(const SAreaSlider& slider, float value);

    TOrdersViewOwner* m_owner;
    mutable CRef m_unit;
    CProvince* m_target;
    bool m_open = false;
    CKovDate m_openDate;
    CFixedWindow* m_window;
    COrderChoiceList m_choice;
    CButtonObserverGlue<CAirOrdersView> m_acceptGlue;
    CButtonObserverGlue<CAirOrdersView> m_cancelGlue;
    std::array<CButtonObserverGlue<CAirOrdersView>, 4> m_shapeGlues;
    CRadioButtonGroupObserverGlue<CAirOrdersView> m_choiceGlue;
    CStanceAndPriority m_steps;
    CFixedWindow* m_startWindow = nullptr;
    CFixedWindow* m_endWindow = nullptr;
    std::unique_ptr<CDateWidget> m_startDate;
    std::unique_ptr<CDateWidget> m_endDate;
    int m_shape = kPointShape;
    std::unique_ptr<CAirOrder> m_current;
    float m_range = 0.0f;
    float m_angle = 0.0f;
    float m_width = 0.0f;
    bool m_areaChanged = false;
    int m_time = 2;
    CString m_firstValid;
};
