#include "tests/screens/diplomessageicons.h"

#include <gtest/gtest.h>

#include <memory>

#include "morvanelib/gui/fixedwindow.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/diplomacy/allianceaction.h"
#include "source/diplomacy/diploicon.h"
#include "source/diplomacy/diplomessagehandler.h"
#include "source/diplomacy/napaction.h"
#include "source/diplomacy/peaceaction.h"
#include "source/game/gamestate.h"
#include "tests/screens/screendriver.h"

namespace
{

// A second's rest and a little more shows the tooltip's delayed part too.
constexpr int kRestFrames = 70;

} // namespace

// The offers come as the model hands them over: pending with Germany, shown
// by the idler's next frame.
void PlayDiploMessageIcons(CScreenDriver& driver)
{
    CCurrentGameState& state = GetCurrentGameState();
    state.GetLocalPlayer().primaryLocal = true;
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    const CCountryTag germanyTag = germany.GetCountryTag();
    germany.AddPendingDiplomaticAction(new CNapAction(LookupCountryTag("POL"), germanyTag, state.GetDate()));
    germany.AddPendingDiplomaticAction(new CAllianceAction(LookupCountryTag("ITA"), germanyTag, state.GetDate()));
    germany.AddPendingDiplomaticAction(new CNapAction(LookupCountryTag("SOV"), germanyTag, state.GetDate()));
    driver.Frames(2);
    const CDiploMessageHandler* row = driver.GetIdler().GetDiploMessages();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetIcons().GetSize(), 3);
    const CDiploIcon& second = *row->GetIcons().GetHead()->next->value;
    ASSERT_TRUE(driver.Hover(second.GetWindow()->FindChild("diplomessageicon_button")));
    driver.Frames(kRestFrames);
}
