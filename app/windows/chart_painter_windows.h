// Paints a laid-out chart (analysis/chart_picture.h) with GDI, onto a window's device context or
// into a 32-bit bitmap of its own.
//   ChartBitmap image = chart_bitmap(rise_share_chart(report, size), message_font_description);
#pragma once

#include <windows.h>

#include "analysis/chart_picture.h"
#include "app/windows/gdi_handles_windows.h"

namespace tovmira {

// Paints `picture`'s background and primitives in order onto `dc`, its texts in `font`'s face
// at each text's own pixel size.
void paint_chart(HDC dc, const ChartPicture& picture, const LOGFONTW& font);

// A picture painted into a top-down 32-bit DIB section: `pixels` are its rows, blue, green, red
// and an unused byte each, `width * 4` bytes a row.
struct ChartBitmap {
    BitmapHandle bitmap;
    const void* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// `picture` painted into a bitmap of its size; an empty bitmap when the system gives none.
ChartBitmap chart_bitmap(const ChartPicture& picture, const LOGFONTW& font);

}  // namespace tovmira
