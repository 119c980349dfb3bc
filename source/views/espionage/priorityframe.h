#pragma once

class TButton;

// Spy priority buttons show frame priority + 1. The frame is kept as the
// button's frame override and drawn by its graphical object.
int GetPriorityFrame(const TButton* button);
void SetPriorityFrame(TButton* button, int frame);

// Keeps any button or icon at a frame, the same way.
void SetButtonFrame(TButton* button, int frame);

// The frame after a click (up) or a right click: 1 to 4 in a ring.
int StepPriorityFrame(int frame, bool up);
