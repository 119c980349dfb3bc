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
