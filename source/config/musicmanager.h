#pragma once

#include <memory>
#include <random>

#include "morvanelib/core/array.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/events/meantimetohappen.h"

class CEventScope;
class CTokenReader;

// A music track and its weighted chance of coming next.
class CSong : public CPersistent
{
public:
    // "name" is the file in the music folder, "chance" the weight block;
    // other keys are passed over.
    void ReadField(CTokenReader& reader, int key) override;

    const CString& GetFileName() const { return m_fileName; }
    CFixedPoint GetChance(CEventScope& scope) const { return m_chance.Calculate(scope); }

private:
    CString m_fileName;
    CMeanTimeToHappen m_chance;
};

// The tracks of the "music" folder's lists and the ones played last, which
// do not come again until they have left the recent list.
class CMusicManager
{
public:
    CMusicManager() = default;
    CMusicManager(const CMusicManager&) = delete;
    CMusicManager& operator=(const CMusicManager&) = delete;
    ~CMusicManager();

    // Appends the "song" entries of a list.
    void LoadMusicList(std::unique_ptr<CTokenReader> reader);
    // Reads every list of the folder, in listing order.
    void LoadMusicFolder(const CString& folder);
    // "music/" and the file of the track to play next for the scope's
    // country, or "" when no track may come.
    CString PickNextSong(CEventScope& scope);

    int GetCount() const { return m_songs.GetSize(); }

private:
    CArray<CSong*> m_songs;
    CList<const CSong*> m_recent;
    // The picks vary without touching the game's random stream.
    std::minstd_rand m_random;
};

// Created on first use.
CMusicManager& GetMusicManager();
void DestroyMusicManager();
