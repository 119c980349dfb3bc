#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lua/luainterface.h"
#include "source/ai/kovai.h"
#include "source/ai/luaapi.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/ai/luachunk.h"
#include "tests/source/game/samplegame.h"

// The sample world on its first day, with the API in the game's Lua state.
class CLuaSampleGameTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(1936);
        RegisterLuaAPI(0);
        m_state = GetLuaState(0)->m_state;
    }

    // Runs a chunk named "test.lua" and gives its one result as
    // "type value", or "error" after reporting the error.
    std::string Run(const std::string& code) { return RunLuaChunk(m_state, code); }

    // The code fails with a Lua error naming its second line and the text.
    void ExpectError(const std::string& code, const std::string& text)
    {
        CLogRecorder log;
        EXPECT_EQ(Run("local x = 0\n" + code), "error") << code;
        const std::vector<std::string> lines = log.GetLines(LOG_ERROR);
        ASSERT_EQ(lines.size(), 1u) << code;
        EXPECT_THAT(lines[0], ::testing::HasSubstr("test.lua:2: ")) << code;
        EXPECT_THAT(lines[0], ::testing::HasSubstr(text)) << code;
    }

    // The AI of the country of the tag; the sample game gives every country one.
    static CKovAI* FindAIOf(const char* tag)
    {
        return GetCurrentGameState().FindAI(CCountryDataBase::GetTag(tag).GetIndex());
    }

    CLogRecorder m_log;
    CHeadlessGame m_game;
    lua_State* m_state = nullptr;
};
