#include "source/messagehandler.h"

const CString MessageCategoryNames[kMessageCategoryCount] = {
    "cat_combat", "cat_diplomacy", "cat_units", "cat_province", "cat_events", "cat_other"};

int FindMessageCategory(const CString& name)
{
    for (int category = 0; category < kMessageCategoryCount; ++category) {
        if (MessageCategoryNames[category] == name)
            return category;
    }
    return kMessageCategoryOther;
}
