/*
 * Builds a production view on the view test's owner, after Germany's industry has been set, and
 * gives derived tests short access to its window. A test changes the game state, calls
 * ShowAndRefresh, then reads texts and buttons or picks the commands it expects from those the
 * owner collected.
 */
#pragma once

#include <memory>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/views/productionview.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/config/definestext.h"
#include "tests/source/views/viewtest.h"

// The production screen of Germany's player, with 90 IC.
class ProductionViewTest : public CViewTest
{
protected:
    static constexpr int kConvoyBuildCost = 6;
    static constexpr int kConvoyBuildTime = 7;
    static constexpr int kConvoyConstructionSize = 14;

    void SetUp() override
    {
        CViewTest::SetUp();
        Germany().SetIndustry(90, 90);
        m_view = std::make_unique<CProductionView>(Owner());
    }

    void TearDown() override
    {
        // The view was constructed with Owner(), which comes from the base fixture, so it has to
        // go before the base is torn down.
        m_view.reset();
        CViewTest::TearDown();
    }

    static CCountry& Germany() { return *LookupCountryTag("GER").GetCountry(); }
    CFixedWindow& Main() const { return *m_view->GetMainWindow(); }
    CString Text(const char* name) const { return Main().GetInstantTextBox(name)->GetText(); }
    TButton* Button(const char* name) const { return Main().GetButton(name); }

    void ShowAndRefresh()
    {
        m_view->Show();
        m_view->Refresh();
    }

    // The economy defines by index, the others 0.
    static void SetEconomyDefines(const std::vector<std::pair<int, const char*>>& values)
    {
        ReadFromText(*GetDefines(), DefinesGroupText("economy", CDefines::kEconomyCount, values));
    }

    // Keeps the order of posting and skips commands of other types. The commands stay owned by the
    // owner's list, so the pointers last only as long as their entries there.
    template <class T>
    std::vector<T*> Posted()
    {
        std::vector<T*> found;
        for (const auto& command : Owner().posted) {
            if (auto* typed = dynamic_cast<T*>(command.get()))
                found.push_back(typed);
        }
        return found;
    }

    std::unique_ptr<CProductionView> m_view;
};
