/*
 * Checks that a member function given a direct entry on its class answers scripts the way the same
 * function does when it is called through luabind. The fixture binds one C++ function under two
 * names, Add and SlowAdd, and gives the direct entry to Add alone. Each sample call is formatted
 * once per name and run in the same Lua state, and the two answers are compared as text, error
 * messages included. A second test covers names for which the direct entry has to throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lua/luainterface.h"
#include "source/ai/luaapi.h"
#include "source/ai/luabinding.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/ai/luachunk.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct CTestCounter
{
    int Add(int step) const
    {
        // One argument throws, so that a script can send a C++ exception through both call paths.
        // Other steps are added to start, as in 40 + 2 = 42.
        if (step == 13)
            throw std::runtime_error("thirteen is refused");
        return start + step;
    }

    int start = 40;
};

struct CTestOther
{
};

// A class whose "Add" has two overloads.
struct CTestOverloaded
{
    int Add(int step) const { return step; }
    int Add(int step, int more) const { return step + more; }
};

CTestCounter g_counter;
CTestOther g_other;

CTestCounter* GetTestCounter()
{
    return &g_counter;
}

CTestOther* GetTestOther()
{
    return &g_other;
}

// The counter's "Add" through its direct entry, and "SlowAdd", the same
// function through luabind's alone.
class LuaDirectMembersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_state = CLuaState().m_state;
        RegisterLuaAPI(m_state);
        constexpr auto add = ScriptMethod<CTestCounter, &CTestCounter::Add>;
        // The commas chain the registrations in order, and the inner parentheses keep them one
        // expression inside the subscript. DirectMembers has to follow the class, because it needs
        // an Add that is already bound there.
        luabind::module(m_state)[(luabind::class_<CTestCounter>("CTestCounter").def("Add", add).def("SlowAdd", add),
                                  DirectMembers(luabind::detail::registered_class<CTestCounter>::id,
                                                {DirectMember<add>("Add")}),
                                  luabind::class_<CTestOther>("CTestOther"),
                                  luabind::def("GetTestCounter", &GetTestCounter),
                                  luabind::def("GetTestOther", &GetTestOther))];
    }

    // The fixture owns the raw state it took in SetUp, so each test closes its own.
    void TearDown() override { lua_close(m_state); }

    // The chunk's result, or the error it logged.
    std::string Run(const std::string& code)
    {
        // The recorder lives for this one call, so an error from an earlier chunk cannot be taken
        // for this chunk's answer.
        CLogRecorder log;
        const std::string result = RunLuaChunk(m_state, code);
        const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
        return errors.empty() ? result : errors[0];
    }

    lua_State* m_state = nullptr;
};

// The direct entry answers every call, good or bad, as luabind's own.
TEST_F(LuaDirectMembersTest, CallsAnswerAsLuabindsOwnFunction)
{
    // Each %s takes the name of the function. The forms with a dot pass the object by hand, which
    // lets a wrong type, nil or a number stand in its place.
    const char* const calls[] = {
        "counter:%s(2)",
        "counter:%s(2.9)",
        "counter:%s(-2.9)",
        "counter:%s()",
        "counter:%s(1, 2)",
        "counter:%s(nil)",
        "counter:%s('2')",
        "counter:%s(0/0)",
        "counter:%s(2^40)",
        "counter:%s(13)",
        "counter.%s(GetTestOther(), 2)",
        "counter.%s(CFixedPoint(1), 2)",
        "counter.%s(nil, 2)",
        "counter.%s(2, 2)",
    };
    for (const char* call : calls) {
        char direct[64];
        char slow[64];
        std::snprintf(direct, sizeof direct, call, "Add");
        std::snprintf(slow, sizeof slow, call, "SlowAdd");
        // The call stands on the chunk's second line, which is why errors are expected to begin
        // with test.lua:2.
        const std::string prefix = "local counter = GetTestCounter()\nreturn ";
        const std::string answer = Run(prefix + direct);
        std::string luabinds = Run(prefix + slow);
        // An error text can name the function that was called, so SlowAdd, seven letters long, is
        // turned into Add before the comparison. Answers without the name stay as they are.
        if (const std::size_t name = luabinds.find("SlowAdd"); name != std::string::npos)
            luabinds.replace(name, 7, "Add");
        EXPECT_EQ(answer, luabinds) << direct;
        if (answer.find("Error") != std::string::npos) {
            EXPECT_THAT(answer, StartsWith("LUA Error: test.lua:2: ")) << direct;
        }
    }
    EXPECT_EQ(Run("return GetTestCounter():Add(2)"), "number 42");
    EXPECT_THAT(Run("return GetTestCounter():Add(13)"), HasSubstr("thirteen is refused"));
}

// Only a single bound member of the class takes a direct entry.
TEST_F(LuaDirectMembersTest, ANameWithoutOneBoundMemberIsRefused)
{
    constexpr auto add = ScriptMethod<CTestCounter, &CTestCounter::Add>;
    const auto registerAs = [&](const char* name) {
        luabind::module(m_state)[DirectMembers(luabind::detail::registered_class<CTestCounter>::id,
                                               {DirectMember<add>(name)})];
    };
    EXPECT_THROW(registerAs("Missing"), std::logic_error);
    // The cast picks one overload, because the bare name Add would be ambiguous as a template
    // argument.
    constexpr auto one = ScriptMethod<CTestOverloaded, static_cast<int (CTestOverloaded::*)(int) const>(
                                                          &CTestOverloaded::Add)>;
    constexpr auto two = ScriptMethod<CTestOverloaded, static_cast<int (CTestOverloaded::*)(int, int) const>(
                                                          &CTestOverloaded::Add)>;
    // Binding both overloads under one name is fine for luabind itself. The direct entry then
    // throws, since the name no longer stands for a single function.
    luabind::module(m_state)[luabind::class_<CTestOverloaded>("CTestOverloaded").def("Add", one).def("Add", two)];
    EXPECT_THROW(luabind::module(m_state)[DirectMembers(luabind::detail::registered_class<CTestOverloaded>::id,
                                                        {DirectMember<one>("Add")})],
                 std::logic_error);
}

} // namespace
