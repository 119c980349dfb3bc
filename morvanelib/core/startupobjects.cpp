#include "morvanelib/core/startupobjects.h"

#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logmanager.h"
#include "morvanelib/log/logrouter.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/sound.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/metaserversettings.h"
#include "morvanelib/text/colorcodetable.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/keywordtable.h"

namespace {

// Constant-initialised, so it is usable before any global of another file is.
std::vector<CStartupRelease> g_releases;

void ReleaseLogOutputs()
{
    SetLogManager(nullptr);
    SetDefaultLogOutput(nullptr);
}

void ReleaseTextDatabase()
{
    SetTextDatabase(nullptr);
}

} // namespace

void AddStartupRelease(CStartupRelease release)
{
    g_releases.push_back(release);
}

// The log comes first, so that every later step may log and every release
// still can. The platform is made on first use, by the keyword tree's lock if
// not before.
void CreateEngineStartupObjects()
{
    CreateLogChannels();
    AddStartupRelease(&DestroyLogChannels);
    AddStartupRelease(&ReleaseLogOutputs);
    AddStartupRelease(&ReleaseSystemInterface);
    // The sound and music objects close the audio device before the
    // platform goes.
    AddStartupRelease(&ReleaseSoundNames);
    AddStartupRelease(&ReleaseMusicPlaylist);
    AddStartupRelease(&ReleaseSound);
    AddStartupRelease(&ReleaseMusic);
    InitKeywordTokens();
    AddStartupRelease(&FreeKeywordTree);
    AddStartupRelease(&ReleaseTextDatabase);
    AddStartupRelease(&DestroyCommandRegistry);
    GetColorCodeTable();
    AddStartupRelease(&DestroyColorCodeTable);
    GetMetaserverSettings();
    AddStartupRelease(&DestroyMetaserverSettings);
}

void ReleaseStartupObjects()
{
    while (!g_releases.empty()) {
        const CStartupRelease release = g_releases.back();
        g_releases.pop_back();
        release();
    }
}
