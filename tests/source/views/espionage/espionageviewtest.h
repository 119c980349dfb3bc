/*
 * Sets up a complete small game for the espionage tests: a copied game folder, the world loaded
 * from it, a screen with its gui, and an idler with an offline session for confirmations. The
 * fixture owns these and releases them in dependency order. Its helpers write the player's records
 * directly, read what the view shows, and imitate clicks. Commands the view posts collect in the
 * recording owner until a test executes them, while confirmed missions go through the session.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/net/session.h"
#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/spypresence.h"
#include "source/game/gamestate.h"
#include "source/views/espionage/espionagecountryitem.h"
#include "source/views/espionage/espionageview.h"
#include "source/views/espionage/spymissionentry.h"
#include "source/views/playercountry.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/game/gamefolder.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/game/samplegamecopy.h"
#include "tests/source/views/viewscreen.h"

inline CCountryTag Tag(const char* letters)
{
    return LookupCountryTag(letters);
}

// The idler of the confirmations, over an offline session of its own.
class CConfirmIdler : public CKovIdler
{
public:
    explicit CConfirmIdler(CKovGui* gui) : m_gui(gui) {}
    CKovGui* GetGui() const override { return m_gui; }

private:
    // Not owned: it belongs to the screen, which must outlive this idler.
    CKovGui* m_gui;
};

// The espionage view on a copy of the sample game, seen by the sample's
// player, with every threat at 0.
class EspionageViewTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        CopySampleGame(".");
        // The last chance to change files, since the next line loads the world from this folder.
        PrepareGameFolder();
        m_world.emplace();
        m_screen.emplace();
        ASSERT_TRUE(m_screen->AreTypesRead());
        m_owner.gui = m_screen->gui.get();
        m_idler.emplace(m_screen->gui.get());
        m_idler->SetSession(&m_session);
        // The current idler is a plain pointer into m_idler, so TearDown has to clear it before
        // the idler is destroyed.
        SetCurrentIdler(&*m_idler);
        // With level threats, a single SetThreat in a test is enough to decide the first target.
        for (const CCountryTag& tag : Existing())
            SetThreat(tag.GetString().GetCharPtr(), 0);
    }
    void TearDown() override
    {
        // The flag lives in the global game state and not in the fixture, so it is put back by
        // hand.
        GetCurrentGameState().GetLocalPlayer().automation[CEspionageView::kArea] = 0;
        // Taken down against the order of SetUp: the view uses the gui and the idler, the idler
        // holds the screen's gui, and the world goes last.
        m_view.reset();
        SetCurrentIdler(nullptr);
        m_idler.reset();
        m_screen.reset();
        m_world.reset();
        CGameFolderTest::TearDown();
    }

    // Override to change the copied files before anything is read from them.
    virtual void PrepareGameFolder() {}

    CEspionageView& MakeView()
    {
        // The new view is built before the old one is destroyed. References and rows obtained from
        // an earlier MakeView are invalid afterwards.
        m_view = std::make_unique<CEspionageView>(m_owner);
        EXPECT_NE(m_view->GetMainWindow(), nullptr);
        return *m_view;
    }
    static CCountry& Player() { return *GetPlayerCountryRecord(); }
    // Every existing country but the player's, by index.
    static std::vector<CCountryTag> Existing()
    {
        std::vector<CCountryTag> tags;
        const CCurrentGameState& state = GetCurrentGameState();
        // Index 0 stands for no country, so the count starts at 1.
        for (int index = 1; index < state.GetNumCountries(); ++index) {
            const CCountry* country = state.GetCountryByIndex(index);
            if (country != nullptr && country->Exists() && country != GetPlayerCountryRecord())
                tags.push_back(country->GetCountryTag());
        }
        return tags;
    }
    static void SetThreat(const char* toward, int raw)
    {
        Player().GetRelation(Tag(toward))->SetThreat(CFixedPoint::FromRawSaturated(raw));
    }
    // The player's spies in the country.
    static void SetSpies(const CCountryTag& country, int levelRaw, int priority, int mission = SPYMISSION_NONE,
                         const CKovDate& changed = CKovDate())
    {
        // Edits a copy and stores it back, overwriting the mission and the date as well: a call
        // that leaves them out resets the mission to none and the date to its default.
        CSpyPresence spies = *Player().GetSpyPresence(country);
        spies.SetLevel(CFixedPoint::FromRawSaturated(levelRaw));
        spies.SetPriority(priority);
        spies.SetMission(mission);
        spies.SetDate(changed);
        Player().SetSpyPresence(spies);
    }
    static const CSpyPresence& Spies(const CCountryTag& country) { return *Player().GetSpyPresence(country); }
    static std::string Text(CFixedWindow* window, const char* box)
    {
        return window->GetInstantTextBox(box)->GetText().GetString();
    }
    // The rows in the order shown, which sorting changes; the view's listed countries keep theirs.
    std::vector<CEspionageView::CCountrylistItem*> Rows() const
    {
        std::vector<CEspionageView::CCountrylistItem*> rows;
        for (const auto* node = m_view->GetCountryListbox()->GetRows().GetHead(); node; node = node->next)
            rows.push_back(dynamic_cast<CEspionageView::CCountrylistItem*>(node->value));
        return rows;
    }
    std::vector<std::string> RowLetters() const
    {
        std::vector<std::string> letters;
        for (const auto* row : Rows())
            letters.emplace_back(row->GetCountry().GetString().GetCharPtr());
        return letters;
    }
    // Null when the current filter does not list the country. The pointer is good as long as the
    // list keeps its rows.
    CEspionageView::CCountrylistItem* RowOf(const CCountryTag& country) const
    {
        for (auto* row : Rows()) {
            if (row->GetCountry().GetIndex() == country.GetIndex())
                return row;
        }
        return nullptr;
    }
    std::vector<CSpyMissionEntry*> MissionRows(const char* window, const char* list) const
    {
        std::vector<CSpyMissionEntry*> rows;
        // Both lists are reached by name through the main window, so the window and the list must
        // exist in the layout.
        auto* found = dynamic_cast<CFixedWindow*>(m_view->GetMainWindow()->FindChild(window));
        for (const auto* node = found->GetListbox(list)->GetRows().GetHead(); node; node = node->next)
            rows.push_back(dynamic_cast<CSpyMissionEntry*>(node->value));
        return rows;
    }
    std::vector<int> Missions(const char* window, const char* list) const
    {
        std::vector<int> missions;
        for (const auto* row : MissionRows(window, list))
            missions.push_back(row->GetMission());
        return missions;
    }
    CSpyMissionEntry* TargetMissionRow(int mission) const
    {
        for (auto* row : MissionRows("country_info", "spy_missions")) {
            if (row->GetMission() == mission)
                return row;
        }
        // The target list does not offer this mission.
        return nullptr;
    }
    // What a click on an enabled box does.
    static void ClickBox(CCheckBox* box)
    {
        if (box->GetState() == CCheckBox::STATE_DISABLED)
            return;
        // The box is checked before its observers are told, so a handler already finds the new
        // state.
        box->SetCheckedQuiet();
        box->NotifyAll(&CCheckBoxObserver::OnCheckBoxChecked, box);
    }
    // The last command the view posted, run on the game.
    void RunLastPosted()
    {
        // Calling back on an empty vector is undefined, hence the check. A failed ASSERT leaves
        // this helper, not the test that called it.
        ASSERT_FALSE(m_owner.posted.empty());
        // The command stays in the list after it has run, so a second call without a new post
        // would run it again.
        m_owner.posted.back()->Execute();
    }

    // Optional members let SetUp and TearDown choose when these are built and destroyed; the owner
    // and the session live as long as the fixture.
    std::optional<CLoadedWorld> m_world;
    std::optional<CViewScreen> m_screen;
    CRecordingViewOwner m_owner;
    CSession m_session{OfflineSessionParameters("SESSION")};
    std::optional<CConfirmIdler> m_idler;
    std::unique_ptr<CEspionageView> m_view;
};
