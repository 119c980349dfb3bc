#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <vector>

#include "morvanelib/lua/luainterface.h"
#include "morvanelib/platform/system.h"
#include "tests/morvanelib/log/recordinglog.h"
#include "tests/support/fixturepath.h"

// Runs in the fixture game folder "scripting", with the file system visible,
// logs recorded, and the reload allowance of the Lua error report at its
// start value.
class CScriptingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(FixturePath("/scripting"));
        SetSystemInterface(new CSystem());
        SetLogManager(new CRecordingLog(&m_log));
        Lua().RunString("error('start the allowance again')");
        m_log.clear();
    }

    void TearDown() override
    {
        SetLogManager(nullptr);
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previousFolder);
    }

    static CLuaState& Lua() { return *GetLuaState(0); }

    static lua_Integer GetGlobalInteger(const char* name)
    {
        lua_State* state = Lua().m_state;
        lua_getglobal(state, name);
        const lua_Integer value = lua_tointeger(state, -1);
        lua_pop(state, 1);
        return value;
    }

    // False for nil and false, true for any other value.
    static bool IsGlobalTrue(const char* name)
    {
        lua_State* state = Lua().m_state;
        lua_getglobal(state, name);
        const bool value = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
        return value;
    }

    std::vector<CString> m_log;

private:
    std::filesystem::path m_previousFolder;
};
