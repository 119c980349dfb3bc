#pragma once

#include <array>

#include "morvanelib/platform/cursordevice.h"

struct SDL_Cursor;
struct SDL_Window;

// The mouse of the main window, fed by its pointer messages, and the
// program's 16 cursors loaded from cursor files. The stored position and
// delta follow the screen position only through Update; GetPosition reads
// the pointer live, relative to the window's inside.
class CWindowCursorDevice : public CCursorDevice
{
public:
    static constexpr int CURSOR_COUNT = 16;

    CWindowCursorDevice(SDL_Window* window, bool fullScreen, int x, int y, int largestX, int largestY);
    ~CWindowCursorDevice() override;
    CWindowCursorDevice(const CWindowCursorDevice&) = delete;
    CWindowCursorDevice& operator=(const CWindowCursorDevice&) = delete;

    // Selecting the current cursor again does nothing, except cursor 0,
    // which is applied every time. Numbers outside 0..15 are refused.
    void SetCursor(int index) override;
    // A file that cannot be read, and a missing name, give the arrow; only
    // the file is logged.
    void LoadCursors(const std::vector<CString>& paths) override;
    bool OnWindowMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    bool Update() override;
    // Only 1 to 4 are taken.
    void SetSpeed(int speed) override;
    void SetWheelFactor(int factor) override { m_wheelFactor = factor; }
    bool IsRightButtonDown() const override { return m_rightDown; }
    bool IsLeftButtonDown() const override { return m_leftDown; }
    bool IsMiddleButtonDown() const override { return m_middleDown; }
    void SetPosition(int x, int y) override;
    void SetBounds(int largestX, int largestY) override;
    void GetDelta(int& x, int& y) const override;
    void GetPosition(int& x, int& y) const override;
    int GetWheelTotal() const override { return m_wheelFactor * m_wheelTotal; }
    int GetWheelDelta() const override { return m_wheelFactor * m_wheelDelta; }
    bool HadInput() const override { return m_input; }
    void ClampPosition() override;

    int GetSpeed() const { return m_speed; }
    SDL_Cursor* GetCursorHandle(int index) const;

protected:
    // The pointer's position on the screen.
    virtual void ReadScreenPosition(int& x, int& y) const;
    // Makes the cursor the window's.
    virtual void ApplyCursor(SDL_Cursor* cursor);

private:
    void FreeCursors();
    SDL_Cursor* GetArrow();
    SDL_Cursor* LoadCursorFile(const CString& path);
    void OnButton(unsigned int message, std::intptr_t lParam);

    int m_deltaX = 0;
    int m_deltaY = 0;
    int m_wheelDelta = 0;
    int m_x = 0;
    int m_y = 0;
    int m_wheelTotal = 0;
    bool m_leftDown = false;
    bool m_rightDown = false;
    bool m_middleDown = false;
    int m_speed = 5;
    int m_wheelFactor = 1;
    int m_largestX = 0;
    int m_largestY = 0;
    bool m_wheelEvent = false;
    bool m_input = false;
    SDL_Window* m_window;
    std::array<SDL_Cursor*, CURSOR_COUNT> m_cursors{};
    // Shared by every slot that shows the arrow.
    SDL_Cursor* m_arrow = nullptr;
};
