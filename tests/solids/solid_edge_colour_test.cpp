// The edges of a solid drawn in a shaded mode take the display preferences' edge colour of
// solids; in a line mode they keep the solid's pen colour.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/app_folders.h"
#include "common/recording_draw.h"
#include "common/test_support.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "prefs/display_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/prefs_view_link.h"
#include "solids/solid_class.h"

namespace {

// Gives the test control of the drawing mode: the value in "mode" is read on each call, so the
// test can change it between two draws without installing the link again. The invalidate and alpha
// setters do nothing, so no window is needed.
class ShadedViews : public PrefsViewLink {
public:
    void InvalidateDrawWindow(const RGB8*) override {}
    void SetSelectedAlpha(float) override {}
    uint8_t SelectedAlpha() const override { return 128; }
    void SetPlaneAlpha(float) override {}
    int16_t DrawingMode() const override { return mode; }
    int16_t mode = 3;
};

TEST(SolidEdgeColour, ShadedEdgesTakeTheSolidsEdgeColour) {
    ASSERT_TRUE(KernelStart());
    zdtest::TempDir user;
    FILE_SetUserRoot(user.path().string());
    ShadedViews views;
    // The link in place before is kept and put back at the end, because "views" lives on the stack
    // and must not stay installed after the test returns.
    PrefsViewLink* before = PREFS_InstallViewLink(&views);
    PREFS_CreateStore();
    qenDisplayPrefsGroup* display = PREFS_GetDisplayGroup();
    DisplayKindPrefs solid = display->GetKind(qenDisplayPrefsGroup::kSolid);
    solid.edgeMode = 3;
    // Blue here and a mostly red pen on the solid below, so the two possible sources of an edge
    // colour can't be mistaken for each other.
    solid.edgeColor = RGB8(0, 0, 255);
    display->SetKind(qenDisplayPrefsGroup::kSolid, solid);
    display->Save();

    SolidClass box;
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 2, 3), &body).ok());
    GEI_SetEntity(&box, body, 1);
    box.SyncFaceLists(false);
    box.Header.lineStyle.SetColor(RGB8(200, 10, 10));
    // The colour set last before the first edge is drawn.
    auto edgeColour = [&box] {
        // Events of an earlier draw are dropped first, otherwise the second call would find the
        // polyline of the first.
        TestDraw_Clear();
        box.DrawGeometry(1);
        RGB8 last(1, 1, 1);
        for (const zdtest::DrawEvent& e : TestDraw_Events()) {
            if (e.kind == zdtest::DrawEventKind::Color)
                last = e.color;
            if (e.kind == zdtest::DrawEventKind::Polyline)
                return last;
        }
        // With no polyline drawn the answer is (1, 1, 1), which is not the blue that the shaded
        // check asks for.
        return RGB8(1, 1, 1);
    };
    EXPECT_TRUE(edgeColour().Equals(RGB8(0, 0, 255))) << "shaded: the edge colour";
    views.mode = 1;
    EXPECT_FALSE(edgeColour().Equals(RGB8(0, 0, 255))) << "wireframe: the pen's";

    PREFS_DestroyStore();
    PREFS_InstallViewLink(before);
    FILE_SetUserRoot(std::string());
}

}  // namespace
