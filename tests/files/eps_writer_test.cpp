// The EPS device on its own: the file's header, prolog and trailer around the redraw, the
// device switched on only during the redraw (and off after every path), the forms of the
// operations in the page frame, fonts, escapes, patterns, CR LF lines and locale-free numbers.
#include "files/eps_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "base/file_spec.h"
#include "common/test_support.h"
#include "math/pt3d.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace {

// Draws a fixed picture when asked for a plain redraw, and records the commands.
class DrawingEnv : public ViewEnvironment {
public:
    void ViewCommand(ViewClass* /*view*/, int16_t code) override {
        commands.push_back(code);
        activeDuringRedraw = EpsWriter_Active();
        if (code == 0 && draw)
            draw();
    }
    std::vector<int16_t> commands;
    bool activeDuringRedraw = false;
    std::function<void()> draw;
};

// What the operations write into a memory file.
std::string Captured(const EpsPageFrame& frame, const std::function<void()>& ops) {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* mem = open_memstream(&data, &size);
    if (!mem)
        return {};
    {
        EpsDeviceScope device(mem, frame);
        ops();
    }
    std::fclose(mem);
    std::string out(data, size);
    std::free(data);
    return out;
}

std::string Captured(const std::function<void()>& ops) { return Captured(EpsPageFrame(), ops); }

bool AllLinesEndInCrLf(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r'))
            return false;
    return !s.empty() && s.back() == '\n';
}

size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

class EpsWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.SetPixelRect(0, 0, 400, 400);
        view.SetViewWindow(0, 0, -100, 200, 200, 100);  // two pixels a unit
        gCurrentView = &view;
        previousEnv = View_InstallEnv(&env);
    }
    void TearDown() override {
        View_InstallEnv(previousEnv);
        gCurrentView = nullptr;
    }
    ViewClass view;
    DrawingEnv env;
    ViewEnvironment* previousEnv = nullptr;
    zdtest::TempDir dir;
};

} // namespace

TEST_F(EpsWriterTest, EveryFileHoldsTheHeaderThePrologAndTheRedrawWithTheDeviceOn) {
    env.draw = [] {
        const Pt3D line[2] = {Pt3D(0, 0, 0), Pt3D(10, 5, 0)};
        EpsWriter_Line(2, line);
    };
    const std::string path = dir.file("a.eps");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        env.commands.clear();
        ASSERT_TRUE(EpsWriter_Write(FileSpec(path.c_str())));
        EXPECT_EQ(env.commands, std::vector<int16_t>{0});
        EXPECT_TRUE(env.activeDuringRedraw);
        EXPECT_FALSE(EpsWriter_Active());
        const std::string eps = zdtest::ReadFileBytes(path);
        EXPECT_TRUE(AllLinesEndInCrLf(eps));
        EXPECT_EQ(eps.find("%!PS-Adobe-3.0 EPSF-3.0\r\n%%HiResBoundingBox:  0.000000 0.000000 "), 0u)
            << eps.substr(0, 200);
        for (const char* line : {"%%Pages: 0\r\n", "%%Creator: ", "%%Title: untitled\r\n",
                                 "%%EndComments\r\n\r\n%%Begin Prolog\r\n%%End Prolog\r\n\r\n"})
            EXPECT_NE(eps.find(line), std::string::npos) << line;
        const size_t date = eps.find("%%CreationDate: ");
        ASSERT_NE(date, std::string::npos);
        EXPECT_EQ(eps.find("\r\n", date) - date, 16u + 24u);
        const std::string page = "%%Page: one 1\r\n\r\n";
        const size_t at = eps.find(page);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(eps.compare(at + page.size(), std::strlen(EpsWriter_Prolog()), EpsWriter_Prolog()), 0);
        EXPECT_NE(eps.find("/pat1  <ffffffffffffffff> def\r\n"), std::string::npos);
        EXPECT_NE(eps.find("/pat10 <8010022001084004> def\r\n"), std::string::npos);
        const std::string tail = eps.substr(at + page.size() + std::strlen(EpsWriter_Prolog()));
        EXPECT_EQ(tail.find("4 setmiterlimit\r\nnewpath\r\n"), 0u) << tail;
        EXPECT_EQ(tail.substr(tail.size() - 17), "showpage\r\n%%EOF\r\n");
    }
}

TEST_F(EpsWriterTest, ATargetThatCannotBeCreatedWritesNothingAndDoesNotRedraw) {
    const std::string path = dir.file("missing/a.eps");
    EXPECT_FALSE(EpsWriter_Write(FileSpec(path.c_str())));
    EXPECT_TRUE(env.commands.empty());
    EXPECT_FALSE(EpsWriter_Active());
}

TEST_F(EpsWriterTest, ThePrologDefinesTheProceduresAndAllFortyPatterns) {
    const std::string prolog = EpsWriter_Prolog();
    for (const char* name : {"/setuserscreendict 22 dict def", "setuserscreendict begin",
                             "/tempctm", "/temprot", "/tempscale", "/concatprocs", "/resmatrix",
                             "/findresolution", "72 0 resmatrix defaultmatrix dtransform",
                             "/setuserscreen", "/setpatterndict 18 dict def", "/bitison",
                             "/bitpatternspotfunction", "/setpattern", "{} settransfer"})
        EXPECT_NE(prolog.find(name), std::string::npos) << name;
    for (int i = 0; i < 40; ++i) {
        const std::string def = "/pat" + std::to_string(i) + (i < 10 ? "  <" : " <");
        EXPECT_EQ(Count(prolog, def), 1u) << def;
    }
    EXPECT_NE(prolog.find("/pat38 <0008142a552a1408> def"), std::string::npos);
}

TEST_F(EpsWriterTest, OperationsWriteTheirFormsInThePageFrame) {
    EpsPageFrame frame;
    frame.xScale = 2.0;
    frame.yScale = 3.0;
    frame.left = 10.0;
    frame.bottom = 20.0;
    const Pt3D line[3] = {Pt3D(5, 10, 7), Pt3D(6, 11, 0), Pt3D(7.5, 12, 0)};
    EXPECT_EQ(Captured(frame, [&] { EpsWriter_Line(3, line); }),
              "newpath\r\n 0.000000 10.000000 moveto\r\n 2.000000 13.000000 lineto\r\n"
              " 5.000000 16.000000 lineto\r\n0.25 setlinewidth\r\n0 setgray\r\nstroke\r\n");
    EXPECT_EQ(Captured(frame, [&] { EpsWriter_FillTriangle(RGB8(255, 0, 51), 5.0, 10.0, 6.0, 10.0, 5.0, 11.0); }),
              "newpath\r\n 0.000000 10.000000 moveto\r\n 2.000000 10.000000 lineto\r\n"
              " 0.000000 13.000000 lineto\r\nclosepath\r\n1.000 0.000 0.200 setrgbcolor\r\n"
              "fill stroke\r\n");
    // Nothing while the device is off.
    EpsWriter_Line(3, line);
    EXPECT_FALSE(EpsWriter_Active());
}

TEST_F(EpsWriterTest, PolygonFillsBySolidColourOrPattern) {
    const Pt3D square[4] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0), Pt3D(0, 10, 0)};
    const struct {
        int16_t pattern;
        int32_t n;
        const char* fill;  // null: nothing written
    } cases[] = {
        {1, 4, "0.000 0.502 1.000 setrgbcolor\r\nfill\r\n"},
        {5, 4, "pat5 8 1 72 300 32 div div setpattern\r\nfill\r\n"},
        {39, 4, "pat39 8 1 72 300 32 div div setpattern\r\nfill\r\n"},
        {45, 4, "0.000 0.502 1.000 setrgbcolor\r\nfill\r\n"},
        {0, 4, nullptr},
        {1, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::string out = Captured([&] {
            EpsWriter_FillPolygon(RGB8(0, 128, 255), c.pattern, c.n, square);
        });
        if (!c.fill) {
            EXPECT_EQ(out, "");
            continue;
        }
        EXPECT_EQ(out.find("newpath\r\n"), 0u);
        EXPECT_EQ(Count(out, " lineto\r\n"), 3u);
        EXPECT_EQ(out.substr(out.size() - std::strlen(c.fill) - 11), std::string("closepath\r\n") + c.fill);
    }
}

TEST_F(EpsWriterTest, TextsPickTheStandardFontsAndEscapeTheirStrings) {
    const struct {
        const char* face;
        uint8_t flags;
        const char* font;
    } fonts[] = {
        {"Arial", 1, "Helvetica-Bold"},         {"Times New Roman", 2, "Times-Italic"},
        {"Courier New", 0, "Courier"},          {"Courier New", 3, "Courier-BoldOblique"},
        {"Symbol", 0, "Symbol"},                {"Liberation Sans", 0, "Helvetica"},
        {"DejaVu Serif", 2, "Helvetica-Oblique"}, {nullptr, 0, "Helvetica"},
    };
    for (const auto& f : fonts)
        EXPECT_STREQ(EpsWriter_MapFont(f.face, f.flags), f.font) << (f.face ? f.face : "null");
    EXPECT_EQ(Captured([] { EpsWriter_SetFont("Arial", 14, 1); }),
              "/Helvetica-Bold findfont 14 scalefont setfont\r\n");
    // Pixel (100, 300) of the view is view point (50, 50); two pixels a unit.
    EpsPageFrame frame;
    frame.xScale = frame.yScale = 2.0;
    frame.left = 20.0;
    EXPECT_EQ(Captured(frame, [] { EpsWriter_Text(RGB8(0, 0, 0), 100, 300, "a(b)\\"); }),
              "80 100 moveto\r\n0.000 0.000 0.000 setrgbcolor\r\n(a\\(b\\)\\\\) show\r\n");
}

TEST_F(EpsWriterTest, NumbersDoNotFollowTheLocale) {
    const auto ops = [] {
        const Pt3D line[2] = {Pt3D(0.5, 1.25, 0), Pt3D(-3.75, 2, 0)};
        EpsWriter_Line(2, line);
        EpsWriter_FillTriangle(RGB8(128, 64, 32), 0.5f, 0.5f, 1.5f, 0.5f, 0.5f, 1.5f);
    };
    const std::string plain = Captured(ops);
    EXPECT_NE(plain.find(" 0.500000 1.250000 moveto"), std::string::npos) << plain;
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale here";
    const std::string german = Captured(ops);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(german, plain);
}

TEST(EpsTimeText, IsTheTwentyFourCharacterForm) {
    char text[25];
    setenv("TZ", "UTC", 1);
    tzset();
    FileOut_TimeText(1700000000, text);
    EXPECT_STREQ(text, "Tue Nov 14 22:13:20 2023");
    FileOut_TimeText(1699000000, text);
    EXPECT_STREQ(text, "Fri Nov  3 08:26:40 2023");
}
