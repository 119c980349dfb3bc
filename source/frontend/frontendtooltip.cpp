#include "source/frontend/frontend.h"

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
    CFrontEndView* setup = GetView(kGameSetupView);
    if (name == "gamesetup" && setup != nullptr)
        record = setup->GetTooltip(widget);
    else if (name == "micro")
        record = GetStoreTooltip(widget);
    const int screenHeight = m_graphics != nullptr ? m_graphics->GetScreenSize().second : 0;
    return PlaceAtAnchor(record, GetWidgetScreenPosition(*widget), screenHeight);
}
