/*
 * Draws message popups and a row of alerts in the sample world, one screen at a time, and checks
 * the pixels as well as the widget dump of each. MakeScreen builds the GUI and the idler the
 * dialogs work through, ExpectPopup shows one message in a named layout, and ExpectScreen does the
 * comparing for popups and alerts alike. World, GUI and idler are built in that order and released
 * in reverse at the end of the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "source/app/kovidler.h"
#include "source/app/message.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/economy/ideologydata.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/views/messages/alertmanager.h"
#include "source/views/messages/messagedialog.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/game/loadedworld.h"

namespace
{

// Gives the dialogs the test's GUI and swallows their sounds, so nothing is played during a run.
// It does not own the GUI, which has to outlive it.
class CPopupIdler : public CKovIdler
{
public:
    explicit CPopupIdler(CKovGui* gui) : m_gui(gui) {}
    CKovGui* GetGui() const override { return m_gui; }
    void PlaySound(const CString&) override {}

private:
    CKovGui* m_gui;
};

// The sample world with the popups' layouts and art at 640 x 480: each
// picture is drawn alone, compared with its reference and its widgets with
// their dump.
class MessagePopupsDisplayTest : public GuiDisplayTest
{
protected:
    void MakeScreen()
    {
        Make(640, 480, {"interface/core.gfx", "interface/fonts.gfx", "interface/messagepopups.gfx"}, true);
        m_gui->ReadLayoutFile(CString("interface/messagepopups.gui"));
        m_gui->ForEachType();
        // The idler stores the raw pointer, so it can be made only once Make has built the GUI.
        m_idler.emplace(m_gui.get());
    }

    CMessageType* Type(const char* name) { return CMessageHandler::GetInstance().GetMessageType(CString(name)); }

    // The popup of the message drawn and compared, then closed.
    void ExpectPopup(const CMessage& message, const char* layout, const std::string& name)
    {
        CMessageDialog dialog(*m_idler, message.Clone(), CString(layout));
        // A failed assertion leaves this helper only; the test then goes on with the next popup.
        ASSERT_NE(dialog.GetWindow(), nullptr) << layout;
        ExpectScreen(name);
    }

    void ExpectScreen(const std::string& name)
    {
        for (int frame = 0; frame < 2; ++frame)
            Frame(630, 470);
        // One name serves both files: popup_declwar is compared with popup_declwar_640x480.png and
        // then with popup_declwar_dump.txt.
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + name + "_640x480.png", {12, 0.004})) << name;
        ExpectDumpMatches(m_gui->DumpObjects().GetString(), name + "_dump.txt");
    }

    std::optional<CPopupIdler> m_idler;
};

TEST_F(MessagePopupsDisplayTest, TheDefaultCombatAndElectionPopupsAndARowOfThreeAlerts)
{
    // The world first: the layouts' captions are looked up as they are read.
    std::optional<CLoadedWorld> world;
    world.emplace();
    MakeScreen();
    const CCountryTag germany = LookupCountryTag("GER");
    const CCountryTag france = LookupCountryTag("FRA");
    GetCurrentGameState().SetPlayerCountry(france);
    GetCurrentGameState().SetDate(CKovDate(1936, 5, 3));

    ExpectPopup(CMessage(Type("DECLWAR"), {}, germany, nullptr, france), "DefaultPopup", "popup_declwar");

    const CMessageVariableList combat = MakeLiteralVariables({{CString("ATTDETAIL"), CString("2 infantry divisions")},
                                                              {CString("DEFDETAIL"), CString("1 cavalry brigade")},
                                                              {CString("ATTTOTAL"), CString("Strength 24")},
                                                              {CString("DEFTOTAL"), CString("Strength 9")}});
    ExpectPopup(CMessage(Type("ATTACKUS"), combat, germany, nullptr, france), "CombatStartPopup", "popup_attackus");

    // France's parties as the sample world has them, without the draw.
    CMessageType* election = Type("ELECTIONRESULTS");
    // This changes the message type held by the shared handler, not a copy, and must come before
    // the popup is built from it.
    election->SetPopupLayout(CMessageType::kElectionPopupLayout);
    // Normalise works on a new object built from France's popularity, so the country's own figures
    // stay as the world loaded them.
    auto votes = std::make_shared<CIdeologyData>(france.GetCountry()->AccessIdeologyPopularity());
    votes->Normalise();
    ExpectPopup(CMessage(election, {}, france, nullptr, CCountryTag(), {}, {}, votes), "ElectionResultPopup",
                "popup_election_france");

    {
        // The block ends the manager's life before the idler and the GUI it was given are taken
        // down.
        CAlertManager alerts(*m_idler, *m_gui);
        for (const int slot : {0, 1, 5})
            alerts.SetAlertActive(slot, true);
        ExpectScreen("alerts_0_1_5");
    }
    // The idler goes first because it points at the GUI, and the GUI's objects go while the world
    // is still loaded.
    m_idler.reset();
    m_gui->DeleteAll();
    world.reset();
}

} // namespace
