#include <gtest/gtest.h>

#include <vector>

#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "tests/source/map/provinceworld.h"

namespace {

// Keeps the provinces the map was asked to turn to.
class CRecordingIdler : public CKovIdler
{
public:
    void CenterOnProvince(CProvince* province) override { centred.push_back(province); }

    std::vector<CProvince*> centred;
};

class CountryCapitalMessageTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        SetCurrentIdler(&m_idler);
    }

    void TearDown() override
    {
        SetCurrentIdler(nullptr);
        CProvinceWorldTest::TearDown();
    }

    CRecordingIdler m_idler;
};

// The message names the country whose acting capital the map turns to; a
// message naming none, or a country without acting capital, turns nothing
// and still stays answered.
TEST_F(CountryCapitalMessageTest, TheMapTurnsToTheActingCapitalOfTheNamedCountry)
{
    Country(kFra).SetActingCapitalId(kLakeland);
    EXPECT_TRUE(CCountry::CenterMapOnCapital(Tag(kFra)));
    EXPECT_TRUE(CCountry::CenterMapOnCapital(CCountryTag()));
    Country(kGer).SetActingCapitalId(0);
    EXPECT_TRUE(CCountry::CenterMapOnCapital(Tag(kGer)));
    EXPECT_EQ(m_idler.centred, std::vector<CProvince*>{&Province(kLakeland)});
    SetCurrentIdler(nullptr);
    EXPECT_TRUE(CCountry::CenterMapOnCapital(Tag(kFra))) << "no screen to turn";
}

} // namespace
