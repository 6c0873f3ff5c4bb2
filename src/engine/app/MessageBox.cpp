#include "engine/app/MessageBox.h"

#include <SDL.h>

namespace eng {

bool ShowMessageBox(const std::string& title, const std::string& text) {
    // SDL allows this before SDL_Init: the box talks to the display on its own.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace eng
