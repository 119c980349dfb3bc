/*
 * Reads leader traits from token files and describes their effects. Each trait holds one effect,
 * stored as a position in the kind table together with a value. The database owns the traits it
 * loads, lists them by number and finds them by key. A shared null trait takes number 0 and
 * answers failed lookups, so callers get an object and not a null pointer.
 */
#include "source/units/trait.h"

#include <iterator>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"

namespace {

// The effect's name in the files, its text key, which may be null, and whether a negative value
// helps.
struct CTraitKind
{
    const char* effectKey;
    const char* descriptionKey;
    bool betterWhenLower;
};

// By kind, 0 to 27.
constexpr CTraitKind kTraitKinds[] = {
    {"xp_gain", "TRAIT_XP_GAIN", false},
    {"surprise_chance", "TRAIT_SURPRISE_CHANCE", false},
    {"supply_consumption", "TRAIT_SUPPLY_CONSUMPTION", true},
    {"defence_modifier", "TRAIT_DEFENCE_MODIFIER", false},
    {"offence_modifier", "TRAIT_OFFENCE_MODIFIER", false},
    {"combat_move_speed", "TRAIT_COMBAT_MOVE_SPEED", false},
    {"winter_attrition", "TRAIT_WINTER_ATTRITION", true},
    {"river_attack", "TRAIT_RIVER_ATTACK", false},
    {"fort_attack", "TRAIT_FORT_ATTACK", false},
    {"combined_arms_bonus", "TRAIT_COMBINED_ARMS_BONUS", false},
    {"out_of_supply_modifier", "TRAIT_OUT_OF_SUPPLY_MODIFIER", false},
    {"submarine_attack", "TRAIT_SUBMARINE_ATTACK", false},
    {"disengage_timer", "TRAIT_DISENGAGE_TIMER", false},
    {"spread_out", "TRAIT_SPREAD_OUT", false},
    {"spotting_chance", "TRAIT_SPOTTING_CHANCE", false},
    {"defender_softness", "TRAIT_DEFENDER_SOFTNESS", false},
    {"strategic_attack", "TRAIT_STRATEGIC_ATTACK", false},
    {"naval_attack", "TRAIT_NAVAL_ATTACK", false},
    {"night_attack", "TRAIT_NIGHT_ATTACK", false},
    {"tactical_attack", "TRAIT_TACTICAL_ATTACK", false},
    {"dissent_impact", "TRAIT_DISSENT_IMPACT", false},
    {"encirclement_bonus", "TRAIT_ENCIRCLEMENT_BONUS", true},
    {"envelopment_bonus", "TRAIT_ENVELOPMENT_BONUS", true},
    {"experience_bonus", "TRAIT_EXPERIENCE_BONUS", false},
    {"fort_defence", "TRAIT_FORT_DEFENCE", false},
    {"amph_attack", "TRAIT_AMPH_ATTACK", false},
    {"digin_bonus", "TRAIT_DIGIN_BONUS", false},
    {"paradrop_mission", nullptr, false},
};

// The position found is stored as the trait's kind and compared with the kind constants, so table
// rows must keep their order.
int FindKind(const char* effectKey)
{
    for (int kind = 0; kind < static_cast<int>(std::size(kTraitKinds)); ++kind) {
        if (CString(kTraitKinds[kind].effectKey) == effectKey)
            return kind;
    }
    return kTraitKindNone;
}

std::unique_ptr<CTraitDataBase> g_traitDataBase;

} // namespace

// The name is looked up once, here, and later changes to the localised texts do not reach it.
CTrait::CTrait(const CString& key, int number)
    : m_key(key), m_name(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key)), m_number(number)
{
}

// The effect is recognised by the key's text, not by the numeric key. A trait with several known
// effects keeps only the last one read.
void CTrait::ReadField(CTokenReader& reader, int)
{
    const int kind = FindKind(reader.GetKey().text);
    if (kind == kTraitKindNone) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "unknown trait-effect '" << reader.GetKey().text << "' .\n";
        // The value must still be consumed, or the reader would take it for the next field. The
        // trait keeps its earlier kind and value.
        reader.SkipValue();
        return;
    }
    m_kind = kind;
    reader.ReadFixedPoint(m_value);
}

CString CTrait::GetDescription() const
{
    // Guards the table access below: a trait without a known effect has an empty description.
    if (m_kind < 0 || m_kind >= static_cast<int>(std::size(kTraitKinds)))
        return CString();
    const CTraitKind& kind = kTraitKinds[m_kind];
    CString text;
    if (kind.descriptionKey)
        text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), kind.descriptionKey);
    // Turned round for the colour alone: a supply consumption of -0.1 helps, so it is green but
    // still reads "-10%".
    const CFixedPoint helps = kind.betterWhenLower ? m_value.Negate() : m_value;
    text += helps > CFixedPoint() ? " \xA7G" : " \xA7R";
    if (m_value > CFixedPoint())
        text += "+";
    // The timer's value is a plain number, not a fraction to be shown as a percentage.
    if (m_kind == kTraitKindDisengageTimer)
        return text + CString::FromFixedPointDecimals(m_value, 0);
    return text + CString::FromFixedPointDecimals(m_value * CFixedPoint(100), 0) + "%\xA7W";
}

CTraitDataBase::~CTraitDataBase()
{
    RemoveAll();
}

// Never returns null: an unknown key gives the null trait.
const CTrait* CTraitDataBase::GetTrait(const CString& key) const
{
    const CTrait* trait = m_names.Find(key);
    return trait ? trait : GetNullTrait();
}

void CTraitDataBase::Load(CTokenReader& reader)
{
    RemoveAll();
    // Takes position 0, so the first trait read gets number 1. The cast only fits it into the
    // list; RemoveAll must not delete it.
    m_traits.Add(const_cast<CTrait*>(GetNullTrait()));
    while (NextBlockEntry(reader)) {
        // The size before adding is the position the trait is about to take, which keeps number
        // and index equal.
        auto* trait = new CTrait(reader.GetKey().text, m_traits.GetSize());
        m_names.Insert(trait);
        m_traits.Add(trait);
        reader.ReadObject(trait);
    }
    for (int index = 0; index < m_traits.GetSize(); ++index) {
        const CTrait& trait = *m_traits.GetAt(index);
        CLogStream(__FILE__, __LINE__, LOG_SETUP)
            << "Trait #" << index << " tag = " << trait.GetKey() << " name = " << trait.GetName() << "\n";
    }
}

// The null trait is shared, not the database's.
void CTraitDataBase::RemoveAll()
{
    // The name table goes first so that it never holds pointers to deleted traits.
    m_names.RemoveAll();
    for (CTrait* trait : m_traits) {
        if (trait != GetNullTrait())
            delete trait;
    }
    m_traits.RemoveAll();
}

// Made on first use, also after FreeTraitDataBase, when it starts out empty again.
CTraitDataBase& GetTraitDataBase()
{
    if (!g_traitDataBase)
        g_traitDataBase = std::make_unique<CTraitDataBase>();
    return *g_traitDataBase;
}

// Deletes the loaded traits, so pointers to them must no longer be used; the null trait stays
// valid.
void FreeTraitDataBase()
{
    g_traitDataBase.reset();
}

const CTrait* GetNullTrait()
{
    static const CNullTrait nullTrait;
    return &nullTrait;
}

// Replaces all traits loaded before, which invalidates pointers to them.
void LoadTraits(CTokenReader& reader)
{
    GetTraitDataBase().Load(reader);
}
