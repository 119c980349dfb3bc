#include "morvanelib/lua/luablockpool.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "morvanelib/lua/luainterface.h"

namespace
{

constexpr std::size_t kLargest = CLuaBlockPool::kLargestPooledBlock;

// A block as a state holds it, filled with bytes of its own.
struct CHeldBlock
{
    unsigned char* bytes;
    std::size_t size;
    unsigned char seed;
};

void Fill(const CHeldBlock& block)
{
    for (std::size_t i = 0; i < block.size; ++i)
        block.bytes[i] = static_cast<unsigned char>(block.seed + i);
}

bool HoldsItsBytes(const CHeldBlock& block, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (block.bytes[i] != static_cast<unsigned char>(block.seed + i))
            return false;
    }
    return true;
}

bool IsShiftedFromBoundary(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block) % 16 == 8;
}

// The pool is driven as Lua drives it; the last block given back takes the
// pool with it.
class LuaBlockPoolTest : public ::testing::Test
{
protected:
    void* m_pool = new CLuaBlockPool();

    CHeldBlock Take(std::size_t size, unsigned char seed)
    {
        CHeldBlock block{static_cast<unsigned char*>(CLuaBlockPool::Allocate(m_pool, nullptr, LUA_TTABLE, size)), size,
                         seed};
        Fill(block);
        return block;
    }

    void Resize(CHeldBlock& block, std::size_t size)
    {
        block.bytes = static_cast<unsigned char*>(CLuaBlockPool::Allocate(m_pool, block.bytes, block.size, size));
        block.size = size;
    }

    void Give(const CHeldBlock& block) { CLuaBlockPool::Allocate(m_pool, block.bytes, block.size, 0); }
};

// Growing and shrinking within a size, across sizes and between the pool and
// the heap keeps the bytes both sizes share and the offset Lua needs.
TEST_F(LuaBlockPoolTest, ResizeKeepsTheSharedBytesAndTheOffset)
{
    struct Case
    {
        std::size_t from;
        std::size_t to;
    };
    const Case cases[] = {
        {1, 8},       {8, 9},       {24, 17},          {40, 200},         {200, 40},
        {kLargest, kLargest + 1}, {kLargest + 1, kLargest}, {100, 5000}, {5000, 100}, {3000, 9000},
        {9000, 3000}, {1, kLargest},
    };
    const CHeldBlock anchor = Take(64, 7);
    for (const Case& c : cases) {
        CHeldBlock block = Take(c.from, static_cast<unsigned char>(c.from));
        EXPECT_TRUE(IsShiftedFromBoundary(block.bytes)) << c.from;
        Resize(block, c.to);
        ASSERT_NE(block.bytes, nullptr) << c.from << " to " << c.to;
        EXPECT_TRUE(IsShiftedFromBoundary(block.bytes)) << c.from << " to " << c.to;
        EXPECT_TRUE(HoldsItsBytes(block, std::min(c.from, c.to))) << c.from << " to " << c.to;
        Give(block);
    }
    EXPECT_TRUE(HoldsItsBytes(anchor, anchor.size));
    Give(anchor);
}

// Blocks of every size held at once, some given back and taken again, never
// share a byte.
TEST_F(LuaBlockPoolTest, BlocksHeldTogetherNeverOverlap)
{
    std::vector<CHeldBlock> blocks;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size = 1; size <= kLargest + 64; size += 7)
            blocks.push_back(Take(size, static_cast<unsigned char>(size + round)));
    }
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        Give(blocks[i]);
    std::vector<CHeldBlock> kept;
    for (std::size_t i = 1; i < blocks.size(); i += 2)
        kept.push_back(blocks[i]);
    for (std::size_t size = kLargest + 64; size > 5; size -= 5)
        kept.push_back(Take(size, static_cast<unsigned char>(size * 3)));
    for (const CHeldBlock& block : kept)
        EXPECT_TRUE(HoldsItsBytes(block, block.size)) << block.size;
    for (const CHeldBlock& block : kept)
        Give(block);
}

// A state that makes and collects many small and large objects computes as
// with any allocator and closes cleanly.
TEST(LuaBlockPoolStateTest, ScriptsMakeAndCollectObjects)
{
    lua_State* state = NewLuaState();
    ASSERT_NE(state, nullptr);
    luaL_openlibs(state);
    const char* script = "local total = 0\n"
                         "for round = 1, 200 do\n"
                         "  local t = {}\n"
                         "  for i = 1, 100 do t[i] = { i, tostring(i) .. string.rep('x', i % 40) } end\n"
                         "  local big = string.rep('y', 600 + round)\n"
                         "  for i = 1, 100 do total = total + t[i][1] + #t[i][2] end\n"
                         "  total = total + #big\n"
                         "end\n"
                         "collectgarbage()\n"
                         "return total\n";
    ASSERT_EQ(luaL_dostring(state, script), LUA_OK) << lua_tostring(state, -1);
    // 200 rounds of the sums 1..100, the numbers' digits, the x runs and the
    // big string.
    double expected = 0;
    for (int round = 1; round <= 200; ++round) {
        for (int i = 1; i <= 100; ++i)
            expected += i + std::to_string(i).size() + i % 40;
        expected += 600 + round;
    }
    EXPECT_EQ(lua_tonumber(state, -1), expected);
    lua_close(state);
}

} // namespace

// A state of the engine's has words of its own, null until set, which a
// state made after it closed does not inherit; a state of another memory has
// none.
TEST(LuaBlockPoolStateTest, AStateOfAPoolHasWordsOfItsOwn)
{
    lua_State* first = NewLuaState();
    lua_State* second = NewLuaState();
    void** words = CLuaBlockPool::FindStateWords(first);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(std::count(words, words + CLuaBlockPool::kStateWords, nullptr), CLuaBlockPool::kStateWords);
    int held = 0;
    words[0] = &held;
    ASSERT_NE(CLuaBlockPool::FindStateWords(second), nullptr);
    EXPECT_EQ(CLuaBlockPool::FindStateWords(second)[0], nullptr);
    EXPECT_EQ(CLuaBlockPool::FindStateWords(first)[0], &held);
    lua_close(first);
    lua_close(second);

    lua_State* later = NewLuaState();
    EXPECT_EQ(CLuaBlockPool::FindStateWords(later)[0], nullptr);
    lua_close(later);

    lua_State* other = luaL_newstate();
    EXPECT_EQ(CLuaBlockPool::FindStateWords(other), nullptr);
    lua_close(other);
}
