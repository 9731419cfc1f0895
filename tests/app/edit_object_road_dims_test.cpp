// The dimension tab of the Edit Object palette in the running program on the headless host: a
// document with two horizontal dimensions that show their deviations, Zoom All, Select All,
// Window > Edit Object; 0.05 typed as the upper tolerance and Apply; a click beside them lets
// them go: both draw the new upper tolerance text, Edit > Undo draws the old one again.
//
// tests/app/real_edit_object_dims_road.sh drives the same road in the real program under Xvfb;
// ZD_DIM_PAGE_REAL_DOC names the document it opened, ZD_DIM_PAGE_REAL_GRAB its grab after Apply,
// which the frame's picture is then compared with, and ZD_DIM_PAGE_REAL_PALETTE the real
// palette's screen rectangle. ZD_DIM_PAGE_DOC_OUT names where the road writes its document
// (for the real run) before it takes its steps on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dialogs/edit_object/ent_edit_dim_pages.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dimensions/dim_std_def.h"
#include "dimensions/dimen_class.h"
#include "document/undo/undo_list.h"
#include "entities/text_class.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;

std::vector<DimenClass*> Dimensions() {
    std::vector<DimenClass*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (auto* d = dynamic_cast<DimenClass*>(n->GetEnt()); d && d->Header.deleted == 0)
            out.push_back(d);
    return out;
}

// Two horizontal dimensions of 4 inches, one above the other, in the stroke font and black,
// their tolerances shown as deviations (+0.001 / -0.001 from the standard).
void WriteTwoDimensions(const std::string& path) {
    Document_CreateActive();
    for (double y : {1.0, -2.0}) {
        DimStdDef record;
        DimStdDef::InitForStandard(&record, 1);
        record.TolDisplayMode = 3;
        auto* d = new HVPDim(&record);
        d->Header.subtype = kDimHorizontal;
        d->Header.lineStyle.color = RGB8(0, 0, 0);
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D pts[3] = {{-2, y, 0}, {2, y, 0}, {0, y + 1, 0}};
        d->AssignPts(pts, 3);
        HVPDim::UpdateExtensions(*d);
        d->Changed();
        DocEntities()->Add(d);
    }
    ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
    delete gDocument;
    gDocument = nullptr;
}

class EditObjectDimRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        // The stroke font's glyphs as the program ships them: the texts are in that font.
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/plotter.txt",
                                   Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static HWND Item(int32_t id) {
        qenEntEditDlgC* palette = EntEditDlg_Palette();
        qenControl* c = palette ? palette->FindControl(id) : nullptr;
        return c ? c->GetSysObj() : nullptr;
    }
    static POINT CentreOf(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The pixel rectangle of a component's text box in the model window.
    static ui::Box PartBox(DimenClass* d, int32_t part) {
        Pt3D box[5];
        ui::Box b;
        if (!d->GetPartTextBox(part, box))
            return b;
        for (const Pt3D& p : box) {
            const POINT at = PixelOf(p);
            if (b.empty)
                b = ui::Box{at.x, at.y, at.x + 1, at.y + 1, false};
            b.left = std::min<int>(b.left, at.x);
            b.top = std::min<int>(b.top, at.y);
            b.right = std::max<int>(b.right, at.x + 1);
            b.bottom = std::max<int>(b.bottom, at.y + 1);
        }
        return b;
    }
    // Pixels of the rectangle (grown by 2) that differ between the two pictures.
    static int Changed(const plat::Image& a, const plat::Image& b, const ui::Box& box) {
        int n = 0;
        for (int y = std::max(0, box.top - 2); y < std::min(a.Height(), box.bottom + 2); ++y)
            for (int x = std::max(0, box.left - 2); x < std::min(a.Width(), box.right + 2); ++x)
                n += Near(a.Pixel(x, y), b.Pixel(x, y), 40) ? 0 : 1;
        return n;
    }
};

TEST_F(EditObjectDimRoad, TheUpperToleranceTypedOnTheDimensionTabShowsOnBothAndIsUndone) {
    std::string document;
    if (const char* real = std::getenv("ZD_DIM_PAGE_REAL_DOC")) {
        document = real;
    } else {
        // The real run's document is written where ZD_DIM_PAGE_DOC_OUT says.
        const char* out = std::getenv("ZD_DIM_PAGE_DOC_OUT");
        document = out ? out : dir.file("two_dimensions.zd");
        WriteTwoDimensions(document);
    }
    InstallLanguage();
    plat::Image before;
    std::vector<ui::Box> uppers, values;
    WhenStarted([&, this] {
        driver().Key('F', ui::kCtrl);  // Zoom All
        driver().Move(ModelWindow(), 5, 5);
        driver().OnIdle([&, this] {
            const std::vector<DimenClass*> dims = Dimensions();
            ASSERT_EQ(dims.size(), 2u);
            for (DimenClass* d : dims) {
                EXPECT_NEAR(d->GetUpperTol(), 0.001, 1e-12);
                uppers.push_back(PartBox(d, kDimPartUpper));
                values.push_back(PartBox(d, kDimPartMain));
                ASSERT_FALSE(uppers.back().empty) << "the upper deviation is shown";
            }
            before = ui::SnapshotClient(ModelWindow());
            SavePicture(before, "edit_object_dims-before.png");
        });
        driver().Key('A', ui::kCtrl).Advance(300);  // Select All
        // Window > Edit Object (menu 138, item 18).
        driver().Menu(138 * 256 + 18).Advance(600).Move(ModelWindow(), 6, 5);
        driver().OnIdle([&, this] {
            ASSERT_NE(EntEditDlg_Palette(), nullptr);
            ASSERT_EQ(EntEditDlg_Palette()->Tabs()->PageMgr()->CurrentPage()->GetId(),
                      qenDimEditPage::kKindId);
            // Where the real run clicks: the field and Apply, from Apply's centre.
            const POINT field = CentreOf(Item(qenDimEditPage::kUpperTol));
            const POINT apply = CentreOf(Item(qenEntEditDlgC::kApply));
            Note("the upper tolerance from Apply", POINT{field.x - apply.x, field.y - apply.y});
            HWND tolerance = Item(qenDimEditPage::kUpperTol);
            ASSERT_NE(tolerance, nullptr);
            SetWindowTextA(tolerance, "0.05");
            SendMessageA(EntEditDlg_Palette()->GetSysObj(), WM_COMMAND,
                         MAKEWPARAM(qenDimEditPage::kUpperTol, EN_CHANGE),
                         reinterpret_cast<LPARAM>(tolerance));
            SendMessageA(Item(qenEntEditDlgC::kApply), BM_CLICK, 0, 0);
        });
        // A click on an empty place lets the selection go, so the texts are drawn in their
        // own pen.
        driver().Advance(600).OnIdle([&, this] {
            ClickOn(Pt3D(-3.5, -0.5, 0), "the empty place");
            driver().Advance(600).Move(ModelWindow(), 5, 5).OnIdle([&, this] {
                const std::vector<DimenClass*> dims = Dimensions();
                ASSERT_EQ(dims.size(), 2u);
                const plat::Image applied = ui::SnapshotClient(ModelWindow());
                SavePicture(applied, "edit_object_dims-applied.png");
                for (size_t i = 0; i < dims.size(); ++i) {
                    EXPECT_NEAR(dims[i]->GetUpperTol(), 0.05, 1e-12) << i;
                    ASSERT_NE(dims[i]->GetPart(kDimPartUpper), nullptr);
                    EXPECT_STREQ(dims[i]->GetPart(kDimPartUpper)->GetText(), "+.05") << i;
                    EXPECT_GT(Changed(before, applied, uppers[i]), 5)
                        << "dimension " << i << " draws its new upper tolerance";
                    EXPECT_EQ(Changed(before, applied, values[i]), 0)
                        << "dimension " << i << " keeps its value text";
                }
                if (const char* grab = std::getenv("ZD_DIM_PAGE_REAL_GRAB")) {
                    // The real palette stands where its window manager put it: its screen
                    // rectangle (x y width height) is left out as the headless one is.
                    std::vector<RECT> masked;
                    int x = 0, y = 0, w = 0, h = 0;
                    if (const char* at = std::getenv("ZD_DIM_PAGE_REAL_PALETTE");
                        at && std::sscanf(at, "%d %d %d %d", &x, &y, &w, &h) == 4)
                        masked.push_back(RECT{x - 2, y - 2, x + w + 2, y + h + 2});
                    const plat::Image frame = FramePicture("edit_object_dims-frame.png");
                    CompareWithRealGrab(frame, grab, masked);
                    // The tolerance texts on their own, old and new boxes: their change is too
                    // few pixels for the whole window's allowance.
                    POINT origin{0, 0};
                    ClientToScreen(ModelWindow(), &origin);
                    RECT outer{};
                    GetWindowRect(Win_FrameWindow(), &outer);
                    for (size_t i = 0; i < dims.size(); ++i)
                        for (const ui::Box& b : {uppers[i], PartBox(dims[i], kDimPartUpper)})
                            road::ExpectLikeGrab(frame, grab, origin.x - outer.left + b.left - 3,
                                                 origin.y - outer.top + b.top - 3,
                                                 b.right - b.left + 6, b.bottom - b.top + 6, 24, 5,
                                                 "the upper tolerance of dimension " +
                                                     std::to_string(i));
                }
            });
            driver().Key('Z', ui::kCtrl).Advance(600).Move(ModelWindow(), 6, 5).OnIdle([&, this] {
                const std::vector<DimenClass*> dims = Dimensions();
                ASSERT_EQ(dims.size(), 2u);
                const plat::Image undone = ui::SnapshotClient(ModelWindow());
                SavePicture(undone, "edit_object_dims-undone.png");
                for (size_t i = 0; i < dims.size(); ++i) {
                    EXPECT_NEAR(dims[i]->GetUpperTol(), 0.001, 1e-12) << i;
                    EXPECT_LE(Changed(before, undone, uppers[i]), 2)
                        << "dimension " << i << " draws its old upper tolerance again";
                }
            });
            driver().OnIdle([this] { session.dialogs().ScriptMessageBox(plat::kIdNo); }).Quit();
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
