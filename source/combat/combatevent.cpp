/*
 * Loads the battle events from a token file into one database and draws events for running
 * battles. Load files each block under a running index, with the shared null event at index 0, and
 * each event fills its own modifiers. DrawCombatEvent then walks the indexes from 1 and gives the
 * battle the first event taken. Battles point straight at the database's events, so Load refuses
 * to run while any battle exists.
 */
#include "source/combat/combatevent.h"

#include <cstdint>

#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/combat/combat.h"
#include "source/combat/combatmanager.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/units/militarydefines.h"

namespace {

// The draw site of the event draws.
constexpr int kEventDrawSite = 0;
constexpr int kChances = 1000;

std::unique_ptr<CCombatEventDataBase> g_combatEventDataBase;

// The colour codes of the tooltip: 0xA7 and a letter.
const char* const kGreen = "\xA7G";
const char* const kRed = "\xA7R";
const char* const kWhite = "\xA7W";

// A value above 0 gets green and a plus sign, any other gets red and no added sign. GetTooltip
// leaves out modifiers of 0, which would show red here.
CString TooltipLine(const char* key, CFixedPoint value, bool percent)
{
    CString text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key) + ": ";
    text += value > CFixedPoint() ? CString(kGreen) + "+" : CString(kRed);
    if (percent) {
        // Widened to 64 bits first, as a large raw value times 100 would overflow an int. A
        // modifier of 0.25 becomes 25 and shows as "+25%".
        const std::int64_t hundredfold = static_cast<std::int64_t>(value.GetRaw()) * 100;
        text += CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(hundredfold), 0) + "%";
    } else {
        text += CString::FromFixedPointDecimals(value, 0);
    }
    return text + kWhite + "\n";
}

// A battle would keep pointers to the events a new load deletes.
bool AnyBattleExists()
{
    // The state can be null, and then there is no battle to protect.
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    return state && !state->GetCombatManager().GetCombats().IsEmpty();
}

// The side whose first country's technology decides the event.
const CCombatant& DecidingSide(const CCombat& battle, const CCombatEvent& event)
{
    return event.IsAttacker() ? *battle.GetAttacker() : *battle.GetDefender();
}

bool IsEventTaken(const CCombat& battle, const CCombatEvent& event)
{
    const CCountryList& countries = DecidingSide(battle, event).GetCountries();
    // A side without countries gets an empty tag. Where the tag leads to no country the technology
    // part is 0, and the basic chance remains.
    const CCountryTag tag = countries.IsEmpty() ? CCountryTag() : countries.GetHeadData();
    const CCountry* country = tag.GetCountry();
    const int chance = country ? country->GetTechnologyStatus().GetCombatEventValue(event).GetRaw() : 0;
    // The division drops the remainder: a raw value of 0 or 999 gives 1, so only a draw of 0 takes
    // the event, while 2500 gives 3, so 0, 1 and 2 do. At -1000 the threshold is 0 and the event
    // is never taken.
    const int threshold = (chance + kChances) / kChances;
    return GetRandomInteger(kEventDrawSite) % kChances < threshold;
}

// Only the local player, and only when his country fights in the battle,
// sees the event's name float over the province.
void AnnounceEvent(const CCombat& battle, const CCombatEvent& event)
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    if (player.IsNull())
        return;
    if (!battle.GetAttacker()->GetCountries().Contains(player) &&
        !battle.GetDefender()->GetCountries().Contains(player))
        return;
    DecidingSide(battle, event).ShowFloatingText("(" + event.GetName() + ")");
}

} // namespace

CCombatEvent::CCombatEvent(const CString& key, int index)
    : m_key(key), m_name(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key)), m_index(index)
{
}

void CCombatEvent::ReadField(CTokenReader& reader, int)
{
    const CString& key = reader.GetKey().text;
    if (key == "combat_width") {
        reader.ReadFixedPoint(m_combatWidth);
    } else if (key == "attacker") {
        reader.ReadFixedPoint(m_attacker);
    } else if (key == "defender") {
        reader.ReadFixedPoint(m_defender);
    } else if (key == "movement_speed") {
        reader.ReadFixedPoint(m_movementSpeed);
    } else if (key == "is_attacker") {
        // Anything but the keyword yes counts as no.
        m_isAttacker = reader.GetValue().IsType(kKeywordYes);
    } else {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown combat event effect '" << key << "'.\n";
        // The value must still be consumed, or the reader would take it for the next key.
        reader.SkipValue();
    }
}

CString CCombatEvent::GetTooltip() const
{
    CString text;
    if (m_combatWidth != CFixedPoint())
        text += TooltipLine("COMEV_COMBATWIDTH", m_combatWidth, false);
    if (m_attacker != CFixedPoint())
        text += TooltipLine("COMEV_ATTACKER", m_attacker, true);
    if (m_defender != CFixedPoint())
        text += TooltipLine("COMEV_DEFENDER", m_defender, true);
    if (m_movementSpeed != CFixedPoint())
        text += TooltipLine("COMEV_MOVEMENTSPEED", m_movementSpeed, true);
    return text;
}

CCombatEventDataBase::CCombatEventDataBase()
{
    RemoveAll();
}

// The shared null event may be gone already at the program's exit: it is
// neither touched nor filed again.
CCombatEventDataBase::~CCombatEventDataBase()
{
    DeleteEvents();
}

void CCombatEventDataBase::Load(CTokenReader& reader)
{
    if (AnyBattleExists()) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Combat events not reloaded from " << reader.GetFileName() << ": battles hold them.\n";
        return;
    }
    RemoveAll();
    while (NextBlockEntry(reader)) {
        // Battles save their event as the keyword of its name.
        GetOrAddKeywordId(CString(reader.GetKey().text));
        // The size before the event is added is its position in the array, so GetIndex and
        // GetByIndex agree. The first block of the file gets 1, after the null event.
        auto* event = new CCombatEvent(reader.GetKey().text, m_events.GetSize());
        m_names.Insert(event);
        m_events.Add(event);
        reader.ReadObject(event);
    }
    for (int index = 0; index < m_events.GetSize(); ++index) {
        const CCombatEvent& event = *m_events.GetAt(index);
        CLogStream(__FILE__, __LINE__, LOG_SETUP)
            << "CombatEvent #" << index << " tag = " << event.GetKey() << " name = " << event.GetName() << "\n";
    }
}

const CCombatEvent* CCombatEventDataBase::GetByIndex(int index) const
{
    if (index < 0 || index >= m_events.GetSize())
        return GetNullCombatEvent();
    return m_events.GetAt(index);
}

const CCombatEvent* CCombatEventDataBase::GetByName(const CString& name) const
{
    const CCombatEvent* event = m_names.Find(name);
    return event ? event : GetNullCombatEvent();
}

// The null event is shared, not the database's.
void CCombatEventDataBase::DeleteEvents()
{
    // Emptied while the events still live, because the table's keys are strings inside the events.
    m_names.RemoveAll();
    for (CCombatEvent* event : m_events) {
        if (event != GetNullCombatEvent())
            delete event;
    }
    m_events.RemoveAll();
}

void CCombatEventDataBase::RemoveAll()
{
    DeleteEvents();
    // The containers hold non-const pointers. The cast hands out no ownership, since DeleteEvents
    // passes over this one event.
    auto* nullEvent = const_cast<CCombatEvent*>(GetNullCombatEvent());
    m_names.Insert(nullEvent);
    m_events.Add(nullEvent);
}

CCombatEventDataBase& GetCombatEventDataBase()
{
    if (!g_combatEventDataBase)
        g_combatEventDataBase = std::make_unique<CCombatEventDataBase>();
    return *g_combatEventDataBase;
}

void DestroyCombatEventDataBase()
{
    // A later call of GetCombatEventDataBase makes a new database that holds the null event alone.
    g_combatEventDataBase.reset();
}

int GetDataBaseCount(const CCombatEventDataBase& dataBase)
{
    return dataBase.GetCount();
}

const CCombatEvent* GetNullCombatEvent()
{
    // Built on the first call, so it is ready for whichever code asks first, the database's
    // constructor included.
    static const CNullCombatEvent nullEvent;
    return &nullEvent;
}

void LoadCombatEvents(std::unique_ptr<CTokenReader> reader)
{
    GetCombatEventDataBase().Load(*reader);
}

void DrawCombatEvent(CCombat& battle)
{
    if (battle.CountDownEvent() >= 0)
        return;
    // The old event goes before the draw, so a battle for which nothing is taken is left with the
    // null event and an unchanged counter.
    battle.SetEvent(*GetNullCombatEvent(), battle.GetEventCounter());
    const CCombatEventDataBase& events = GetCombatEventDataBase();
    // Each event is drawn for separately, and only after all before it have missed, so a place
    // early in the file is a slight advantage.
    for (int index = 1; index < events.GetCount(); ++index) {
        const CCombatEvent& event = *events.GetByIndex(index);
        if (!IsEventTaken(battle, event))
            continue;
        battle.SetEvent(event, MilitaryDefine(kMilitaryCombatEventDuration).GetTruncated());
        AnnounceEvent(battle, event);
        return;
    }
}
