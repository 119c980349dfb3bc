#include "source/app/kovdialoggui.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovdialogguitype.h"

CKovDialogGui::CKovDialogGui(const CKovDialogGuiType* type, CGraphics* graphics, CGui* gui, C3dObjectGroup* group,
                             int referenceWidth, int referenceHeight)
    : CFixedWindow(type, graphics, gui, group, referenceWidth, referenceHeight, nullptr)
{
    for (auto* node = type->GetShieldNames().GetHead(); node; node = node->next)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Dialog " << type->GetName() << ": shield " << node->value
                                                  << " is skipped, icons are not built yet\n";
}
