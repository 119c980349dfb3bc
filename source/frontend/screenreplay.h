#pragma once

#include <functional>
#include <memory>
#include <string>

#include "source/frontend/replayscript.h"

// The rest of a replay script played on a screen that counts its own frames
// from 1: input before the frame's drawing, checks after it.
class CScreenReplay
{
public:
    void Set(std::unique_ptr<CReplayScript> replay)
    {
        m_replay = std::move(replay);
        m_frame = 0;
    }
    void BeginFrame(SDL_Window* window)
    {
        if (m_replay)
            m_replay->PushInput(++m_frame, window);
    }
    void EndFrame(const std::function<std::string()>& dumpWidgets) const
    {
        if (m_replay)
            m_replay->RunChecks(m_frame, dumpWidgets);
    }

private:
    std::unique_ptr<CReplayScript> m_replay;
    int m_frame = 0;
};
