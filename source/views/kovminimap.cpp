#include "source/views/kovminimap.h"

#include "morvanelib/gui/icontype.h"

CKovMinimap::CKovMinimap(const CIconType* type, CGui* gui) : CGuiObject(type, gui) {}
