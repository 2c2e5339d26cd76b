// One owner per Win32 handle kind of the window layer: the top-level window, a font, a menu and
// a block of global memory, each released by its own call when the owner goes.
//   MenuHandle menu(CreatePopupMenu());
#pragma once

#include <memory>
#include <type_traits>

#include <windows.h>

namespace tovmira {

struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
struct MenuDestroyer {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct GlobalFreer {
    void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};

using WindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;
using MenuHandle = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;
// HGLOBAL is void*: the owner holds the void it points to.
using GlobalMemory = std::unique_ptr<void, GlobalFreer>;

}  // namespace tovmira
