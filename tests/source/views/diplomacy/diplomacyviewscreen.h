/*
 * Sets up the diplomacy view on the sample world with a current idler and an offline session
 * behind it. The view is built last and is not shown, so a test calls Show itself when it needs
 * the lists filled. The list helpers look up their windows by name on each call and use the result
 * unchecked.
 */
#pragma once

#include <memory>
#include <optional>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/net/session.h"
#include "source/app/kovidler.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/views/viewscreen.h"

// The diplomacy view of Germany's player on the sample world, with an
// offline session whose commands run on this machine.
class DiplomacyViewScreenTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace();
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
        m_view = std::make_unique<CDiplomacyView>(m_screen->owner);
    }

    void TearDown() override
    {
        // The view goes before the screen whose owner it was built on. The global idler pointer is
        // cleared too, since it points at a member of this fixture.
        m_view.reset();
        SetCurrentIdler(nullptr);
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    static CCountryTag Tag(const char* letters) { return LookupCountryTag(letters); }
    CFixedWindow* Subwindow(const char* name) const
    {
        return dynamic_cast<CFixedWindow*>(m_view->GetMainWindow()->FindChild(name));
    }
    CGuiListbox* DriftList() const { return Subwindow("country_info")->GetListbox("drift_list"); }
    CGuiListbox* DecisionsList() const { return m_view->GetMainWindow()->GetListbox("decisions_listbox"); }

    std::optional<CViewScreen> m_screen;
    CSession m_session{OfflineSessionParameters("SESSION")};
    CKovIdler m_idler;
    std::unique_ptr<CDiplomacyView> m_view;
};
