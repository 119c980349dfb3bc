#pragma once

#include <lua.hpp>

#include <string>

#include "morvanelib/lua/luainterface.h"
#include "source/ai/luaapi.h"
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

    CLogRecorder m_log;
    CHeadlessGame m_game;
    lua_State* m_state = nullptr;
};
