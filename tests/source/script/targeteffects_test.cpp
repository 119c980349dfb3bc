/*
 * Tests the effect blocks that run their children for a set of targets: countries, neighbours,
 * owned provinces, a region, or one target drawn from such a set. A probe added as a child notes
 * the scope it runs in, so the visits and their order can be compared with a plain list. It also
 * draws a number per run, which shows whether targets share their random sequence. These draws
 * must not reach the caller's scope; a random block advances it by the single draw that picks the
 * target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/script/targeteffects.h"
#include "source/map/provincetemplate.h"
#include "source/map/region.h"
#include "source/map/map.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// A leaf that records the countries it runs for and draws once per run.
class CDrawingProbe final : public CEffect
{
public:
    // Keeps references to the caller's vectors, so these must live as long as the effect is run.
    // Passing draws also changes what is recorded: province ids in place of country indexes.
    explicit CDrawingProbe(std::vector<int>& visits, std::vector<int>* draws = nullptr)
        : m_visits(visits), m_draws(draws)
    {
    }

    void Execute(CEventScope& scope, int) override
    {
        // Drawn even when the number is not kept, so that a block running its children in the
        // caller's own scope is caught by the draw count.
        const int draw = scope.DrawInteger();
        if (m_draws)
            m_draws->push_back(draw);
        m_visits.push_back(m_draws ? scope.GetProvince() : scope.GetOwnCountry().GetIndex());
    }
    CString GetDescription(CEventScope& scope, const CString&, int) override
    {
        return m_draws ? CString::FromInt(scope.GetProvince()) + "\n" : CString("probe\n");
    }

private:
    std::vector<int>& m_visits;
    std::vector<int>* m_draws;
};

class TargetEffectsTest : public CLoggedScriptTest
{
protected:
    // Reads the block and gives it a probe after its own children.
    template <class TEffect = CAnyCountryEffect>
    std::vector<int> Visits(const std::string& text, CEventScope scope)
    {
        TEffect effect;
        ReadFromText(effect, text);
        std::vector<int> visits;
        effect.AddTail(new CDrawingProbe(visits));
        effect.Execute(scope, 0);
        EXPECT_EQ(scope.GetDrawCount(), 0);
        return visits;
    }
};

TEST_F(TargetEffectsTest, AnyCountryVisitsExistingCountriesButTheScopes)
{
    // Italy owns no province yet and so does not count as existing, which leaves France.
    EXPECT_EQ(Visits("", CountryScope(kGer, 3)), std::vector<int>{kFra});
    Own(kSandreach, kIta);
    EXPECT_EQ(Visits("", CountryScope(kGer, 3)), (std::vector<int>{kFra, kIta}));
    EXPECT_EQ(Visits("limit = { tag = ITA }", CountryScope(kFra, 3)), std::vector<int>{kIta});
    // Several limits must all hold, and no country is both GER and FRA.
    EXPECT_EQ(Visits("limit = { tag = GER } limit = { tag = FRA }", CountryScope(kIta, 3)), std::vector<int>{});
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TargetEffectsTest, AnyCountryDescribesEachTargetUnderItsName)
{
    CAnyCountryEffect effect;
    std::vector<int> visits;
    effect.AddTail(new CDrawingProbe(visits));
    CEventScope scope = CountryScope(kGer);
    const std::string name = Tag(kFra).GetName().GetCharPtr();
    EXPECT_EQ(effect.GetListDescription(scope, 0, CString(), 0).GetCharPtr(), "(" + name + "): \nprobe\n");
}

TEST_F(TargetEffectsTest, AnyNeighborCountryFollowsTheNeighbourList)
{
    // The list order decides, so Italy comes before Germany. France's entry for itself is skipped,
    // and Italy is visited although it owns no province here.
    Country(kFra).GetNeighbours().AddTail(Tag(kIta));
    Country(kFra).GetNeighbours().AddTail(Tag(kFra));
    Country(kFra).GetNeighbours().AddTail(Tag(kGer));
    EXPECT_EQ(Visits<CAnyNeighborCountryEffect>("", CountryScope(kFra, 3)), (std::vector<int>{kIta, kGer}));
    EXPECT_EQ(Visits<CAnyNeighborCountryEffect>("limit = { tag = GER }", CountryScope(kFra, 3)),
              std::vector<int>{kGer});
}

TEST_F(TargetEffectsTest, ProvinceBlocksVisitInOrderWithTheirCopies)
{
    struct Case
    {
        CEnumeratingEffect* effect;
        CEventScope scope;
        std::vector<int> provinces;
        // Whether later targets draw the same first number as the first target, or must differ
        // from it.
        bool sameDraws;
    };
    CAnyOwnedEffect owned;
    CAnyOwnedEffect nothingOwned;
    CAnyNeighborProvinceEffect neighbours;
    Own(kSandreach, kIta);
    CEventScope midfield(6);
    midfield.SetProvince(kMidfield);
    std::vector<int> owners;
    // The expected provinces come from the map itself, in adjacency order, without those that have
    // no owner.
    for (const CAdjacency& adjacency : Province(kMidfield).GetTemplate()->GetAdjacencies()) {
        if (!Province(adjacency.province).GetOwner().IsNull())
            owners.push_back(adjacency.province);
    }
    // With fewer than two targets there would be no pair of draws to compare below.
    ASSERT_GT(owners.size(), 1u);
    Case cases[] = {
        {&owned, CountryScope(kGer, 6), {kWestmark, kNorthcape, kHighcrag}, true},
        {&nothingOwned, CountryScope(kReb, 6), {}, true},
        {&neighbours, midfield, owners, false},
    };
    for (Case& c : cases) {
        std::vector<int> visits;
        std::vector<int> draws;
        c.effect->AddTail(new CDrawingProbe(visits, &draws));
        c.effect->Execute(c.scope, 0);
        EXPECT_EQ(visits, c.provinces) << c.effect->GetClassName();
        EXPECT_EQ(c.scope.GetDrawCount(), 0);
        for (size_t at = 1; at < draws.size(); ++at)
            EXPECT_EQ(draws[at] == draws[0], c.sameDraws) << c.effect->GetClassName();
    }
}

TEST_F(TargetEffectsTest, RandomBlocksDrawOneTargetAsTheirDescriptionsDo)
{
    const int candidates[] = {kWestmark, kNorthcape, kHighcrag};
    for (int seed : {1, 2, 3, 4}) {
        CRandomTargetEffect<CAnyOwnedEffect> effect("CRandomOwnedEffect");
        std::vector<int> visits;
        std::vector<int> draws;
        effect.AddTail(new CDrawingProbe(visits, &draws));
        CEventScope scope = CountryScope(kGer, seed);
        // Described before the run: the text must foretell the target without using up the draw
        // that Execute will make.
        const CString description = DescribeEffects(effect, scope);
        EXPECT_EQ(scope.GetDrawCount(), 0);
        effect.Execute(scope, 0);
        EXPECT_EQ(scope.GetDrawCount(), 1);
        CEventScope expected = CountryScope(kGer, seed);
        ASSERT_EQ(visits.size(), 1u);
        // The first draw modulo the number of candidates is the index: a draw of 7 would give 7 %
        // 3 = 1, which is Northcape.
        EXPECT_EQ(visits[0], candidates[expected.DrawInteger() % 3]) << seed;
        EXPECT_EQ(draws.size(), 1u);
        EXPECT_EQ(description.GetCharPtr(), std::to_string(visits[0]) + "\n");
    }
    CRandomTargetEffect<CAnyCountryEffect> nobody("CRandomCountryEffect");
    // Italy owns nothing, so there is no candidate, and then no number is drawn.
    ReadFromText(nobody, "limit = { tag = ITA }");
    CEventScope scope = CountryScope(kGer, 5);
    nobody.Execute(scope, 0);
    EXPECT_EQ(scope.GetDrawCount(), 0);
}

TEST_F(TargetEffectsTest, RegionVisitsEveryProvinceAndDescribesItsBlockOnce)
{
    const CRegion& southland = *GetMap()->GetRegionByName("southland");
    CRegionScopeEffect region(southland);
    std::vector<int> visits;
    std::vector<int> draws;
    region.AddTail(new CDrawingProbe(visits, &draws));
    CEventScope scope = CountryScope(kGer, 2);
    // Westmark lies outside the region: it is not visited, yet the description below shows it,
    // because the block is described once in the caller's scope and not per province.
    scope.SetProvince(kWestmark);
    region.Execute(scope, 0);
    EXPECT_EQ(visits, (std::vector<int>{kRiverbend, kMidfield, kSandreach}));
    EXPECT_EQ(scope.GetDrawCount(), 0);
    const std::string name = southland.GetName().GetCharPtr();
    EXPECT_EQ(region.GetListDescription(scope, 0, CString(), 0).GetCharPtr(),
              name + ": " + std::string(6, ' ') + std::to_string(kWestmark) + "\n");
    // A single child shares the line of the region's name; with two, the name stands alone and the
    // children follow on lines of their own.
    region.AddTail(new CDrawingProbe(visits, &draws));
    EXPECT_EQ(region.GetListDescription(scope, 0, CString(), 0).GetCharPtr(),
              name + ": \n" + std::string(6, ' ') + std::to_string(kWestmark) + "\n" + std::string(6, ' ') +
                  std::to_string(kWestmark) + "\n");
}

} // namespace
