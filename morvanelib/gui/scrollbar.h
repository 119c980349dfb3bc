#pragma once

#include <array>
#include <memory>

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/observers.h"
#include "morvanelib/gui/scrollrange.h"

class C2dObject;
class CButtonType;
class CGraphics;
class CGuiButton;
class CScrollbarType;
class CSpriteButton;
class CTooltipButton;
class TButton;
class TTimer;

// The value interface of a scrollbar; values are told in per mille.
class TScrollbar : public CScrollbarObservable
{
public:
    virtual float GetValue() const = 0;
    // Keeps the value within the range, unsnapped, and tells nobody.
    virtual void SetRange(const CScrollRange& range) = 0;
    virtual const CScrollRange& GetRange() const = 0;
    virtual void SetValuePerMille(int value, bool notify) = 0;
    virtual void SetTag(int tag) = 0;
    virtual int GetTag() const = 0;
};

// A bar with a step button at each end, a track between them and a slider
// that marks the value. A vertical bar has its "right" button on top, so
// that button lowers the value there. Observers hear of every value
// update, changed or not; the changed flag records the updates made with
// notification. A part whose type is missing is left out.
class CScrollbar : public CGuiObject, public TScrollbar
{
public:
    CScrollbar(const CScrollbarType* type, CGraphics* graphics, CGui* gui, C2dObject* parent, int parentWidth,
               int parentHeight);
    ~CScrollbar() override;

    float GetValue() const override { return m_value; }
    void SetRange(const CScrollRange& range) override;
    const CScrollRange& GetRange() const override { return m_range; }
    void SetValuePerMille(int value, bool notify) override;
    void SetTag(int tag) override { m_tag = tag; }
    int GetTag() const override { return m_tag; }

    void HandleInput(CInputEvent&, CCursorDevice*) override {}
    void Update(CCursorDevice* pointer) override { m_pointer = pointer; }
    void Release() override;
    void Show() override;
    void Hide() override;
    CPoint<int> GetPosition() const override;
    CPoint<int> GetSize() const override { return {m_width, m_height}; }
    void AttachTo(C2dObject* parent) override;
    void Register() override;
    void SetName(const CString& name) override;
    void SetAcceptsPointer(bool accepts) override;
    const char* GetKind() const override { return "scrollbar"; }

    void SetValue(float value, bool notify);
    float GetMinValue() const { return FromPerMille(m_range.min); }
    float GetMaxValue() const { return FromPerMille(m_range.max); }
    float GetStep() const { return FromPerMille(m_range.step); }
    void SetPosition(int x, int y);
    // -1 keeps a side; a negative side becomes 40.
    void SetSize(int width, int height);
    void Step(int delta, bool notify);
    void ResetToStart();
    bool TakeChanged();
    CSpriteButton* GetSlider() const { return m_slider; }
    CTooltipButton* GetTrack() const { return m_track; }
    CGuiButton* GetLeftButton() const { return m_leftButton; }
    CGuiButton* GetRightButton() const { return m_rightButton; }
    bool IsSliderLocked() const;
    void LockSlider();
    void DisableSlider();
    void UnlockSlider();
    // Clicks on the track no longer move the value.
    void DetachTrack();
    bool IsHorizontal() const { return m_horizontal; }
    // The pixels the slider can travel.
    int GetTrackLength() const;
    C2dObject* GetNode() const { return m_node; }

private:
    void CreateParts(const CScrollbarType& type);
    // The part's type, or null after a log line.
    const CButtonType* FindPart(const CScrollbarType& type, const CString& name) const;
    // Shown, in the GUI's list; null stays null.
    template <class TPart>
    TPart* AddPart(TPart* part);
    template <typename TVisit>
    void ForEachPart(TVisit visit) const;
    void Layout();
    int FirstButtonEnd() const;
    int SliderOffset(float value) const;
    void PlaceSlider();
    void ValueFromOffset(int offset);
    void StepClick(int direction);
    void StepHold(int direction);

    void OnRightClicked() { StepClick(m_horizontal ? 1 : -1); }
    void OnLeftClicked() { StepClick(m_horizontal ? -1 : 1); }
    void OnRightHeld() { StepHold(m_horizontal ? 1 : -1); }
    void OnLeftHeld() { StepHold(m_horizontal ? -1 : 1); }
    void OnStepReleased();
    void OnTrackClicked();
    void OnLockToggled();
    void OnSliderRightClicked(CButton*) { OnLockToggled(); }

    CGraphics* m_graphics;
    C2dObject* m_node = nullptr;
    CGuiButton* m_rightButton = nullptr;
    CGuiButton* m_leftButton = nullptr;
    CSpriteButton* m_slider = nullptr;
    CTooltipButton* m_track = nullptr;
    CButtonObserverGlue<CScrollbar> m_trackGlue;
    CButtonObserverGlue<CScrollbar> m_sliderGlue;
    CButtonObserverGlue<CScrollbar> m_rightGlue;
    CButtonObserverGlue<CScrollbar> m_leftGlue;
    CPoint<float> m_position;
    CPoint<int> m_parentSize;
    int m_width = 0;
    int m_height = 0;
    bool m_horizontal;
    float m_value;
    CScrollRange m_range;
    int m_startValue;
    int m_tag = 0;
    bool m_lockable;
    bool m_drag;
    bool m_changed = false;
    bool m_codeLock = false;
    std::unique_ptr<TTimer> m_repeatClock;
    float m_repeatAccumulator = 0.0f;
    CCursorDevice* m_pointer = nullptr;
};
