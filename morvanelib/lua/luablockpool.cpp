/*
 * Serves the memory requests of one Lua state through Allocate, which passes each to Resize. Small
 * blocks are cut from 64 KB chunks and, once freed, wait in a free list per size class; larger
 * ones go to malloc and free. Blocks carry no size of their own, so the sizes Lua passes back
 * decide where each one returns. A count of blocks out tells the pool when to delete itself, so it
 * must be created with new.
 */
#include "morvanelib/lua/luablockpool.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

CLuaBlockPool::~CLuaBlockPool()
{
    for (char* chunk : m_chunks)
        std::free(chunk);
}

void* CLuaBlockPool::Allocate(void* pool, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto* self = static_cast<CLuaBlockPool*>(pool);
    // Without a block the old size names the kind of object Lua makes.
    void* const result = self->Resize(block, block ? oldSize : 0, newSize);
    // The count is zero after the last free, but also when the very first allocation fails. The
    // result is a local by now, so the deleted pool is not touched again.
    if (self->m_blocksOut == 0)
        delete self;
    return result;
}

void** CLuaBlockPool::FindStateWords(lua_State* state)
{
    void* pool = nullptr;
    // Comparing the function first proves that the user data is a pool before it is cast to one.
    if (lua_getallocf(state, &pool) != &Allocate || pool == nullptr)
        return nullptr;
    return static_cast<CLuaBlockPool*>(pool)->m_stateWords;
}

void* CLuaBlockPool::Resize(void* block, std::size_t oldSize, std::size_t newSize)
{
    if (newSize == 0) {
        if (block)
            Give(block, oldSize);
        return nullptr;
    }
    if (block) {
        // Sizes 25 to 40 all fall in class 2, a slot of 48 bytes: growing from 30 to 40 keeps the
        // block where it is.
        if (IsPooled(oldSize) && IsPooled(newSize) && ClassOf(oldSize) == ClassOf(newSize))
            return block;
        if (!IsPooled(oldSize) && !IsPooled(newSize)) {
            // The heap knows the block by its base, 8 bytes lower. One block stays one block, so
            // the count does not change.
            char* const moved =
                static_cast<char*>(std::realloc(static_cast<char*>(block) - kBlockOffset, newSize + kBlockOffset));
            return moved ? moved + kBlockOffset : nullptr;
        }
    }
    // Lua keeps the old block when this fails, as realloc would.
    void* const made = Take(newSize);
    if (made && block) {
        // Only the bytes both sizes share are copied: going from 40 to 100 copies 40. The old
        // block is given back after the copy because Give writes a link into it.
        std::memcpy(made, block, std::min(oldSize, newSize));
        Give(block, oldSize);
    }
    return made;
}

void* CLuaBlockPool::Take(std::size_t size)
{
    char* const base = IsPooled(size) ? static_cast<char*>(TakeSlot(ClassOf(size)))
                                      : static_cast<char*>(std::malloc(size + kBlockOffset));
    if (!base)
        return nullptr;
    ++m_blocksOut;
    return base + kBlockOffset;
}

void CLuaBlockPool::Give(void* block, std::size_t size)
{
    char* const base = static_cast<char*>(block) - kBlockOffset;
    --m_blocksOut;
    if (!IsPooled(size)) {
        std::free(base);
        return;
    }
    // The free slot itself holds the link, so the list needs no memory of its own.
    auto* slot = reinterpret_cast<CFreeSlot*>(base);
    CFreeSlot*& head = m_free[ClassOf(size)];
    slot->next = head;
    head = slot;
}

void* CLuaBlockPool::TakeSlot(std::size_t slotClass)
{
    if (CFreeSlot* slot = m_free[slotClass]) {
        m_free[slotClass] = slot->next;
        // Blocks come back cold from the collector's sweep: the next one of
        // the size is fetched while this one is filled.
        __builtin_prefetch(slot->next, 1);
        return slot;
    }
    // The inverse of ClassOf: 504 bytes give class (504 + 7) / 16 = 31, and 32 * 16 = 512 bytes
    // hold the block and its offset.
    const std::size_t slotBytes = (slotClass + 1) * kSlotGranule;
    // Both pointers start null, so the first request finds no room and adds a chunk.
    if (static_cast<std::size_t>(m_chunkEnd - m_cursor) < slotBytes && !AddChunk())
        return nullptr;
    char* const slot = m_cursor;
    m_cursor += slotBytes;
    return slot;
}

// The rest of a chunk too small for a slot is left unused.
bool CLuaBlockPool::AddChunk()
{
    char* const chunk = static_cast<char*>(std::aligned_alloc(kSlotGranule, kChunkBytes));
    if (!chunk)
        return false;
    try {
        // The chunk is recorded before the cursor moves, so a failure here leaves the pool as it
        // was.
        m_chunks.Add(chunk);
    } catch (const std::bad_alloc&) {
        std::free(chunk);
        return false;
    }
    m_cursor = chunk;
    m_chunkEnd = chunk + kChunkBytes;
    return true;
}
