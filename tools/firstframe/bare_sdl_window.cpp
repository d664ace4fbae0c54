// The floor for start-up figures: SDL2 opens a 460 x 425 window (or the
// width and height given), fills its surface once and waits for events,
// nothing else.
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    int width = argc == 3 ? std::atoi(argv[1]) : 460;
    int height = argc == 3 ? std::atoi(argv[2]) : 425;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (!window)
        return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 240, 240, 240));
    SDL_UpdateWindowSurface(window);
    SDL_Event e;
    while (SDL_WaitEvent(&e))
        if (e.type == SDL_QUIT)
            break;
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
