#include "source/app/programobjects.h"

#include "morvanelib/core/startupobjects.h"
#include "source/config/settings.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/ministertype.h"
#include "source/economy/occupation.h"
#include "source/history/historydatabase.h"

// The null law group comes first of the game's objects: its name must be the
// first word registered at run time, the first id after the keyword table.
// The groups make the settings, which go after them.
CProgramObjects::CProgramObjects()
{
    CreateEngineStartupObjects();
    AddStartupRelease(&DestroySettings);
    GetNullLawGroup();
    AddStartupRelease(&DestroyNullLawGroup);
    GetNullIdeologyGroup();
    AddStartupRelease(&DestroyNullIdeologyGroup);
    // The other null political objects are made by their first users; the
    // null law goes before its group.
    for (void (*release)() : {&DestroyNullLaw, &DestroyNullOccupationPolicy, &DestroyNullGovernment,
                              &DestroyNullGovernmentPosition, &DestroyNullMinisterType, &DestroyNullMinister})
        AddStartupRelease(release);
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
