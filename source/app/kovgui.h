#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/gui/gui.h"

class CKovDialogGui;
class CKovMinimap;

// The game's GUI manager, which also knows the game's dialog window type
// ("kovdialogtype") and builds the game's dialogs and minimap.
class CKovGui : public CGui
{
public:
    using CGui::CGui;

    CGuiType* CreateType(CTokenReader& reader, int key) override;

    // Reads the layout files in order and then resolves every type. A file
    // that cannot be read is logged and skipped.
    void LoadLayouts(const CList<CString>& files);

    // Both go to the head of the object list; a name that is no type of
    // their kind is logged and gives null. The text becomes the dialog's
    // description.
    CKovDialogGui* OpenDialog(const CString& typeName, const CString& text);
    CKovDialogGui* CreateDialogWindow(const CString& typeName) { return OpenDialog(typeName, CString()); }
    CKovMinimap* CreateMinimap(const CString& iconTypeName);
};
