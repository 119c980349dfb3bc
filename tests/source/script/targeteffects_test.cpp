#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/script/targeteffects.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// A leaf that records the countries it runs for and draws once per run.
class CDrawingProbe final : public CEffect
{
public:
    explicit CDrawingProbe(std::vector<int>& visits) : m_visits(visits) {}

    void Execute(CEventScope& scope, int) override
    {
        scope.DrawInteger();
        m_visits.push_back(scope.GetOwnCountry().GetIndex());
    }
    CString GetDescription(CEventScope&, const CString&, int) override { return "probe\n"; }

private:
    std::vector<int>& m_visits;
};

class TargetEffectsTest : public CLoggedScriptTest
{
protected:
    // Reads the block and gives it a probe after its own children.
    std::vector<int> Visits(const std::string& text, CEventScope scope)
    {
        CAnyCountryEffect effect;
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
    EXPECT_EQ(Visits("", CountryScope(kGer, 3)), std::vector<int>{kFra});
    Own(kSandreach, kIta);
    EXPECT_EQ(Visits("", CountryScope(kGer, 3)), (std::vector<int>{kFra, kIta}));
    EXPECT_EQ(Visits("limit = { tag = ITA }", CountryScope(kFra, 3)), std::vector<int>{kIta});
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

} // namespace
