/*
 * Reads song entries from the data files of a folder and draws the next track by weighted chance.
 * Loading only appends to one array, whose songs the destructor frees. Each pick scores the songs
 * that are not in the recent list, and the winner joins that list as a plain pointer to a song of
 * the array. The one shared manager is made on first request and lives until DestroyMusicManager.
 */
#include "source/config/musicmanager.h"

#include <cstdint>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"

namespace
{

std::unique_ptr<CMusicManager> g_musicManager;

// A track stays out of the picks while it is among the last ones played.
constexpr int kRecentKept = 6;

} // namespace

void CSong::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordName)
        m_fileName = reader.GetValue().text;
    else if (key == kKeywordChance)
        reader.ReadObject(&m_chance);
    else
        reader.SkipValue();
}

CMusicManager::~CMusicManager()
{
    for (CSong* song : m_songs)
        delete song;
}

void CMusicManager::LoadMusicList(std::unique_ptr<CTokenReader> reader)
{
    while (NextBlockEntry(*reader)) {
        if (reader->GetKey().type != kKeywordSong) {
            reader->SkipValue();
            continue;
        }
        CSong* song = new CSong;
        m_songs.Add(song);
        reader->ReadObject(song);
    }
    CLogStream(__FILE__, __LINE__, LOG_SETUP) << "Loaded " << m_songs.GetSize() << " songs.\n";
}

void CMusicManager::LoadMusicFolder(const CString& folder)
{
    const CList<CString> names = GetSystemInterface()->ListFiles(folder, ".txt", false);
    for (const auto* node = names.GetHead(); node; node = node->next)
        LoadMusicList(OpenDataFile(folder + "/" + node->value));
}

CString CMusicManager::PickNextSong(CEventScope& scope)
{
    const CSong* best = nullptr;
    std::int64_t bestWeight = 0;
    for (const CSong* song : m_songs) {
        if (m_recent.Contains(song))
            continue;
        // The raw chance is multiplied by 5 to 9, so a raw 1000 scores 5000 to 9000 and a raw 2000
        // scores 10000 to 18000 and beats it each time. 64 bits leave room for the product.
        const std::int64_t spread = 5000 + 1000 * static_cast<std::int64_t>(m_random() % 5);
        const std::int64_t weight = song->GetChance(scope).GetRaw() * spread / 1000;
        // A weight of zero or below cannot win, and on a tie the song loaded earlier stays.
        if (weight > bestWeight) {
            best = song;
            bestWeight = weight;
        }
    }
    // The oldest leaves before the new one joins, so the list holds at most six. At six it leaves
    // even when no song was found, which frees a track for the next call.
    if (m_recent.GetSize() >= kRecentKept)
        m_recent.RemoveHead();
    if (!best)
        return CString();
    m_recent.AddTail(best);
    return "music/" + best->GetFileName();
}

CMusicManager& GetMusicManager()
{
    if (!g_musicManager)
        g_musicManager = std::make_unique<CMusicManager>();
    return *g_musicManager;
}

void DestroyMusicManager()
{
    g_musicManager.reset();
}
