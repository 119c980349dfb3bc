#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/app/kovidler.h"
#include "source/app/updateable.h"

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
    ~CCountdown() override { m_journal.push_back(m_name + " deleted"); }

    bool Update() override
    {
        m_journal.push_back(m_name);
        return --m_frames > 0;
    }
    void OnButtonClicked(int button) override { m_journal.push_back(m_name + " click " + std::to_string(button)); }

private:
    std::string m_name;
    int m_frames;
    std::vector<std::string>& m_journal;
};

TEST(KovIdlerTest, UpdateablesRunEveryFrameInOrderUntilFinishedAndGoWithTheIdler)
{
    std::vector<std::string> journal;
    {
        CKovIdler idler;
        idler.AddUpdateable(std::make_unique<CCountdown>("a", 1, journal));
        idler.AddUpdateable(std::make_unique<CCountdown>("b", 3, journal));
        idler.AddUpdateable(std::make_unique<CCountdown>("c", 1, journal));
        idler.Update(0.25f);
        EXPECT_EQ(journal, (std::vector<std::string>{"a", "a deleted", "b", "c", "c deleted"}));
        EXPECT_EQ(idler.GetUpdateableCount(), 1);
        journal.clear();
        idler.OnButtonClicked(7);
        idler.Update(0.5f);
        EXPECT_FLOAT_EQ(idler.GetRealTimeClock(), 0.75f);
        EXPECT_EQ(journal, (std::vector<std::string>{"b click 7", "b"}));
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"b deleted"}));
}

} // namespace
