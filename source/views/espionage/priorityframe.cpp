/*
 * Steps priority buttons through their frames and stores a frame on any button, both as override
 * and in its graphical object.
 */
#include "source/views/espionage/priorityframe.h"

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "source/economy/spypresence.h"

namespace
{

constexpr int kFirstFrame = 1;
constexpr int kLastFrame = kMaxSpyPriority + 1;

} // namespace

// A missing button gives 0, which is no valid frame.
int GetPriorityFrame(const TButton* button)
{
    return button != nullptr ? button->GetFrameOverride() : 0;
}

void SetPriorityFrame(TButton* button, int frame)
{
    SetButtonFrame(button, frame);
}

void SetButtonFrame(TButton* button, int frame)
{
    if (button == nullptr)
        return;
    button->SetFrameOverride(frame);
    if (CGraphicalObject* object = button->GetGraphicalObject())
        object->SetFrame(static_cast<short>(frame));
}

// Frame 4 steps up to 1 and frame 1 steps down to 4; an unset 0 goes to 1 or 4.
int StepPriorityFrame(int frame, bool up)
{
    if (up)
        return frame > kMaxSpyPriority ? kFirstFrame : frame + 1;
    return frame < kFirstFrame + 1 ? kLastFrame : frame - 1;
}
