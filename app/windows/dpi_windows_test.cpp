/*
 * Checks the DPI helpers: rounding of lengths and rectangles against worked cases, the 96 fallback
 * for a null window, and that the message font's height grows in proportion to the DPI.
 */
#include "app/windows/dpi_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tovmira {
namespace {

TEST(Scaled, RoundsEachLengthToTheNearestPixel) {
    const struct {
        int length;
        UINT dpi;
        int pixels;
    } cases[] = {
        {413, 96, 413},  {413, 120, 516},  // 516.25
        {413, 144, 620},                   // 619.5 rounds up
        {413, 192, 826}, {297, 120, 371},  // 371.25
        {110, 144, 165}, {207, 120, 259},  // 258.75
        {0, 192, 0},     {1, 144, 2},      // 1.5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " at " << c.dpi);
        EXPECT_EQ(scaled(c.length, c.dpi), c.pixels);
    }
}

TEST(Scaled, RectKeepsItsSizeWhateverItsPlace) {
    // 110 and 48 at 125% are 137.5 and 60: the right edge is place plus size, not 158 * 1.25.
    const RECT rect = scaled_rect({110, 208, 48, 24}, 120);
    EXPECT_EQ(rect.left, 138);
    EXPECT_EQ(rect.top, 260);
    EXPECT_EQ(rect.right - rect.left, 60);
    EXPECT_EQ(rect.bottom - rect.top, 30);
}

TEST(WindowDpi, IsTheUnscaledDpiWithoutAWindow) {
    EXPECT_EQ(window_dpi(nullptr), 96u);
}

TEST(MessageFont, GrowsWithTheDpi) {
    auto height_at = [](UINT dpi) {
        const FontHandle font = message_font(dpi);
        LOGFONTW description{};
        // A missing font or a failed GetObjectW yields height 0, so the checks below fail rather
        // than crash.
        if (!font || !GetObjectW(font.get(), sizeof description, &description)) return 0L;
        // lfHeight is negative when it gives the character height, so the absolute value is
        // compared.
        return std::abs(description.lfHeight);
    };
    const long at_96 = height_at(96);
    ASSERT_GT(at_96, 0);
    // One pixel of slack covers the rounding of the scaled height.
    EXPECT_NEAR(height_at(144), at_96 * 1.5, 1.0);
    EXPECT_NEAR(height_at(192), at_96 * 2.0, 1.0);
}

}  // namespace
}  // namespace tovmira
