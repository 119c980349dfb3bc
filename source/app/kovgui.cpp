/*
 * Extends the GUI manager with the game's dialog type, layout loading and the making of dialogs
 * and the minimap. Layouts must be loaded first, since OpenDialog and CreateMinimap look their
 * types up by name.
 */
#include "source/app/kovgui.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/gui/icontype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovdialogguitype.h"
#include "source/views/kovminimap.h"

CGuiType* CKovGui::CreateType(CTokenReader& reader, int key)
{
    if (key != kKeywordKovdialogtype)
        return CGui::CreateType(reader, key);
    CGuiType* type = new CKovDialogGuiType(GetGraphics(), this);
    type->SetSourceFile(reader.GetFileName());
    return type;
}

void CKovGui::LoadLayouts(const CList<CString>& files)
{
    for (auto* node = files.GetHead(); node; node = node->next)
    {
        // The try block sits inside the loop so that one bad file does not stop the rest. An
        // exception of another kind would leave before ForEachType runs.
        try
        {
            ReadLayoutFile(node->value);
            CLogStream(__FILE__, __LINE__, LOG_SETUP) << "Loaded GUI Definition File: " << node->value << "\n";
        }
        catch (const CException& failure)
        {
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << failure.GetText() << "\n";
        }
    }
    // Waits for the last file, so that the types of every file read are known by then.
    ForEachType();
}

CKovDialogGui* CKovGui::OpenDialog(const CString& typeName, const CString& text)
{
    const auto* type = FindTypeOfKind<CKovDialogGuiType>(typeName);
    if (!type)
        return nullptr;
    CKovDialogGui* dialog = type->CreateDialog(GetGraphics(), this, text, nullptr);
    // The dialog's constructor has already listed its shields through CreateShield, so they enter
    // the object list before the dialog does.
    AddObject(dialog);
    return dialog;
}

CKovMinimap* CKovGui::CreateMinimap(const CString& iconTypeName)
{
    const auto* type = FindTypeOfKind<CIconType>(iconTypeName);
    if (!type)
        return nullptr;
    const auto [width, height] = GetReferenceSize();
    auto* minimap = type->CreateWidget<CKovMinimap>(&GetRootGroup(), nullptr, width, height);
    AddObject(minimap);
    return minimap;
}
