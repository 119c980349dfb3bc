/*
 * Checks which provinces a country hands over when it makes peace with one partner of a larger
 * war, and who receives each. The fixture gives Germany all land and links it with France through
 * one war; a test then sets holders and cores and asks for the transfers. GetPeaceTransfers gives
 * its answer in two places, the returned list and the claimant noted on each province, so the
 * claimants may be read only after the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/country/country.h"
#include "tests/source/map/provinceworld.h"

namespace
{

// GER (1) attacks FRA (2), ITA (3) and REB (4), and makes peace with FRA.
class PeaceTransfersTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        // Germany starts as holder of everything, so a province no test changes is not occupied
        // land and must not be listed.
        GiveAllLandTo(kGer);
        m_peaceWar.AddAttacker(Tag(kGer), false, false);
        for (int defender : {kFra, kIta, kReb})
            m_peaceWar.AddDefender(Tag(defender), false, false);
        // The war is found through the relation, so joining the war's sides alone is not enough:
        // without these links nothing would be transferred.
        Country(kGer).GetRelation(Tag(kFra))->SetWar(&m_peaceWar);
        Country(kFra).GetRelation(Tag(kGer))->SetWar(&m_peaceWar);
    }

    // Gives the ids in the order of the list, so a comparison also catches a changed order or a
    // province listed twice.
    std::vector<int> Transfers(int partner)
    {
        std::vector<int> ids;
        const CList<CProvince*> transfers = Country(kGer).GetPeaceTransfers(Tag(partner));
        for (const auto* node = transfers.GetHead(); node; node = node->next)
            ids.push_back(node->value->GetId());
        return ids;
    }

    // The relations keep pointers to this war, so it is a member and not a local of SetUp.
    CWar m_peaceWar;
};

TEST_F(PeaceTransfersTest, OccupiedCoresGoToThePartnerOrToTheFirstCoreOfItsSideOnceEach)
{
    SetHolders(kWestmark, kGer, kFra);
    Province(kWestmark).AddCore(Tag(kFra), false);
    // Italy owns this province and has a core, but its core comes third. Germany's is skipped as
    // the other side's, so the rebels' core is the first one that counts.
    SetHolders(kNorthcape, kGer, kIta);
    Province(kNorthcape).AddCore(Tag(kGer), false);
    Province(kNorthcape).AddCore(Tag(kReb), false);
    Province(kNorthcape).AddCore(Tag(kIta), false);
    // Italy's core comes first here, yet France receives the province because it is the owner and
    // has a core too. Two matching cores still list it only once.
    SetHolders(kHighcrag, kGer, kFra);
    Province(kHighcrag).AddCore(Tag(kIta), false);
    Province(kHighcrag).AddCore(Tag(kFra), false);
    // A French core alone is not enough: Germany owns this province, so it is not occupied.
    Province(kStonepeak).AddCore(Tag(kFra), false);
    EXPECT_EQ(Transfers(kFra), (std::vector<int>{kWestmark, kNorthcape, kHighcrag}));
    EXPECT_EQ(Province(kWestmark).GetPeaceClaimant(), Tag(kFra)) << "held by the partner with its core";
    EXPECT_EQ(Province(kNorthcape).GetPeaceClaimant(), Tag(kReb)) << "an ally holds it: the first core of the side";
    EXPECT_EQ(Province(kHighcrag).GetPeaceClaimant(), Tag(kFra)) << "the partner holds it with two cores of its side";
    EXPECT_TRUE(Province(kStonepeak).GetPeaceClaimant().IsNull()) << "still held by its owner";
}

TEST_F(PeaceTransfersTest, WithoutAWarOrAClaimNothingChangesHands)
{
    SetHolders(kWestmark, kGer, kFra);
    EXPECT_TRUE(Transfers(kFra).empty()) << "no core of the partner's side";
    Province(kWestmark).AddCore(Tag(kFra), false);
    // Only Germany's side of the relation is cleared, and that is enough, as the transfers are
    // asked of Germany.
    Country(kGer).GetRelation(Tag(kFra))->SetWar(nullptr);
    EXPECT_TRUE(Transfers(kFra).empty()) << "no longer at war";
}

} // namespace
