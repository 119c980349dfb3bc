#include <lua.hpp>

#include <cstdint>
#include <new>

#include "morvanelib/lua/luablockpool.h"
#include "morvanelib/lua/luainterface.h"
#include "source/ai/luabinding.h"

namespace
{

// Room for the lasting objects of one call: past it, objects are pushed anew
// each time, as any other.
constexpr int kSlotCount = 512;
constexpr int kEntryCount = 2 * kSlotCount;
static_assert((kEntryCount & (kEntryCount - 1)) == 0);

// The Lua object of slot s is at index kFirstSlot + s of the slot table.
constexpr int kIndexIndex = 1;
constexpr int kFirstSlot = 2;

// An open-addressed index of the call's objects: an entry of an older
// generation is free, so a new call starts empty without clearing anything.
struct CLastingObjectIndex
{
    struct CEntry
    {
        const void* object;
        const void* type;
        std::uint64_t generation;
        int slot;
    };

    // The registry's reference of the slot table.
    int slotTable = LUA_NOREF;
    unsigned int callSerial = 0;
    std::uint64_t generation = 0;
    int slotsUsed = 0;
    CEntry entries[kEntryCount] = {};

    void FollowCall(unsigned int serial)
    {
        if (serial == callSerial && generation != 0)
            return;
        callSerial = serial;
        ++generation;
        slotsUsed = 0;
    }

    static int Hash(const void* object, const void* type)
    {
        const std::uintptr_t mixed = (reinterpret_cast<std::uintptr_t>(object) >> 3) * 0x9E3779B97F4A7C15ull ^
                                     reinterpret_cast<std::uintptr_t>(type);
        return static_cast<int>((mixed >> 32) & (kEntryCount - 1));
    }

    // The entry of the object, or the free entry where it would go.
    CEntry& Find(const void* object, const void* type)
    {
        for (int index = Hash(object, type);; index = (index + 1) & (kEntryCount - 1)) {
            CEntry& entry = entries[index];
            if (entry.generation != generation || (entry.object == object && entry.type == type))
                return entry;
        }
    }
};

// The address is the registry key of the state's slot table, made once.
const char kSlotTableKey = 0;

void MakeSlotTable(lua_State* state)
{
    lua_createtable(state, kFirstSlot + kSlotCount, 0);
    auto* index = new (lua_newuserdata(state, sizeof(CLastingObjectIndex))) CLastingObjectIndex();
    lua_rawseti(state, -2, kIndexIndex);
    lua_pushvalue(state, -1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kSlotTableKey);
    lua_pushvalue(state, -1);
    index->slotTable = luaL_ref(state, LUA_REGISTRYINDEX);
}

// The slot table's index, found through the registry; the state's memory
// keeps where it is.
CLastingObjectIndex& FindSlotTableIndex(lua_State* state, void** words)
{
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kSlotTableKey);
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        MakeSlotTable(state);
    }
    lua_rawgeti(state, -1, kIndexIndex);
    auto* index = static_cast<CLastingObjectIndex*>(lua_touserdata(state, -1));
    lua_pop(state, 2);
    if (words != nullptr)
        words[kStateWordLastingObjects] = index;
    return *index;
}

// Pushes the slot table and answers its index, following the running call.
CLastingObjectIndex& PushSlotTable(lua_State* state)
{
    void** words = CLuaBlockPool::FindStateWords(state);
    auto* index = words ? static_cast<CLastingObjectIndex*>(words[kStateWordLastingObjects]) : nullptr;
    if (index == nullptr)
        index = &FindSlotTableIndex(state, words);
    lua_rawgeti(state, LUA_REGISTRYINDEX, index->slotTable);
    index->FollowCall(GetLuaCallSerial());
    return *index;
}

} // namespace

void PushLastingObject(lua_State* state, const void* object, const void* type,
                       void (*pushNew)(lua_State* state, const void* object))
{
    if (!IsInLuaCall()) {
        pushNew(state, object);
        return;
    }
    CLastingObjectIndex& index = PushSlotTable(state);
    const CLastingObjectIndex::CEntry& known = index.Find(object, type);
    if (known.generation == index.generation) {
        lua_rawgeti(state, -1, kFirstSlot + known.slot);
        lua_remove(state, -2);
        return;
    }
    pushNew(state, object);
    // Found again: making the object may have run a finaliser that kept one.
    CLastingObjectIndex::CEntry& entry = index.Find(object, type);
    if (entry.generation != index.generation && index.slotsUsed < kSlotCount) {
        entry = {object, type, index.generation, index.slotsUsed++};
        lua_pushvalue(state, -1);
        lua_rawseti(state, -3, kFirstSlot + entry.slot);
    }
    lua_remove(state, -2);
}
