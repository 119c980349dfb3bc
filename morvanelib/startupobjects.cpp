#include "morvanelib/startupobjects.h"

#include <vector>

#include "morvanelib/colorcodetable.h"
#include "morvanelib/commandregistry.h"
#include "morvanelib/keywordregistry.h"
#include "morvanelib/keywordtable.h"
#include "morvanelib/logchanneltable.h"
#include "morvanelib/logmanager.h"
#include "morvanelib/logrouter.h"
#include "morvanelib/metaserversettings.h"
#include "morvanelib/systeminterface.h"
#include "morvanelib/textdatabase.h"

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
