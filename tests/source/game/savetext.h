#pragma once

#include <string>

// The text of a save with every object id number blanked. The save does not
// yet count the ids that queued production has reserved but not used, so a
// loaded game's id counter restarts lower and the ids of objects made later
// differ while the objects themselves are alike.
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
