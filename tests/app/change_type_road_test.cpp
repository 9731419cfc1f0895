// Change Type in the running program on the headless host: a polyline of five points selected,
// Edit > Change Object Type, line segments and OK give four lines, and Edit > Undo brings the
// polyline back; and the road that tests/app/real_change_type_road.sh takes in the real program
// under Xvfb: the grey block document shaded, Ctrl+A, Edit > Change Object Type through the
// keyboard and OK (curves, the sources deleted) leave the block's 12 edges without its faces.
// ZD_CHANGE_TYPE_REAL_GRAB names the real program's screen grab, compared with the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "dimensions/dim_std_def.h"
#include "dimensions/dimen_class.h"
#include "entities/font_table.h"
#include "files/doc_save.h"
#include "dialogs/general/convert_dlg.h"
#include "document/document.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "platform/w32/user.h"
#include "solids/solid_class.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
// Down presses from the Edit menu's first item to Change Object Type.
constexpr int kDownsToChangeType = 12;

qenConvertDlgC* OpenDialog() {
    qenDialog* dialog = nullptr;
    if (HWND top = Dlg_ModalTop())
        Win_GetWindowObject(top, &dialog);
    return dynamic_cast<qenConvertDlgC*>(dialog);
}

class ChangeTypeRoad : public RealRoad {};

TEST_F(ChangeTypeRoad, PolylineIntoLineSegmentsAndUndoBringsItBack) {
    InstallLanguage();
    LineClass* polyline = nullptr;
    WhenStarted([&] {
        const Pt3D pts[5] = {Pt3D(-2, -1, 0), Pt3D(-1, 1, 0), Pt3D(0, -1, 0), Pt3D(1, 1, 0),
                             Pt3D(2, -1, 0)};
        polyline = new LineClass(pts, 5);
        DocEntities()->Add(polyline);
        polyline->Changed();
        gSelect->SelectEntity(polyline, 1, 1, 1);
        driver().Menu(Cmd(130, 16));
        driver().OnIdle([&] {
            qenConvertDlgC* dlg = OpenDialog();
            ASSERT_NE(dlg, nullptr) << "Edit > Change Object Type opens the dialog";
            EXPECT_EQ(dlg->Sources(), std::vector<EntData*>{polyline});
            // The first target, line segments, is checked; OK is the default button.
        });
        driver().Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_EQ(OpenDialog(), nullptr);
            EXPECT_EQ(Live(QEN_LINE).size(), 4u) << "four two-point lines";
            for (EntData* e : Live(QEN_LINE))
                EXPECT_EQ(e->NumDefPts, 2);
            EXPECT_NE(polyline->IsDeleted(255), 0);
        });
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_EQ(Live(QEN_LINE), std::vector<EntData*>{polyline}) << "the polyline back";
            driver().Key(VK_ESCAPE);
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

class ChangeTypeRealRoad : public OpenedDocumentRoad {
protected:
    std::string Document() {
        if (const char* real = std::getenv("ZD_CHANGE_TYPE_DOC"))
            return real;
        const std::string path = dir.file("block.zd");
        WriteBlockDocument(path);
        return path;
    }
};

TEST_F(ChangeTypeRealRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_CHANGE_TYPE_DOC_OUT");
    ASSERT_NE(out, nullptr);
    WriteBlockDocument(out);
}

TEST_F(ChangeTypeRealRoad, AShadedBlockBecomesItsTwelveEdges) {
    const std::string document = Document();
    int shadedGrey = 0;
    WhenStarted([&] {
        ClickShaded();
        driver().Move(window_, 5, 5).Advance(600);
        driver().OnIdle([&] { shadedGrey = PixelsOf(ui::SnapshotClient(window_), kBlockArgb); });
        driver().Key('A', ui::kCtrl);
        driver().OnIdle([&] { ASSERT_EQ(gSelect->GetCount(), 1); });
        driver().Key('E', ui::kAlt);
        for (int i = 0; i < kDownsToChangeType; ++i)
            driver().Key(VK_DOWN);
        driver().Key(VK_RETURN);
        driver().OnIdle([&] {
            qenConvertDlgC* dlg = OpenDialog();
            ASSERT_NE(dlg, nullptr) << "the keyboard reaches Change Object Type";
            EXPECT_EQ(dlg->Category(), qenConvertDlgC::kCategorySolids);
        });
        driver().Key(VK_RETURN);
        driver().Move(window_, 5, 5).Advance(600);
        driver().OnIdle([&] {
            EXPECT_TRUE(Solids().empty()) << "the block deleted";
            int32_t curves = 0;
            for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
                if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255))
                    curves += e->GetCategory() == ENT_CATEGORY_CURVE ? 1 : 0;
            EXPECT_EQ(curves, 12) << "its twelve edges";
            const plat::Image frame = FramePicture("change_type_road.png");
            // Of the shaded grey faces only the edges' lines are left.
            EXPECT_LT(PixelsOf(ui::SnapshotClient(window_), kBlockArgb), shadedGrey / 4) << shadedGrey;
            if (const char* grab = std::getenv("ZD_CHANGE_TYPE_REAL_GRAB"))
                CompareWithRealGrab(frame, grab);
            driver().Key(VK_ESCAPE);
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(document), 0);
}

// Change Type of a dimension, the road tests/app/real_change_type_dimension_road.sh takes in
// the real program: a horizontal dimension of 4 inches in the stroke font; Ctrl+A, Edit >
// Change Object Type through the keyboard and OK (explode, the source deleted): the dimension
// is gone and its text is outline lines, no text: more lines than its arrows and lines alone.
class ChangeTypeDimensionRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        ShipStrokeFont();
    }
    static void WriteDimension(const std::string& path) {
        Document_CreateActive();
        DimStdDef record;
        DimStdDef::InitForStandard(&record, 1);
        auto* d = new HVPDim(&record);
        d->Header.subtype = kDimHorizontal;
        d->SetFontNumber(kFontPlotterId);
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D pts[3] = {{-2, 0, 0}, {2, 0, 0}, {0, 1, 0}};
        d->AssignPts(pts, 3);
        HVPDim::UpdateExtensions(*d);
        d->Changed();
        DocEntities()->Add(d);
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    // The live curves and texts of the document.
    static void Count(int32_t* curves, int32_t* texts, int32_t* dimensions) {
        *curves = *texts = *dimensions = 0;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255)) {
                *curves += e->GetCategory() == ENT_CATEGORY_CURVE ? 1 : 0;
                *texts += e->IsType(QEN_TEXT) ? 1 : 0;
                *dimensions += e->IsType(QEN_DIMENSION) ? 1 : 0;
            }
    }
};

TEST_F(ChangeTypeDimensionRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_CHANGE_DIM_DOC_OUT");
    ASSERT_NE(out, nullptr);
    WriteDimension(out);
}

// What the real run saved: the dimension exploded into lines, no text, no dimension.
TEST_F(ChangeTypeDimensionRoad, REAL_TheRealRunExplodedTheTextIntoLines) {
    const char* document = std::getenv("ZD_CHANGE_DIM_DOC");
    ASSERT_NE(document, nullptr);
    int32_t curves = 0, texts = -1, dimensions = -1;
    WhenStarted([&] {
        Count(&curves, &texts, &dimensions);
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(document), 0);
    EXPECT_EQ(texts, 0);
    EXPECT_EQ(dimensions, 0);
    // The dimension line, two extension lines and the fraction's bar, or arrows, and the
    // strokes of its value "4".
    EXPECT_GT(curves, 4) << "the lines and the strokes of the value";
}

TEST_F(ChangeTypeDimensionRoad, ADimensionExplodesIntoLinesWithItsTextAsOutlines) {
    std::string document;
    if (const char* real = std::getenv("ZD_CHANGE_DIM_DOC")) {
        document = real;
    } else {
        document = dir.file("dimension.zd");
        WriteDimension(document);
    }
    int32_t plainParts = 0, curves = 0, texts = -1, dimensions = -1;
    WhenStarted([&] {
        driver().OnIdle([&] {
            // The explode's pieces besides its texts.
            const std::vector<EntData*> dims = Live(QEN_DIMENSION);
            ASSERT_EQ(dims.size(), 1u);
            std::vector<std::unique_ptr<EntData>> parts;
            static_cast<DimenClass*>(dims[0])->Explode(&parts);
            for (const auto& part : parts)
                plainParts += part->IsType(QEN_TEXT) ? 0 : 1;
        });
        driver().Key('A', ui::kCtrl);
        driver().Key('E', ui::kAlt);
        for (int i = 0; i < kDownsToChangeType; ++i)
            driver().Key(VK_DOWN);
        driver().Key(VK_RETURN);
        driver().OnIdle([&] {
            qenConvertDlgC* dlg = OpenDialog();
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->Category(), qenConvertDlgC::kCategoryDimensions);
        });
        driver().Key(VK_RETURN);
        driver().Move(window_, 5, 5).Advance(600);
        driver().OnIdle([&] {
            Count(&curves, &texts, &dimensions);
            FramePicture("change_type_dimension.png");
            driver().Key(VK_ESCAPE);
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(document), 0);
    EXPECT_EQ(dimensions, 0) << "the dimension deleted";
    EXPECT_EQ(texts, 0) << "its text became lines, not a text copy";
    EXPECT_GT(curves, plainParts) << "the value's strokes besides " << plainParts << " pieces";
}

}  // namespace
}  // namespace zdtest
