/* svg2png.c: rasterises one SVG file with the same loader the game uses (SDL2_image) and writes a
 * PNG, so the art is checked exactly as the game will draw it. Used by compose.py and
 * render_tiles.sh in this folder.
 *
 *   gcc tools/art/svg2png.c -o build/svg2png $(pkg-config --cflags --libs sdl2 SDL2_image)
 *   build/svg2png in.svg out.png WIDTH [HEIGHT]
 */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        fprintf(stderr, "usage: %s in.svg out.png WIDTH [HEIGHT]\n", argv[0]);
        return 2;
    }
    const int w = atoi(argv[3]);
    const int h = argc > 4 ? atoi(argv[4]) : w;
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    if (!rw)
    {
        fprintf(stderr, "%s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s)
    {
        fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int ok = IMG_SavePNG(s, argv[2]) == 0;
    if (!ok) fprintf(stderr, "%s: %s\n", argv[2], IMG_GetError());
    SDL_FreeSurface(s);
    return ok ? 0 : 1;
}
