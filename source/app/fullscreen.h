#pragma once

class CGraphics;

// Between full screen and a window at the screen's present size; the
// settings keep the new state for the next start.
void ToggleFullScreen(CGraphics& graphics);
