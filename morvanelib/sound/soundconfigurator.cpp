/*
 * Turns the blocks of a sound definition file into loaded sounds. ReadSoundDefinitionBlocks makes
 * one configurator for each block, lets the reader fill it and then calls Load, which passes the
 * collected settings to the sound object. Load must come last, since the fields may stand in any
 * order in the block.
 */
#include "morvanelib/sound/soundconfigurator.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/sound.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/lexer.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{

void LogDefinitionError(CTokenReader& reader, const char* problem)
{
    CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
        << problem << " in file " << reader.GetFileName() << " near line "
        << reader.GetLineNumber() << "\n";
}

} // namespace

CSoundConfigurator::CSoundConfigurator(CString name) : m_name(std::move(name)) {}

void CSoundConfigurator::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordFile:
        ReadFile(reader);
        break;
    case kKeywordVolume:
        reader.ReadInt(m_volume);
        break;
    case kKeywordPitch:
        reader.ReadInt(m_pitch);
        break;
    case kKeywordPan:
        reader.ReadInt(m_pan);
        break;
    case kKeywordVoicetype:
        // Any word other than "single" allows several copies.
        m_multiInstance = CString(reader.GetValue().text) != "single";
        break;
    default:
        CPersistent::ReadField(reader, key);
    }
}

void CSoundConfigurator::ReadFile(CTokenReader& reader)
{
    reader.ReadString(m_file);
}

void CSoundConfigurator::Load()
{
    CSound* sound = GetSound();
    // The id is read once and serves the loading, the name and the settings before TakeSoundId is
    // called.
    const int id = GetNextSoundId();
    sound->LoadSound(id, m_file, m_multiInstance);
    AddSoundName(m_name, id);
    sound->SetSoundVolumeFactor(static_cast<float>(m_volume), id);
    // -1 means that the block gave no pitch, and no frequency is set then.
    if (m_pitch != -1)
        sound->SetFrequency(id, m_pitch);
    if (m_pan != 0)
        sound->SetPan(id, m_pan);
    TakeSoundId();
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_DEBUG)
        << "Loaded sound " << m_file << " " << GetNextSoundId() << " " << m_volume << "\n";
}

void ReadSoundDefinitionBlocks(CTokenReader& reader, CSoundConfiguratorMaker make)
{
    CLexer& lexer = *reader.GetLexer();
    for (;;) {
        lexer.Peek();
        const int type = lexer.GetToken().type;
        if (type == kTokenEnd)
            return;
        if (type == kTokenCloseBrace) {
            // The brace was only peeked at; without taking it the loop would meet it again.
            lexer.NextToken();
            LogDefinitionError(reader, "Unmatched '}'");
            continue;
        }
        reader.NextKey();
        if (reader.GetValue().type != kTokenOpenBrace) {
            LogDefinitionError(reader, "Sound definition without a block");
            continue;
        }
        // A fresh configurator for each block, so that a setting left out gets its default and not
        // the previous sound's value.
        const std::unique_ptr<CSoundConfigurator> configurator = make(reader.GetKey().text);
        reader.ReadObject(configurator.get());
        configurator->Load();
    }
}
