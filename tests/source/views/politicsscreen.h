/*
 * Provides the fixture for tests of the politics view, with lookups for its windows, lists and
 * rows. SetUp makes the screen, the idler and the offline session, but no view. A test calls
 * ShowViewOf to choose the player and create the view, and only then may it use Main or the
 * lookups built on it.
 */
#pragma once

#include <memory>
#include <optional>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/net/session.h"
#include "source/country/country.h"
#include "source/views/politicsview.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/views/diplomacy/diplomacyscreen.h"
#include "tests/source/views/listrow.h"

// The sample world with the politics view of this machine's player shown,
// and the current idler that takes its dialogs and posts to an offline
// session run by the test.
class PoliticsScreenTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace();
        // The idler is built on the screen's gui, so the screen must exist first. It becomes the
        // current idler only once it has its session.
        m_idler.emplace(m_screen->gui.get());
        m_session.AssignMachineId(1);
        m_idler->SetSession(&m_session);
        SetCurrentIdler(&*m_idler);
    }
    void TearDown() override
    {
        // The view uses the screen's owner and so goes before the screen. The global idler pointer
        // is cleared before the idler it points to is destroyed.
        m_view.reset();
        SetCurrentIdler(nullptr);
        m_idler.reset();
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    // The view of the country's player, shown.
    void ShowViewOf(const char* tag)
    {
        // The player has to be set before the view is created, as the view is that of the current
        // player.
        MakeThePlayer(tag);
        m_view = std::make_unique<CPoliticsView>(m_screen->owner);
        m_view->Show();
    }
    static CCountryTag Tag(const char* letters) { return LookupCountryTag(letters); }
    static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
    CFixedWindow& Main() const { return *m_view->GetMainWindow(); }
    CFixedWindow& Window(const char* name) const
    {
        // Throws if the named element is not a window. A name that does not exist is not caught
        // here.
        return dynamic_cast<CFixedWindow&>(Main().GetWindow(name)->GetWidget());
    }
    CGuiListbox& List(const char* name) const { return *Main().GetListbox(name); }
    CGuiListbox& List(const char* window, const char* name) const { return *Window(window).GetListbox(name); }
    template <class TRow>
    TRow& Row(const CGuiListbox& list, int index) const
    {
        return GetListRow<TRow>(list, index);
    }
    static CString Text(const CStandardlistboxItem& row, const char* box)
    {
        return row.GetWindow()->GetInstantTextBox(box)->GetText();
    }
    // The indicator is not hidden for good.
    static bool Marks(const CStandardlistboxItem& row, const char* icon)
    {
        return !row.GetWindow()->GetIcon(icon)->IsForceHidden();
    }

    std::optional<CViewScreen> m_screen;
    // Declared before the idler, which holds a pointer to it, so the session also outlives the
    // idler when members are destroyed.
    CSession m_session{OfflineSessionParameters("SESSION")};
    std::optional<CPopupIdler> m_idler;
    std::unique_ptr<CPoliticsView> m_view;
};
