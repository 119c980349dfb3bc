#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "tests/morvanelib/io/tempdirectory.h"

// What the game saves once run on to the hour, and what it saves once
// loaded from the save (in the working folder) and run to the same hour: a
// loaded game goes on as the unbroken one when the two are equal.
inline std::pair<std::string, std::string> SavesWithoutAndWithStop(CHeadlessGame& game, const char* save,
                                                                    const CKovDate& later)
{
    EXPECT_TRUE(game.RunUntil(later));
    WriteSaveGame(game.GetState(), "save games/without stop.brel");
    EXPECT_TRUE(game.GetState().LoadSaveFile(save));
    game.Launch();
    EXPECT_TRUE(game.RunUntil(later));
    WriteSaveGame(game.GetState(), "save games/after load.brel");
    std::pair<std::string, std::string> saves{ReadFileBytes("save games/without stop.brel"),
                                              ReadFileBytes("save games/after load.brel")};
    if (saves.first.empty() || saves.second.empty())
        ADD_FAILURE() << "a save was not written";
    return saves;
}

// The lines that open the blocks around a place of a save, outermost first.
inline std::string EnclosingBlocks(const std::string& save, size_t at)
{
    std::string blocks;
    size_t indent = save.find_first_not_of(" \t", at) - at;
    size_t end = at == 0 ? std::string::npos : at - 1;
    while (end != std::string::npos && end > 0 && indent > 0) {
        const size_t start = save.rfind('\n', end - 1);
        const size_t from = start == std::string::npos ? 0 : start + 1;
        const std::string line = save.substr(from, end - from);
        const size_t lineIndent = line.find_first_not_of(" \t");
        if (lineIndent != std::string::npos && lineIndent < indent && line.find('{') != std::string::npos) {
            blocks.insert(0, line + "\n");
            indent = lineIndent;
        }
        end = start;
    }
    return blocks;
}

// Two saves compared line by line: a failure names the first line that
// differs, the blocks it lies in and the line from both, never the whole
// saves (they run to hundreds of megabytes).
inline ::testing::AssertionResult SameSaves(const std::string& loaded, const std::string& unbroken)
{
    if (loaded == unbroken)
        return ::testing::AssertionSuccess();
    const size_t at =
        static_cast<size_t>(std::mismatch(loaded.begin(), loaded.end(), unbroken.begin(), unbroken.end()).first - loaded.begin());
    const size_t lineStart = at == 0 ? std::string::npos : loaded.rfind('\n', at - 1);
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    const auto line = [from, at](const std::string& save) {
        return save.substr(from, std::min({save.find('\n', at), save.size(), at + 400}) - from);
    };
    return ::testing::AssertionFailure() << "the saves differ in line " << std::count(loaded.begin(), loaded.begin() + at, '\n') + 1
                                         << ", inside\n" << EnclosingBlocks(loaded, from) << "loaded:   " << line(loaded)
                                         << "\nunbroken: " << line(unbroken);
}

// The save as its load writes it again: a convoy item reads both its
// "status" keys as the escort flag, so the day's status it was saved with
// loads as 1.0 (the next day's production sets it anew).
inline std::string WithConvoyStatusAsLoaded(std::string save)
{
    const std::string block = "convoy_construction={";
    const std::string status = "status=";
    for (size_t at = save.find(block); at != std::string::npos; at = save.find(block, at + block.size())) {
        int depth = 0;
        size_t line = at;
        do {
            size_t end = std::min(save.find_first_of("\r\n", line), save.size());
            const size_t value = save.find_first_not_of(" \t", line) + status.size();
            if (depth == 1 && save.compare(value - status.size(), status.size(), status) == 0 && value < end
                && (std::isdigit(static_cast<unsigned char>(save[value])) || save[value] == '-')) {
                save.replace(value, end - value, "1.000");
                end = value + 5;
            }
            depth += static_cast<int>(std::count(save.begin() + line, save.begin() + end, '{'))
                     - static_cast<int>(std::count(save.begin() + line, save.begin() + end, '}'));
            line = save.find_first_not_of("\r\n", end);
        } while (depth > 0 && line != std::string::npos);
    }
    return save;
}
