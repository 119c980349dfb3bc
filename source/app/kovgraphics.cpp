#include "source/app/kovgraphics.h"

void CKovGraphics::ShowLoadingScreen(const CString&, bool) {}
