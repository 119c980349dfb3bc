#pragma once

#include <memory>
#include <optional>

#include "morvanelib/net/session.h"
#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/diplomacy/napaction.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/views/viewscreen.h"

// The in-game screen of the popups: the view screen's GUI and a session.
class CPopupIdler : public CKovIdler
{
public:
    explicit CPopupIdler(CKovGui* gui) : m_gui(gui) {}
    CKovGui* GetGui() const override { return m_gui; }

private:
    CKovGui* m_gui;
};

// The sample world as Germany with the diplomacy view shown, and the
// current idler that takes the view's popups and posts to an offline
// session.
class DiplomacyScreenTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace();
        m_idler.emplace(m_screen->gui.get());
        // The offline session hosts itself as the player's machine.
        m_session.AssignMachineId(1);
        m_idler->SetSession(&m_session);
        SetCurrentIdler(&*m_idler);
        m_view = std::make_unique<CDiplomacyView>(m_screen->owner);
        m_view->Show();
        // Enough influence for any proposal.
        Country("GER").ChangeDiplomaticInfluence(CFixedPoint::FromRawSaturated(100000));
        m_partner = PactPartner();
    }
    void TearDown() override
    {
        m_view.reset();
        SetCurrentIdler(nullptr);
        m_idler.reset();
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    static CCountryTag Tag(const char* letters) { return LookupCountryTag(letters); }
    static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
    // The first country with land to which Germany may offer a pact now.
    static CCountryTag PactPartner()
    {
        const CCurrentGameState& state = GetCurrentGameState();
        for (int index = 1; index < state.GetNumCountries(); ++index) {
            const CCountry* other = state.GetCountryByIndex(index);
            if (other != nullptr && other->Exists() && CNapAction(Tag("GER"), other->GetCountryTag()).IsValid())
                return other->GetCountryTag();
        }
        return CCountryTag();
    }
    CFixedWindow& Info() const
    {
        return *dynamic_cast<CFixedWindow*>(m_view->GetMainWindow()->FindChild("country_info"));
    }

    std::optional<CViewScreen> m_screen;
    CSession m_session{OfflineSessionParameters("SESSION")};
    std::optional<CPopupIdler> m_idler;
    std::unique_ptr<CDiplomacyView> m_view;
    CCountryTag m_partner;
};
