#include "source/frontend/frontend.h"

#include "morvanelib/graphics/graphics.h"
#include "source/app/kovapplication.h"

void CFrontEnd::Enter()
{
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
