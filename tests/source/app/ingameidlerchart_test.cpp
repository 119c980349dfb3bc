/*
 * Checks the tooltip of the pie chart in the election result popup against the slice under the
 * pointer. The test opens a real dialog for a message that carries votes, searches the drawn chart
 * for a point on a slice, rests a stand-still pointer there and asks the idler for the text. It
 * then changes the widget and the popup layout in turn, and either change must leave the tooltip
 * empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "morvanelib/core/point.h"
#include "morvanelib/graphics/piechart.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/platform/cursordevice.h"
#include "source/app/kovdialoggui.h"
#include "source/app/message.h"
#include "source/app/messagehandler.h"
#include "source/app/messagetype.h"
#include "source/country/country.h"
#include "source/economy/ideologydata.h"
#include "source/game/gamestate.h"
#include "source/views/ideologyslice.h"
#include "source/views/messages/messagedialog.h"
#include "tests/source/app/ingameframetest.h"

namespace
{

// A pointer that rests where it is put.
class CRestingPointer : public CCursorDevice
{
public:
    void SetPosition(int x, int y) override { m_at = {x, y}; }
    void GetPosition(int& x, int& y) const override
    {
        x = m_at.x;
        y = m_at.y;
    }

private:
    CPoint<int> m_at;
};

// A point of the screen on one of the chart's slices.
std::optional<CPoint<int>> FindSlicePoint(const CPieChart& chart)
{
    // Tries every second pixel of a 1280 x 1024 area, row by row from the top, and returns the
    // first hit; nullopt means that no slice was met.
    for (int y = 0; y < 1024; y += 2) {
        for (int x = 0; x < 1280; x += 2) {
            int share = 0;
            if (FindIdeologySlice(chart, {x, y}, share) != nullptr)
                return CPoint<int>{x, y};
        }
    }
    return std::nullopt;
}

TEST_F(InGameFrameTest, TheElectionChartNamesTheIdeologyOfTheSliceUnderThePointer)
{
    m_idler->Enter();
    CRestingPointer pointer;
    m_idler->SetContext(&pointer, nullptr);
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    CMessageType* election = CMessageHandler::GetInstance().GetMessageType(CString("ELECTIONRESULTS"));
    ASSERT_NE(election, nullptr);
    // The message type belongs to the shared handler, so its layout is kept here and put back at
    // the end.
    const int layout = election->GetPopupLayout();
    election->SetPopupLayout(CMessageType::kElectionPopupLayout);
    auto votes = std::make_shared<CIdeologyData>(player.GetCountry()->AccessIdeologyPopularity());
    // Normalises the message's votes, a separate object from the country's popularity.
    votes->Normalise();
    const CMessage message(election, {}, player, nullptr, CCountryTag(), {}, {}, votes);
    // The dialog gets a clone, so the message stays usable for the tooltip calls below.
    CMessageDialog dialog(*m_idler, message.Clone(), CString("ElectionResultPopup"));
    ASSERT_NE(dialog.GetWindow(), nullptr);
    const CIcon* chart = dialog.GetWindow()->GetIcon("result_chart");
    ASSERT_NE(chart, nullptr);
    const auto* pie = dynamic_cast<const CPieChart*>(chart->GetGraphicalObject());
    ASSERT_NE(pie, nullptr);
    const std::optional<CPoint<int>> at = FindSlicePoint(*pie);
    ASSERT_TRUE(at.has_value());
    pointer.SetPosition(at->x, at->y);

    int share = 0;
    // The expected text comes from the same slice search at the same point, so the test needs no
    // fixed ideology or share.
    const CIdeology* ideology = FindIdeologySlice(*pie, *at, share);
    EXPECT_EQ(m_idler->GetChartTooltip(chart, message, dialog.GetWindow()).text,
              MakeIdeologyShareText(*ideology, player, share));
    // The pointer still rests on the slice; only the widget passed in has changed.
    EXPECT_TRUE(m_idler->GetChartTooltip(dialog.GetWindow(), message, dialog.GetWindow()).text.IsEmpty())
        << "another widget";
    election->SetPopupLayout(CMessageType::kDefaultPopupLayout);
    EXPECT_TRUE(m_idler->GetChartTooltip(chart, message, dialog.GetWindow()).text.IsEmpty()) << "another layout";
    election->SetPopupLayout(layout);
    // The pointer is a local object and the idler lives until TearDown, so the idler must let go
    // of it here.
    m_idler->SetContext(nullptr, nullptr);
}

} // namespace
