// Preloaded into the program by the start-up benchmark: the first buffer
// swap, once it has returned, writes one byte to the descriptor named by
// MORVANE_PRESENT_PROBE_FD, so that the benchmark learns when the first
// frame reached the screen. Every swap goes on to SDL's own.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    using TSwap = void (*)(SDL_Window*);
    static const auto swap = reinterpret_cast<TSwap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static bool told = false;
    swap(window);
    if (told)
        return;
    told = true;
    if (const char* descriptor = std::getenv("MORVANE_PRESENT_PROBE_FD")) {
        const int fd = std::atoi(descriptor);
        const char presented = 1;
        (void)!write(fd, &presented, 1);
        close(fd);
    }
}
