#pragma once

#include <string>
#include <vector>

#include "morvanelib/core/list.h"
#include "source/country/countrytag.h"

// The tags' letters in list order, for comparing country lists.
inline std::vector<std::string> Letters(const CList<CCountryTag>& list)
{
    std::vector<std::string> letters;
    for (const auto* node = list.GetHead(); node; node = node->next)
        letters.emplace_back(node->value.GetString().GetCharPtr());
    return letters;
}
