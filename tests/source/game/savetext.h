#pragma once

#include <string>

// The text of a save without its "ai_seed" block. The country AI keeps no
// state in a save: a loaded game's ministers start afresh and draw their own
// countdowns, so its AI generator counts differently from the game that never
// stopped, while the rest of the game goes on alike.
inline std::string WithoutAISeed(std::string text)
{
    const std::size_t start = text.find("ai_seed={");
    if (start != std::string::npos)
        text.erase(start, text.find('}', start) + 1 - start);
    return text;
}

// The text of a save with every object id number blanked. The ministers of a
// loaded game also post at other hours than those of the game that never
// stopped, and a refused post has used up the ids it reserved, so the ids of
// objects made later differ while the objects themselves are alike.
inline std::string WithoutObjectIds(std::string text)
{
    for (std::size_t at = text.find("id="); at != std::string::npos; at = text.find("id=", at + 3)) {
        const std::size_t digits = at + 3;
        std::size_t end = digits;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        text.replace(digits, end - digits, "#");
    }
    return text;
}
