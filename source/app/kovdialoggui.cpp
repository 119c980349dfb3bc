#include "source/app/kovdialoggui.h"

#include "source/app/kovdialogguitype.h"

CKovDialogGui::CKovDialogGui(const CKovDialogGuiType* type, CGui* gui) : CGuiObject(type, gui) {}
