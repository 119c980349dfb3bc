/*
 * Turns a typed cheat line into a command and carries it out on every machine. Create looks the
 * line up in kCheats and lets the row's check function rewrite the words into one fixed form, or
 * refuse them with a reply. The command carries those words, and on the receiving side IsValid
 * runs the same check again and demands exactly the words that were sent. Execute repeats that
 * test right before calling the row's run function, which therefore uses provinces, events and
 * countries without testing for null. Check functions only read the game; run functions change it.
 */
#include "source/game/consolecheatcommand.h"

#include <optional>
#include <utility>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/random.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/economy/goodspool.h"
#include "source/economy/technologystatus.h"
#include "source/events/event.h"
#include "source/events/eventfiring.h"
#include "source/game/cheatswitches.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/rebelmessages.h"
#include "source/map/rebeltype.h"
#include "source/script/eventscope.h"

namespace
{

using CWords = std::vector<CString>;

// Where the console's events take their scope's seed in the draw log.
constexpr int kConsoleEventSeedSite = 33;
constexpr int kMaxPlayersAdded = 64;
constexpr int kDefaultWeatherHours = 240;
// A year of weather at most, so that one line cannot stall every machine.
constexpr int kMaxWeatherHours = 24 * 365;
// Counted after the check has rewritten the line. The longest forms, such as "event" with its id
// and target, have three words.
constexpr int kMaxWords = 4;
constexpr int kMaxWordLength = 32;

// What a check makes of the typed words: the words to send, or none with the
// reply to give at once (empty for a line that asks for nothing).
struct CCheck
{
    std::optional<CWords> words;
    CString reply;
};

CCheck Send(CWords words)
{
    return {std::move(words), CString()};
}

CCheck Refuse(const CString& reply)
{
    return {std::nullopt, reply};
}

using CLines = std::vector<CString>;
using CheckFunction = CCheck (*)(const CWords& words, const CCountryTag& country);
using RunFunction = CLines (*)(const CWords& words, const CCountryTag& country);

struct CCheat
{
    const char* word;
    // The second word of the debug cheats; null for the others.
    const char* subWord;
    // Acts on the typer's country, which must exist.
    bool needsCountry;
    // Gets the typed words in Create and the sent words in IsValid, so it must give its own output
    // back unchanged, or the command would be turned down on arrival.
    CheckFunction check;
    RunFunction run;
};

CString Word(const CWords& words, std::size_t index)
{
    return index < words.size() ? words[index] : CString();
}

// Null for zero and negative ids, and wherever GetProvince gives null. The checks test the result;
// the run functions rely on a check made just before.
CProvince* FindProvince(const CString& word)
{
    const int id = word.ToInt();
    return id > 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
}

// A tag of a country of the running game, else the null tag.
CCountryTag FindCountryTag(const CString& word)
{
    const CCountryTag tag = LookupCountryTag(word);
    return GetCommandCountry(tag) ? tag : kNullCountryTag;
}

// The tag must name a country of the running game, as the lookup is dereferenced untested. A row
// whose run function comes here needs needsCountry set.
CCountry& CountryOfTag(const CCountryTag& tag)
{
    return *GetCommandCountry(tag);
}

// Keeps the cheat's word alone, so "nukes please" is sent as "nukes".
CCheck CheckPlain(const CWords& words, const CCountryTag&)
{
    return Send({words[0]});
}

// Reads words[1] without a size test because FindCheat matches a debug row only when the second
// word equals its subWord.
CCheck CheckDebug(const CWords& words, const CCountryTag&)
{
    return Send({words[0], words[1]});
}

CCheck CheckMoreHumans(const CWords& words, const CCountryTag&)
{
    const int count = Word(words, 1).ToInt();
    if (words.size() < 2 || count < 1 || count > kMaxPlayersAdded)
        return Refuse(CString());
    // The number is written out afresh, so "05" goes out as "5" and compares equal when IsValid
    // repeats the check.
    return Send({words[0], CString::FromInt(count)});
}

CCheck CheckDate(const CWords& words, const CCountryTag&)
{
    if (words.size() < 2)
        return Refuse(CString());
    return Send({words[0], CKovDate(words[1]).ToString()});
}

CCheck CheckWeather(const CWords& words, const CCountryTag&)
{
    // Hours out of range are pulled in rather than refused: "weather 99999" sends 8760 and
    // "weather -5" sends 0. The hours are sent even for a bare "weather", so RunWeather can read
    // words[1] without a test.
    const int hours = words.size() < 2 ? kDefaultWeatherHours : std::clamp(words[1].ToInt(), 0, kMaxWeatherHours);
    return Send({words[0], CString::FromInt(hours)});
}

CCheck CheckRevolt(const CWords& words, const CCountryTag&)
{
    if (words.size() < 2)
        return Refuse(CString());
    // With three words the rebel type stands before the province; with two, as in "revolt 12", the
    // second is the province. An unknown type is refused without a reply, a bad province with one.
    const bool typed = words.size() >= 3;
    if (typed && GetRebelTypeDataBase().Find(words[1]) == nullptr)
        return Refuse(CString());
    const CProvince* province = FindProvince(words[typed ? 2 : 1]);
    if (province == nullptr)
        return Refuse("Invalid province specified");
    const CString id = CString::FromInt(province->GetId());
    return Send(typed ? CWords{words[0], words[1], id} : CWords{words[0], id});
}

CCheck CheckEvent(const CWords& words, const CCountryTag& country)
{
    const int id = Word(words, 1).ToInt();
    if (LookupEvent(id) == nullptr)
        return Refuse("There is no event with ID #" + CString::FromInt(id));
    // Without a third word the event goes to the typer's country. The target is written out in
    // both cases, so RunEvent finds it in words[2].
    const CCountryTag target = words.size() >= 3 ? FindCountryTag(words[2]) : country;
    if (GetCommandCountry(target) == nullptr)
        return Refuse("Target tag is invalid.");
    return Send({words[0], CString::FromInt(id), target.GetString()});
}

// "changeowner" and "changecontroller", whose replies name the role.
CCheck CheckProvinceChange(const CWords& words, const CString& role)
{
    if (words.size() < 2)
        return Refuse("No province specified");
    if (words.size() < 3)
        return Refuse("Nor " + role + " selected");
    const CProvince* province = FindProvince(words[2]);
    if (province == nullptr)
        return Refuse("Invalid province specified");
    const CCountryTag tag = FindCountryTag(words[1]);
    if (tag.IsNull())
        return Refuse("Invalid " + role);
    return Send({words[0], tag.GetString(), CString::FromInt(province->GetId())});
}

CCheck CheckChangeOwner(const CWords& words, const CCountryTag&)
{
    return CheckProvinceChange(words, "owner");
}

CCheck CheckChangeController(const CWords& words, const CCountryTag&)
{
    return CheckProvinceChange(words, "controller");
}

CLines RunMoreHumans(const CWords& words, const CCountryTag&)
{
    CCurrentGameState& state = GetCurrentGameState();
    const int count = words[1].ToInt();
    // A count of 3 adds players named "0", "1" and "2" with the numbers 10, 11 and 12.
    for (int index = 0; index < count; ++index)
        state.AddPlayer(CPlayer(CString::FromInt(index), index + 10));
    return {};
}

CLines RunNoNeutrality(const CWords&, const CCountryTag& country)
{
    CountryOfTag(country).ChangeNeutrality(CFixedPoint::FromRawSaturated(-1000), false);
    return {"no longer neutral"};
}

CLines RunAddOfficers(const CWords&, const CCountryTag& country)
{
    CountryOfTag(country).AddOfficers(CFixedPoint::FromRawSaturated(100));
    return {};
}

// Ten whole bombs: the missions that use them cost 1.000 each.
CLines RunNukes(const CWords&, const CCountryTag& country)
{
    CountryOfTag(country).SetNukes(CFixedPoint(10));
    return {"nukes added"};
}

// The goods index is a template argument because RunFunction has no parameter for it; each good
// thus gets its own function to put in the table. A country without a pool is left as it is, with
// no message.
template <int goods>
CLines RunGoods(const CWords&, const CCountryTag& country)
{
    if (CGoodsPool* pool = CountryOfTag(country).GetPool())
        pool->Add(goods, CFixedPoint::FromRawSaturated(1000));
    return {};
}

CLines RunInstantConstruction(const CWords&, const CCountryTag&)
{
    SetInstantConstruction(!IsInstantConstructionOn());
    return {IsInstantConstructionOn() ? "instant construction on" : "instant construction off"};
}

CLines RunInstantResearch(const CWords&, const CCountryTag&)
{
    SetInstantResearch(!IsInstantResearchOn());
    return {IsInstantResearchOn() ? "instant research on" : "instant research off"};
}

CLines RunDate(const CWords& words, const CCountryTag&)
{
    GetCurrentGameState().SetDate(CKovDate(words[1]));
    return {"Date changed."};
}

CLines RunWeather(const CWords& words, const CCountryTag&)
{
    CCurrentGameState& state = GetCurrentGameState();
    // The game's weather is cleared before the hours are played; with zero hours the clearing is
    // the only change. Each hour then updates this weather first and the provinces after it, in id
    // order.
    state.GetWeather().Clear();
    const int hours = words[1].ToInt();
    for (int hour = 0; hour < hours; ++hour) {
        state.GetWeather().HourlyUpdate();
        for (int id = 0; id < state.GetNumProvinces(); ++id) {
            if (CProvince* province = state.GetProvince(id))
                province->GetWeather().HourlyUpdate(*province);
        }
    }
    return {"Weather test run."};
}

CLines RunRevolt(const CWords& words, const CCountryTag&)
{
    const bool typed = words.size() >= 3;
    CProvince& province = *FindProvince(words[typed ? 2 : 1]);
    // Integer division drops the remainder: a raw manpower of 4700 gives size 4, and 999 gives 0.
    const int size = province.GetManpower().GetRaw() / 1000;
    if (typed)
        GetRebelMessageHandler().StartRevolt(province, *GetRebelTypeDataBase().Find(words[1]), size);
    else
        GetRebelMessageHandler().StartRevoltOfDefaultType(province, size);
    return {"Revolt created."};
}

// The event fires as the game fires it: its window opens where the target's
// player sits, the AI answers for a country of its own.
CLines RunEvent(const CWords& words, const CCountryTag&)
{
    CEvent& event = *LookupEvent(words[1].ToInt());
    CEventScope scope(GetRandomInteger(kConsoleEventSeedSite));
    scope.SetCountry(FindCountryTag(words[2]));
    CLines lines;
    // Read before the event fires, so the lines describe the triggers against the game as it
    // stood, not as the event leaves it.
    for (const CString& piece : event.GetTriggerDescription(scope).Split('\n')) {
        if (!piece.IsEmpty())
            lines.push_back(piece);
    }
    FireEvent(event, scope);
    lines.push_back("Executed #" + CString::FromInt(event.GetEventId()));
    return lines;
}

CLines RunChangeOwner(const CWords& words, const CCountryTag&)
{
    CCurrentGameState& state = GetCurrentGameState();
    FindProvince(words[2])->SetOwner(FindCountryTag(words[1]), state.GetDate(), false, false);
    return {};
}

CLines RunChangeController(const CWords& words, const CCountryTag&)
{
    CCurrentGameState& state = GetCurrentGameState();
    FindProvince(words[2])->SetController(FindCountryTag(words[1]), state.GetDate(), false, true);
    return {};
}

CLines RunFogOfWar(const CWords&, const CCountryTag&)
{
    CCurrentGameState& state = GetCurrentGameState();
    const bool wasOn = state.IsFogOfWar();
    state.SetFogOfWar(!wasOn);
    // Must follow SetFogOfWar, so that the intel is worked out under the new setting.
    state.RecomputeIntel();
    if (CKovIdler* idler = GetCurrentIdler())
        idler->PostRefresh(-1, -1);
    return {wasOn ? "Fog of war turned off." : "Fog of war turned on."};
}

CLines RunYesMen(const CWords&, const CCountryTag& country)
{
    return {ToggleYesMen(country) ? "AI now always responds favorably" : "AI now uses normal responses."};
}

// Searched from the top, and the first match wins. "instantconstruction", "instantproduction" and
// "inc" flip one and the same switch, as "instantresearch" and "inr" flip another. "event" does
// not need the typer's country because the line can name a target.
constexpr CCheat kCheats[] = {
    {"morehumans", nullptr, false, CheckMoreHumans, RunMoreHumans},
    {"event", nullptr, false, CheckEvent, RunEvent},
    {"noneutrality", nullptr, true, CheckPlain, RunNoNeutrality},
    {"addofficers", nullptr, true, CheckPlain, RunAddOfficers},
    {"nukes", nullptr, true, CheckPlain, RunNukes},
    {"weather", nullptr, false, CheckWeather, RunWeather},
    {"revolt", nullptr, false, CheckRevolt, RunRevolt},
    {"date", nullptr, false, CheckDate, RunDate},
    {"money", nullptr, true, CheckPlain, RunGoods<kGoodsMoney>},
    {"supplies", nullptr, true, CheckPlain, RunGoods<kGoodsSupplies>},
    {"crudeoil", nullptr, true, CheckPlain, RunGoods<kGoodsCrudeOil>},
    {"fuel", nullptr, true, CheckPlain, RunGoods<kGoodsFuel>},
    {"metal", nullptr, true, CheckPlain, RunGoods<kGoodsMetal>},
    {"energy", nullptr, true, CheckPlain, RunGoods<kGoodsEnergy>},
    {"rarematerials", nullptr, true, CheckPlain, RunGoods<kGoodsRareMaterials>},
    {"instantconstruction", nullptr, false, CheckPlain, RunInstantConstruction},
    {"instantproduction", nullptr, false, CheckPlain, RunInstantConstruction},
    {"inc", nullptr, false, CheckPlain, RunInstantConstruction},
    {"instantresearch", nullptr, false, CheckPlain, RunInstantResearch},
    {"inr", nullptr, false, CheckPlain, RunInstantResearch},
    {"changeowner", nullptr, false, CheckChangeOwner, RunChangeOwner},
    {"changecontroller", nullptr, false, CheckChangeController, RunChangeController},
    {"debug", "fow", false, CheckDebug, RunFogOfWar},
    {"debug", "yesmen", true, CheckDebug, RunYesMen},
};

const CCheat* FindCheat(const CWords& words)
{
    for (const CCheat& cheat : kCheats) {
        // A row with a subWord matches only if both words agree, so "debug" alone or with an
        // unknown second word is no cheat.
        if (!words.empty() && words[0] == cheat.word && (!cheat.subWord || Word(words, 1) == cheat.subWord))
            return &cheat;
    }
    return nullptr;
}

CCheck CheckCheat(const CCheat& cheat, const CWords& words, const CCountryTag& country)
{
    if (cheat.needsCountry && GetCommandCountry(country) == nullptr)
        return Refuse("You play no country.");
    return cheat.check(words, country);
}

// What a command may carry: a few short words.
bool IsSendable(const CWords& words)
{
    if (words.empty() || words.size() > kMaxWords)
        return false;
    for (const CString& word : words) {
        if (word.GetLength() > kMaxWordLength)
            return false;
    }
    return true;
}

// Repeats the word from kCheats. The two spellings must stay equal, or IsAllowedFrom would no
// longer keep this cheat to the host.
bool IsMoreHumans(const CWords& words)
{
    return !words.empty() && words[0] == "morehumans";
}

} // namespace

CConsoleCheatCommand::CConsoleCheatCommand(std::vector<CString> words, const CCountryTag& country, int machineId)
    : CCommand(kType), m_words(std::move(words)), m_country(country), m_machineId(machineId)
{
}

bool CConsoleCheatCommand::IsCheat(const std::vector<CString>& words)
{
    return FindCheat(words) != nullptr;
}

std::unique_ptr<CConsoleCheatCommand> CConsoleCheatCommand::Create(const std::vector<CString>& words,
                                                                   const CCountryTag& country, int machineId,
                                                                   CString& reply)
{
    const CCheat* cheat = FindCheat(words);
    CCheck check = cheat ? CheckCheat(*cheat, words, country) : Refuse(CString());
    reply = check.reply;
    // The limits apply to the rewritten words, so "nukes a b c d" passes as a single word. A
    // rewritten word of more than 32 characters gives null with an empty reply.
    if (!check.words || !IsSendable(*check.words))
        return nullptr;
    // Plain new, because make_unique cannot reach the private constructor.
    return std::unique_ptr<CConsoleCheatCommand>(new CConsoleCheatCommand(std::move(*check.words), country, machineId));
}

void CConsoleCheatCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    writer.WriteInt(kKeywordMachineid, m_machineId);
    // One field per word, all under the same key. Their order carries the meaning, and ReadField
    // rebuilds it by appending.
    for (const CString& word : m_words)
        writer.WriteString(kKeywordArgs, word);
}

void CConsoleCheatCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordMachineid:
        reader.ReadInt(m_machineId);
        break;
    case kKeywordArgs: {
        CString word;
        reader.ReadString(word);
        m_words.push_back(word);
        break;
    }
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CConsoleCheatCommand::IsValid()
{
    if (!IsSendable(m_words))
        return false;
    // A null country is let through, since cheats such as "date" can come from a machine that
    // plays none; CheckCheat refuses it for the rows that need a country.
    if (!m_country.IsNull() && GetCommandCountry(m_country) == nullptr)
        return false;
    const CCheat* cheat = FindCheat(m_words);
    if (!cheat)
        return false;
    const CCheck check = CheckCheat(*cheat, m_words, m_country);
    // Equal words are required, not mere acceptance: a received "weather 99999" comes out of the
    // check as 8760, differs from m_words and is turned down.
    return check.words && *check.words == m_words;
}

std::unique_ptr<CCommand> CConsoleCheatCommand::Clone(const CString&) const
{
    return std::make_unique<CConsoleCheatCommand>(*this);
}

bool CConsoleCheatCommand::IsAllowedFrom(const CCommandSender& sender)
{
    // The machine named in the command must be the one that sent it, since Execute shows the reply
    // on the machine named there.
    if (sender.machineId != m_machineId)
        return false;
    if (IsMoreHumans(m_words))
        return IsHostSender(sender);
    return MayCheatFor(sender, m_country);
}

int CConsoleCheatCommand::GetActingCountryIndex()
{
    return m_country.IsNull() ? kNoActingCountry : m_country.GetIndex();
}

void CConsoleCheatCommand::Execute()
{
    // The game may have changed since the command was made, and the run functions would
    // dereference a country or province that can no longer be found.
    if (!IsValid())
        return;
    // Runs before the test for the typer's machine: leaving earlier on the others would change the
    // game on one machine only.
    const CLines lines = FindCheat(m_words)->run(m_words, m_country);
    CKovIdler* idler = GetCurrentIdler();
    if (idler == nullptr || GetLocalMachineId() != m_machineId)
        return;
    for (const CString& line : lines)
        idler->AddConsoleLine(line);
}
