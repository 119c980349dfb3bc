/*
 * Gives the loading screen call an empty body, so nothing is drawn.
 */
#include "source/kovgraphics.h"

void CKovGraphics::ShowLoadingScreen(const CString&, bool) {}
