#include "source/app/kovapplication.h"

#include "source/app/kovgraphics.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"

CKovApplication::CKovApplication(CSystemInterface* system, CSettings* settings)
    : CApplication(system, settings, "Brel", "Brel v1.1b")
{
}

CKovApplication::~CKovApplication() = default;

void CKovApplication::Init()
{
    CApplication::Init();
    m_graphics = std::make_unique<CKovGraphics>(GetWindowHandle(), GetSettings()->m_graphics);
    SetIdler(new CFrontEnd());
}
