/*
 * Reads the shield icon types of a dialog layout and makes the dialog and its shields from them.
 * ReadField keeps only the names of the shields; CreateDialog builds the window, whose constructor
 * calls back into CreateShield for each name.
 */
#include "source/app/kovdialogguitype.h"

#include <memory>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guitypedescription.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/icontype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovdialoggui.h"

void CKovDialogGuiType::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordShieldtype)
    {
        CWindowType::ReadField(reader, key);
        return;
    }
    // The child type is filed by the base class and only its name is kept here, which CreateShield
    // uses to find it again.
    const CGuiType* shield =
        ReadUnlistedChild(reader, std::make_unique<CIconType>(GetGraphics(), GetGui()));
    if (shield != nullptr)
        m_shields.AddTail(shield->GetName());
}

void CKovDialogGuiType::Describe(CGuiTypeDescription& description) const
{
    description.Names("shields", m_shields);
    CWindowType::Describe(description);
}

CIcon* CKovDialogGuiType::CreateShield(const CString& name, CGraphicalObject* parent, C3dObjectGroup* group,
                                       CPoint<int> windowSize) const
{
    // The cast makes a type of the right name but another kind count as missing, so the GUI's
    // types are tried next.
    const auto* type = dynamic_cast<const CIconType*>(FindChildType(name));
    if (type == nullptr && GetGui() != nullptr)
        type = dynamic_cast<const CIconType*>(GetGui()->FindType(name));
    // A 3D icon type is refused in the same way as a missing one.
    if (type == nullptr || type->Is3d()) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Dialog " << GetName() << " has no icon type for shield "
                                                  << name << "\n";
        return nullptr;
    }
    CIcon* shield = type->CreateWidget(group, parent, windowSize.x, windowSize.y);
    if (GetGui() != nullptr)
        GetGui()->AddObject(shield);
    return shield;
}

CKovDialogGui* CKovDialogGuiType::CreateDialog(CGraphics* graphics, CGui* gui, const CString& text,
                                               C2dObject* parent) const
{
    // Without graphics the reference size is 0 by 0, and without a GUI the group is null.
    const auto [width, height] = graphics ? graphics->GetScreenSize() : std::pair<int, int>{0, 0};
    C3dObjectGroup* group = gui ? &gui->GetRootGroup() : nullptr;
    auto* dialog = new CKovDialogGui(this, graphics, gui, group, width, height, parent);
    if (!text.IsEmpty())
        dialog->SetDescription(text);
    return dialog;
}
