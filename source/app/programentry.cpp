/*
 * Runs the program as one straight sequence held by a single CProgramEntry. Run starts the
 * platform and the logs, loads the settings and an optional mod, reads the texts and then drives
 * the application; later steps use globals that earlier ones installed, so the order matters. File
 * failures while the texts are read, and exceptions from the application, become a message box and
 * exit code 1, after which TearDown still runs. Two free functions assemble the command line and
 * pick the mod name out of it.
 */
#include "source/app/programentry.h"

#include <exception>
#include <memory>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/categorylogoutput.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logfileoutput.h"
#include "morvanelib/log/logrouter.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/platform/memoryusage.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/app/movieplayer.h"
#include "source/app/programhost.h"
#include "source/frontend/startswitches.h"
#include "source/config/directorysettings.h"
#include "source/config/settings.h"
#include "source/frontend/quickstart.h"
#include "source/game/commandtable.h"
#include "source/game/localisationfiles.h"

namespace {

// In the order in which they are made; the first four channels of the
// bindings below have a file, the other files stay empty.
const char* const kLogFileNames[] = {
    "logs/game.log",   "logs/ai.log",      "logs/setup.log",   "logs/error.log",
    "logs/system.log", "logs/memory.log",  "logs/time.log",    "logs/message.log",
    "logs/text.log",   "logs/random.log",  "logs/system_error.log",
};

struct CLogBinding
{
    unsigned int channel;
    // An index into kLogFileNames and so into m_logOutputs, which OpenLogs fills in the same
    // order: LOG_TIMING with 6 writes to logs/time.log. A name inserted in the middle of the list
    // shifts the numbers after it.
    int file;
};

const CLogBinding kLogBindings[] = {
    {LOG_KERNEL_RELEASE, 4},
    {LOG_GAME, 0},
    {LOG_SETUP, 2},
    {LOG_TIMING, 6},
};

const char* const kIntroMovies[] = {
    "movies/binkplay.exe movies/ostrelle.bik /C /I2 /R /D508 /B2",
    "movies/binkplay.exe movies/game_intro.bik /C /I2 /R /D509 /B2",
};

constexpr int kMinimumVideoMemory = 50;
// The major version stands above the low byte, so 0x200 is 2.0 and a 1.4 card, 0x104, falls below
// it.
constexpr int kMinimumPixelShader = 0x200;

class CProgramEntry
{
public:
    explicit CProgramEntry(CProgramHost& host) : m_host(host) {}
    // An exception out of the start-up leaves no route to a closed file.
    ~CProgramEntry()
    {
        // After a normal run TearDown has already emptied the list, so the logs are not closed a
        // second time.
        if (!m_logOutputs.empty())
            CloseLogs();
    }
    CProgramEntry(const CProgramEntry&) = delete;
    CProgramEntry& operator=(const CProgramEntry&) = delete;

    int Run(const CString& commandLine);

private:
    void StartPlatform();
    void OpenLogs();
    void CloseLogs();
    void LoadSettings();
    void LoadMod(const CString& name);
    bool LoadTexts();
    bool BuildTextDatabase(double& fileTime, double& databaseTime);
    int RunApplication();
    bool CheckHardware();
    void ReportFailure(const CString& text);
    void SaveSettings();
    void TearDown();

    CProgramHost& m_host;
    // The zero point of the two total load times that RunApplication logs.
    double m_startTime = 0.0;
    // Owns the files; the log bindings hold plain pointers to them, so the list must outlive the
    // routing.
    std::vector<std::unique_ptr<CLogFileOutput>> m_logOutputs;
    std::unique_ptr<CProgramApplication> m_application;
};

// The two exits of the text phase return without saving the settings; the
// objects made so far are released on every exit.
int CProgramEntry::Run(const CString& commandLine)
{
    // The platform comes first because OpenLogs asks the system interface to create the log
    // directory.
    StartPlatform();
    OpenLogs();
    // Logged once the log exists: without a player the movies take no time.
    for (const char* movie : kIntroMovies)
        RunMoviePlayer(movie);
    CLogStream(__FILE__, __LINE__, LOG_MEMORY) << "Not compiled with _DEBUG. Memory usage info will be limited.\n";
    InitIDSystem(0, 1);
    RegisterAllCommands();
    // The settings must be loaded before LoadMod stores the mod's name in them and before the text
    // database asks them for the language.
    LoadSettings();
    CreateDirectorySettings();
    const CString modName = ReadModSwitch(commandLine);
    SetStartCommandLine(commandLine);
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Brel Version " << __DATE__ << " : " << __TIME__ << "\n";
    // The mod goes in before LoadTexts, because the mod's CSV files are read together with the
    // base ones.
    if (!modName.IsEmpty())
        LoadMod(modName);
    // When the texts fail, the application is not even created and the exit code is 1.
    const int result = LoadTexts() ? RunApplication() : 1;
    TearDown();
    return result;
}

void CProgramEntry::StartPlatform()
{
    SetSystemInterface(m_host.CreateSystem());
    m_startTime = GetTimeInSeconds();
}

// Opening "w" empties the files of the previous run.
void CProgramEntry::OpenLogs()
{
    auto* router = new CLogRouter();
    // The directory has to exist before files can be created in it.
    GetSystemInterface()->CreateDirectories("logs/");
    for (const char* name : kLogFileNames)
        m_logOutputs.push_back(std::make_unique<CLogFileOutput>(new CDiscFile(name, true)));
    SetDefaultLogOutput(new CCategoryLogOutput());
    for (const CLogBinding& binding : kLogBindings)
        RegisterLogOutput(binding.channel, m_logOutputs[binding.file].get());
    // The router is installed last, when the files are open and the channels are bound to them.
    SetLogManager(router);
}

// The router and its default output go before the files the router writes
// to.
void CProgramEntry::CloseLogs()
{
    SetLogManager(nullptr);
    SetDefaultLogOutput(nullptr);
    // The empty list also tells the destructor that there is nothing left to close.
    m_logOutputs.clear();
}

void CProgramEntry::LoadSettings()
{
    CSettings* settings = GetSettings();
    // The probe must be in place before Load, which asks it about the graphics card.
    settings->m_graphics.SetHardwareProbe(m_host.CreateHardwareProbe());
    settings->Load(m_host.GetCpuSpeedMeasure());
}

void CProgramEntry::LoadMod(const CString& name)
{
    // A mod that fails to load is only logged: m_modName keeps its value and the start-up goes on.
    if (GetDirectorySettings()->LoadMod(name)) {
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "\tMod: " << name << "\n";
        GetSettings()->m_modName = name;
    } else {
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "\tFailed to load mod: " << name << "\n";
    }
}

// False when the player has been told that the texts cannot be read.
bool CProgramEntry::LoadTexts()
{
    CMemoryUsage memory;
    // Sampled before the load, so that the growth logged further down covers the texts.
    memory.Sample();
    const double start = GetTimeInSeconds();
    CLogStream(__FILE__, __LINE__, LOG_MEMORY) << "Used RAM before Text.csv [" << GetUsedMemoryKB() << " KB]\n";
    double fileTime = 0.0;
    double databaseTime = 0.0;
    try {
        // BuildTextDatabase has already shown its own box when it returns false, so nothing more
        // is reported here.
        if (!BuildTextDatabase(fileTime, databaseTime))
            return false;
    } catch (const CFileException& failure) {
        // Only file failures end here. Other exceptions leave Run without TearDown, and the
        // destructor closes the logs as the stack unwinds.
        const CString text = "File exception: " + failure.GetText();
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << text << "\n";
        m_host.ShowMessageBox("Error!", text, kMessageBoxExclamation);
        return false;
    }
    CLogStream(__FILE__, __LINE__, LOG_TIMING) << "Loading text.csv took " << GetTimeInSeconds() - start
                                               << " seconds...\n";
    CLogStream(__FILE__, __LINE__, LOG_MEMORY) << "text.csv takes " << memory.GetGrowthKB() << "KB memory.\n";
    // The two parts of the total above, filled in by BuildTextDatabase: reading the files, then
    // building the database.
    CLogStream(__FILE__, __LINE__, LOG_TIMING) << "Loading files took " << fileTime << "\n";
    CLogStream(__FILE__, __LINE__, LOG_TIMING) << "Loading blob took " << databaseTime << "\n";
    return true;
}

// False when no file held a byte: the game folder is not the working
// directory.
bool CProgramEntry::BuildTextDatabase(double& fileTime, double& databaseTime)
{
    const CList<CString> paths = ListLocalisationFiles();
    double start = GetTimeInSeconds();
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Blobing files\n";
    const CByteBuffer bytes = ReadLocalisationFiles(paths);
    fileTime = GetTimeInSeconds() - start;
    // Checked before the database is made, so a wrong working directory leaves no database behind.
    if (bytes.GetSize() == 0) {
        m_host.ShowMessageBox("Error", "The working directory doesn't seem to be correct.", kMessageBoxPlain);
        return false;
    }
    // The same variable is restarted here, so that the second time leaves out the reading.
    start = GetTimeInSeconds();
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Init Text Database\n";
    CreateTextDatabase(bytes, GetSettings()->GetGuiBlock().m_language);
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Text Database Done\n";
    databaseTime = GetTimeInSeconds() - start;
    return true;
}

// An exception out of the application's making, Init or Run ends the program
// with a box, as a file the texts lack does.
int CProgramEntry::RunApplication()
{
    try {
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Creating application...\n";
        m_application = m_host.CreateApplication(GetSystemInterface(), GetSettings());
        // The application exists by now but is not initialised; on failure it stays in
        // m_application until TearDown deletes it.
        if (!CheckHardware())
            return 1;
        CLogStream(__FILE__, __LINE__, LOG_TIMING) << "\n***>  Total loadtime before app init "
                                                   << GetTimeInSeconds() - m_startTime << " seconds.\n";
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Init Application...\n";
        m_application->Init();
        CLogStream(__FILE__, __LINE__, LOG_TIMING) << "\n***>  Total loadtime after app init "
                                                   << GetTimeInSeconds() - m_startTime << " seconds.\n";
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Run Application...\n";
        // Blocks until the player quits.
        m_application->Run();
    } catch (const CException& failure) {
        ReportFailure(failure.GetText());
        return 1;
    } catch (const std::exception& failure) {
        ReportFailure(failure.what());
        return 1;
    }
    // Reached only after Run has returned normally. A failed hardware check and both handlers
    // return earlier, so those exits skip the saving.
    SaveSettings();
    return 0;
}

// Too little video memory only warns; a card without pixel shader 2.0
// cannot draw the game.
bool CProgramEntry::CheckHardware()
{
    const CGraphicsSettings& graphics = GetSettings()->m_graphics;
    if (graphics.m_videoMemory < kMinimumVideoMemory) {
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE)
            << "ERROR, 128MB of video memory is required, you have " << graphics.m_videoMemory << ".\n";
        m_host.ShowMessageBox("Warning",
                              "128MB of video memory is required to run this game!\n However the game will start "
                              "but this may cause instability and reduced graphics preformance.",
                              kMessageBoxPlain);
    }
    // The video memory warning above does not influence the result; the shader version alone
    // decides it.
    if (graphics.m_pixelShaderVersion >= kMinimumPixelShader)
        return true;
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "ERROR, this game require PixelShader 2.0 or higher to run.\n";
    m_host.ShowMessageBox("Error", "This game require PixelShader 2.0 or higher to run.", kMessageBoxPlain);
    return false;
}

void CProgramEntry::ReportFailure(const CString& text)
{
    // Logged first, because the box holds the program until the player closes it.
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << text << "\n";
    m_host.ShowMessageBox("Error!", text, kMessageBoxExclamation);
}

// A settings file that cannot be written does not keep the program from
// ending.
void CProgramEntry::SaveSettings()
{
    // The exception is swallowed, so RunApplication still returns 0 when saving fails.
    try {
        GetSettings()->Save();
    } catch (const CException&) {
    } catch (const std::exception&) {
    }
}

// Undoes the start-up after success and failure alike. The application was given the system
// interface, so it is deleted before that is released, and while the logs are still open. If the
// texts failed there is no application, and reset on the empty pointer does nothing. The id
// system, started before the commands and settings, is shut down last.
void CProgramEntry::TearDown()
{
    DestroyCommandRegistry();
    m_application.reset();
    ReleaseSystemInterface();
    CloseLogs();
    SetTextDatabase(nullptr);
    FreeKeywordTree();
    DestroyDirectorySettings();
    ShutdownIDSystem();
}

} // namespace

int RunProgram(const CString& commandLine, CProgramHost& host)
{
    // The temporary lives to the end of the statement, so its destructor runs after Run has
    // produced the exit code.
    return CProgramEntry(host).Run(commandLine);
}

CString ReadModSwitch(const CString& commandLine)
{
    const CString switchText("-mod ");
    const int position = commandLine.Find(switchText, 0);
    if (position < 0)
        return CString();
    // Starts at the switch's own blank, which Trim removes: in "game -mod Foo" the switch is found
    // at 5, Mid starts at 9 and yields " Foo", and the result is "Foo". The length passed is more
    // than what remains, so the rest of the line is taken.
    return commandLine.Mid(position + switchText.GetLength() - 1, commandLine.GetLength()).Trim();
}

// Adds no quotes around arguments. A mod name with blanks still survives, because ReadModSwitch
// reads to the end of the line. With argc 0 the result is empty.
CString JoinCommandLine(int argc, const char* const* argv)
{
    CString line;
    for (int index = 0; index < argc; ++index)
        line = index == 0 ? CString(argv[index]) : line + " " + argv[index];
    return line;
}
