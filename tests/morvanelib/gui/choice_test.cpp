/*
 * Tests a choice over a list of options, in both its multiple and its single mode. An option tells
 * its observers when it is selected; the choice subscribes to each option it is given and passes
 * the change on to its own observers. The tests therefore watch three things together: the
 * selected list, the number of notices and the number of subscriptions. Options belong to the
 * tests, so they must be taken out of a choice that outlives them.
 */
#include "morvanelib/gui/choice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Adds nothing to COption; it lets the tests use the template with a derived type and get lists of
// that type back.
class CCountingOption : public COption
{
};

// Counts what the choice tells; the selection it read each time.
class CChoiceRecorder : public CChoiceObserver<CCountingOption>
{
public:
    void OnChoiceChanged(TChoice<CCountingOption>* choice) override
    {
        ++changes;
        last = choice->GetSelected().GetSize();
    }
    int changes = 0;
    // Starts at -1, which no list size can be, so a recorder that was never told can be
    // recognised.
    int last = -1;
};

class COptionRecorder : public COptionObserver
{
public:
    void OnOptionSelected(COption*) override { ++selected; }
    void OnOptionDeselected(COption*) override { ++deselected; }
    int selected = 0;
    int deselected = 0;
};

// Walks the nodes until the null next, so that order and content can be compared in one step.
std::vector<CCountingOption*> ToVector(const CList<CCountingOption*>& list)
{
    std::vector<CCountingOption*> values;
    for (auto* node = list.GetHead(); node; node = node->next)
        values.push_back(node->value);
    return values;
}

class ChoiceTest : public ::testing::Test
{
protected:
    ChoiceTest()
    {
        for (CCountingOption& option : m_options)
            m_choice.AddOption(&option);
        m_choice.AddObserver(&m_recorder);
    }

    // Declared before m_choice and so destroyed after it: the choice still finds its options alive
    // when it unsubscribes from them.
    CCountingOption m_options[3];
    CChoice<CCountingOption> m_choice;
    CChoiceRecorder m_recorder;
};

TEST_F(ChoiceTest, MultipleChoiceKeepsEverySelectionInOptionOrder)
{
    // Selected in the order 2, 0, 1, yet listed as 0, 1, 2: the list follows the options, not the
    // time of selection.
    m_options[2].Select();
    m_options[0].Select();
    m_options[1].Select();
    EXPECT_EQ(ToVector(m_choice.GetSelected()),
              (std::vector<CCountingOption*>{&m_options[0], &m_options[1], &m_options[2]}));
    EXPECT_EQ(m_recorder.changes, 3);
    CChoice<CCountingOption> empty;
    EXPECT_TRUE(empty.GetSelected().IsEmpty());
}

TEST_F(ChoiceTest, SingleChoiceClearsTheOthersQuietlyAndTellsOnce)
{
    COptionRecorder first;
    m_options[0].AddObserver(&first);
    m_choice.SetSingleChoice(true);
    m_options[0].Select();
    // Starts the count anew, so the switch from the first option to the second is counted alone.
    m_recorder.changes = 0;
    m_options[1].Select();
    EXPECT_EQ(ToVector(m_choice.GetSelected()), (std::vector<CCountingOption*>{&m_options[1]}));
    // The first option loses its selection without a word to its observers, and the choice reports
    // the switch as one change.
    EXPECT_EQ(first.deselected, 0);
    EXPECT_EQ(m_recorder.changes, 1);
    EXPECT_EQ(m_recorder.last, 1);
    // Single mode allows an empty selection, and clearing it counts as a change.
    m_options[1].Deselect();
    EXPECT_TRUE(m_choice.GetSelected().IsEmpty());
    EXPECT_EQ(m_recorder.changes, 2);
    // The observer is local while the option lives on in the fixture, so it has to be removed
    // here.
    m_options[0].RemoveObserver(&first);
}

TEST_F(ChoiceTest, SingleChoiceIsRefusedWhileTwoOptionsAreSelected)
{
    // With one option selected both calls go through. They must come before the second selection,
    // after which even switching to false throws.
    m_options[0].Select();
    m_choice.SetSingleChoice(true);
    m_choice.SetSingleChoice(false);
    m_options[1].Select();
    for (const bool single : {true, false})
    {
        try
        {
            m_choice.SetSingleChoice(single);
            ADD_FAILURE() << "no exception for " << single;
        }
        catch (const CChoiceException& exception)
        {
            EXPECT_EQ(exception.GetText().GetString(), "Exception in: choice, line: 229. Description: Error: "
                                                          "Single Choice set while multiple choices selected.");
        }
    }
    // The refused calls must leave the mode as it was.
    EXPECT_FALSE(m_choice.IsSingleChoice());
}

TEST_F(ChoiceTest, AnOptionAddedTwiceIsListedAndSubscribedTwiceAndRemovedOnceAtATime)
{
    CCountingOption twice;
    m_choice.AddOption(&twice);
    // One entry is now at the end and one at the front, which makes 3 + 2 = 5 with two
    // subscriptions; a single Select is thus told twice.
    m_choice.AddOptionFirst(&twice);
    EXPECT_EQ(m_choice.GetCount(), 5);
    EXPECT_EQ(twice.GetObserverCount(), 2);
    m_recorder.changes = 0;
    twice.Select();
    EXPECT_EQ(m_recorder.changes, 2);
    m_choice.RemoveOption(&twice);
    EXPECT_EQ(m_choice.GetCount(), 4);
    EXPECT_EQ(twice.GetObserverCount(), 1);
    // Removal took the entry at the front, so the one at the back remains.
    EXPECT_EQ(ToVector(m_choice.GetOptions()).back(), &twice);
    m_choice.RemoveAllOptions();
    EXPECT_EQ(twice.GetObserverCount(), 0);
}

TEST_F(ChoiceTest, InsertionsGoBeforeAndAfterTheGivenPosition)
{
    CCountingOption before;
    CCountingOption after;
    // The node of the second option. Inserting before it puts the new option between the first and
    // second; a null position in the next insertion means the end of the list.
    auto* middle = m_choice.GetOptions().GetHead()->next;
    m_choice.InsertOptionBefore(&before, middle);
    m_choice.InsertOptionAfter(&after, nullptr);
    EXPECT_EQ(ToVector(m_choice.GetOptions()), (std::vector<CCountingOption*>{&m_options[0], &before, &m_options[1],
                                                                                &m_options[2], &after}));
    EXPECT_EQ(before.GetObserverCount(), 1);
    EXPECT_EQ(after.GetObserverCount(), 1);
    // The two local options die before the choice does, so they are taken out first.
    m_choice.RemoveAllOptions();
}

TEST(ChoiceLifetimeTest, AnOptionOutlivingItsChoiceTellsNobody)
{
    auto option = std::make_unique<CCountingOption>();
    {
        CChoice<CCountingOption> choice;
        choice.AddOption(option.get());
    }
    // The choice dropped its subscription when its scope ended, so the Select that follows reaches
    // no dead object.
    EXPECT_EQ(option->GetObserverCount(), 0);
    option->Select();
    EXPECT_TRUE(option->IsSelected());
}

} // namespace
