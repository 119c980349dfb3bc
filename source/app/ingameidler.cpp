#include "source/app/ingameidler.h"

void CInGameIdler::Update()
{
    HandleInputEvents();
    TakeScreenshot();
    SaveMapLook();
}

void CInGameIdler::SetContext(CCursorDevice*, CKeyboardDevice* keyboard)
{
    m_keyboard = keyboard;
}

void CInGameIdler::HandleInputEvents()
{
    for (CInputEvent& event : m_inputEvents) {
        if (event.m_kind != CInputEvent::KIND_KEYBOARD || CInputEvent::IsCharMessage(event.m_keyStroke))
            continue;
        if (event.m_keyStroke.m_key == kScreenshotKey) {
            m_screenshotRequested = true;
            event.SetHandled();
        } else if (event.m_keyStroke.m_key == kMapLookKey) {
            m_mapLookRequested = true;
            event.SetHandled();
        }
    }
    m_inputEvents.clear();
}
