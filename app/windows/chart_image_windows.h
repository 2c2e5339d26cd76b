// A painted chart handed on: saved as a PNG file by the system's GDI+, or put on the clipboard as
// a device-independent bitmap.   save_png(chart_bitmap(picture, font), L"C:\\chart.png");
#pragma once

#include <string>

#include <windows.h>

#include "app/windows/chart_painter_windows.h"

namespace tovmira {

// Writes `image` to `path` as PNG through GDI+; false when GDI+ or the file failed, and then no
// file is left at `path` unless one was there before.
bool save_png(const ChartBitmap& image, const std::wstring& path);

// Puts `image` on the clipboard as CF_DIB (the system offers CF_BITMAP from it) on behalf of
// `owner`. False when the clipboard could not be had; it then holds what it held.
bool put_bitmap_on_clipboard(HWND owner, const ChartBitmap& image);

}  // namespace tovmira
