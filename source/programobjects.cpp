#include "source/programobjects.h"

#include "morvanelib/startupobjects.h"
#include "source/diplomaticaction.h"
#include "source/ideology.h"
#include "source/law.h"

// The null law group comes first of the game's objects: its name must be the
// first word registered at run time, keyword 1800.
CProgramObjects::CProgramObjects()
{
    CreateEngineStartupObjects();
    GetNullLawGroup();
    AddStartupRelease(&DestroyNullLawGroup);
    GetNullIdeologyGroup();
    AddStartupRelease(&DestroyNullIdeologyGroup);
    GetNullDiplomaticAction();
    AddStartupRelease(&DestroyNullDiplomaticAction);
}

CProgramObjects::~CProgramObjects()
{
    ReleaseStartupObjects();
}
