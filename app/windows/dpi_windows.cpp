/*
 * Converts 96-DPI geometry into pixels at a window's DPI through Win32's per-DPI calls; window_dpi
 * supplies the DPI that the other functions take.
 */
#include "app/windows/dpi_windows.h"

namespace tovmira {

UINT window_dpi(HWND window) {
    const UINT dpi = window == nullptr ? 0 : GetDpiForWindow(window);
    // GetDpiForWindow gives 0 for an invalid handle, which also falls back to 96.
    return dpi == 0 ? unscaled_dpi : dpi;
}

int scaled(int length, UINT dpi) {
    // MulDiv rounds half away from zero: 413 at 144 DPI is 619.5, giving 620.
    return MulDiv(length, static_cast<int>(dpi), static_cast<int>(unscaled_dpi));
}

RECT scaled_rect(UnscaledRect rect, UINT dpi) {
    const int left = scaled(rect.left, dpi), top = scaled(rect.top, dpi);
    return {left, top, left + scaled(rect.width, dpi), top + scaled(rect.height, dpi)};
}

RECT frame_for_client(RECT client, DWORD style, DWORD extended_style, UINT dpi) {
    AdjustWindowRectExForDpi(&client, style, FALSE, extended_style, dpi);
    return client;
}

FontHandle message_font(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        return FontHandle(nullptr);
    return FontHandle(CreateFontIndirectW(&metrics.lfMessageFont));
}

}  // namespace tovmira
