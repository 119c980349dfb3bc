/*
 * Brings diplomatic offers to the player and works the row of icons the idler shows for them.
 * PlayDiploMessageIcons puts three offers straight into Germany's pending list, while
 * PlayOfferAlliance posts one through the session as a command and opens it by its icon.
 * CheckOfferAllianceSave has to follow PlayOfferAlliance, since it agrees in the dialog left open
 * there and then looks for the alliance in the game state and in the save.
 */
#include "tests/screens/diplomessageicons.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <utility>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/net/session.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/diplomacy/allianceaction.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticactioncommand.h"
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

const CDiploIcon* FirstIcon(const CScreenDriver& driver)
{
    const CDiploMessageHandler* row = driver.GetIdler().GetDiploMessages();
    // Null means either no row or an empty one. The null test comes first, so GetIcons() is not
    // called through a null pointer.
    return row != nullptr && !row->GetIcons().IsEmpty() ? row->GetIcons().GetHead()->value : nullptr;
}

// Whether the save's relations hold an alliance of the two, either way round.
bool SavesAlliance(const std::string& save, const std::string& one, const std::string& other)
{
    // Quotes are optional and any white space may stand between the words, so alliance = { first =
    // "HUN" second = "GER" } and alliance={first=HUN second=GER} both match. The raw string needs
    // its own delimiter because the pattern contains )" itself, which would end a plain one early.
    static const std::regex alliance(R"re(alliance\s*=\s*\{\s*first\s*=\s*"?(\w+)"?\s*second\s*=\s*"?(\w+))re");
    for (auto match = std::sregex_iterator(save.begin(), save.end(), alliance); match != std::sregex_iterator();
         ++match) {
        const std::string first = (*match)[1];
        const std::string second = (*match)[2];
        if ((first == one && second == other) || (first == other && second == one))
            return true;
    }
    return false;
}

} // namespace

// The offers come as the model hands them over: pending with Germany, shown
// by the idler's next frame.
void PlayDiploMessageIcons(CScreenDriver& driver)
{
    CCurrentGameState& state = GetCurrentGameState();
    state.GetLocalPlayer().primaryLocal = true;
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    const CCountryTag germanyTag = germany.GetCountryTag();
    // Nothing here deletes the three actions; their pointers are left with Germany's pending list.
    germany.AddPendingDiplomaticAction(new CNapAction(LookupCountryTag("POL"), germanyTag, state.GetDate()));
    germany.AddPendingDiplomaticAction(new CAllianceAction(LookupCountryTag("ITA"), germanyTag, state.GetDate()));
    germany.AddPendingDiplomaticAction(new CNapAction(LookupCountryTag("SOV"), germanyTag, state.GetDate()));
    driver.Frames(2);
    const CDiploMessageHandler* row = driver.GetIdler().GetDiploMessages();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetIcons().GetSize(), 3);
    // The count of three was asserted above, so the head has a next node and this cannot follow a
    // null pointer.
    const CDiploIcon& second = *row->GetIcons().GetHead()->next->value;
    ASSERT_TRUE(driver.Hover(second.GetWindow()->FindChild("diplomessageicon_button")));
    driver.Frames(kRestFrames);
}

void PlayOfferAlliance(CScreenDriver& driver)
{
    CCurrentGameState& state = GetCurrentGameState();
    state.GetLocalPlayer().primaryLocal = true;
    auto offer = std::make_unique<CAllianceAction>(LookupCountryTag("HUN"), LookupCountryTag("GER"), state.GetDate());
    // Hungary starts without the influence an offer costs.
    LookupCountryTag("HUN").GetCountry()->ChangeDiplomaticInfluence(CFixedPoint(100));
    // Checked after the influence is granted, which the offer needs, and before the move into the
    // command, which leaves offer empty.
    ASSERT_TRUE(offer->IsValid());
    // Hungary's AI plays on the host, which this machine is.
    driver.GetIdler().GetSession()->PostCommand(new CDiplomaticActionCommand(std::move(offer)));
    driver.Frames(2);
    const CDiploIcon* icon = FirstIcon(driver);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(driver.Click(icon->GetWindow()->FindChild("diplomessageicon_button")));
    driver.Frames(2);
    EXPECT_EQ(FirstIcon(driver), nullptr) << "a used icon leaves the row";
    ASSERT_NE(driver.FindShownWindow("DefaultDialog"), nullptr);
}

void CheckOfferAllianceSave(CScreenDriver& driver)
{
    ASSERT_TRUE(driver.Click(FindWidget(driver.FindShownWindow("DefaultDialog"), {"AgreeButton"})));
    driver.Frames(2);
    EXPECT_EQ(driver.FindShownWindow("DefaultDialog"), nullptr);
    const CDiplomacyStatus* relation = LookupCountryTag("GER").GetCountry()->GetRelation(LookupCountryTag("HUN"));
    ASSERT_NE(relation, nullptr);
    // The running game is checked before the save, so a failure shows whether the agreement or the
    // saving went wrong.
    EXPECT_TRUE(relation->HasAlliance());
    const std::string save = driver.SaveAfterADay();
    EXPECT_TRUE(SavesAlliance(save, "HUN", "GER"));
}
