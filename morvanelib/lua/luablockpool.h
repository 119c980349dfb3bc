#pragma once

#include <cstddef>

#include "morvanelib/core/array.h"

// The memory of one Lua state. The scripts make and drop small blocks
// (tables, closures, the userdata of every object handed to them) at a rate
// that keeps the heap busy; blocks up to kLargestPooledBlock bytes come from
// a free list per size instead, larger ones from the heap.
//
// Lua places a userdata's bytes a header of 8 modulo 16 bytes past the start
// of its block, aligned only for pointers and doubles; the objects the game
// and the binding put there want 16. Every block is therefore handed out 8
// bytes past a 16-byte boundary.
//
// The pool goes with the last block it handed out: a state's own block is
// freed last when it closes, so lua_close leaves nothing behind.
struct lua_State;

class CLuaBlockPool
{
public:
    static constexpr std::size_t kLargestPooledBlock = 504;

    CLuaBlockPool() = default;
    CLuaBlockPool(const CLuaBlockPool&) = delete;
    CLuaBlockPool& operator=(const CLuaBlockPool&) = delete;
    ~CLuaBlockPool();

    // Lua's allocation function (lua_Alloc) with a pool as its user data.
    static void* Allocate(void* pool, void* block, std::size_t oldSize, std::size_t newSize);

    // Words that the code binding classes to the state keeps of it, reached
    // from the state without a lookup in its registry; null for a state whose
    // memory is no pool's. They start null and go with the state.
    static constexpr int kStateWords = 2;
    static void** FindStateWords(lua_State* state);

private:
    struct CFreeSlot
    {
        CFreeSlot* next;
    };

    static constexpr std::size_t kBlockOffset = 8;
    static constexpr std::size_t kSlotGranule = 16;
    static constexpr std::size_t kClassCount = (kLargestPooledBlock + kBlockOffset) / kSlotGranule;
    static constexpr std::size_t kChunkBytes = 64 * 1024;

#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer sees a use of a freed block only in its own heap.
    static constexpr bool kPoolsBlocks = false;
#else
    static constexpr bool kPoolsBlocks = true;
#endif

    static bool IsPooled(std::size_t size) { return kPoolsBlocks && size <= kLargestPooledBlock; }
    static std::size_t ClassOf(std::size_t size) { return (size + kBlockOffset - 1) / kSlotGranule; }

    void* Resize(void* block, std::size_t oldSize, std::size_t newSize);
    void* Take(std::size_t size);
    void Give(void* block, std::size_t size);
    void* TakeSlot(std::size_t slotClass);
    bool AddChunk();

    CFreeSlot* m_free[kClassCount] = {};
    CArray<char*> m_chunks;
    char* m_cursor = nullptr;
    char* m_chunkEnd = nullptr;
    std::size_t m_blocksOut = 0;
    void* m_stateWords[kStateWords] = {};
};
