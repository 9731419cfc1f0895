// The golden pictures of the display tests (tests/fixtures/display/, remade only by
// tools/remake_display_goldens.sh): a drawn picture is saved into ZD_DISPLAY_PICTURES_OUT when
// that names a folder, and compared with its golden picture within a small tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/test_support.h"
#include "common/ui/session.h"

namespace zdtest {

inline void ExpectGoldenPicture(const plat::Image& img, const char* name) {
    if (const char* out = std::getenv("ZD_DISPLAY_PICTURES_OUT"))
        img.SavePng((std::filesystem::path(out) / name).string());
    const plat::Image golden = plat::Image::Load(zdtest::FixturesDir() + "/display/" + name);
    EXPECT_FALSE(golden.IsNull()) << "no golden picture; run tools/remake_display_goldens.sh";
    if (!golden.IsNull()) {
        EXPECT_EQ(ui::CompareImagesWithin(img, golden, 3, 20), "") << name;
    }
}

}  // namespace zdtest
