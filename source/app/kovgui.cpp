#include "source/app/kovgui.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovdialogguitype.h"

CGuiType* CKovGui::CreateType(CTokenReader& reader, int key)
{
    if (key != kKeywordKovdialogtype)
        return CGui::CreateType(reader, key);
    CGuiType* type = new CKovDialogGuiType(GetGraphics(), this);
    type->SetSourceFile(reader.GetFileName());
    return type;
}
