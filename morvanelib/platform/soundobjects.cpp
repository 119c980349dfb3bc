/*
 * Keeps the process-wide sound and music objects in one holder template: asking before an object
 * is installed creates the silent kind, and an installed object is owned by the holder, which
 * deletes its predecessor.
 */
#include <memory>

#include "morvanelib/platform/music.h"
#include "morvanelib/platform/sound.h"

namespace {

// One process-wide object, silent until another is installed.
template <typename TObject, typename TSilent>
class CInstalledObject
{
public:
    TObject* Get()
    {
        if (!m_object)
            m_object = std::make_unique<TSilent>();
        return m_object.get();
    }

    void Install(TObject* object)
    {
        // Resetting a unique_ptr to the pointer it already holds would delete the object still in
        // use.
        if (m_object.get() != object)
            m_object.reset(object);
    }

private:
    std::unique_ptr<TObject> m_object;
};

CInstalledObject<CSound, CNullSound> g_sound;
CInstalledObject<CMusic, CNullMusic> g_music;

} // namespace

CSound* GetSound()
{
    return g_sound.Get();
}

void SetSound(CSound* sound)
{
    g_sound.Install(sound);
}

CMusic* GetMusic()
{
    return g_music.Get();
}

void SetMusic(CMusic* music)
{
    g_music.Install(music);
}
