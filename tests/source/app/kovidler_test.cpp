/*
 * Checks what the idler does with the work handed to it: updateables, diplomatic offers, posted
 * refreshes and map mode flags. A countdown object writes each update, click and deletion into a
 * journal owned by the test, so the order of events and the moment of deletion can be compared as
 * one list. The other tests use a plain idler and read its answers back.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "source/app/kovidler.h"
#include "source/app/updateable.h"
#include "source/country/countrytag.h"

namespace
{

// Finishes after a number of frames; notes its updates, clicks and deletion.
class CCountdown : public CUpdateable
{
public:
    CCountdown(const char* name, int frames, std::vector<std::string>& journal)
        : m_name(name), m_frames(frames), m_journal(journal)
    {
    }
    // Noting the deletion makes ownership visible, because the journal shows exactly when the
    // idler lets the object go.
    ~CCountdown() override { m_journal.push_back(m_name + " deleted"); }

    bool Update() override
    {
        m_journal.push_back(m_name);
        // True asks for another frame. A count of 1 drops to 0 and ends on the first update, while
        // a count of 3 ends on the third.
        return --m_frames > 0;
    }
    void OnButtonClicked(int button) override { m_journal.push_back(m_name + " click " + std::to_string(button)); }

private:
    std::string m_name;
    int m_frames;
    // A reference, so the journal has to outlive the object and, with it, the idler that holds the
    // object.
    std::vector<std::string>& m_journal;
};

TEST(KovIdlerTest, UpdateablesRunEveryFrameInOrderUntilFinishedAndGoWithTheIdler)
{
    // Declared outside the inner block, since the idler's destruction at the end of that block
    // still writes to it.
    std::vector<std::string> journal;
    {
        CKovIdler idler;
        idler.AddUpdateable(std::make_unique<CCountdown>("a", 1, journal));
        idler.AddUpdateable(std::make_unique<CCountdown>("b", 3, journal));
        idler.AddUpdateable(std::make_unique<CCountdown>("c", 1, journal));
        idler.Update(0.25f);
        // The deletion of a comes before the update of b, so a finished object goes during the
        // pass, and its removal must not make the pass skip b.
        EXPECT_EQ(journal, (std::vector<std::string>{"a", "a deleted", "b", "c", "c deleted"}));
        EXPECT_EQ(idler.GetUpdateableCount(), 1);
        journal.clear();
        idler.OnButtonClicked(7);
        idler.Update(0.5f);
        EXPECT_FLOAT_EQ(idler.GetRealTimeClock(), 0.75f);
        // After two updates b has one frame left. It is still alive when the block ends, so the
        // last entry comes from the idler's destruction and not from finishing.
        EXPECT_EQ(journal, (std::vector<std::string>{"b click 7", "b"}));
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"b deleted"}));
}

TEST(KovIdlerTest, TheBaseAnswersAsAScreenThatShowsNothing)
{
    std::vector<std::string> journal;
    CKovIdler idler;
    EXPECT_EQ(idler.GetMapMode(), 1);
    EXPECT_EQ(idler.GetSelectionCount(), -1);
    EXPECT_FALSE(idler.IsContinentShown());
    EXPECT_EQ(idler.GetMapModeObject(), nullptr);
    // The chain is false only if each call returns false, so all four are really made.
    EXPECT_FALSE(idler.OnHour() || idler.OnDay() || idler.OnMonth() || idler.OnYear());
    EXPECT_FALSE(idler.OnPauseCommand(false, "Anna", 0.0));
    EXPECT_FALSE(idler.IsPaused());
    const CTextLine tooltip = idler.GetWindowTooltip(nullptr);
    EXPECT_TRUE(tooltip.text.IsEmpty() && tooltip.second.IsEmpty() && tooltip.flag);
    EXPECT_EQ(tooltip.values[0] + tooltip.values[1], 0);
    // An offer that no one will answer must not outlive the action it holds.
    idler.AddDiplomaticOffer(std::make_unique<CCountdown>("offer", 1, journal), 0, CCountryTag());
    // There is no entry for an update, so the offer was dropped without being run.
    EXPECT_EQ(journal, (std::vector<std::string>{"offer deleted"}));
    EXPECT_EQ(idler.GetUpdateableCount(), 0);
}

TEST(KovIdlerTest, RefreshIdsQueueUpToTheLimitAndEverythingGoesFirst)
{
    CKovIdler idler;
    for (int id = 1; id <= CKovIdler::kRefreshQueueLimit + 1; ++id)
        idler.PostRefresh(id == 1 ? 0x1 : 0x4, id);
    // Id 0 adds its flag but no id, and -1 goes to the front even though the queue is already
    // full. With the limit at 110 that leaves -1 followed by 1 to 110, or 111 entries.
    idler.PostRefresh(0x10, 0);
    idler.PostRefresh(0x20, -1);
    // The flags of all the calls are joined: 0x1, 0x4, 0x10 and 0x20 make 0x35.
    EXPECT_EQ(idler.GetPostedRefreshMask(), 0x35);
    const std::deque<int>& ids = idler.GetPostedRefreshIds();
    ASSERT_EQ(static_cast<int>(ids.size()), CKovIdler::kRefreshQueueLimit + 1);
    EXPECT_EQ(ids.front(), -1);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids.back(), CKovIdler::kRefreshQueueLimit) << "the 111th id is dropped";
    idler.ClearPostedRefreshes();
    EXPECT_EQ(idler.GetPostedRefreshMask(), 0);
    EXPECT_TRUE(idler.GetPostedRefreshIds().empty());
}

TEST(KovIdlerTest, MapModeRefreshFlagsRiseSinglyAndClearTogether)
{
    CKovIdler idler;
    idler.RaiseMapModeRefresh(4);
    // Raising the count itself must not disturb the other flags: 4 stays up and 5 stays down.
    idler.RaiseMapModeRefresh(CKovIdler::kMapModeCount);
    EXPECT_TRUE(idler.IsMapModeRefreshRaised(4));
    EXPECT_FALSE(idler.IsMapModeRefreshRaised(5));
    idler.ClearMapModeRefreshFlags();
    EXPECT_FALSE(idler.IsMapModeRefreshRaised(4));
}

} // namespace
