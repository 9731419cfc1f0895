// The scale text under a drawing view's frame in any locale, and the frame clipped to the window.
#include "drafting/aux_view_draw.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(DrawingViewScaleText, ReadsAsARatioInEveryLocale) {
    const struct {
        double scale;
        const char* text;
    } cases[] = {{0.25, "(1:4)"}, {2, "(2:1)"}, {1, "(1:1)"}, {0.4, "(1:2.5)"}, {1.5, "(1.5:1)"},
                 {0, ""},         {-2, ""}};
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before ? before : "C";
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        std::setlocale(LC_NUMERIC, locale);
        for (const auto& c : cases)
            EXPECT_EQ(DrawingView_ScaleText(c.scale), c.text) << c.scale << " in " << locale;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(DrawingViewClip, AFrameIsCutToTheWindowOrFoundOutsideIt) {
    const struct {
        int32_t l, t, r, b;
        bool inside;
        int32_t cl, ct, cr, cb;
    } cases[] = {
        {-5, 10, 50, 60, true, 1, 10, 50, 60},      // partly left: from x = 1
        {10, -3, 50, 60, true, 10, 0, 50, 60},      // partly above: from y = 0
        {10, 10, 150, 250, true, 10, 10, 100, 199}, // beyond the right and the bottom
        {-20, 10, -2, 60, false, -20, 10, -2, 60},  // wholly left
        {10, 210, 50, 260, false, 10, 210, 50, 260},
    };
    for (const auto& c : cases) {
        int32_t l = c.l, t = c.t, r = c.r, b = c.b;
        EXPECT_EQ(DrawingView_ClipToWindow(100, 200, &l, &t, &r, &b), c.inside) << c.l << "," << c.t;
        EXPECT_EQ(l, c.cl);
        EXPECT_EQ(t, c.ct);
        EXPECT_EQ(r, c.cr);
        EXPECT_EQ(b, c.cb);
    }
}

}  // namespace
