#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "source/map/map.h"
#include "source/map/provincetemplate.h"
#include "tests/source/map/generatedmapworld.h"
#include "tests/source/map/mapfixture.h"

namespace {

// A world so wide that provinces half way round lie about 49,000 pixels
// apart, past the 46,341 whose squared distance fills 31 bits.
constexpr int kWideWidth = 98304;

std::string GetWideMapWorld()
{
    static const std::unique_ptr<CTempDirectory> world = [] {
        CWorldSettings settings;
        settings.width = kWideWidth;
        settings.height = 64;
        settings.provinces = 60;
        return WriteGeneratedMapWorld(settings);
    }();
    return *world / "";
}

class WideMapDistanceTest : public CMapTest
{
protected:
    WideMapDistanceTest() : CMapTest(GetWideMapWorld()) {}
};

// The distance in map units from the centres, in double precision.
double ExpectedDistance(const CProvinceTemplate& a, const CProvinceTemplate& b)
{
    double dx = std::abs(a.GetCentre().x - b.GetCentre().x);
    if (dx > kWideWidth / 2)
        dx = kWideWidth - dx;
    const double dy = a.GetCentre().y - b.GetCentre().y;
    return 4.0 * std::sqrt(dx * dx + dy * dy);
}

TEST_F(WideMapDistanceTest, ProvincesHalfWayRoundTheMapLieHalfItsWidthApart)
{
    const CMap& map = *CreateMap(nullptr);
    int farPairs = 0;
    for (int a = 1; a < map.GetProvinceTemplateCount(); ++a) {
        for (int b = a + 1; b < map.GetProvinceTemplateCount(); ++b) {
            const double expected = ExpectedDistance(*map.GetProvinceTemplate(a), *map.GetProvinceTemplate(b));
            farPairs += expected > 4.0 * 46341;
            // A float root of a square of up to 33 bits is good to about 1 part in 10 million.
            EXPECT_NEAR(map.GetDistance(a, b).Get(), expected, expected * 1e-6 + 0.01) << a << " to " << b;
        }
    }
    EXPECT_GT(farPairs, 0);
}

}  // namespace
