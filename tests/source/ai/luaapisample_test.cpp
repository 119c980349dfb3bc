/*
 * Appends a line to the sample game's autoexec script, loads the world again and checks that the
 * classes existed when the script ran, that no errors were logged and that CFixedPoint is still
 * the same object.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lua/luainterface.h"
#include "source/game/worldload.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace
{

class LuaApiSampleTest : public CSampleGameTest
{
};

TEST_F(LuaApiSampleTest, AutoexecFindsTheClassesAndALoadAgainRegistersNothingNew)
{
    WriteGameFile("script/autoexec.lua", ReadGameFile("script/autoexec.lua")
                                             + "\nclasses_at_autoexec = CID ~= nil and CFixedPoint ~= nil"
                                               " and CCurrentGameState ~= nil and CTheatre ~= nil\n");
    lua_State* state = GetLuaState(0)->m_state;
    // A second global keeps the class from before the load, so that lua_rawequal can compare
    // identity afterwards. This needs the same Lua state to live through ReleaseWorld and
    // LoadWorld.
    lua_getglobal(state, "CFixedPoint");
    lua_setglobal(state, "fixed_point_class_before");
    ReleaseWorld();
    CLogRecorder log;
    LoadWorld(1);
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>());
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>()) << "no Lua errors";
    lua_getglobal(state, "classes_at_autoexec");
    EXPECT_TRUE(lua_toboolean(state, -1));
    lua_getglobal(state, "fixed_point_class_before");
    lua_getglobal(state, "CFixedPoint");
    EXPECT_TRUE(lua_rawequal(state, -1, -2));
    lua_pop(state, 3);
}

} // namespace
