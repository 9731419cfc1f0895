// A document with a calculation record, a constraint record and an equations table in the
// running program on the headless host (a 1280 x 1024 screen, as the real check uses): it
// opens from the command line with the calculation's mark drawn at the origin and the table's
// pairs in the table's holder; a line drawn below the drawing changes it, Ctrl+S saves it, and
// the saved document opens again with the same records.
//
// tests/app/real_equations_road.sh opens the same document in the real program under Xvfb and
// grabs the screen; with ZD_EQUATIONS_REAL_GRAB naming the grab the pictures are compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/ui/program_road.h"
#include "constraints/constraint_record.h"
#include "constraints/equation_table.h"
#include "document/document.h"
#include "entities/calculation_class.h"
#include "files/open_dispatcher.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

class EquationsRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        document_ = dir.file("equations.zd");
        std::filesystem::copy_file(FixturesDir() + "/document/calculation_constraint_equations.zd", document_,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The model window's pixel of a model point in the frame's picture.
    static POINT InFrame(const Pt3D& p) {
        POINT at = PixelOf(p);
        ClientToScreen(ModelWindow(), &at);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        return {at.x - outer.left, at.y - outer.top};
    }
    static void ExpectRecords(int pairs) {
        const auto calcs = Live<CalculationClass>();
        ASSERT_EQ(calcs.size(), 1u);
        EXPECT_EQ(*calcs[0]->key, "K1");
        EXPECT_EQ(*calcs[0]->data, "D");
        const auto records = Live<DCMClass>();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]->kind, DCM_KIND_HORIZONTAL);
        ASSERT_NE(EquationTable_Get(), nullptr);
        EXPECT_EQ(static_cast<int>(EquationTable_Get()->References().size()), pairs);
    }
    std::string document_;
};

TEST_F(EquationsRoad, TheDocumentOpensShowsItsCalculationAndSavesBack) {
    WhenStarted([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        driver().Key('E');  // Zoom All
        driver().OnIdle([&] {
            ExpectRecords(2);
            const plat::Image frame = FramePicture("equations_open.png");
            // The probe: the calculation's mark stands out of the background at the origin.
            const POINT origin = InFrame(Pt3D(0, 0, 0));
            const uint32_t background = frame.Pixel(origin.x - 30, origin.y - 30);
            int marked = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    marked += road::Near(frame.Pixel(origin.x + dx, origin.y + dy), background, 40) ? 0 : 1;
            EXPECT_GT(marked, 2) << "the calculation's mark at " << origin.x << " " << origin.y;
            if (const char* grab = std::getenv("ZD_EQUATIONS_REAL_GRAB"))
                CompareWithRealGrab(frame, grab);
            // File > Save (Ctrl+S) is off while the document is as it was read: a line drawn
            // with the Lines cell below the drawing changes it first.
            EXPECT_FALSE(IsDocumentModified());
            const std::string stored = ReadFileBytes(document_);
            ClickAt(tools_, 15, 109);
            ClickAt(window_, 700, 850);
            ClickAt(window_, 900, 850);
            driver().Key(VK_ESCAPE);
            driver().OnIdle([&, stored] {
                ASSERT_TRUE(IsDocumentModified()) << "the line changed the document";
                driver().Key('S', ui::kCtrl);
                driver().OnIdle([&, stored] {
                    EXPECT_FALSE(IsDocumentModified()) << "Ctrl+S saved it";
                    const std::string saved = ReadFileBytes(document_);
                    ASSERT_FALSE(saved.empty());
                    EXPECT_NE(saved, stored) << "the document was written again, with the line";
                    // The records come back as they were read.
                    for (const std::string& part : {std::string("\0\0\0\3K1\0\0\0\0\2D\0", 13),
                                                    std::string("\0\6Height\0\0\5Width", 16)})
                        EXPECT_NE(saved.find(part), std::string::npos);
                    EXPECT_EQ(FILE_OpenDocumentPath(document_), 1);
                    driver().OnIdle([&] {
                        // A second read of the table's pairs adds them again.
                        ExpectRecords(4);
                        SetDocumentModified(false);
                        driver().Key(VK_ESCAPE).Quit();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(document_), 0);
}

}  // namespace
}  // namespace zdtest
