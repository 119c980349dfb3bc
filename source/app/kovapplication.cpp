#include "source/app/kovapplication.h"

#include "source/config/settings.h"
#include "source/frontend/frontend.h"

CKovApplication::CKovApplication(CSystemInterface* system, CSettings* settings)
    : CApplication(system, settings, "Brel", "Brel v1.1b")
{
}

void CKovApplication::Init()
{
    CApplication::Init();
    SetIdler(new CFrontEnd());
}
