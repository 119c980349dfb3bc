/*
 * Holds the player's settings of the game on top of the engine's and maps them to and from keyed
 * fields. The constructor sets the defaults, and ReadField then replaces those whose keys appear,
 * so a missing key keeps its default. The autosave interval is an index in memory and a word when
 * saved, both taken from one table. The store library path is not a member: it is read and set
 * through the store's own functions. GetSettings hands out one shared object until DestroySettings
 * releases it.
 */
#include "source/config/settings.h"

#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/store/storelibrary.h"

namespace {

CProcessHolder<CSettings> g_settings;

const char* const kDefaultServerAddress = "lobby.morvane.example";

// The position of a text is the interval itself, so reordering the table would change what the
// stored numbers mean, and kAutosaveCount has to match its length.
const char* const kAutosaveTexts[] = {"NEVER", "MONTHLY", "HALFYEAR", "YEARLY", "FIVE_YEAR"};
constexpr int kAutosaveCount = 5;

// A path the store may not load is bad data: the default stays.
void ReadStoreLibrary(CTokenReader& reader)
{
    CString path;
    reader.ReadString(path);
    if (!SetStoreLibraryPath(path))
        reader.LogProblem("store_library must be an absolute path without \".\" or \"..\" parts: " + path);
}

} // namespace

CSettings::CSettings() : m_serverAddress(kDefaultServerAddress)
{
    for (int group : {9, 6, 7, 8})
        m_outliner.AddTail(group);
    m_categories.SetSize(kCategoryCount);
}

void CSettings::SetAutosaveInterval(int interval)
{
    // The default, this check and ReadAutosave all keep the interval within 0 to 4, so WriteFields
    // finds a text for it each time.
    if (interval >= 0 && interval < kAutosaveCount)
        m_autosaveInterval = interval;
}

void CSettings::WriteFields(CTokenWriter& writer)
{
    CSystemSettings::WriteFields(writer);
    writer.WriteObject(kKeywordMapRenderingOptions, m_mapRenderingOptions);
    writer.WriteString(kKeywordLastplayer, m_lastPlayer);
    writer.WriteString(kKeywordLasthost, m_lastHost);
    writer.WriteString(kKeywordServeradress, m_serverAddress);
    writer.WriteString(kKeywordAutosave, AutosaveIntervalToText(m_autosaveInterval));
    writer.WriteBool(kKeywordSimple, m_simple);
    writer.WriteIntVector(kKeywordCategories, m_categories);
    writer.WriteIntList(kKeywordOutliner, m_outliner);
    // The key is left out while no path is set, so the file does not gain an empty path that would
    // be checked on the next load.
    if (!GetStoreLibrarySetting().IsEmpty())
        writer.WriteString(kKeywordStoreLibrary, GetStoreLibrarySetting());
}

void CSettings::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordMapRenderingOptions:
        reader.ReadObject(&m_mapRenderingOptions);
        break;
    case kKeywordLastplayer:
        reader.ReadString(m_lastPlayer);
        break;
    case kKeywordLasthost:
        reader.ReadString(m_lastHost);
        break;
    case kKeywordServeradress: {
        // A local address would lock the player out of the real lobby.
        CString address;
        reader.ReadString(address);
        // The address held so far stays in that case, which is the default unless another was set
        // before.
        if (address != "localhost")
            m_serverAddress = address;
        break;
    }
    case kKeywordAutosave:
        ReadAutosave(reader);
        break;
    case kKeywordOutliner:
        // The stored groups replace the constructor's four instead of joining them, so an empty
        // stored list leaves no group open.
        m_outliner.RemoveAll();
        reader.ReadIntList(m_outliner);
        break;
    case kKeywordSimple:
        reader.ReadBool(m_simple);
        break;
    case kKeywordCategories:
        reader.ReadIntsIntoArray(m_categories);
        break;
    case kKeywordStoreLibrary:
        ReadStoreLibrary(reader);
        break;
    default:
        // Keys that are not the game's own belong to the engine's settings, whose fields
        // WriteFields saves first.
        CSystemSettings::ReadField(reader, key);
        break;
    }
}

// An empty text keeps the interval; an unknown one is bad data.
void CSettings::ReadAutosave(CTokenReader& reader)
{
    CString text;
    reader.ReadString(text);
    if (text.IsEmpty())
        return;
    // "HALFYEAR" gives 2 and is stored, while a text missing from the table gives -1 and marks the
    // input as malformed, with the old interval kept.
    const int interval = AutosaveTextToInterval(text);
    if (interval < 0)
        reader.SetMalformed();
    else
        m_autosaveInterval = interval;
}

CSettings* GetSettings()
{
    return &g_settings.Get();
}

void DestroySettings()
{
    g_settings.Release();
}

CString AutosaveIntervalToText(int interval)
{
    if (interval < 0 || interval >= kAutosaveCount)
        return CString();
    return kAutosaveTexts[interval];
}

int AutosaveTextToInterval(const CString& text)
{
    for (int interval = 0; interval < kAutosaveCount; ++interval) {
        if (text == kAutosaveTexts[interval])
            return interval;
    }
    return -1;
}
