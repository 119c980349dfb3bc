/*
 * Loads, checks and saves the player's settings file. ReadField passes the gui and graphics blocks
 * to their own objects and finds the other keys in kValues, the table that WriteFields walks too,
 * so an entry added there is both read and saved. Load ends by fitting the graphics values to the
 * hardware, and Save builds a second file before it replaces the old one.
 */
#include "morvanelib/settings/systemsettings.h"

#include <cstdio>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bufferedfile.h"
#include "morvanelib/io/filepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/machineinfo.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/cpuspeedreport.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace
{
const CString kSettingsFile("settings.txt");

// The eight values in the order in which they are written.
struct CSettingsValue
{
    int key;
    // A pointer to member names the field but no object, so one constant table serves any settings
    // object through this->*.
    float CSystemSettings::*value;
};
const CSettingsValue kValues[] = {
    {kKeywordSoundFxVolume, &CSystemSettings::m_soundFxVolume},
    {kKeywordMusicVolume, &CSystemSettings::m_musicVolume},
    {kKeywordScrollSpeed, &CSystemSettings::m_scrollSpeed},
    {kKeywordCameraRotationSpeed, &CSystemSettings::m_cameraRotationSpeed},
    {kKeywordZoomSpeed, &CSystemSettings::m_zoomSpeed},
    {kKeywordMouseSpeed, &CSystemSettings::m_mouseSpeed},
    {kKeywordMasterVolume, &CSystemSettings::m_masterVolume},
    {kKeywordAmbientVolume, &CSystemSettings::m_ambientVolume},
};

const char* GetArchitectureText(EProcessorArchitecture architecture)
{
    // Without a default label a compiler can warn when a new architecture is not handled; the
    // return after the switch catches the unknown one.
    switch (architecture)
    {
    case EProcessorArchitecture::kX86:
        return "CPU type: x86";
    case EProcessorArchitecture::kItanium:
        return "CPU type: Intel Itanium";
    case EProcessorArchitecture::kX64:
        return "CPU type: x64";
    case EProcessorArchitecture::kUnknown:
        break;
    }
    return "CPU type: Unknown";
}

// What the system does not tell is left out of the report. Without a
// worker thread the start-up waits for the clock's second here.
void ReportMachine(int (*measureCpuSpeed)())
{
    const std::uint64_t memory = GetTotalPhysicalMemory();
    if (memory > 0)
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE)
            << "System memory:   " << GetReportedMemoryMegabytes(memory) << "MB\n";
    // The measure is handed over uncalled. Only when Start returns false is it called here, and
    // its line is then logged before the processor count.
    if (!CCpuSpeedReport::Start(measureCpuSpeed, LOG_KERNEL_RELEASE, __FILE__, __LINE__))
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << GetCpuSpeedLine(measureCpuSpeed());
    const int processors = GetProcessorCount();
    if (processors > 0)
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Number of processors: " << processors << "\n";
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << GetArchitectureText(GetProcessorArchitecture()) << "\n";
}
} // namespace

void CSystemSettings::WriteFields(CTokenWriter& writer)
{
    // m_loaded and m_modName are not part of what is written here.
    writer.WriteObject(kKeywordGui, m_gui);
    writer.WriteObject(kKeywordGraphics, m_graphics);
    for (const CSettingsValue& value : kValues)
        writer.WriteFloat(value.key, this->*value.value);
}

// A key that the settings do not know is passed over with its whole value,
// so that the keys after it are still read.
void CSystemSettings::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordGui)
        return reader.ReadObject(&m_gui);
    if (key == kKeywordGraphics)
        return reader.ReadObject(&m_graphics);
    for (const CSettingsValue& value : kValues)
    {
        if (key == value.key)
            return reader.ReadFloat(this->*value.value);
    }
    reader.SkipValue();
}

void CSystemSettings::Load(int (*measureCpuSpeed)())
{
    // Set before anything is read, so it tells that loading was begun, not that a file was found.
    m_loaded = true;
    // A missing file is no error: the members keep the values they have, the defaults in a fresh
    // object.
    if (GetSystemInterface()->FileExists(kSettingsFile))
    {
        CTokenReader reader(new CTextLexer(new CBufferedFile(kSettingsFile, 1, false, CString())),
                            CString("UNNAMED_SESSION"));
        Read(reader);
    }
    ReportMachine(measureCpuSpeed);
    // Has to follow the reading, since it corrects the values now held; run earlier, it would have
    // its corrections overwritten by the file.
    m_graphics.DetectHardware();
}

// Written aside and renamed into place, so that a failed save leaves the old
// file whole.
void CSystemSettings::Save()
{
    const CString temporary = kSettingsFile + ".tmp";
    {
        // The inner block destroys the writer before the file is renamed.
        CTokenWriter writer(temporary, false, false, 0);
        // The call is virtual, so the keys that a derived class adds in its override are saved as
        // well.
        WriteFields(writer);
    }
    GetSystemInterface()->MakeFileWritable(kSettingsFile);
    if (std::rename(FindPathIgnoringCase(temporary).GetCharPtr(), FindPathIgnoringCase(kSettingsFile).GetCharPtr()) != 0) {
        // The temporary file is removed before the throw, so a failed replacement does not leave
        // it lying about. Callers have to expect the exception.
        std::remove(FindPathIgnoringCase(temporary).GetCharPtr());
        throw CFileException(__LINE__, __FILE__, "Could not replace " + kSettingsFile);
    }
}
