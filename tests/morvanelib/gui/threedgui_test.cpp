#include "morvanelib/gui/threedgui.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/threedguitype.h"
#include "tests/morvanelib/gui/buttonfixture.h"

namespace
{

// Records the events it hears and whether they were consumed then; it may
// remove itself from the area on the first.
class CAreaLog : public CThreeDGuiObserver
{
public:
    void OnThreeDGuiInput(CInputEvent& event, CCursorDevice*) override
    {
        kinds.push_back(event.m_kind);
        consumed = consumed || event.IsHandled();
        if (leaveFrom)
            std::exchange(leaveFrom, nullptr)->RemoveObserver(this);
    }

    std::vector<int> kinds;
    bool consumed = false;
    CThreeDGui* leaveFrom = nullptr;
};

// The fixture layout on the 1024 x 768 screen: "area" 40 x 20 with its
// corner at (522, 316), "spot" of no size at (0, 0).
class ThreeDGuiTest : public ButtonFixture
{
protected:
    ThreeDGuiTest()
    {
        m_gui->ReadLayoutFile(CString(FixturePath("/gui/threedgui.gui").c_str()));
        m_gui->ForEachType();
        m_window = m_gui->CreateWindow(CString("scene"));
        m_window->Show();
        m_area = m_window->GetThreeDGui(CString("area"));
        m_area->AddObserver(&m_first);
        m_area->AddObserver(&m_second);
    }

    // A press at the point after the pointer rested there; whether the
    // event outlived the dispatch.
    bool PressAt(int x, int y)
    {
        MoveTo(x, y);
        CInputEventList events;
        events.AddTail(Pointer(CInputEvent::KIND_PRESSED));
        m_gui->HandleInput(&m_pointer, &m_keyboard, events);
        m_graphics->DrawAll(true);
        return events.GetSize() == 1;
    }

    CFixedWindow* m_window = nullptr;
    CThreeDGui* m_area = nullptr;
    CAreaLog m_first;
    CAreaLog m_second;
};

TEST_F(ThreeDGuiTest, ATypePlacesItsAreaByItsOwnTwoWords)
{
    const auto* scene = dynamic_cast<const CWindowType*>(m_gui->FindType(CString("scene")));
    const auto place = [&](const char* name) {
        return dynamic_cast<const CThreeDGuiType*>(scene->FindChildType(CString(name)))
            ->GetPlacement({1024, 768});
    };
    EXPECT_EQ(place("area"), (CPoint<int>{522, 316}));
    EXPECT_EQ(place("spot"), (CPoint<int>{0, 0}));
    ASSERT_NE(m_area, nullptr);
    EXPECT_TRUE(m_area->IsVisible());
    EXPECT_EQ(m_area->GetPosition(), (CPoint<int>{}));
    EXPECT_EQ(m_area->GetSize(), (CPoint<int>{}));
}

TEST_F(ThreeDGuiTest, EventsOverTheAreaPassOnUnconsumed)
{
    // Both corners, edges included.
    for (const CPoint<int> point : {CPoint<int>{522, 316}, CPoint<int>{562, 336}})
    {
        EXPECT_TRUE(PressAt(point.x, point.y)) << point.x;
        EXPECT_EQ(m_first.kinds, std::vector<int>{CInputEvent::KIND_PRESSED}) << point.x;
        EXPECT_FALSE(m_first.consumed);
        EXPECT_EQ(m_second.kinds.size(), m_first.kinds.size());
        m_first.kinds.clear();
        m_second.kinds.clear();
    }
    EXPECT_TRUE(PressAt(563, 337));
    EXPECT_TRUE(m_first.kinds.empty());
}

TEST_F(ThreeDGuiTest, AnObserverThatLeavesDoesNotStopTheOthers)
{
    m_first.leaveFrom = m_area;
    PressAt(530, 320);
    PressAt(530, 320);
    EXPECT_EQ(m_first.kinds.size(), 1u);
    EXPECT_EQ(m_second.kinds.size(), 2u);
}

TEST_F(ThreeDGuiTest, ItHearsNothingUnhoveredAndNeverBlocks)
{
    m_area->SetInputBlocking(true);
    EXPECT_FALSE(m_area->IsInputBlocking());
    CInputEvent event = Pointer(CInputEvent::KIND_PRESSED);
    m_area->UpdateFrame(&m_pointer);
    m_area->HandleInput(event, &m_pointer);
    EXPECT_TRUE(m_first.kinds.empty());

    // A spot of no size is hit at its one point.
    CThreeDGui* spot = m_window->GetThreeDGui(CString("spot"));
    CAreaLog log;
    spot->AddObserver(&log);
    EXPECT_TRUE(PressAt(0, 0));
    EXPECT_EQ(log.kinds.size(), 1u);
    PressAt(1, 1);
    EXPECT_EQ(log.kinds.size(), 1u);
}

} // namespace
