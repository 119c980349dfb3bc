#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"
#include "morvanelib/gui/guitypetable.h"
#include "morvanelib/tokens/factory.h"

class CButtonType;

// A scrollbar or slider; its four parts are buttons it names, nested in its
// own block or in its parent's.
class CScrollbarType : public CGuiType, public CFactory
{
public:
    CScrollbarType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    CString GetParentName() const override { return m_parent; }
    void Resolve(const CGuiTypeTable& table) override;
    // Copies the ancestor's values of the unset inheritable keys; true while
    // any is still unset.
    bool InheritKeys(const CScrollbarType* from);
    const char* GetClassName() const override { return "CScrollbarType"; }
    void Describe(CGuiTypeDescription& description) const override;
    // A part button for "guiButtonType".
    CPersistent* Create(CTokenReader& reader, int key) override;

    // Searches this scrollbar's own parts only.
    CGuiType* FindPartType(const CString& name) const { return m_parts.Find(name); }
    int GetHorizontal() const { return m_horizontal; }
    // The part of that name: this scrollbar's own, else its parent type's;
    // null when neither has a button of that name.
    const CButtonType* FindPart(const CString& name) const;
    const CString& GetLeftButton() const { return m_leftButton; }
    const CString& GetRightButton() const { return m_rightButton; }
    const CString& GetSlider() const { return m_slider; }
    const CString& GetTrack() const { return m_track; }
    const CPoint<int>& GetPosition() const { return m_position; }
    const CPoint<int>& GetSize() const { return m_size; }
    const CPoint<int>& GetBorderSize() const { return m_borderSize; }
    float GetMaxValue() const { return m_maxValue; }
    float GetMinValue() const { return m_minValue; }
    float GetStepSize() const { return m_stepSize; }
    float GetStartValue() const { return m_startValue; }
    bool IsLockable() const { return m_lockable; }
    bool HasDrag() const { return m_drag; }

private:
    static const CGuiKey<CScrollbarType> kKeys[];

    CString m_parent;
    CPoint<int> m_position;
    CPoint<int> m_size;
    CPoint<int> m_borderSize;
    CString m_leftButton;
    CString m_rightButton;
    CString m_slider;
    CString m_track;
    float m_priority = 0.0f;
    float m_maxValue = 0.0f;
    float m_minValue = 0.0f;
    float m_stepSize = 0.0f;
    float m_startValue = 0.0f;
    // -10 takes the parent's direction.
    int m_horizontal = 0;
    bool m_lockable = false;
    bool m_drag = true;
    CGuiTypeTable m_parts;
};
