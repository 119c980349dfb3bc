#include <gtest/gtest.h>

#include "morvanelib/text/textdatabase.h"
#include "source/map/province.h"
#include "tests/source/common/testtexts.h"

namespace {

TEST(IntelLevelTextTest, LevelsThreeToEightAreNamedOneLowerAndOthersNotAtAll)
{
    CreateEnglishTexts("INTEL_NONE;none;x\nINTEL_2;two;x\nINTEL_7;seven;x\nMAX_INTEL_LEVEL;all;x\n");
    const std::pair<int, const char*> cases[] = {{0, "none"}, {3, "two"}, {8, "seven"}, {9, "all"}, {10, ""}, {-1, ""}};
    for (const auto& [level, text] : cases)
        EXPECT_EQ(GetIntelLevelText(level), text) << level;
    SetTextDatabase(nullptr);
}

} // namespace
