#include "source/frontend/frontend.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guiobject.h"
#include "source/app/kovgraphics.h"
#include "source/app/microinterface.h"
#include "source/app/tooltips.h"
#include "source/frontend/frontendview.h"

CTextLine CFrontEnd::GetTooltipText(CGuiObject* widget) const
{
    if (widget == nullptr)
        return {};
    CTextLine record;
    const CString name = widget->GetName();
    // Widgets carry no tags: the set-up screen's are those its window holds.
    CFrontEndView* setup = GetView(kGameSetupView);
    const CFixedWindow* setupWindow = setup != nullptr ? setup->GetWindow() : nullptr;
    if (setup != nullptr && (name == "gamesetup" || (setupWindow != nullptr && setupWindow->Owns(widget))))
        record = setup->GetTooltip(widget);
    else if (name == "micro")
        record = GetStoreTooltip(widget);
    const int screenHeight = m_graphics != nullptr ? m_graphics->GetScreenSize().second : 0;
    return PlaceAtAnchor(record, GetWidgetScreenPosition(*widget), screenHeight);
}
