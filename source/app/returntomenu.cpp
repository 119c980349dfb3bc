/*
 * Resets the game and then hands the application a new front end.
 */
#include "source/app/returntomenu.h"

#include "morvanelib/platform/cursordevice.h"
#include "source/app/kovapplication.h"
#include "source/app/mapcursor.h"
#include "source/frontend/frontend.h"
#include "source/game/worldload.h"

void ReturnToMainMenu(CKovApplication& application)
{
    CCursorDevice* cursor = application.GetInput();
    // There may be no cursor device; the reset and the front end go ahead without one.
    if (cursor != nullptr)
        cursor->SetCursor(kBusyCursor);
    ResetGameToScenario(true);
    if (cursor != nullptr)
        cursor->SetCursor(kNormalCursor);
    application.SetIdler(new CFrontEnd(application));
}
