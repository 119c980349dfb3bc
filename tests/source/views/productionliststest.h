/*
 * Gives the list tests a production screen whose popups can be answered without a network,
 * together with helpers to queue items and read rows. SetUp connects the popup idler to an offline
 * session and makes it current, so an agreed popup posts a command that waits until the test
 * updates the session.
 */
#pragma once

#include <optional>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/cid.h"
#include "source/economy/construction.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/views/diplomacy/diplomacyscreen.h"
#include "tests/source/views/listrow.h"
#include "tests/source/views/productionviewtest.h"

// Germany's production screen, with the current idler that takes the
// screen's popups and posts to an offline session run by the test.
class ProductionListsTest : public ProductionViewTest
{
protected:
    // The idler gets its session before it becomes current, so no popup can meet it half set up.
    void SetUp() override
    {
        ProductionViewTest::SetUp();
        m_idler.emplace(m_gui);
        m_session.AssignMachineId(1);
        m_idler->SetSession(&m_session);
        SetCurrentIdler(&*m_idler);
    }
    // The view goes while the idler is still current, and the current pointer is cleared before
    // the idler it names is destroyed.
    void TearDown() override
    {
        m_view.reset();
        SetCurrentIdler(nullptr);
        m_idler.reset();
        ProductionViewTest::TearDown();
    }

    // A batch of transports on Germany's queue that progresses at the share.
    static CConvoyConstruction& QueueTransports(int shareRaw, int size = 1)
    {
        // The queue takes the item; callers get a reference and do not free it.
        auto* item = new CConvoyConstruction();
        item->SetID(CID::New());
        item->SetCountry(Germany().GetCountryTag());
        item->SetCost(CFixedPoint(1));
        item->SetSize(size);
        item->AddProgress(CFixedPoint::FromRawSaturated(shareRaw));
        Germany().AddToProductionQueue(item);
        return *item;
    }

    // The name must be that of a list box on the main window.
    CGuiListbox& List(const char* name) const { return *Main().GetListbox(name); }
    template <class TRow>
    TRow& Row(const char* list, int index) const
    {
        return GetListRow<TRow>(List(list), index);
    }
    static CString RowText(const CStandardlistboxItem& row, const char* box)
    {
        return row.GetWindow()->GetInstantTextBox(box)->GetText();
    }
    static bool RowIconShown(const CStandardlistboxItem& row, const char* icon)
    {
        return row.GetWindow()->GetIcon(icon)->IsVisible();
    }

    // Declared before the idler, which keeps its address, so that it is destroyed after it.
    CSession m_session{OfflineSessionParameters("SESSION")};
    std::optional<CPopupIdler> m_idler;
};
