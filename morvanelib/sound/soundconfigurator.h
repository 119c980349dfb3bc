#pragma once

#include <memory>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CTokenReader;

// One block of the sound definition file while it is read: the block's key
// names the sound, "file" its WAVE file, "volume" its volume factor, "pitch"
// its frequency in hertz, "pan" its stereo position and "voicetype" "single"
// a sound that plays one copy at a time.
class CSoundConfigurator : public CPersistent
{
public:
    explicit CSoundConfigurator(CString name);

    void ReadField(CTokenReader& reader, int key) override;
    // Loads the sound into the installed sound object under the next id and
    // gives the name that id.
    void Load();

protected:
    // The file as it stands; a game resolves it against its data folders.
    virtual void ReadFile(CTokenReader& reader);

    CString m_file;

private:
    CString m_name;
    int m_pitch = -1;
    int m_pan = 0;
    bool m_multiInstance = true;
    int m_volume = 1;
};

using CSoundConfiguratorMaker = std::unique_ptr<CSoundConfigurator> (*)(const CString& name);

// Reads every "name = { ... }" block up to the end of the input into a
// configurator of the maker and loads it. A definition loads even after an
// earlier block was in error; a value that is no block, and a stray "}", are
// logged and passed over.
void ReadSoundDefinitionBlocks(CTokenReader& reader, CSoundConfiguratorMaker make);
