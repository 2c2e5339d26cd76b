/*
 * Turns a laid-out ChartPicture into GDI calls. paint_chart fills the background, switches the
 * device context to transparent text backgrounds, and hands each primitive to GdiPainter through
 * std::visit, which picks the overload for rectangles, lines, polylines or texts. Coordinates
 * arrive as doubles and are rounded to whole pixels by pixel. chart_bitmap makes a memory device
 * context and a top-down 32-bit DIB section, paints into it and flushes GDI, so the pixel rows are
 * complete before anyone reads them. Each pen, brush and font is made for one primitive and held
 * in a handle object only for that call.
 */
#include "app/windows/chart_painter_windows.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "app/windows/handles_windows.h"
#include "app/windows/wide_text_windows.h"

namespace tovmira {
namespace {

COLORREF gdi_colour(ChartColour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// std::lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int pixel(double value) {
    return static_cast<int>(std::lround(value));
}

// A geometric pen with flat ends and bevelled joins stops exactly at its end points instead of
// adding a round cap. The width is rounded and held to at least 1, so a width of 0.4 still draws
// one pixel wide.
PenHandle line_pen(ChartColour colour, double width, bool dashed) {
    const LOGBRUSH brush{BS_SOLID, gdi_colour(colour), 0};
    return PenHandle(
        ExtCreatePen(PS_GEOMETRIC | (dashed ? PS_DASH : PS_SOLID) | PS_ENDCAP_FLAT | PS_JOIN_BEVEL,
                     static_cast<DWORD>(std::max(1L, std::lround(width))), &brush, 0, nullptr));
}

// One call operator per primitive kind, so std::visit chooses by the type the variant holds; dc
// and font are borrowed and must outlive the painter.
struct GdiPainter {
    HDC dc;
    const LOGFONTW& font;

    void operator()(const ChartRect& rect) const {
        // Right and bottom are rounded from left + width rather than from the width alone, so
        // touching rectangles share an edge with no gap: left 10.4 and width 10.4 give 10 to 21.
        const RECT area{pixel(rect.left), pixel(rect.top), pixel(rect.left + rect.width),
                        pixel(rect.top + rect.height)};
        const BrushHandle brush(CreateSolidBrush(gdi_colour(rect.fill)));
        FillRect(dc, &area, brush.get());
    }
    void operator()(const ChartLine& line) const {
        const PenHandle pen = line_pen(line.colour, line.width, line.dashed);
        const SelectedObject selected(dc, pen.get());
        MoveToEx(dc, pixel(line.from.x), pixel(line.from.y), nullptr);
        LineTo(dc, pixel(line.to.x), pixel(line.to.y));
    }
    void operator()(const ChartPolyline& polyline) const {
        std::vector<POINT> points;
        points.reserve(polyline.points.size());
        for (const ChartPoint& point : polyline.points)
            points.push_back({pixel(point.x), pixel(point.y)});
        const PenHandle pen = line_pen(polyline.colour, polyline.width, false);
        const SelectedObject selected(dc, pen.get());
        Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
    void operator()(const ChartText& text) const {
        LOGFONTW sized = font;
        // A negative lfHeight asks GDI for the character height rather than the cell height. At
        // least 1, because 0 would make GDI fall back to its default height, as a size of 0.4
        // otherwise would.
        sized.lfHeight = -std::max(1, pixel(text.size));
        sized.lfWidth = 0;
        sized.lfWeight = text.bold ? FW_BOLD : FW_NORMAL;
        sized.lfQuality = CLEARTYPE_QUALITY;
        const FontHandle handle(CreateFontIndirectW(&sized));
        const SelectedObject selected(dc, handle.get());
        SetTextColor(dc, gdi_colour(text.colour));
        // A box far larger than any text with its edge or middle at the anchor: DrawText's
        // alignment then puts the text where the layout asked.
        constexpr int room = 4000;
        // Example for centre: the box is moved 2000 pixels left, so its middle lies on the
        // anchor's x and DT_CENTER centres the text there.
        RECT box{pixel(text.at.x), pixel(text.at.y), pixel(text.at.x) + room,
                 pixel(text.at.y) + room};
        // DT_VCENTER and DT_BOTTOM only take effect with DT_SINGLELINE; DT_NOPREFIX shows an '&'
        // as itself.
        UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
        switch (text.horizontal) {
            case HorizontalAnchor::left:
                format |= DT_LEFT;
                break;
            case HorizontalAnchor::centre:
                format |= DT_CENTER;
                OffsetRect(&box, -room / 2, 0);
                break;
            case HorizontalAnchor::right:
                format |= DT_RIGHT;
                OffsetRect(&box, -room, 0);
                break;
        }
        switch (text.vertical) {
            case VerticalAnchor::top:
                format |= DT_TOP;
                break;
            case VerticalAnchor::middle:
                format |= DT_VCENTER;
                OffsetRect(&box, 0, -room / 2);
                break;
            case VerticalAnchor::bottom:
                format |= DT_BOTTOM;
                OffsetRect(&box, 0, -room);
                break;
        }
        std::wstring wide = utf8_to_wide(text.text);
        DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &box, format);
    }
};

}  // namespace

void paint_chart(HDC dc, const ChartPicture& picture, const LOGFONTW& font) {
    const RECT whole{0, 0, picture.width, picture.height};
    const BrushHandle background(CreateSolidBrush(gdi_colour(picture.background)));
    FillRect(dc, &whole, background.get());
    // Without TRANSPARENT each text would paint a box of background colour over the bars and lines
    // beneath it. The old mode is put back at the end because dc belongs to the caller.
    const int previous_mode = SetBkMode(dc, TRANSPARENT);
    const GdiPainter paint{dc, font};
    // Painted in list order, so later primitives cover earlier ones.
    for (const ChartPrimitive& primitive : picture.primitives) std::visit(paint, primitive);
    SetBkMode(dc, previous_mode);
}

ChartBitmap chart_bitmap(const ChartPicture& picture, const LOGFONTW& font) {
    ChartBitmap image;
    // A 0 x 0 client area, as a minimised window has, still asks CreateDIBSection for one pixel.
    image.width = std::max(picture.width, 1);
    image.height = std::max(picture.height, 1);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = image.width;
    format.bmiHeader.biHeight = -image.height;  // top-down rows
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    const MemoryDc dc(CreateCompatibleDC(nullptr));
    // Every failure returns an empty ChartBitmap with a null bitmap and null pixels, which paint
    // skips and the save and clipboard functions refuse.
    if (!dc) return {};
    // The DIB section owns the pixel memory, so image.pixels stays valid only as long as
    // image.bitmap does.
    image.bitmap.reset(CreateDIBSection(dc.get(), &format, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!image.bitmap) return {};
    image.pixels = pixels;
    {
        const SelectedObject selected(dc.get(), image.bitmap.get());
        paint_chart(dc.get(), picture, font);
        // GDI may batch drawing calls. Flushing makes every stroke reach the DIB memory before
        // callers read pixels directly.
        GdiFlush();
    }
    return image;
}

}  // namespace tovmira
