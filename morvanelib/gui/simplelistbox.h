#pragma once

#include <cstdint>

#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/listbox.h"
#include "morvanelib/gui/listboxframe.h"
#include "morvanelib/gui/orientation.h"

class CGraphics;

// Where and how a listbox stands: its picture, box, row spacing, border
// (on both axes) and the orientation its position is taken from.
struct CListboxPlacement
{
    CString background;
    CPoint<short> position;
    CPoint<short> size;
    int spacing = 0;
    short border = 0;
    int orientation = kOrientationUpperLeft;
};

// A drawable listbox: its rows hang under a frame at the listbox's position
// and run downwards from the orientation's corner of the screen, border and
// spacing apart. It is made hidden, at depth 94, its rows just above it.
template <typename T>
class CSimpleListbox : public CListbox<T>
{
public:
    static constexpr float kDepth = 94.0f;
    static constexpr float kRowDepthStep = 0.1f;

    CSimpleListbox(CGraphics* graphics, CGui* gui, const CListboxPlacement& placement, const CGuiType* type)
        : CListbox<T>(type, gui), m_gui(gui), m_frame(graphics, placement.background, placement.size),
          m_position(placement.position), m_size(placement.size), m_spacing(placement.spacing),
          m_border(placement.border), m_orientation(placement.orientation)
    {
        const auto [width, height] = m_frame.GetScreenSize();
        m_reference = {width, height};
        CSimpleListbox::SetDepth(kDepth);
        CSimpleListbox::SetPosition(m_position);
    }

    void SetDepth(float depth) override
    {
        CGuiObject::SetDepth(depth);
        this->ForEachRow([&](T& row) { row.SetDepth(depth + kRowDepthStep); });
    }
    // The frame's top left corner at the point.
    void SetPosition(CPoint<short> position) override
    {
        m_frame.Place(position);
        m_position = position;
    }
    // With a background, its middle at the point; else the middle of the
    // first row's width and of the run of rows.
    void CenterAt(CPoint<short> point) override
    {
        int x = point.x;
        int y = point.y;
        if (m_frame.GetBackground())
        {
            const CPoint<int> size = m_frame.GetBackgroundSize();
            x -= size.x / 2;
            y -= size.y / 2;
        }
        else if (!this->GetRows().IsEmpty())
        {
            x -= this->GetRows().GetHeadData()->GetSize().x / 2;
            int run = 0;
            this->ForEachRow([&](T& row) { run += m_spacing + row.GetSize().y; });
            y -= run / 2;
        }
        this->SetPosition({static_cast<short>(x), static_cast<short>(y)});
    }
    void Show() override
    {
        this->SetVisibleFlag(true);
        m_frame.ShowBackground();
        this->ForEachRow([](T& row) { row.Show(); });
        m_frame.Show();
    }
    void Hide() override
    {
        this->SetVisibleFlag(false);
        this->ForEachRow([](T& row) { row.Hide(); });
        m_frame.HideBackground();
        m_frame.Hide();
    }
    void SetPropagatedValue(int value) override { CGuiObject::SetPropagatedFlag(value != 0); }
    void Layout() override
    {
        const CPoint<int> corner = Corner();
        CPoint<std::int16_t> at{static_cast<std::int16_t>(corner.x + m_border),
                                static_cast<std::int16_t>(corner.y + m_border)};
        HangRows();
        this->ForEachRow([&](T& row) {
            at.y = static_cast<std::int16_t>(at.y + m_spacing);
            row.SetPosition({at.x, at.y});
            at.y = static_cast<std::int16_t>(at.y + row.GetSize().y);
        });
    }
    virtual void ShowBackground() { m_frame.ShowBackground(); }
    virtual void SetMaxRows(int) {}
    virtual void ScrollToEnd() {}

    void HandleInput(CInputEvent&, CCursorDevice*) override {}
    void Update(CCursorDevice*) override {}
    // The GUI deletes the listbox at its next update; the row windows go
    // with it, the rows when it is deleted.
    void Release() override
    {
        m_frame.HideBackground();
        m_frame.DetachBackground();
        CGuiObject::Release();
        this->ForEachRow([](T& row) { row.ReleaseWindow(); });
    }
    CPoint<int> GetPosition() const override { return {m_position.x, m_position.y}; }
    CPoint<int> GetSize() const override { return {m_size.x, m_size.y}; }
    void AttachTo(C2dObject* parent) override { m_frame.AttachTo(parent); }
    void BringToFront() override
    {
        m_frame.BackgroundToFront();
        this->ForEachRow([](T& row) { row.OnBroughtToFront(); });
        if (m_gui)
            m_gui->MoveToHead(this);
    }
    void SendToBack() override
    {
        m_frame.BackgroundToBack();
        this->ForEachRow([](T& row) { row.OnSentToBack(); });
        if (m_gui)
            m_gui->MoveToTail(this);
    }
    const char* GetKind() const override { return "listbox"; }

    C2dObject* GetFrame() const { return m_frame.GetObject(); }
    C2dObject* GetBackground() const { return m_frame.GetBackground(); }

protected:
    // Every row under the frame in row order, the background first of all:
    // later children draw over earlier ones.
    void HangRows()
    {
        this->ForEachRow([](T& row) { row.BeforeAttach(); });
        this->ForEachRowBackward([&](T& row) { row.AttachTo(m_frame.GetObject()); });
        m_frame.PutBackgroundBehind();
    }
    CListboxFrame& Frame() { return m_frame; }
    const CListboxFrame& Frame() const { return m_frame; }
    CPoint<short> GetStoredSize() const { return m_size; }
    void StoreSize(CPoint<short> size) { m_size = size; }
    CPoint<int> GetReference() const { return m_reference; }
    int GetOrientation() const { return m_orientation; }
    short GetBorder() const { return m_border; }
    int GetSpacing() const { return m_spacing; }

private:
    // The position moved by the orientation's corner of the screen; the
    // centre edges take none.
    CPoint<int> Corner() const
    {
        const bool edge = m_orientation == kOrientationCenterUp || m_orientation == kOrientationCenterDown;
        const CPoint<int> offset = edge ? CPoint<int>{} : GetOrientationOffset(m_orientation, m_reference.x, m_reference.y);
        return {m_position.x + offset.x, m_position.y + offset.y};
    }

    CGui* m_gui;
    CListboxFrame m_frame;
    CPoint<short> m_position;
    CPoint<short> m_size;
    int m_spacing;
    short m_border;
    int m_orientation;
    CPoint<int> m_reference;
};
