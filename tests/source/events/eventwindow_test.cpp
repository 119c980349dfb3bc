/*
 * Drives event popups from the firing of an event to the chosen option's effects, without real
 * graphics. Fire raises an event, the recording screens note the window and buttons that open, and
 * Click or Frame makes the screens post commands, which run once the offline session is updated.
 * The fixture shares the global game state, event registry, pending firings and current idler,
 * which TearDown resets. A firing is told apart by event, seed and country, so the seeds matter in
 * the checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/app/kovidler.h"
#include "source/events/event.h"
#include "source/events/eventfiring.h"
#include "source/events/eventregistry.h"
#include "source/events/eventwindow.h"
#include "source/game/commandtable.h"
#include "source/game/gamestate.h"
#include "source/game/player.h"
#include "source/script/eventscope.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// Screens that keep what the popups show: the windows' texts, pictures and
// sizes, and the buttons by the handles they gave (1 onwards).
class CRecordingScreens : public CKovIdler
{
public:
    struct CShownButton
    {
        CGuiButton button;
        bool enabled = true;
    };

    // The handle is the count after the insertion, so the first window is 1 and a handle stays
    // valid after closing, as nothing is erased.
    int CreateChildWindow(const CString& type) override
    {
        windowTypes.emplace_back(type.GetCharPtr());
        return static_cast<int>(windowTypes.size());
    }
    void CloseWindow(int window) override { closed.push_back(window); }
    // Each window starts 300 high, the base for the height of 340 that a third option leads to.
    CGuiPoint GetWindowSize(int) const override { return {400, 300}; }
    void ResizeWindowBackground(int, const CGuiPoint& size) override { resized.push_back(size.y); }
    void SetWindowText(int, const CString& box, const CString& text) override
    {
        texts.push_back(std::string(box.GetCharPtr()) + ": " + text.GetCharPtr());
    }
    void SetWindowPicture(int, const CString&, const CString& path, const CString&) override
    {
        pictures.emplace_back(path.GetCharPtr());
    }
    int AddButton(int, const CGuiButton& button) override
    {
        buttons.push_back({button, true});
        return static_cast<int>(buttons.size());
    }
    // Handles start at 1 and the vector at 0. A handle that was never given makes at() throw,
    // which fails the test.
    void EnableButton(int button, bool enabled) override { buttons.at(button - 1).enabled = enabled; }
    // The options start at y 200, and any other name gets 40 as the step between them: the second
    // button lies at 200 + 40 = 240.
    CGuiPoint FindPositionType(const CString& name) const override
    {
        return name == CString("event_option_start") ? CGuiPoint{20, 200} : CGuiPoint{0, 40};
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const CShownButton& shown : buttons)
            names.emplace_back(shown.button.name.GetCharPtr());
        return names;
    }

    std::vector<std::string> windowTypes;
    std::vector<std::string> texts;
    std::vector<std::string> pictures;
    std::vector<CShownButton> buttons;
    std::vector<int> resized;
    std::vector<int> closed;
};

// Germany is the local player's country; 1001 has two options, 1002 three
// and immediate effects.
class EventWindowTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        InitKeywordTree();
        RegisterAllCommands();
        WriteGameFile("events/test.txt",
                      "country_event = { id = 1001 title = T desc = D picture = rhineland\n"
                      "option = { name = A set_country_flag = a } option = { name = B set_country_flag = b } }\n"
                      "country_event = { id = 1002 title = T desc = D picture = \"../secret\"\n"
                      "immediate = { set_country_flag = shown money = 100 }\n"
                      "option = { name = A } option = { name = B } option = { name = C FROM = { money = 100 } } }\n");
        // The events are read from the file just written, so this has to follow WriteGameFile.
        LoadEvents();
        m_screens.SetSession(&m_session);
        SetCurrentIdler(&m_screens);
        State().SetDate(CKovDate(1936, 3, 7));
        MakeLocalPlayer(kGer, true);
    }

    void TearDown() override
    {
        // The idler is a member of the fixture, so the global pointer to it must go before the
        // fixture does.
        SetCurrentIdler(nullptr);
        ClearPendingFirings();
        DestroyEventRegistry();
        DestroyCommandRegistry();
        CLoggedScriptTest::TearDown();
    }

    static CCurrentGameState& State() { return GetCurrentGameState(); }

    // The session's own machine id ties the player to this machine; the country's controller is
    // set apart from that, and primaryLocal decides whether windows open for it.
    void MakeLocalPlayer(int country, bool primaryLocal)
    {
        CPlayer player("Anna", m_session.GetMachineId());
        player.tag = Tag(country);
        player.primaryLocal = primaryLocal;
        State().AddPlayer(player);
        State().SetController(player.tag, CGameState::kLocalController);
    }

    static void Fire(int id, int country = kGer, int seed = 77)
    {
        FireEvent(*LookupEvent(id), CountryScope(country, seed));
    }

    // A frame of the screens, then the commands it posted run.
    void Frame(float seconds)
    {
        m_screens.Update(seconds);
        m_session.Update();
    }

    // A click of the screens, then the commands it posted run.
    void Click(int button)
    {
        m_screens.OnButtonClicked(button);
        m_session.Update();
    }

    CSession m_session{OfflineSessionParameters("SESSION")};
    CRecordingScreens m_screens;
};

TEST_F(EventWindowTest, ALocalPlayersEventOpensOneWindowWhoseClickReachesTheGameAsACommand)
{
    Fire(1001);
    EXPECT_EQ(m_screens.GetUpdateableCount(), 1);
    EXPECT_TRUE(m_screens.IsEventOpen(*LookupEvent(1001)));
    // The other seed makes this a second firing of the same event. No second window opens while
    // the first is up, yet the firing stays pending, as the check for 78 after the click shows.
    Fire(1001, kGer, 78);
    EXPECT_EQ(m_screens.GetUpdateableCount(), 1);
    EXPECT_EQ(m_screens.windowTypes, (std::vector<std::string>{"EventWindow"}));
    // A button's name holds the event, the option counted from 0, the seed 77 and, at the end, the
    // FROM country, here "---" as the scope has none.
    EXPECT_EQ(m_screens.Names(), (std::vector<std::string>{"1001_0_77_0_---", "1001_1_77_0_---"}));
    EXPECT_EQ(m_screens.buttons[1].button.childName, CString("event_option1"));
    EXPECT_EQ(m_screens.buttons[1].button.position.y, 240);
    EXPECT_EQ(m_screens.pictures, (std::vector<std::string>{"gfx\\pictures\\events\\rhineland.tga"}));

    // A full second has to pass before the buttons take a click.
    Frame(1.0f);
    Click(2);
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("b"));
    EXPECT_FALSE(Country(kGer).GetFlags().HasFlag("a"));
    EXPECT_FALSE(IsFiringPending(1001, 77, Tag(kGer)));
    EXPECT_TRUE(IsFiringPending(1001, 78, Tag(kGer)));
    // The click has only answered the event; the test gives the screens another frame before it
    // expects the window to be gone.
    Frame(0.1f);
    EXPECT_EQ(m_screens.GetUpdateableCount(), 0);
    EXPECT_FALSE(m_screens.IsEventOpen(*LookupEvent(1001)));
    EXPECT_EQ(m_screens.closed, (std::vector<int>{1}));
}

TEST_F(EventWindowTest, AClickDuringTheWindowsFirstSecondIsIgnored)
{
    Fire(1001);
    Click(1);
    EXPECT_FALSE(m_screens.buttons[0].enabled);
    Frame(0.5f);
    Click(1);
    EXPECT_FALSE(Country(kGer).GetFlags().HasFlag("a"));
    // Two halves add up to exactly one second, the moment at which the buttons are enabled. The
    // clicks at 0 and 0.5 seconds must leave no trace.
    Frame(0.5f);
    EXPECT_TRUE(m_screens.buttons[0].enabled);
    Click(1);
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("a"));
}

TEST_F(EventWindowTest, AnUnansweredWindowTakesTheFirstOptionOnceFourMonthsHavePassed)
{
    Fire(1001);
    // The event fired on 7 March, so midnight of 7 July is exactly four months later and not yet
    // past the limit. One hour more is.
    State().SetDate(CKovDate(1936, 7, 7));
    Frame(1.0f);
    EXPECT_EQ(m_screens.GetUpdateableCount(), 1);
    EXPECT_FALSE(Country(kGer).GetFlags().HasFlag("a"));
    State().SetDate(CKovDate(1936, 7, 7, 1));
    // This frame posts the choice of option 0 and the session runs it at once, so flag a is set
    // without any click.
    Frame(0.1f);
    EXPECT_EQ(m_screens.GetUpdateableCount(), 0);
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("a"));
    // The answered window posts nothing more.
    Click(2);
    EXPECT_FALSE(Country(kGer).GetFlags().HasFlag("b"));
}

TEST_F(EventWindowTest, OnlyTheActiveLocalPlayersCountryGetsAWindow)
{
    struct Case
    {
        const char* what;
        int country;
        bool primaryLocal;
        // France's controller is set in each case but matters only where the event fires for
        // France.
        int franceController;
        int windows;
    };
    const Case cases[] = {
        {"the local player's country", kGer, true, CGameState::kAIController, 1},
        {"a local player not primary", kGer, false, CGameState::kAIController, 0},
        {"an AI country", kFra, true, CGameState::kAIController, 0},
        {"another machine's player", kFra, true, CGameState::kRemoteController, 0},
    };
    for (const Case& c : cases) {
        // Players would otherwise pile up from case to case, and the primary one of an earlier
        // case would still count.
        State().ClearPlayers();
        MakeLocalPlayer(kGer, c.primaryLocal);
        State().SetController(Tag(kFra), c.franceController);
        Fire(1001, c.country);
        EXPECT_EQ(m_screens.GetUpdateableCount(), c.windows) << c.what;
        // The firing is pending in each case, window or not: whether a window opens does not
        // decide whether the event fired.
        EXPECT_TRUE(IsFiringPending(1001, 77, Tag(c.country))) << c.what;
        ClearPendingFirings();
        // This closes the window of the case so that the next count starts from zero: a second to
        // enable the buttons, the click, and a frame to drop the window. Only the first case opens
        // one, so handle 1 is its first button.
        Frame(1.0f);
        Click(1);
        Frame(0.1f);
    }
}

TEST_F(EventWindowTest, AThirdOptionLengthensTheWindowAndImmediateEffectsEndTheDescription)
{
    Fire(1001);
    EXPECT_TRUE(m_screens.resized.empty());
    EXPECT_EQ(m_screens.texts.back(), "Description: D");
    Fire(1002);
    // Two options fit the window as it is; the third adds one step of 40 to the height of 300.
    EXPECT_EQ(m_screens.resized, (std::vector<int>{340}));
    const std::string description = m_screens.texts.back();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the prefix. The next check asks for something after it, the text of the
    // immediate effects.
    EXPECT_EQ(description.rfind("Description: D\n\n\xA7W", 0), 0u) << description;
    EXPECT_GT(description.size(), std::string("Description: D\n\n\xA7W").size());
    EXPECT_EQ(m_screens.pictures.back(), "");
}

TEST_F(EventWindowTest, APictureIsAFileOnlyByAPlainName)
{
    struct Case
    {
        const char* picture;
        const char* path;
    };
    // Only the plain name becomes a path. An empty name, a name of dots and names with either kind
    // of slash or a leading slash give an empty path, so that a script cannot point outside the
    // picture folder.
    const Case cases[] = {{"axis", "gfx\\pictures\\events\\axis.tga"},
                          {"", ""},
                          {"..", ""},
                          {"../secret", ""},
                          {"a\\b", ""},
                          {"/etc/passwd", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(GetEventPicturePath(c.picture).GetCharPtr()), c.path) << c.picture;
    EXPECT_EQ(std::string(LookupEvent(1002)->GetPicture().GetCharPtr()), "");
    // Four names were refused above but there is a single error, so refusing a name does not log
    // by itself.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("../secret"), std::string::npos) << Errors()[0];
}

TEST_F(EventWindowTest, AnOptionsTooltipDescribesItsEffectsForTheFromCountryItsButtonNames)
{
    CEventScope scope = CountryScope(kGer, 5);
    scope.SetFromCountry(Tag(kFra));
    // The tooltip is built from the button's name alone, so the name must carry all that the scope
    // needs: event 1002, option 2, seed 5 and FROM country FRA.
    const CString name = GetEventOptionButtonName(*LookupEvent(1002), 2, scope);
    EXPECT_EQ(std::string(name.GetCharPtr()), "1002_2_5_0_FRA");
    const std::string tooltip = GetEventOptionTooltip(name).GetCharPtr();
    EXPECT_EQ(tooltip, LookupEvent(1002)->GetOptionEffectText(scope, 2).GetCharPtr());
    EXPECT_FALSE(tooltip.empty());
    // Option 2 gives its money to FROM, so another FROM country must change the text.
    EXPECT_NE(tooltip, GetEventOptionTooltip("1002_2_5_0_ITA").GetCharPtr());
    // Each name breaks one thing: an event that does not exist, a missing last part, a negative
    // option, a fourth part of 99, and no text at all. They must give an empty tooltip, not a
    // failure.
    for (const char* bad : {"1003_0_5_0_FRA", "1002_0_5_0", "1002_-1_5_0_FRA", "1002_0_5_99_FRA", ""})
        EXPECT_TRUE(GetEventOptionTooltip(bad).IsEmpty()) << bad;
}

} // namespace
