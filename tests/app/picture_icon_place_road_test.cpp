// Picture icons and placed pictures in the running program on the headless host, the roads
// that tests/app/real_picture_icon_road.sh and real_picture_place_road.sh take in the real program
// under Xvfb:
//  - a document of two pictures, one shown as the picture icon and one in full: the icon
//    stands up and right of its first corner; a double click on it shows its image once and
//    opens no Edit Object palette; a double click on the picture shown in full opens it;
//  - File > Open of a picture file (the red and blue halves): a click places it there, its
//    lower left corner at the point, at its pixel size, one undo command; a damaged picture
//    file is told with the file's name and places nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "common/ui/program_road.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/document.h"
#include "document/selection/select_set.h"
#include "drafting/pict_class.h"
#include "files/doc_save.h"
#include "platform/w32/gdi.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

// 64 x 32 pixels: the left half red, the right half blue.
PictRaster Halves() {
    PictRaster r;
    r.width = 64;
    r.height = 32;
    r.rgba.resize(r.Bytes());
    for (int32_t y = 0; y < r.height; ++y)
        for (int32_t x = 0; x < r.width; ++x) {
            uint8_t* p = &r.rgba[static_cast<size_t>((y * r.width + x) * 4)];
            p[0] = x < 32 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 32 ? 0 : 255;
            p[3] = 255;
        }
    return r;
}

bool PaletteShown() {
    return EntEditDlg_Palette() && IsWindowVisible(EntEditDlg_Palette()->GetSysObj());
}

class PictureIconRoad : public OpenedDocumentRoad {
protected:
    // The program's pictures (the picture icon among them), as the real program has them.
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        w32::SetBitmapFolder(SourceDir() + "/data/bitmaps");
    }
    void TearDown() override {
        w32::SetBitmapFolder(std::string());
        OpenedDocumentRoad::TearDown();
    }
    // The icon's picture with its first corner at (100, 100), the full one from (300, 100) to
    // (428, 164), in the first view's inch a pixel.
    static void WritePictures(const std::string& path) {
        Document_CreateActive();
        auto* icon = new PictClass(Halves(), 2);
        icon->SetCornersToSize();
        const Pt3D at[4] = {{100, 100, 0}, {164, 132, 0}, {100, 132, 0}, {164, 100, 0}};
        icon->AssignPts(at, 4);
        DocEntities()->Add(icon);
        auto* full = new PictClass(Halves(), 1);
        full->SetCornersToSize();
        const Pt3D corners[4] = {{300, 100, 0}, {428, 164, 0}, {300, 164, 0}, {428, 100, 0}};
        full->AssignPts(corners, 4);
        DocEntities()->Add(full);
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    static std::vector<PictClass*> Pictures() { return Live<PictClass>(); }
    // The screen point of the middle of the icon (32 pixels up and right of its corner).
    POINT IconMiddle() const {
        POINT at = ScreenOf(Pt3D(100, 100, 0));
        return POINT{at.x + 16, at.y - 16};
    }
    void DoubleClickAt(const POINT& screen) {
        const POINT at = Local(window_, screen.x, screen.y);
        driver().Move(window_, at.x - 6, at.y - 6).Advance(300);
        driver().Click(window_, at.x, at.y).Advance(100);
        driver().Click(window_, at.x, at.y).Advance(700);
    }
};

TEST_F(PictureIconRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_PICT_DOC_OUT");
    ASSERT_NE(out, nullptr);
    WritePictures(out);
}

TEST_F(PictureIconRoad, TheIconStandsForThePictureAndADoubleClickShowsItsImage) {
    std::string document;
    if (const char* real = std::getenv("ZD_PICT_DOC")) {
        document = real;
    } else {
        document = dir.file("pictures.zd");
        WritePictures(document);
    }
    bool iconOpened = true, fullOpened = false;
    uint8_t modeAfter = 0;
    WhenStarted([&] {
        driver().OnIdle([&] {
            const POINT icon = IconMiddle(), full = ScreenOf(Pt3D(364, 132, 0));
            Note("the icon", icon);
            Note("the picture", full);
            driver().OnIdle([&] {
                ASSERT_EQ(Pictures().size(), 2u);
                const plat::Image frame = FramePicture("picture_icon.png");
                POINT at = PixelOf(Pt3D(100, 100, 0));
                ClientToScreen(DocWindow(), &at);
                // The icon's sky (150, 190, 230) inside its square, none of the picture's red.
                int sky = 0, red = 0;
                for (int dy = -28; dy <= -4; ++dy)
                    for (int dx = 4; dx <= 28; ++dx) {
                        const uint32_t c = frame.Pixel(at.x + dx, at.y + dy);
                        sky += Near(c, 0xFF96BEE6u, 12) ? 1 : 0;
                        red += Near(c, 0xFFFF0000u, 40) ? 1 : 0;
                    }
                EXPECT_GT(sky, 100) << "the picture icon is drawn";
                EXPECT_EQ(red, 0) << "not the picture's image";
                if (const char* grab = std::getenv("ZD_PICT_REAL_GRAB"))
                    CompareWithRealGrab(frame, grab);
            });
            DoubleClickAt(icon);
            driver().OnIdle([&] {
                iconOpened = PaletteShown();
                for (PictClass* p : Pictures())
                    if (p->GetDisplayMode() == 2)
                        modeAfter = 2;
                gSelect->DeselectAll(1);
            });
            DoubleClickAt(full);
            driver().OnIdle([&] { fullOpened = PaletteShown(); });
            driver().Key(VK_ESCAPE).Quit();
        });
    });
    EXPECT_EQ(Run(document), 0);
    EXPECT_FALSE(iconOpened) << "the icon's double click opens no Edit Object palette";
    EXPECT_EQ(modeAfter, 2) << "the icon stays an icon";
    EXPECT_TRUE(fullOpened) << "the picture shown in full opens Edit Object";
}

class PicturePlaceRoad : public OpenedDocumentRoad {
protected:
    static std::vector<PictClass*> Pictures() { return Live<PictClass>(); }
};

TEST_F(PicturePlaceRoad, REAL_WritesTheBlockOfTheRealRun) {
    const char* out = std::getenv("ZD_PLACE_DOC_OUT");
    ASSERT_NE(out, nullptr);
    WriteBlockDocument(out);
}

// The document the real run saved holds the picture the click placed, of its file's size.
TEST_F(PicturePlaceRoad, REAL_TheRealRunPlacedThePicture) {
    const char* document = std::getenv("ZD_PLACE_DOC");
    ASSERT_NE(document, nullptr);
    std::vector<Pt3D> corners;
    int32_t width = 0;
    WhenStarted([&] {
        const std::vector<PictClass*> pictures = Pictures();
        if (pictures.size() == 1) {
            width = pictures[0]->Width();
            corners.assign(pictures[0]->Pts, pictures[0]->Pts + pictures[0]->NumDefPts);
        }
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(document), 0);
    EXPECT_EQ(width, 64);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[0].x, 2, 0.1);
    EXPECT_NEAR(corners[0].y, 1, 0.1);
}

TEST_F(PicturePlaceRoad, FileOpenOfAPicturePlacesItWhereClickedAndADamagedOneIsTold) {
    const std::string halves = dir.file("halves.png"), damaged = dir.file("damaged.png");
    {
        std::string error;
        ASSERT_TRUE(PICT_WriteImageFile(Halves(), halves.c_str(), &error)) << error;
        const std::string bytes = ReadFileBytes(halves);
        ASSERT_TRUE(WriteFileBytes(damaged, bytes.substr(0, 40)));
    }
    const std::string document = dir.file("block.zd");
    WriteBlockDocument(document);
    std::vector<Pt3D> corners;
    int32_t width = 0;
    size_t afterUndo = 9, afterDamaged = 9;
    WhenStarted([&] {
        driver().OnIdle([&] { session.dialogs().ScriptOpen(halves); });
        driver().Menu(Cmd(129, 2));  // File > Open
        // The placement waits for its point in the view it turned to.
        driver().Advance(600).OnIdle([&] {
            ClickOn(Pt3D(2, 1, 0), "the picture's corner");
            driver().Advance(600).OnIdle([&] {
                const std::vector<PictClass*> pictures = Pictures();
                ASSERT_EQ(pictures.size(), 1u);
                width = pictures[0]->Width();
                for (int i = 0; i < pictures[0]->NumDefPts; ++i)
                    corners.push_back(pictures[0]->Pts[i]);
                FramePicture("picture_placed.png");
            });
            driver().Key('Z', ui::kCtrl).Advance(400).OnIdle([&] { afterUndo = Pictures().size(); });
            driver().OnIdle([&] {
                session.dialogs().ScriptOpen(damaged);
                session.dialogs().ScriptMessageBox(IDOK);
            });
            driver().Menu(Cmd(129, 2));
            driver().Advance(600).OnIdle([&] {
                ClickOn(Pt3D(2, 1, 0), "again");
                driver().Advance(600).OnIdle([&] { afterDamaged = Pictures().size(); });
                QuitWithoutSaving();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
    EXPECT_EQ(width, 64);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[0].x, 2, 0.1) << "the lower left corner where clicked";
    EXPECT_NEAR(corners[0].y, 1, 0.1);
    EXPECT_GT(corners[1].x, corners[0].x);
    EXPECT_GT(corners[1].y, corners[0].y);
    EXPECT_NEAR((corners[3].x - corners[0].x) / (corners[2].y - corners[0].y), 2.0, 0.05)
        << "its pixel proportions";
    EXPECT_EQ(afterUndo, 0u) << "one undo takes it away";
    EXPECT_EQ(afterDamaged, 0u);
    bool told = false;
    for (const plat::DialogQuestion& q : session.dialogs().Questions())
        told = told || (q.kind == plat::DialogKind::MessageBox &&
                        q.text.find("damaged.png") != std::string::npos);
    EXPECT_TRUE(told) << "the damaged file is named in a box";
}

}  // namespace
}  // namespace zdtest
