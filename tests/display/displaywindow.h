#pragma once

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

// A hidden OpenGL window of its own for each test, on the display that
// tests/xvfb.sh gives the program.
class DisplayTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    SDL_Window* MakeWindow(int width, int height)
    {
        m_window = SDL_CreateWindow("morvane test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        return m_window;
    }

    ~DisplayTest() override
    {
        if (m_window)
            SDL_DestroyWindow(m_window);
    }

    SDL_Window* m_window = nullptr;
};
