#include <gtest/gtest.h>

#include "source/app/messagehandler.h"

namespace {

TEST(MessageCategoryTest, NamesAreFoundExactlyAndAnythingElseIsOther)
{
    struct Case
    {
        const char* name;
        int category;
    };
    const Case cases[] = {
        {"cat_combat", 0}, {"cat_diplomacy", 1}, {"cat_units", 2}, {"cat_province", 3},
        {"cat_events", 4}, {"cat_other", 5},     {"cat_units2", 5}, {"CAT_UNITS", 5},
        {"cat_unit", 5},   {"", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindMessageCategory(c.name), c.category) << c.name;
}

} // namespace
