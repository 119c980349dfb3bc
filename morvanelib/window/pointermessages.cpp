/*
 * Turns button and wheel messages into input events by way of a fixed table, which gives each
 * message its kind and button. A message outside the table leaves both the pointer and the
 * caller's event untouched. For the others the pointer takes the message first, and its answer
 * then decides between a press and a double click.
 */
#include "morvanelib/window/pointermessages.h"

#include "morvanelib/input/inputevent.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/window/windowmessage.h"

namespace
{

constexpr CPointerMessage kPointerMessages[] = {
    {WM_LBUTTONDOWN, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_LEFT},
    {WM_LBUTTONUP, CInputEvent::KIND_RELEASED, CInputEvent::BUTTON_LEFT},
    {WM_LBUTTONDBLCLK, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_LEFT},
    {WM_RBUTTONDOWN, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_RIGHT},
    {WM_RBUTTONUP, CInputEvent::KIND_RELEASED, CInputEvent::BUTTON_RIGHT},
    {WM_RBUTTONDBLCLK, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_RIGHT},
    {WM_MBUTTONDOWN, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_MIDDLE},
    {WM_MBUTTONUP, CInputEvent::KIND_RELEASED, CInputEvent::BUTTON_MIDDLE},
    {WM_MBUTTONDBLCLK, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_MIDDLE},
    {WM_MOUSEWHEEL, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_WHEEL},
};

} // namespace

const CPointerMessage* FindPointerMessage(unsigned int message)
{
    for (const CPointerMessage& entry : kPointerMessages) {
        if (entry.message == message)
            return &entry;
    }
    return nullptr;
}

bool ReadPointerMessage(CCursorDevice& pointer, const CWindowMessage& message, CInputEvent& event)
{
    const CPointerMessage* entry = FindPointerMessage(message.message);
    if (entry == nullptr)
        return false;
    // Must come before WasDoubleClick, whose answer has to cover this very press.
    pointer.OnWindowMessage(message.message, message.wParam, message.lParam);
    const bool doubleClick =
        entry->kind == CInputEvent::KIND_PRESSED && entry->button != CInputEvent::BUTTON_WHEEL && pointer.WasDoubleClick();
    // A left press the pointer counts as the second click becomes KIND_DOUBLE_CLICK; releases and
    // wheel turns keep the table's kind.
    event = CInputEvent(&pointer, doubleClick ? CInputEvent::KIND_DOUBLE_CLICK : entry->kind, entry->button);
    return true;
}
