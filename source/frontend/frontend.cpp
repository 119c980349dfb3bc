#include "source/frontend/frontend.h"

#include "morvanelib/graphics/graphics.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"

void CFrontEnd::Enter()
{
    if (CKovGraphics* graphics = m_application.GetKovGraphics())
        graphics->ReleaseLoadingScreens();
    m_application.CreateGraphicalMap();
}

void CFrontEnd::Update()
{
    CGraphics* graphics = GetGraphics();
    if (graphics == nullptr || !graphics->TestDevice())
        return;
    graphics->BeginScene(true);
    graphics->EndScene();
    graphics->Present();
}
