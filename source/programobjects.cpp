#include "source/programobjects.h"

#include "morvanelib/startupobjects.h"
#include "source/countrydatabase.h"
#include "source/diplomaticaction.h"
#include "source/historydatabase.h"
#include "source/ideology.h"
#include "source/law.h"
#include "source/settings.h"

// The null law group comes first of the game's objects: its name must be the
// first word registered at run time, keyword 1800. The groups make the
// settings, which go after them.
CProgramObjects::CProgramObjects()
{
    CreateEngineStartupObjects();
    AddStartupRelease(&DestroySettings);
    GetNullLawGroup();
    AddStartupRelease(&DestroyNullLawGroup);
    GetNullIdeologyGroup();
    AddStartupRelease(&DestroyNullIdeologyGroup);
    GetNullDiplomaticAction();
    AddStartupRelease(&DestroyNullDiplomaticAction);
    // Made by its first user; its countries go before the null objects.
    AddStartupRelease(&ShutdownCountryDataBase);
    AddStartupRelease(&DestroyHistoryDataBase);
}

CProgramObjects::~CProgramObjects()
{
    ReleaseStartupObjects();
}
