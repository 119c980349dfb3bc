/*
 * Loads the scenario's history files and brings the world to a chosen date. LoadHistory creates an
 * empty history for each province and country, fills them from the files, and then reads
 * relations, wars and leaders. Execute plays the entries between two dates as often as needed, in
 * either direction. MoveToGameState then hands wars and relations to the running game, after which
 * Execute refuses to run until Reset or a new load. The wars own their entries; m_wars only refers
 * to them.
 */
#include "source/history/historydatabase.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <set>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/country/countryhistory.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/history/diplomatichistory.h"
#include "source/map/area.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/units/leader.h"

namespace
{

std::unique_ptr<CHistoryDataBase> g_historyDataBase;

// Room for a province folder of one file per province.
constexpr std::size_t kExpectedFiles = 12000;

// A file of a history sub-folder: its name relative to the sub-folder,
// lower-cased, and the path to open.
struct CHistoryFile
{
    CString name;
    CString path;
};

CString Lower(CString text)
{
    text.ToLower();
    return text;
}

CString FileNameOf(const CString& path)
{
    return path.Mid(path.ReverseFind('/', -1) + 1, path.GetLength());
}

// The name is lower-cased for comparing and sorting, while the path keeps the case found on disk
// so that the file can be opened.
void CollectFiles(const CString& directory, const CString& prefix, std::vector<CHistoryFile>& files)
{
    const CList<CString> names = GetSystemInterface()->ListFiles(directory, ".txt", false);
    for (const auto* node = names.GetHead(); node; node = node->next)
        files.push_back({Lower(prefix + node->value), directory + "/" + node->value});
}

// The folder's own files and, when asked, those of its sub-folders one
// level down, named "sub\file".
std::vector<CHistoryFile> CollectFolder(const CString& directory, bool withSubfolders)
{
    std::vector<CHistoryFile> files;
    files.reserve(kExpectedFiles);
    CollectFiles(directory, CString(), files);
    if (!withSubfolders)
        return files;
    const CList<CString> folders = GetSystemInterface()->ListDirectories(directory);
    for (const auto* node = folders.GetHead(); node; node = node->next) {
        // Version control folders are not game data and are passed over.
        if (!(node->value == ".svn"))
            CollectFiles(directory + "/" + node->value, node->value + "\\", files);
    }
    return files;
}

void SortByName(std::vector<CHistoryFile>& files)
{
    std::sort(files.begin(), files.end(), [](const CHistoryFile& a, const CHistoryFile& b) { return a.name < b.name; });
}

// The base files that the mod does not have, then the mod's files, each
// part in the order of the lower-cased names.
std::vector<CHistoryFile> ListHistoryFiles(const char* subfolder, bool withSubfolders)
{
    const CDirectorySettings& folders = *GetDirectorySettings();
    // The base mode lists only the game's files, the replace mode only the mod's, and other modes
    // merge both. With a.txt and b.txt in the game and b.txt and c.txt in the mod, a merge gives
    // the game's a.txt, then the mod's b.txt and c.txt.
    const int mode = folders.GetModMode(kFolderHistory);
    std::vector<CHistoryFile> modFiles;
    if (mode != kModeBase)
        modFiles = CollectFolder(folders.GetModPath(kFolderHistory) + "/" + subfolder, withSubfolders);
    std::vector<CHistoryFile> files;
    if (mode != kModeReplace) {
        std::set<CString> modNames;
        // Files replace each other by name, not by the province or country they describe. Two
        // differently named files for one province are both read into its history, the mod's after
        // the game's.
        for (const CHistoryFile& file : modFiles)
            modNames.insert(file.name);
        for (CHistoryFile& file : CollectFolder(folders.GetGamePath(kFolderHistory) + "/" + subfolder, withSubfolders)) {
            if (!modNames.count(file.name))
                files.push_back(std::move(file));
        }
    }
    SortByName(files);
    SortByName(modFiles);
    files.insert(files.end(), modFiles.begin(), modFiles.end());
    return files;
}

void LogLoaded(const CString& subject, const char* what, int count)
{
    CLogStream(__FILE__, __LINE__, LOG_SETUP) << "History loaded for #" << subject << what << count << "\n";
}

void ExecuteHistory(CHistoryContainer* history, const CKovDate& from, const CKovDate& to)
{
    // Slots without a province or country hold no history.
    if (history)
        history->ExecuteBetween(from, to);
}

void ExecuteLeaders(const CCountryHistory* history, const CKovDate& from, const CKovDate& to)
{
    if (!history)
        return;
    // Leaders belong to the country, not to its history, so they are reached through the owner.
    for (const auto* node = history->GetOwner()->GetLeaders().GetHead(); node; node = node->next)
        node->value->GetHistory().ExecuteBetween(from, to);
}

// A number of 1 or more, below the largest, keeps numbering going after it;
// a leader without a known country is dropped.
bool ReadLeader(CTokenReader& reader)
{
    const int number = reader.GetKey().GetInt();
    if (number <= 0 || number == INT_MAX) {
        LogDataError(reader, CString("Bad leader number ") + reader.GetKey().text);
        // The value must be skipped, or its contents would be read as the next leader numbers.
        reader.SkipValue();
        return false;
    }
    // The leader is held here until a country takes it over, so each early return deletes it.
    auto leader = std::make_unique<CLeader>();
    leader->TakeId(static_cast<unsigned int>(number));
    if (!ReadBlockInto(reader, *leader))
        return false;
    const CCountryTag& tag = leader->GetCountryTag();
    CCountry* country = tag.IsNull() ? nullptr : tag.GetCountry();
    if (!country) {
        LogDataError(reader, "Leader " + CString::FromInt(number) + " has no known country");
        return false;
    }
    country->AddLeader(leader.release());
    return true;
}

// The scenario numbers its leaders anew.
void DeleteLeaders()
{
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 0; index < countries.GetCount(); ++index) {
        if (CCountry* country = countries.GetCountry(index))
            country->DeleteLeaders();
    }
    // Numbering starts at 1 again only after the old leaders are gone, so that old and new numbers
    // do not meet.
    SetNextLeaderId(1);
}

} // namespace

CHistoryDataBase::CHistoryDataBase() : m_diplomacy(std::make_unique<CDiplomaticHistory>())
{
}

// The shut-down comes after the world is released: the wars still held have
// no countries left to leave.
CHistoryDataBase::~CHistoryDataBase()
{
    // Unlinking must come first. The entries in m_wars belong to the wars deleted next, and the
    // container's own destructor would otherwise delete them a second time.
    m_wars.Reset();
    m_activeWars.DeleteAll();
    m_inactiveWars.DeleteAll();
}

// The order matters. Histories must exist before the province and country files look them up. The
// leaders folder is read before the unnumbered leaders get numbers, and the next free number is
// kept last, when all the scenario's leaders have theirs.
void CHistoryDataBase::LoadHistory()
{
    Reset();
    DeleteLeaders();
    CreateHistories();
    LoadProvinces();
    LoadCountries();
    LoadDiplomacy();
    LoadWars();
    LoadLeaders();
    NumberCountryLeaders();
    m_newGameLeaderId = GetNextLeaderId();
}

void CHistoryDataBase::CreateHistories()
{
    const CMap* map = GetMap();
    const int provinces = map ? map->GetNumProvinces() : 0;
    // The position in the vector is the province id, so ids without a province leave a null slot
    // instead of moving the others up.
    m_provinces.resize(provinces);
    for (int id = 0; id < provinces; ++id) {
        if (CProvince* province = map->GetProvince(id))
            m_provinces[id] = std::make_unique<CProvinceHistory>(province);
    }
    const CCountryDataBase& countries = GetCountryDataBase();
    m_countries.resize(countries.GetCount());
    for (int index = 0; index < countries.GetCount(); ++index) {
        if (CCountry* country = countries.GetCountry(index)) {
            m_countries[index] = std::make_unique<CCountryHistory>(country);
            // Leaders in the country files must wait for their numbers until the leaders folder
            // has been read; NumberCountryLeaders then supplies them.
            m_countries[index]->LeaveLeadersUnnumbered();
        }
    }
}

// The province id is the number that begins the file's own name.
void CHistoryDataBase::LoadProvinces()
{
    for (const CHistoryFile& file : ListHistoryFiles("provinces", true)) {
        // Names from sub-folders carry the folder and a backslash in front, which are cut off
        // first: "north\12 - x.txt" becomes "12 - x.txt", and the id is 12.
        const int id = FileNameOf(file.name.Mid(file.name.ReverseFind('\\', -1) + 1, file.name.GetLength())).ToInt();
        CProvinceHistory* history = GetProvinceHistory(id);
        // Id 0 is refused even when the map has a province in that slot.
        if (id < 1 || !history) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "No province " << id << " on the map for the history file " << file.path << "\n";
            continue;
        }
        history->Read(*OpenDataFile(file.path));
        LogLoaded(CString::FromInt(id) + " filename = " + file.path, " entires = ", history->GetEntryCount());
    }
}

// The first three letters of the name, in any case, are the tag.
void CHistoryDataBase::LoadCountries()
{
    for (const CHistoryFile& file : ListHistoryFiles("countries", false)) {
        // The name was lower-cased for sorting, so the letters are raised again for the look-up:
        // "abc - x.txt" gives "ABC".
        CString letters = file.name.Mid(0, 3);
        letters.ToUpper();
        const CCountryTag tag = LookupCountryTag(letters);
        CCountryHistory* history = GetCountryHistory(tag);
        if (tag.IsNull() || !history) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Unknown history file in country database - " << file.path << "\n";
            continue;
        }
        history->Read(*OpenDataFile(file.path));
        LogLoaded(tag.GetString() + " filename = " + file.path, " entires = ", history->GetEntryCount());
    }
    ReportMissingCountries();
}

void CHistoryDataBase::ReportMissingCountries() const
{
    for (std::size_t index = 1; index < m_countries.size(); ++index) {
        const CCountryHistory* history = m_countries[index].get();
        // The test is for entries, not for files, so a country whose file holds no entries is
        // reported too. Index 0 and the rebels are left out.
        if (!history || history->GetEntryCount() > 0)
            continue;
        const CCountryTag& tag = history->GetOwner()->GetCountryTag();
        if (!tag.IsRebelTag())
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << tag.GetString() << " - " << tag.GetName() << " is missing a history file.\n";
    }
}

void CHistoryDataBase::LoadDiplomacy()
{
    // All files feed the same history, which sorts their entries by date, so relations from
    // different files run in one sequence.
    for (const CHistoryFile& file : ListHistoryFiles("diplomacy", false))
        m_diplomacy->ParseBlock(*OpenDataFile(file.path));
}

// Every war entry is also listed in the collective history, so that all
// wars run in one date order.
void CHistoryDataBase::LoadWars()
{
    for (const CHistoryFile& file : ListHistoryFiles("wars", false)) {
        auto* war = new CWar();
        // A war starts out as inactive. SortWars moves it once executed entries have made it
        // active. The list also owns the war from here on.
        m_inactiveWars.AddTail(war);
        CWarHistory& history = war->GetHistory();
        history.Read(*OpenDataFile(file.path));
        // Both lists now hold the same entry pointers. Only the war's own history may delete them,
        // so m_wars must be emptied with Reset and never with DeleteAll.
        for (const auto* node = history.GetEntries().GetHead(); node; node = node->next)
            m_wars.AddEntry(node->value);
        LogLoaded(file.path, " entries = ", history.GetEntryCount());
    }
}

// Each key of a leader file is a leader's number, its block the leader.
void CHistoryDataBase::LoadLeaders()
{
    for (const CHistoryFile& file : ListHistoryFiles("leaders", false)) {
        int leaders = 0;
        ReadPairs(*OpenDataFile(file.path), [&leaders](CTokenReader& reader, int) {
            // The leader's number is taken from the reader's current key, so the key parameter is
            // not needed. Only leaders that found a country are counted.
            if (ReadLeader(reader))
                ++leaders;
        });
        LogLoaded(file.path, " leaders = ", leaders);
    }
}

// The countries' own leader blocks without a number are numbered after
// every number the leaders folder gave, so that none shadows another.
void CHistoryDataBase::NumberCountryLeaders()
{
    for (const auto& history : m_countries) {
        if (!history)
            continue;
        for (const auto* node = history->GetOwner()->GetLeaders().GetHead(); node; node = node->next) {
            // Leaders that already have a number keep it.
            if (!node->value->IsRegistered())
                node->value->AssignNewId();
        }
    }
}

void CHistoryDataBase::Execute(const CKovDate& from, const CKovDate& to)
{
    // After the hand-over the game holds the same wars and relation entries, and entries of active
    // wars may have been deleted, so the lists here can't be played again.
    if (m_handedOver) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "History handed over to the game is not executed again from " << from.ToString() << " to "
            << to.ToString() << "\n";
        return;
    }
    // With equal dates there is nothing to play, and only the owner areas are rebuilt.
    if (!(from == to)) {
        CLogStream(__FILE__, __LINE__, LOG_GAME)
            << "Executing History from " << from.ToString() << " to  " << to.ToString() << "\n";
        // The direction comes from the dates: each container runs forward when the second date is
        // later, backward otherwise. The groups keep this order both ways. The wars are sorted
        // after their entries have run, since those decide which wars are active.
        for (const auto& history : m_provinces)
            ExecuteHistory(history.get(), from, to);
        for (const auto& history : m_countries) {
            ExecuteHistory(history.get(), from, to);
            ExecuteLeaders(history.get(), from, to);
        }
        m_diplomacy->ExecuteBetween(from, to);
        m_wars.ExecuteBetween(from, to);
        SortWars();
    }
    BuildAllOwnerAreas();
}

// Wars that began move to the active list, wars that ended to the inactive
// one.
void CHistoryDataBase::SortWars()
{
    // The loop walks a copy because it removes wars from the original list on the way. The second
    // copy is taken after the first loop and so includes the wars just moved; these are active and
    // stay where they are.
    const CList<CWar*> inactive = m_inactiveWars;
    for (const auto* node = inactive.GetHead(); node; node = node->next) {
        if (node->value->IsActive()) {
            m_inactiveWars.Remove(node->value);
            m_activeWars.AddTail(node->value);
        }
    }
    const CList<CWar*> active = m_activeWars;
    for (const auto* node = active.GetHead(); node; node = node->next) {
        if (!node->value->IsActive()) {
            m_activeWars.Remove(node->value);
            m_inactiveWars.AddTail(node->value);
        }
    }
}

// A second hand-over would list the wars and relations twice.
void CHistoryDataBase::MoveToGameState(const CKovDate& date)
{
    if (m_handedOver) {
        CLogStream(__FILE__, __LINE__, LOG_GAME) << "History already handed over to the game\n";
        return;
    }
    CCurrentGameState& state = GetCurrentGameState();
    CDiplomaticHistory& relations = state.GetDiplomacy().GetHistory();
    for (const auto* node = m_diplomacy->GetEntries().GetHead(); node; node = node->next) {
        // An entry dated on the hand-over day itself still goes along; later ones stay behind. The
        // game's history receives pointers only, while m_diplomacy remains the owner, so the game
        // must let go of them before Reset deletes them.
        if (!(date < node->value->GetDate()))
            relations.AddEntry(node->value);
    }
    for (const auto* node = m_inactiveWars.GetHead(); node; node = node->next) {
        // A war whose first entry lies after the date has not begun and is not a previous war, so
        // it stays in the database alone.
        if (!(date < node->value->GetFirstHistoryDate()))
            state.GetPreviousWars().AddTail(node->value);
    }
    for (const auto* node = m_activeWars.GetHead(); node; node = node->next) {
        // Entries later than the state's date are deleted, as the game itself now decides how the
        // war goes on. m_wars still refers to them, so it must not be walked afterwards; the flag
        // set below makes Execute refuse.
        node->value->GetHistory().DeleteEntriesAfter(state.GetDate());
        state.GetActiveWars().AddTail(node->value);
    }
    m_handedOver = true;
}

void CHistoryDataBase::RemoveWar(CWar* war)
{
    // A war can be in either list, so both are tried. It is unlinked, not deleted, and its entries
    // in m_wars are not touched.
    m_activeWars.Remove(war);
    m_inactiveWars.Remove(war);
}

void CHistoryDataBase::Reset()
{
    m_provinces.clear();
    m_countries.clear();
    m_diplomacy = std::make_unique<CDiplomaticHistory>();
    // This must come before the wars are deleted, because the entries listed here go with them.
    m_wars.Reset();
    for (CList<CWar*>* wars : {&m_activeWars, &m_inactiveWars}) {
        // The wars are moved to a local list first, so that a RemoveWar call made while they are
        // taken apart does not disturb the walk. Every war leaves its sides before the first one
        // is deleted.
        CList<CWar*> owned = *wars;
        wars->RemoveAll();
        for (const auto* node = owned.GetHead(); node; node = node->next)
            node->value->LeaveAllSides();
        owned.DeleteAll();
    }
    // Cleared last, so that the newly loaded history can be executed and handed over again.
    m_handedOver = false;
}

CProvinceHistory* CHistoryDataBase::GetProvinceHistory(int id) const
{
    // Null means either an id outside the map or a slot without a province, so callers may pass
    // any number read from a file name.
    return id >= 0 && id < static_cast<int>(m_provinces.size()) ? m_provinces[id].get() : nullptr;
}

CCountryHistory* CHistoryDataBase::GetCountryHistory(const CCountryTag& tag) const
{
    const int index = tag.GetIndex();
    return index >= 0 && index < static_cast<int>(m_countries.size()) ? m_countries[index].get() : nullptr;
}

CHistoryDataBase& GetHistoryDataBase()
{
    // Created on first use, so a call after DestroyHistoryDataBase makes a new, empty database.
    if (!g_historyDataBase)
        g_historyDataBase = std::make_unique<CHistoryDataBase>();
    return *g_historyDataBase;
}

void DestroyHistoryDataBase()
{
    g_historyDataBase.reset();
}

void ForgetHistoryWar(CWar* war)
{
    // Asks the pointer directly, because GetHistoryDataBase would create a database only to remove
    // a war from it. During DestroyHistoryDataBase the pointer is already null, so calls made by
    // dying wars do nothing.
    if (g_historyDataBase)
        g_historyDataBase->RemoveWar(war);
}
