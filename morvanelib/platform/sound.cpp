/*
 * Holds the process-wide sound player and the table from sound names to ids, and builds the
 * simpler play calls on Play. The PlayOneOf methods choose an id at random and pass it to
 * PlaySound, which supplies the master volume. Names and the id counter are kept apart from the
 * player, so they outlast its replacement.
 */
#include "morvanelib/platform/sound.h"

#include <cstdlib>

#include "morvanelib/core/ternary.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/sound/soundconfigurator.h"

namespace
{

std::unique_ptr<CSound> g_sound;

using CSoundNameTable = CTernary<int, -1>;
CProcessHolder<CSoundNameTable> g_soundNames;
int g_nextSoundId = 0;

constexpr int kUnusedPan = 128;

std::unique_ptr<CSoundConfigurator> MakeConfigurator(const CString& name)
{
    return std::make_unique<CSoundConfigurator>(name);
}

} // namespace

void CSound::ReadSoundDefinitions(CTokenReader& reader)
{
    ReadSoundDefinitionBlocks(reader, &MakeConfigurator);
}

void CSound::PlayOneOf5(int id0, int id1, int id2, int id3, int id4)
{
    const int ids[] = {id0, id1, id2, id3, id4};
    // The remainder is an index from 0 to 4; an id passed twice is twice as likely to be chosen.
    PlaySound(ids[std::rand() % 5]);
}

void CSound::PlayOneOf4(int id0, int id1, int id2, int id3)
{
    const int ids[] = {id0, id1, id2, id3};
    PlaySound(ids[std::rand() % 4]);
}

void CSound::PlayOneOf3(int id0, int id1, int id2)
{
    const int ids[] = {id0, id1, id2};
    PlaySound(ids[std::rand() % 3]);
}

void CSound::PlayOneOf2(int id0, int id1)
{
    const int ids[] = {id0, id1};
    PlaySound(ids[std::rand() % 2]);
}

void CSound::PlaySound(int id)
{
    Play(id, false, m_masterVolume, kUnusedPan);
}

void CSound::PlaySoundEx(int id, bool loop)
{
    Play(id, loop, m_masterVolume, kUnusedPan);
}

void CSound::SetEnabled(bool enabled)
{
    m_enabled = enabled;
}

int CSound::FindSound(const CString& name, bool warn)
{
    const int id = g_soundNames.Get().Find(name);
    // A negative id means not found, here and in AddSoundName, so registered ids must be 0 or
    // above.
    if (id < 0 && warn)
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Sound " << name << " not found.\n";
    return id;
}

void CSound::PlayNamed(const CString& name)
{
    PlaySound(FindSound(name, true));
}

CSound* GetSound()
{
    if (!g_sound)
        g_sound = std::make_unique<CNullSound>();
    return g_sound.get();
}

void SetSound(std::unique_ptr<CSound> sound)
{
    g_sound = std::move(sound);
}

void ReleaseSound()
{
    g_sound.reset();
}

void AddSoundName(const CString& name, int id)
{
    CSoundNameTable& table = g_soundNames.Get();
    if (table.Find(name) >= 0) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Duplicate sound: " << name << "\n";
        // The first id registered under a name stays in force.
        return;
    }
    table.Add(name, id);
}

int GetNextSoundId()
{
    // Reading does not use up the id: two calls in a row give the same number until TakeSoundId
    // moves on.
    return g_nextSoundId;
}

void TakeSoundId()
{
    ++g_nextSoundId;
}

void ReleaseSoundNames()
{
    g_soundNames.Release();
    // Numbering restarts along with the empty table, so an id kept from before may come to mean
    // another sound.
    g_nextSoundId = 0;
}
