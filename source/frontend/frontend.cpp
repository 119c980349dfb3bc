#include "source/frontend/frontend.h"

#include "morvanelib/graphics/graphics.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/frontend/quickstart.h"

void CFrontEnd::Enter()
{
    if (CKovGraphics* graphics = m_application.GetKovGraphics())
        graphics->ReleaseLoadingScreens();
    m_application.CreateGraphicalMap();
}

void CFrontEnd::Update()
{
    if (!m_quickStartTried) {
        m_quickStartTried = true;
        const CQuickStart quickStart = ParseQuickStart(GetProgramCommandLine());
        if (quickStart.requested && RunQuickStart(m_application, quickStart))
            return;
    }
    CGraphics* graphics = GetGraphics();
    if (graphics == nullptr || !graphics->TestDevice())
        return;
    graphics->BeginScene(true);
    graphics->EndScene();
    graphics->Present();
}
