// Scaling for Win32 windows whose geometry is given in 96-DPI units: a window's DPI, a length or
// rectangle scaled to a DPI, the frame around a client area and the system's message font for it.
//   const RECT place = scaled_rect({row.left, row.top, row.width, row.height}, window_dpi(window));
#pragma once

#include <windows.h>

#include "app/windows/handles_windows.h"

namespace tovmira {

// The DPI at which lengths in 96-DPI units are pixels (100% display scaling).
inline constexpr UINT unscaled_dpi = 96;

// A place and size in 96-DPI units, as the control tables give them.
struct UnscaledRect {
    int left, top, width, height;
};

// The DPI of `window` (of its monitor for a per-monitor-aware program); 96 for no window.
UINT window_dpi(HWND window);

// `length` (96-DPI units) in pixels at `dpi`, rounded to the nearest pixel.
int scaled(int length, UINT dpi);

// `rect` in pixels at `dpi`: place and size are each rounded to the nearest pixel, so a size is
// never more than half a pixel from its exact value whatever the place.
RECT scaled_rect(UnscaledRect rect, UINT dpi);

// The window rectangle whose client area is `client` (pixels) for a window of `style` and
// `extended_style` at `dpi`, with the frame and caption the system draws at that DPI.
RECT frame_for_client(RECT client, DWORD style, DWORD extended_style, UINT dpi);

// The system's message font (what dialogs use) at `dpi`; null when the system gives none.
FontHandle message_font(UINT dpi);

}  // namespace tovmira
