#pragma once

#include <string>
#include <utility>
#include <vector>

// The text form of one group of the defines ("military = { ... }"), with the
// values by index and every other entry 0.
inline std::string DefinesGroupText(const char* group, int count,
                                    const std::vector<std::pair<int, const char*>>& values)
{
    std::vector<std::string> list(count, "0");
    for (const auto& [index, value] : values)
        list[index] = value;
    std::string text = std::string(group) + " = {";
    for (const std::string& value : list)
        text += " " + value;
    return text + " } ";
}
