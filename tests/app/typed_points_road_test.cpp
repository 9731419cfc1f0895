// Typed points in the running program on the headless host, the road
// tests/app/real_typed_points_road.sh takes in the real program: Work Plane > Set 3 Pts with its
// three points typed into "Input XYZ" (a number key opens it on the cursor's point, the key in
// the X field): (2, 1, 0), (5, 1, 0) and (2, 1, 4) make the work plane upright through (2, 1, 0).
// ZD_TYPED_PLANE_DOC names the document the real road saved, whose work plane is checked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/ui/program_road.h"
#include "files/doc_save.h"
#include "toolkit/dialog_class.h"
#include "toolkit/input_str_dlg.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_event.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class TypedPointsRoad : public ProgramRoadTest {
protected:
    TypedPointsRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    static qenInputXYZDlgC* Prompt() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenInputXYZDlgC*>(dialog);
    }
    // The work plane through (2, 1, 0), upright: the frame the command set has its normal
    // along y.
    static void ExpectTheTypedPlane() {
        ASSERT_NE(gWorkPlane, nullptr);
        const Pt3D& o = gWorkPlane->baseOrigin;
        const Pt3D& n = gWorkPlane->baseNormal;
        EXPECT_NEAR(o.x, 2.0, 1e-9);
        EXPECT_NEAR(o.y, 1.0, 1e-9);
        EXPECT_NEAR(o.z, 0.0, 1e-9);
        EXPECT_NEAR(std::fabs(n.y), 1.0, 1e-9);
        EXPECT_NEAR(n.x, 0.0, 1e-9);
        EXPECT_NEAR(n.z, 0.0, 1e-9);
    }
    // A point typed: its first key, then Y and Z put into their fields and OK.
    void TypePoint(char first, const char* y, const char* z) {
        const std::string key(1, first);
        driver().Key(first, ui::kNoMods, key);
        driver().OnIdle([key, y, z] {
            qenInputXYZDlgC* d = Prompt();
            ASSERT_NE(d, nullptr) << "the number key opened Input XYZ";
            char x[32] = {};
            d->GetItemText(qenInputXYZDlgC::kXField, x, sizeof x);
            EXPECT_EQ(std::string(x), key);
            d->SetItemText(qenInputXYZDlgC::kYField, y);
            d->SetItemText(qenInputXYZDlgC::kZField, z);
            qenEventPushBtn ok(kEvPushed, d->FindControl(kIdOk));
            qenDialog::DispatchEvent(d, kIdOk, &ok);
            PostMessageA(d->GetSysObj(), WM_NULL, 0, 0);
        });
    }
};

TEST_F(TypedPointsRoad, ThreeTypedPointsSetTheWorkPlane) {
    InstallLanguage();
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        driver().Menu(Cmd(133, 6));  // Work Plane > Set 3 Pts
        driver().Move(window_, 300, 300);
        TypePoint('2', "1", "0");
        TypePoint('5', "1", "0");
        TypePoint('2', "1", "4");
        driver().OnIdle([&] {
            EXPECT_EQ(Prompt(), nullptr);
            ExpectTheTypedPlane();
        });
        driver().OnIdle([] { SetDocumentModified(false); });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(TypedPointsRoad, REAL_TheTypedWorkPlane) {
    const char* doc = std::getenv("ZD_TYPED_PLANE_DOC");
    if (!doc)
        GTEST_SKIP() << "ZD_TYPED_PLANE_DOC names the document of tests/app/real_typed_points_road.sh";
    InstallLanguage();
    driver().OnIdle([&] {
        ASSERT_TRUE(FILE_OpenDocument(doc, false)) << doc;
        ExpectTheTypedPlane();
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
