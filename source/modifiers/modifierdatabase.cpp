/*
 * Loads named modifiers from token readers into two global databases, one static and one
 * triggered. Each load reads every entry into a new modifier, then logs the whole database; the
 * static load finally looks up the modifiers that have fixed slots. The databases are made on
 * first request and last until their destroy call.
 */
#include "source/modifiers/modifierdatabase.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"

namespace {

// In slot order.
const char* const kSlotNames[kStaticModifierSlotCount] = {
    "war", "peace", "war_exhaustion", "total_blockaded", "overseas", "coastal", "non_coastal",
    "coastal_sea", "no_adjacent_controlled", "out_of_supply", "blockaded", "land_province",
    "sea_zone", "core", "manpower", "nationalism", "revolt_risk", "land_maintenance",
    "naval_maintenance", "base_values", "very_easy_player", "easy_player", "hard_player",
    "very_hard_player", "very_easy_ai", "easy_ai", "hard_ai", "very_hard_ai",
    "disrupt_production", "disrupt_research", "spy_lower_national_unity",
    "spy_raise_national_unity", "spy_lower_neutrality", "spy_support_resistance", "dissent",
    "neutrality",
};

std::unique_ptr<CStaticModifierDataBase> g_staticModifiers;
std::unique_ptr<CTriggeredModifierDataBase> g_triggeredModifiers;

// A name met before stays too; the new modifier is the one found by name.
template <typename T>
void ReadModifiers(CModifierDataBase<T>& dataBase, CTokenReader& reader)
{
    while (NextBlockEntry(reader)) {
        const CString name = reader.GetKey().text;
        // Has to come before Add, after which the name would be found every time.
        if (dataBase.GetModifier(name))
            LogDataError(reader, "duplicate modifier '" + name + "'");
        T* modifier = new T(name);
        // The database owns the modifier before its body is read, so an exception while reading
        // does not leak it.
        dataBase.Add(modifier);
        reader.ReadObject(modifier);
    }
}

template <typename T>
void LogModifiers(const CModifierDataBase<T>& dataBase, const char* kind)
{
    for (int index = 0; index < dataBase.GetSize(); ++index) {
        const T* modifier = dataBase.GetAt(index);
        CLogStream(__FILE__, __LINE__, LOG_SETUP)
            << kind << " #" << index << " tag = " << modifier->GetKey()
            << " name = " << modifier->GetName() << "\n";
    }
}

} // namespace

void CStaticModifierDataBase::ResolveNamedSlots()
{
    // Looks up every slot anew, so a slot follows its name to the modifier loaded last.
    for (int slot = 0; slot < kStaticModifierSlotCount; ++slot)
        m_slots[slot] = GetModifier(kSlotNames[slot]);
}

CStaticModifierDataBase& GetStaticModifierDataBase()
{
    // After a destroy call the next request makes a new, empty database.
    if (!g_staticModifiers)
        g_staticModifiers = std::make_unique<CStaticModifierDataBase>();
    return *g_staticModifiers;
}

CTriggeredModifierDataBase& GetTriggeredModifierDataBase()
{
    if (!g_triggeredModifiers)
        g_triggeredModifiers = std::make_unique<CTriggeredModifierDataBase>();
    return *g_triggeredModifiers;
}

void DestroyStaticModifierDataBase()
{
    g_staticModifiers.reset();
}

void DestroyTriggeredModifierDataBase()
{
    g_triggeredModifiers.reset();
}

void LoadStaticModifiers(CStaticModifierDataBase& dataBase, std::unique_ptr<CTokenReader> reader)
{
    // Nothing is removed first, so several files can add to one database.
    ReadModifiers(dataBase, *reader);
    LogModifiers(dataBase, "StaticModifier");
    // Must follow the reading, since slots are not updated as modifiers are added.
    dataBase.ResolveNamedSlots();
}

void LoadTriggeredModifiers(CTriggeredModifierDataBase& dataBase,
                            std::unique_ptr<CTokenReader> reader)
{
    // Unlike the static load, this one starts over and deletes the modifiers of an earlier load,
    // so pointers to them must not be kept across it.
    dataBase.RemoveAll();
    ReadModifiers(dataBase, *reader);
    LogModifiers(dataBase, "TriggeredModifier");
}
