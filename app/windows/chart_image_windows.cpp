#include "app/windows/chart_image_windows.h"

#include <cstring>
#include <memory>

// GDI+'s headers use the min and max that NOMINMAX keeps out of windows.h, and the COM types
// that WIN32_LEAN_AND_MEAN does.
#include <objidl.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include "app/windows/handles_windows.h"

namespace tovmira {
namespace {

namespace gdiplus = Gdiplus::DllExports;

// GDI+ started for as long as it lives.
class GdiplusSession {
  public:
    GdiplusSession() {
        const Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
    }
    ~GdiplusSession() {
        if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    explicit operator bool() const { return token_ != 0; }

  private:
    ULONG_PTR token_ = 0;
};

struct GdiplusImageDeleter {
    void operator()(Gdiplus::GpBitmap* image) const { gdiplus::GdipDisposeImage(image); }
};
using GdiplusBitmap = std::unique_ptr<Gdiplus::GpBitmap, GdiplusImageDeleter>;

// The PNG encoder's class id, the same in every GDI+.
constexpr CLSID png_encoder = {
    0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

}  // namespace

bool save_png(const ChartBitmap& image, const std::wstring& path) {
    if (!image.bitmap || image.pixels == nullptr) return false;
    const GdiplusSession session;
    if (!session) return false;
    bool saved = false;
    {
        // GDI+ reads the rows where they are: 32 bits a pixel, the fourth byte unused.
        Gdiplus::GpBitmap* made = nullptr;
        if (gdiplus::GdipCreateBitmapFromScan0(
                image.width, image.height, image.width * 4, PixelFormat32bppRGB,
                static_cast<BYTE*>(const_cast<void*>(image.pixels)), &made) != Gdiplus::Ok)
            return false;
        const GdiplusBitmap bitmap(made);
        saved = gdiplus::GdipSaveImageToFile(bitmap.get(), path.c_str(), &png_encoder, nullptr) ==
                Gdiplus::Ok;
    }
    // A save that failed half way leaves no broken file behind.
    if (!saved) DeleteFileW(path.c_str());
    return saved;
}

bool put_bitmap_on_clipboard(HWND owner, const ChartBitmap& image) {
    if (!image.bitmap || image.pixels == nullptr) return false;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = image.width;
    header.biHeight = image.height;  // bottom-up, as every reader of CF_DIB expects
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    header.biSizeImage = static_cast<DWORD>(row * static_cast<std::size_t>(image.height));

    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, sizeof header + header.biSizeImage));
    if (!memory) return false;
    auto* target = static_cast<unsigned char*>(GlobalLock(memory.get()));
    if (target == nullptr) return false;
    std::memcpy(target, &header, sizeof header);
    const auto* rows = static_cast<const unsigned char*>(image.pixels);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(target + sizeof header + row * static_cast<std::size_t>(y),
                    rows + row * static_cast<std::size_t>(image.height - 1 - y), row);
    GlobalUnlock(memory.get());

    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    // Once SetClipboardData takes the memory, the clipboard owns it.
    const bool placed = SetClipboardData(CF_DIB, memory.get()) != nullptr;
    if (placed) (void)memory.release();
    CloseClipboard();
    return placed;
}

}  // namespace tovmira
