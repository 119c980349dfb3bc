#include "source/game/gamestate.h"

#include <climits>
#include <cstring>
#include <deque>
#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/machineidtype.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/kovai.h"
#include "source/app/kovidler.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/country/country.h"
#include "source/diplomacy/war.h"
#include "source/economy/construction.h"
#include "source/economy/faction.h"
#include "source/game/cheatswitches.h"
#include "source/economy/ideology.h"
#include "source/events/eventsave.h"
#include "source/game/savedrandom.h"
#include "source/game/savegamefile.h"
#include "source/history/historydatabase.h"
#include "source/map/area.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/map/provinceunitorder.h"
#include "source/map/rebelfaction.h"
#include "source/units/subunit.h"

namespace
{

// The save's keys of the id counters, in their written order.
constexpr std::pair<int, EIdCounter> kIdCounterKeys[] = {
    {kKeywordRebel, kRebelIds},     {kKeywordConvoy, kConvoyIds}, {kKeywordTheatre, kTheatreIds},
    {kKeywordUnit, kUnitIds},       {kKeywordLeader, kLeaderIds},
};

// Machine id types run from 4712 to 9422.
constexpr unsigned int kFirstMachineIdType = 4712;
constexpr int kMachineIdTypeCount = 4711;

// The automation entry that carries the delegation level in the save.
constexpr int kDelegationEntry = 5;

// A saved draw count no game reaches: replaying it would stall the load.
constexpr const char* kBadRandomCount = "a random draw count beyond any game's";

// The host's leave for cheats holds for its game alone; the difficulty is
// the player's choice and stays.
void DisallowCheats(CGamePlaySettings& settings)
{
    CArray<int> options;
    options.Add(settings.GetDifficulty());
    settings.SetOptions(options);
}

CString LettersOf(const CCountryTag& tag)
{
    return CString(tag.GetLetters());
}

// A memory stream that answers to the name of the file it holds, so that
// read errors name the save.
class CNamedMemoryFile : public CMemoryFile
{
public:
    CNamedMemoryFile(CByteBuffer* content, const CString& name) : CMemoryFile(content, false, 1) { m_name = name; }
};

std::unique_ptr<CTokenReader> MakeSaveReader(const CByteBuffer& content, const CString& name)
{
    // The reader only reads through the stream; the buffer stays unchanged.
    CByteBuffer* bytes = const_cast<CByteBuffer*>(&content);
    return std::make_unique<CTokenReader>(new CTextLexer(new CNamedMemoryFile(bytes, name)),
                                          CString("UNNAMED_SESSION"));
}

void LogLoadFailure(const CString& name, const CString& problem)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR)
        << "Failed to load save file " << name << ": " << problem.Trim() << "\n";
}

// The check passes over the saved intel levels: a scratch province keeps
// none, which every reader of them takes for the lowest.
class CScratchProvince : public CProvince
{
public:
    using CProvince::CProvince;
    void InitIntelLevels() override {}
};

// A game state that reads a save into scratch copies of the world, so that
// the running game is not touched until the save has proved sound.
class CSaveGameCheck : public CGameState
{
public:
    CSaveGameCheck(const CGameState& world, bool multiplayer)
    {
        std::vector<CProvince*> provinces;
        for (int id = 0; id < world.GetNumProvinces(); ++id)
            provinces.push_back(Keep(m_provinces, ScratchCopy(world.GetProvince(id))));
        std::vector<CCountry*> countries;
        for (int index = 0; index < world.GetNumCountries(); ++index) {
            const CCountry* country = world.GetCountryByIndex(index);
            countries.push_back(Keep(m_countries, country ? ScratchCopy(*country) : nullptr));
        }
        SetProvinces(provinces);
        SetCountries(countries);
        SetMultiplayer(multiplayer);
        LeaveCountriesAlone();
    }

    // The map gives a province its port, where the saved fleets lie.
    static std::unique_ptr<CProvince> ScratchCopy(const CProvince* province)
    {
        if (!province)
            return nullptr;
        std::unique_ptr<CProvince> copy = std::make_unique<CScratchProvince>(province->GetId(), CProvince::kLeavesWorld);
        if (const CPort* port = province->GetPort())
            copy->CreatePort(port->GetSeaZone());
        return copy;
    }

    // The country file's fields a save does not hold come from the world.
    static std::unique_ptr<CCountry> ScratchCopy(const CCountry& country)
    {
        auto copy = std::make_unique<CCountry>(country.GetCountryTag(), CCountry::kChecksSave);
        copy->SetGraphicalCulture(country.GetGraphicalCulture());
        return copy;
    }

    // The fronts and battles read mark the scratch provinces and units,
    // which go first.
    ~CSaveGameCheck() override
    {
        GetWeather().Clear();
        GetCombatManager().Clear();
    }

    CString Check(const CByteBuffer& content, const CString& name)
    {
        try {
            return ReadSaveGame(*MakeSaveReader(content, name));
        } catch (const CFileException& exception) {
            return CString("File exception: ") + exception.GetText();
        }
    }

private:
    template <class T>
    static T* Keep(std::vector<std::unique_ptr<T>>& owned, std::unique_ptr<T> object)
    {
        owned.push_back(std::move(object));
        return owned.back().get();
    }

    std::vector<std::unique_ptr<CProvince>> m_provinces;
    std::vector<std::unique_ptr<CCountry>> m_countries;
};

CCurrentGameState*& Instance()
{
    static CCurrentGameState* instance = nullptr;
    return instance;
}

CGameState* g_stateBeingRead = nullptr;

// Marks the state as being read for as long as it lives.
class CReadingState
{
public:
    explicit CReadingState(CGameState& state) : m_previous(g_stateBeingRead) { g_stateBeingRead = &state; }
    ~CReadingState() { g_stateBeingRead = m_previous; }
    CReadingState(const CReadingState&) = delete;
    CReadingState& operator=(const CReadingState&) = delete;

private:
    CGameState* m_previous;
};

// The intel computations a save had queued, until the load replaces with
// them the ones that reading the save queued itself.
std::deque<int>& LoadedRefreshQueue()
{
    static std::deque<int> queue;
    return queue;
}

// A command between the hours may have queued a computation of intel that
// the next hour runs; a game loaded from a save taken then runs it too.
void WriteQueuedIntelRefreshes(CTokenWriter& writer, const CGameState& state)
{
    if (&state != Instance() || Instance()->GetRefreshQueue().empty())
        return;
    CArray<int> ids;
    for (const int id : Instance()->GetRefreshQueue())
        ids.Add(id);
    writer.WriteIntVector(kKeywordQueued, ids);
}

void ReadQueuedIntelRefreshes(CTokenReader& reader)
{
    if (IsCheckingSaveGame()) {
        reader.SkipValue();
        return;
    }
    if (!ExpectBlock(reader))
        return;
    CArray<int> ids;
    reader.ReadIntVectorAppend(ids);
    for (int at = 0; at < ids.GetSize(); ++at) {
        const int id = ids.GetAt(at);
        if (id == CCurrentGameState::kRefreshAll || (id > 0 && id < GetCurrentGameState().GetNumProvinces()))
            LoadedRefreshQueue().push_back(id);
        else
            LogDataError(reader, "no province " + CString::FromInt(id) + " to refresh the intel of");
    }
}

// The block under "ai_seed": the AI's generator kept as the shared one is,
// by its seed, its draw count and its whole state.
class CAIRandomBlock : public CPersistent
{
public:
    CAIRandomBlock() = default;
    explicit CAIRandomBlock(const CCountedRandom& random)
        : m_seed(random.GetSeed()), m_count(CDrawCount::Of(random.GetCount())),
          m_state(EncodeRandomState(random.GetGenerator())), m_hasState(true)
    {
    }

    void WriteFields(CTokenWriter& writer) override
    {
        writer.WriteInt(kKeywordSeed, m_seed);
        writer.WriteUnsigned(kKeywordCount, static_cast<unsigned int>(m_count.low));
        m_count.WriteHigh(writer);
        writer.WriteByteBuffer(kKeywordRandomState, m_state);
    }

    void ReadField(CTokenReader& reader, int key) override
    {
        switch (key) {
        case kKeywordSeed:
            reader.ReadInt(m_seed);
            break;
        case kKeywordCount:
            ReadCount(reader);
            break;
        case kKeywordCountHigh:
            m_count.ReadHigh(reader);
            break;
        case kKeywordRandomState:
            ReadState(reader);
            break;
        default:
            CPersistent::ReadField(reader, key);
            break;
        }
    }

    // Why the generator cannot be put where the block says (null when it
    // was): without the state, no more than a load replays.
    const char* PutInPlace(CCountedRandom& random) const
    {
        if (m_fault != nullptr)
            return m_fault;
        if (!m_hasState) {
            const bool replayed = m_count.Get() <= CCountedRandom::kMaxCount &&
                                  random.Restore(m_seed, static_cast<uint32_t>(m_count.Get()));
            return replayed ? nullptr : kBadRandomCount;
        }
        CSimpleRandom generator;
        if (const char* fault = DecodeRandomStateAt(m_state, m_count.Get(), generator))
            return fault;
        random.Place(m_seed, m_count.Get(), generator);
        return nullptr;
    }

private:
    // The rest of a longer count is under "count_high".
    void ReadCount(CTokenReader& reader)
    {
        unsigned int count = 0;
        reader.ReadUnsigned(count);
        if (count >= CDrawCount::kUnit)
            m_fault = kBadRandomCount;
        else
            m_count.low = static_cast<int>(count);
    }

    void ReadState(CTokenReader& reader)
    {
        if (reader.GetValue().type != kTokenOpenBrace) {
            m_fault = "a single value where a block belongs";
            return;
        }
        reader.ReadByteBuffer(m_state);
        m_hasState = true;
    }

    int m_seed = 0;
    CDrawCount m_count;
    CByteBuffer m_state;
    bool m_hasState = false;
    const char* m_fault = nullptr;
};

} // namespace

CGameState::CGameState()
{
    m_aiRandom.Seed(static_cast<int>(GetTimeInSeconds()));
}

CGameState::~CGameState()
{
    for (CList<CWar*>* wars : {&m_activeWars, &m_previousWars}) {
        CList<CWar*> owned = *wars;
        wars->RemoveAll();
        for (auto* node = owned.GetHead(); node; node = node->next)
            ForgetHistoryWar(node->value);
        owned.DeleteAll();
    }
    DeleteSunkShips();
    DiscardRebelFactions();
}

void CGameState::LeaveCountriesAlone()
{
    m_linksCountries = false;
    m_diplomacy.SetRegistering(false);
}

bool CGameState::HasWarNamed(const CString& name) const
{
    for (const CList<CWar*>* wars : {&m_activeWars, &m_previousWars}) {
        for (auto* node = wars->GetHead(); node; node = node->next) {
            if (!node->deleted && node->value->GetName() == name)
                return true;
        }
    }
    return false;
}

CFaction* CGameState::FindFactionByName(const CString& name) const
{
    return GetIdeologyDataBase().GetFactionByName(name);
}

void CGameState::ReadWar(CTokenReader& reader, CList<CWar*>& wars)
{
    auto* war = new CWar();
    war->SetLinksStatus(m_linksCountries);
    wars.AddTail(war);
    ReadBlockInto(reader, *war);
}

void CGameState::WriteWars(CTokenWriter& writer)
{
    for (const auto& [key, wars] : {std::pair(kKeywordActiveWar, &m_activeWars), std::pair(kKeywordPreviousWar, &m_previousWars)}) {
        for (auto* node = wars->GetHead(); node; node = node->next) {
            if (!node->deleted)
                writer.WriteObject(key, *node->value);
        }
    }
}

// Sides leave in list order, each war's attackers first.
void CGameState::EndWars()
{
    for (CList<CWar*>* wars : {&m_activeWars, &m_previousWars}) {
        CList<CWar*> owned = *wars;
        wars->RemoveAll();
        for (auto* node = owned.GetHead(); node; node = node->next) {
            ForgetHistoryWar(node->value);
            node->value->LeaveAllSides();
        }
        owned.DeleteAll();
    }
}

void CGameState::SetProvinces(const std::vector<CProvince*>& provinces)
{
    m_provinces = provinces;
    for (CProvince* province : m_provinces) {
        if (province)
            province->InitIntelLevels();
    }
}

void CGameState::SetCountries(const std::vector<CCountry*>& countries)
{
    m_countries = countries;
    m_controllers.assign(countries.size(), kAIController);
}

void CCurrentGameState::SetIdler(CKovIdler* idler)
{
    m_idler = idler;
    for (int index = 0; index < GetNumCountries(); ++index) {
        if (CCountry* country = GetCountryByIndex(index))
            country->SetIdler(idler);
    }
}

CPlayer& CGameState::GetLocalPlayer()
{
    return FindPlayer(GetLocalMachineId());
}

CPlayer& CGameState::FindPlayer(int machineId)
{
    for (auto* node = m_players.GetHead(); node; node = node->next) {
        if (node->value.machineId == machineId)
            return node->value;
    }
    return m_defaultPlayer;
}

CPlayer* CGameState::FindPlayerNamed(const CString& name)
{
    for (auto* node = m_players.GetHead(); node; node = node->next) {
        if (node->value.name == name)
            return &node->value;
    }
    return nullptr;
}

void CGameState::AddPlayer(const CPlayer& player)
{
    m_players.AddTail(player);
    m_playersChanged = true;
}

void CGameState::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(kKeywordDate, m_date.ToString());
    writer.WriteString(kKeywordPlayer, LettersOf(m_player));
    if (!m_multiplayer)
        WriteLocalAutomation(writer);
    WriteIdCounters(writer);
    if (RunsTheAI())
        WriteAIRandom(writer);
    writer.WriteObject(kKeywordFlags, m_flags);
    writer.WriteObject(kKeywordGameplaysettings, m_gamePlaySettings);
    WriteCheatSwitches(writer);
    WriteQueuedIntelRefreshes(writer, *this);
    WriteMachineIds(writer);
    WriteRebelFactions(writer);
    WriteWorld(writer);
    writer.WriteObject(kKeywordDiplomacy, m_diplomacy);
    writer.WriteObject(kKeywordCombat, m_combat);
    WriteWars(writer);
    writer.WriteObject(kKeywordIncomeStatistics, m_incomeStatistics);
    writer.WriteObject(kKeywordNationSizeStatistics, m_nationSizeStatistics);
    writer.WriteObject(kKeywordInflationStatistics, m_inflationStatistics);
    CEventSaveBlock events;
    writer.WriteObject(kKeywordEvent, events);
}

void CGameState::WriteLocalAutomation(CTokenWriter& writer)
{
    const CPlayer& player = GetLocalPlayer();
    CArray<int> automation;
    for (int flag : player.automation)
        automation.Add(flag);
    automation.SetAt(kDelegationEntry, player.delegationLevel);
    writer.WriteIntVector(kKeywordAi, automation);
}

// Besides the id counters, the shared random generator's seed and draw
// count, so that a loaded game draws the numbers the saved one would have,
// and its state, so that the load need not replay the draws.
void CGameState::WriteIdCounters(CTokenWriter& writer)
{
    for (const auto& [key, counter] : kIdCounterKeys)
        writer.WriteInt(key, GetNextId(counter));
    writer.WriteInt(kKeywordSeed, GetGlobalRandomSeed());
    const CDrawCount count = CDrawCount::Of(GetGlobalRandomCount());
    writer.WriteUnsigned(kKeywordCount, static_cast<unsigned int>(count.low));
    count.WriteHigh(writer);
    if (const CSimpleRandom* generator = GetGlobalRandomAtCount())
        writer.WriteByteBuffer(kKeywordRandomState, EncodeRandomState(*generator));
}

void CGameState::WriteAIRandom(CTokenWriter& writer)
{
    CAIRandomBlock block(m_aiRandom);
    writer.WriteObject(kKeywordAiSeed, block);
}

void CGameState::ReadAIRandom(CTokenReader& reader)
{
    if (reader.GetValue().type != kTokenOpenBrace) {
        int seed = 0;
        reader.ReadInt(seed);
        m_aiRandom.Seed(seed);
        return;
    }
    CAIRandomBlock block;
    reader.ReadObject(&block);
    if (const char* fault = block.PutInPlace(m_aiRandom))
        RejectValue(reader, fault);
}

// This machine's entry is its counter: ids it gave out to objects that are
// gone are not given out again after a load, so a loaded game numbers what
// it makes as the unbroken game does.
void CGameState::WriteMachineIds(CTokenWriter& writer)
{
    CArray<CID> highest;
    InitMachineIdTable(highest, kMachineIdTypeCount);
    const auto raise = [&highest](const CID& id) { RaiseMachineIdTable(highest, id); };
    raise(GetLastIDOfMachine());
    for (int index = 1; index < GetNumCountries(); ++index) {
        if (const CCountry* country = m_countries[index]) {
            for (const auto* node = country->GetProductionQueue().GetHead(); node; node = node->next)
                node->value->ForEachLastHeldId(raise);
        }
    }
    for (const CID& id : highest) {
        if (id.number != 0)
            writer.WriteKeyID(kTokenId, id);
    }
}

// The provinces, the countries and the records around them.
void CGameState::WriteWorld(CTokenWriter& writer)
{
    for (CProvince* province : m_provinces) {
        if (province && province->GetId() != 0)
            writer.WriteObjectNamed(CString::FromInt(province->GetId()), *province);
    }
    for (int index = 1; index < GetNumCountries(); ++index) {
        if (CCountry* country = m_countries[index])
            writer.WriteObjectNamed(LettersOf(country->GetCountryTag()), *country);
    }
    WriteSunkShips(writer);
    writer.WriteObject(kKeywordWeather, m_weather);
    writer.WriteKey(kKeywordFaction);
    writer.BeginBlock();
    WriteFactions(writer);
    writer.EndBlock();
    writer.WriteTokenId(kTokenLineBreak);
}

void CGameState::ReadField(CTokenReader& reader, int key)
{
    if (ReadGlobal(reader, key) || ReadCheatSwitch(reader, key))
        return;
    CPersistent* member = nullptr;
    CEventSaveBlock events;
    switch (key) {
    case kKeywordDate:
        ReadDate(reader);
        return;
    case kKeywordAi:
        if (m_multiplayer)
            reader.SkipValue();
        else
            ReadLocalAutomation(reader);
        return;
    case kKeywordController:
        ReadAutomationFlags(reader);
        return;
    case kKeywordFaction:
        if (ExpectBlock(reader))
            ReadFactions(reader);
        return;
    case kKeywordAiSeed:
        ReadAIRandom(reader);
        return;
    case kKeywordQueued:
        ReadQueuedIntelRefreshes(reader);
        return;
    case kKeywordFlags:
        member = &m_flags;
        break;
    case kKeywordGameplaysettings:
        member = &m_gamePlaySettings;
        break;
    case kKeywordWeather:
        member = &m_weather;
        break;
    case kKeywordDiplomacy:
        member = &m_diplomacy;
        break;
    case kKeywordCombat:
        member = &m_combat;
        break;
    case kKeywordSunkShips:
        if (ExpectBlock(reader))
            ReadSunkShips(reader);
        return;
    case kKeywordRebelFaction:
        if (ExpectBlock(reader))
            ReadRebelFaction(reader);
        return;
    case kKeywordActiveWar:
    case kKeywordPreviousWar:
        if (ExpectBlock(reader))
            ReadWar(reader, key == kKeywordActiveWar ? m_activeWars : m_previousWars);
        return;
    case kKeywordIncomeStatistics:
        member = &m_incomeStatistics;
        break;
    case kKeywordNationSizeStatistics:
        member = &m_nationSizeStatistics;
        break;
    case kKeywordInflationStatistics:
        member = &m_inflationStatistics;
        break;
    case kKeywordCommandsInFlight:
        member = &m_commandsInFlight;
        break;
    case kKeywordEvent:
        // The events' state is the running game's: a save only being checked
        // reads the block without replacing it.
        member = &events;
        break;
    default:
        ReadWorldBlock(reader);
        return;
    }
    if (ExpectBlock(reader))
        reader.ReadObject(member);
}

void CGameState::ReadDate(CTokenReader& reader)
{
    if (reader.GetValue().type == kTokenOpenBrace) {
        RejectValue(reader, "a block where the date belongs");
        reader.SkipValue();
        return;
    }
    CString text;
    reader.ReadString(text);
    CKovDate date;
    date.Parse(text);
    // A date reads back as written, the hour left out or not.
    if (date.ToString() != text && date.ToString() != text + ".0") {
        ::RejectValue(reader, CString("the date \"") + text + "\", which is no date");
        return;
    }
    m_date = date;
}

bool CGameState::ReadGlobal(CTokenReader& reader, int key)
{
    for (const auto& [counterKey, counter] : kIdCounterKeys) {
        if (key == counterKey) {
            ReadIdCounter(reader, counter);
            return true;
        }
    }
    switch (key) {
    case kKeywordSeed: {
        int seed = 0;
        reader.ReadInt(seed);
        m_loaded.randomSeed = seed;
        m_loaded.randomCount = CDrawCount();
        m_loaded.randomState.reset();
        return true;
    }
    case kKeywordCount: {
        unsigned int count = 0;
        reader.ReadUnsigned(count);
        // The rest of a longer count is under "count_high".
        if (count >= CDrawCount::kUnit)
            RejectValue(reader, kBadRandomCount);
        else
            m_loaded.randomCount.low = static_cast<int>(count);
        return true;
    }
    case kKeywordCountHigh:
        m_loaded.randomCount.ReadHigh(reader);
        m_loaded.randomCountHighLine = reader.GetLineNumber();
        return true;
    case kKeywordRandomState:
        if (ExpectBlock(reader))
            ReadRandomState(reader);
        return true;
    case kTokenId:
        ReadMachineId(reader);
        return true;
    default:
        return false;
    }
}

void CGameState::ReadIdCounter(CTokenReader& reader, EIdCounter counter)
{
    int next = 1;
    reader.ReadInt(next);
    if (next < 1)
        RejectValue(reader, "an id counter below 1");
    else
        m_loaded.nextIds[counter] = next;
}

void CGameState::ReadMachineId(CTokenReader& reader)
{
    if (!ExpectBlock(reader))
        return;
    const CID id = reader.ReadID();
    const bool knownType = id.type >= kFirstMachineIdType && id.type - kFirstMachineIdType < kMachineIdTypeCount;
    if (!knownType || id.number == 0 || id.number > INT_MAX)
        RejectValue(reader, "an id of no machine");
    else
        m_loaded.machineIds.push_back(id);
}

// The state follows the count it belongs to, whose place in the words it
// must stand at.
void CGameState::ReadRandomState(CTokenReader& reader)
{
    CByteBuffer bytes;
    reader.ReadByteBuffer(bytes);
    CSimpleRandom generator;
    if (const char* fault = DecodeRandomStateAt(bytes, m_loaded.randomCount.Get(), generator))
        RejectValue(reader, fault);
    else
        m_loaded.randomState = generator;
}

void CGameState::CheckLoadedRandom()
{
    if (m_loaded.randomState || m_loaded.randomCount.Get() <= CCountedRandom::kMaxCount || !m_rejection.IsEmpty())
        return;
    m_rejection = CString(kBadRandomCount) + " without the generator's state under \"count_high\", near line " +
                  CString::FromInt(m_loaded.randomCountHighLine);
}

void CGameState::ReadLocalAutomation(CTokenReader& reader)
{
    if (!ExpectBlock(reader))
        return;
    CArray<int> values;
    values.SetSize(CPlayer::kAutomationCount, 0);
    reader.ReadIntsIntoArray(values);
    const int delegation = values.GetAt(kDelegationEntry);
    if (delegation < 0 || delegation > CPlayer::kNoDelegation) {
        RejectValue(reader, "a delegation level out of range");
        return;
    }
    CPlayer& player = GetLocalPlayer();
    for (int index = 0; index < CPlayer::kAutomationCount; ++index)
        player.SetAutomationFlag(index, values.GetAt(index));
    player.delegationLevel = delegation;
}

void CGameState::ReadAutomationFlags(CTokenReader& reader)
{
    if (!ExpectBlock(reader))
        return;
    CArray<int> values;
    reader.ReadIntVectorAppend(values);
    CPlayer& player = GetLocalPlayer();
    for (int index = 0; index < values.GetSize() && index < CPlayer::kAutomationCount; ++index)
        player.automation[index] = values.GetAt(index);
}

void CGameState::ReadWorldBlock(CTokenReader& reader)
{
    const CToken& key = reader.GetKey();
    CPersistent* block = nullptr;
    int id = 0;
    if (key.type == kTokenNumber || key.type == kTokenString) {
        if (key.GetIntChecked(id)) {
            block = id > 0 ? GetProvince(id) : nullptr;
            if (!block)
                LogDataError(reader, "a block of province " + CString::FromInt(id) + ", which the map does not have");
        } else if (std::strlen(key.text) == 3) {
            block = FindCountry(key.text);
        }
    }
    if (!block)
        reader.SkipValue();
    else if (ExpectBlock(reader))
        reader.ReadObject(block);
}

CCountry* CGameState::FindCountry(const char* letters) const
{
    for (int index = 1; index < GetNumCountries(); ++index) {
        CCountry* country = m_countries[index];
        if (country && std::strcmp(country->GetCountryTag().GetLetters(), letters) == 0)
            return country;
    }
    return nullptr;
}

bool CGameState::ExpectBlock(CTokenReader& reader)
{
    if (reader.GetValue().type == kTokenOpenBrace)
        return true;
    RejectValue(reader, "a single value where a block belongs");
    return false;
}

void CGameState::RejectValue(CTokenReader& reader, const char* what)
{
    if (m_rejection.IsEmpty())
        m_rejection = CString(what) + " under \"" + reader.GetKey().text + "\", near line " +
                      CString::FromInt(reader.GetLineNumber());
}

CString CGameState::ReadSaveGame(CTokenReader& reader)
{
    const CReadingState reading(*this);
    m_rejection = CString();
    CLexer& lexer = *reader.GetLexer();
    for (;;) {
        lexer.Peek();
        const int next = lexer.GetToken().type;
        if (next == kTokenEnd)
            return "the file ends at line " + CString::FromInt(reader.GetLineNumber()) +
                   " before the end of the game state";
        if (next == kTokenCloseBrace)
            break;
        reader.NextKey();
        ReadField(reader, reader.GetKey().type);
    }
    lexer.NextToken();
    lexer.Peek();
    if (lexer.GetToken().type != kTokenEnd)
        return "the game state ends at line " + CString::FromInt(reader.GetLineNumber()) +
               " before the end of the file";
    if (!reader.IsOk())
        return reader.GetErrorText();
    CheckLoadedRandom();
    return m_rejection;
}

void CGameState::ApplyLoadedGlobals()
{
    for (int counter = 0; counter < kIdCounterCount; ++counter) {
        if (m_loaded.nextIds[counter])
            SetNextId(static_cast<EIdCounter>(counter), *m_loaded.nextIds[counter]);
    }
    if (m_loaded.randomSeed) {
        SetGlobalRandomSeed(*m_loaded.randomSeed);
        SetGlobalRandomCount(m_loaded.randomCount.Get());
        if (m_loaded.randomState)
            RestoreGlobalRandom(*m_loaded.randomState);
        else
            ResyncGlobalRandom();
    }
    for (const CID& id : m_loaded.machineIds)
        SyncIDCounter(id);
    m_loaded = CLoadedGlobals();
}

// Provinces are reset after the countries, whose reset reaches into them
// (their units and convoys leave the provinces' lists).
void CGameState::ResetRecords()
{
    // Battles point at units and provinces: they go first.
    m_combat.Reset();
    DiscardRebelFactions();
    EndWars();
    for (CCountry* country : m_countries) {
        if (country)
            country->Reset();
    }
    ResetProvinces();
    ClearFactionMembers();
    m_diplomacy.Reset();
    m_flags.RemoveAll();
    m_weather.Clear();
    m_incomeStatistics.Clear();
    m_nationSizeStatistics.Clear();
    m_inflationStatistics.Clear();
    DeleteSunkShips();
}

void CGameState::ResetProvinces()
{
    for (CProvince* province : m_provinces) {
        if (province)
            province->Reset();
    }
}

CCurrentGameState::CCurrentGameState() = default;

CCurrentGameState::~CCurrentGameState() = default;

CCurrentGameState* CCurrentGameState::GetInstance()
{
    return Instance();
}

void CCurrentGameState::DestroyInstance()
{
    delete Instance();
    Instance() = nullptr;
}

CCurrentGameState& GetCurrentGameState()
{
    if (!Instance()) {
        Instance() = new CCurrentGameState();
        SetRunningGame(Instance());
    }
    return *Instance();
}

CGameState& GetStateBeingRead()
{
    return g_stateBeingRead ? *g_stateBeingRead : GetCurrentGameState();
}

bool IsReadingSaveGame()
{
    return g_stateBeingRead != nullptr;
}

bool IsCheckingSaveGame()
{
    return g_stateBeingRead && g_stateBeingRead != Instance();
}

void CCurrentGameState::Reset()
{
    m_loadedFromSave = false;
    DestroyAllOwnerAreas();
    m_mapRefresh = false;
    ResetRecords();
    ResetCheatSwitches();
    DisallowCheats(GetGamePlaySettings());
    ClearEventGameState();
    ResetClock();
    m_aiObjects.clear();
    m_refreshQueue.clear();
    m_unitsToDelete.clear();
    GetCommandsInFlight().Clear();
}

bool CCurrentGameState::LoadSaveFile(const CString& fileName)
{
    CByteBuffer content;
    try {
        CDiscFile file(fileName, 1, false);
        file.ReadIntoBuffer(content);
    } catch (const CFileException& exception) {
        LogLoadFailure(fileName, CString("File exception: ") + exception.GetText());
        return false;
    }
    return LoadSaveGame(content, fileName);
}

bool CCurrentGameState::LoadSaveGame(const CByteBuffer& content, const CString& name)
{
    const CString problem = CheckSaveGame(content, name);
    if (!problem.IsEmpty()) {
        LogLoadFailure(name, problem);
        return false;
    }
    // The history's wars leave their sides while the relations they link
    // still exist, as a new game's reset has them do.
    GetHistoryDataBase().Reset();
    Reset();
    // The running game's commands would run in the loaded one.
    if (CSession* session = GetCurrentSession())
        session->GetConnection().DropCommandsInFlight();
    // Every counter as a new game starts it, the history's leaders kept: a
    // counter the save lacks then numbers as in a process that played no
    // game before.
    ResetIdCounters();
    SetNextId(kLeaderIds, GetHistoryDataBase().GetNewGameLeaderId());
    m_loadedFromSave = true;
    SetIdler(m_idler);
    LoadedRefreshQueue().clear();
    // The check reads every block the load can refuse, so this is a fault of
    // the check's; too late to refuse, it is not kept silent.
    const CString late = ReadSaveGame(*MakeSaveReader(content, name));
    if (!late.IsEmpty())
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Save file " << name << " loaded past a fault its check let through: " << late.Trim() << "\n";
    RestoreLoadedUnitOrders();
    m_refreshQueue.swap(LoadedRefreshQueue());
    LoadedRefreshQueue().clear();
    ApplyLoadedGlobals();
    KeepUnitsInOneRaid();
    for (int index = 0; index < GetNumCountries(); ++index) {
        if (CCountry* country = GetCountryByIndex(index))
            country->GetStrategy().RelinkTheatreProvinces();
    }
    return true;
}

// Those read from the save and not yet handed to the session go first: the
// session's were posted after them.
void CCurrentGameState::WriteFields(CTokenWriter& writer)
{
    CGameState::WriteFields(writer);
    CCommandsInFlight commands;
    commands.Add(GetCommandsInFlight().Copy());
    if (CSession* session = GetCurrentSession())
        commands.Add(session->GetConnection().CopyCommandsInFlight());
    if (!commands.IsEmpty())
        writer.WriteObject(kKeywordCommandsInFlight, commands);
}

void CCurrentGameState::ResumeCommandsInFlight()
{
    if (CSession* session = GetCurrentSession())
        session->GetConnection().ResumeCommandsInFlight(GetCommandsInFlight().Take());
}

CString CCurrentGameState::CheckSaveGame(const CByteBuffer& content, const CString& name) const
{
    return CSaveGameCheck(*this, IsMultiplayer()).Check(content, name);
}
