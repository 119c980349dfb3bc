#include "source/app/kovapplication.h"

#include "source/app/kovgraphics.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"
#include "source/game/worldload.h"

CKovApplication::CKovApplication(CSystemInterface* system, CSettings* settings)
    : CApplication(system, settings, "Brel", "Brel v1.1b")
{
}

CKovApplication::~CKovApplication()
{
    if (m_worldLoaded)
        ReleaseWorldData();
}

void CKovApplication::Init()
{
    LoadWorldData();
    m_worldLoaded = true;
    CApplication::Init();
    m_graphics = std::make_unique<CKovGraphics>(GetWindowHandle(), GetSettings()->m_graphics);
    SetIdler(new CFrontEnd());
}
