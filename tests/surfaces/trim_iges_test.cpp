// Trimmed surfaces through a temporary IGES file: the file's layout (80-column lines, the
// directory entries filled in, the value forms, loops of one curve, wide items), the same bytes
// under a German locale, no file left behind by the read-back, and the same file read by
// FreeCAD where it is installed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/queries/body_queries.h"
#include "surfaces/iges_read_file.h"
#include "surfaces/trim_iges.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

// The unit square z = 0 as a bilinear record: point (i, j) at (i, j, 0).
SplineSurfData UnitSquare() {
    SplineSurfData s;
    s.nu = s.nv = 2;
    s.degreeU = s.degreeV = 1;
    s.knotCountU = s.knotCountV = 4;
    s.knotsU = s.knotsV = {0, 0, 1, 1};
    s.weights.assign(4, 1.0);
    s.points = {Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    return s;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The lines of one section.
std::vector<std::string> Section(const std::vector<std::string>& lines, char letter) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.size() > 72 && l[72] == letter)
            out.push_back(l);
    return out;
}

class TrimIges : public GeiTest {
protected:
    // The outer square of the unit square and a circle about its middle, one curve list for
    // parameter space and one for model space (the surface maps (u, v) to (u, v, 0)).
    void SquareWithHole(double r) {
        for (auto& side : SquareSides(0, 0, 1))
            curves_.push_back(std::move(side));
        curves_.push_back(Circle(0.5, 0.5, r));
    }
    qenList Curves() const {
        qenList list;
        for (const auto& c : curves_)
            list.Append(c.get());
        return list;
    }
    std::vector<TrimIgesLoop> Loops(std::vector<std::vector<EntData*>> loops) {
        std::vector<TrimIgesLoop> out;
        for (const auto& loop : loops) {
            TrimIgesLoop made;
            for (EntData* e : loop) {
                TrimIgesCurve c;
                EXPECT_TRUE(TrimIges_CurveData(e, &c));
                made.push_back(c);
            }
            out.push_back(made);
        }
        return out;
    }
    std::string Write(const SplineSurfData& s, const std::vector<TrimIgesLoop>& param,
                      const std::vector<TrimIgesLoop>& model, bool* ok = nullptr) {
        std::ostringstream out;
        const bool written = TrimIges_WriteFile(out, s, param, model, true);
        if (ok)
            *ok = written;
        else
            EXPECT_TRUE(written);
        return out.str();
    }
    std::vector<std::unique_ptr<EntData>> curves_;
};

TEST_F(TrimIges, AnUntrimmedSurfaceIsOneEntityInFixedColumns) {
    const std::string text = Write(UnitSquare(), {}, {});
    const std::vector<std::string> lines = LinesOf(text);
    for (const std::string& l : lines)
        EXPECT_EQ(l.size(), 80u) << l;
    EXPECT_EQ(text.back(), '\n');
    ASSERT_EQ(Section(lines, 'S').size(), 1u);
    EXPECT_EQ(lines[0], std::string("trim data in IGES format") + std::string(48, ' ') + "S      1");
    ASSERT_EQ(Section(lines, 'G').size(), 3u);
    EXPECT_EQ(lines[3].rfind("2886.7513459481,9Hanonymous,8Hbrannock,10,0,15H20010605.132048;     ", 0), 0u);
    const std::vector<std::string> d = Section(lines, 'D');
    const std::vector<std::string> p = Section(lines, 'P');
    ASSERT_EQ(d.size(), 2u) << "only the 128";
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(d[0], "     128       1       0       1       0       0       0       000000001D      1");
    EXPECT_EQ(d[1].substr(0, 24), "     128       0       4");
    EXPECT_EQ(d[1].substr(24, 8), std::string(8 - std::to_string(p.size()).size(), ' ') +
                                      std::to_string(p.size()))
        << "the parameter line count in columns 25-32";
    EXPECT_EQ(d[1].substr(32), "       0                               0D      2");
    std::string data;
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].substr(64, 8), "       1") << "the 128's directory number";
        EXPECT_EQ(p[i].substr(73), std::string(7 - std::to_string(i + 1).size(), ' ') +
                                       std::to_string(i + 1));
        EXPECT_LE(p[i].find_last_not_of(' ', 63) + 1, kTrimIgesParamWidth);
        data += p[i].substr(0, 64);
    }
    // Counts, then 1.0 and 0.0 in their short forms, the last value in the long one.
    EXPECT_EQ(data.rfind("128,1,1,1,1,0,0,1,0,0,0.0,0.0,1.0,1.0,0.0,0.0,1.0,1.0,1.0,", 0), 0u) << data;
    EXPECT_NE(data.find("     1.00000000;"), std::string::npos);
    EXPECT_EQ(data.find("     0.00000000,"), std::string::npos);
    EXPECT_EQ(lines.back(), "S      1G      3D      2P" + std::string(7 - std::to_string(p.size()).size(), ' ') +
                                std::to_string(p.size()) + std::string(40, ' ') + "T      1");
    // The control points run u fastest: (0,0), (1,0), (0,1), (1,1).
    EXPECT_NE(data.find("0.0,0.0,0.0,1.0,0.0,0.0,0.0,1.0,0.0,1.0,1.0,0.0,"), std::string::npos) << data;
}

TEST_F(TrimIges, LoopsBecomeCurvesCompositesAndCurvesOnTheSurface) {
    SquareWithHole(0.25);
    std::vector<EntData*> outer, hole{curves_[4].get()};
    for (int i = 0; i < 4; ++i)
        outer.push_back(curves_[i].get());
    const std::vector<TrimIgesLoop> loops = Loops({outer, hole});
    const std::vector<std::string> lines = LinesOf(Write(UnitSquare(), loops, loops));
    const std::vector<std::string> d = Section(lines, 'D');
    std::vector<std::string> types;
    for (size_t i = 0; i < d.size(); i += 2)
        types.push_back(d[i].substr(5, 3));
    // The surface; the outer loop's four curves and their composite, the hole's single curve
    // (no composite); the same in model space, each loop followed by its curve on the surface;
    // the trimmed surface.
    const std::vector<std::string> want = {"128", "126", "126", "126", "126", "102", "126",
                                           "126", "126", "126", "126", "102", "142", "126",
                                           "142", "144"};
    EXPECT_EQ(types, want);
    // Every entry points at its own parameter lines, and those lines carry its number.
    const std::vector<std::string> p = Section(lines, 'P');
    for (size_t i = 0; i < d.size(); i += 2) {
        SCOPED_TRACE(d[i]);
        const int first = std::stoi(d[i].substr(8, 8));
        const int count = std::stoi(d[i + 1].substr(24, 8));
        const int number = static_cast<int>(i) + 1;
        ASSERT_GE(first, 1);
        ASSERT_LE(first + count - 1, static_cast<int>(p.size()));
        EXPECT_EQ(p[first - 1].substr(0, 4), d[i].substr(5, 3) + ",");
        for (int k = first; k < first + count; ++k)
            EXPECT_EQ(std::stoi(p[k - 1].substr(64, 8)), number);
    }
    // The 102 of the outer loop lists the four 126 entries 3, 5, 7, 9; the first 142 pairs the
    // parameter loop 11 with the model loop 23; the 144 has one hole.
    std::string data;
    for (const std::string& l : p)
        data += l.substr(0, 64);
    EXPECT_NE(data.find("102,4,3,5,7,9;"), std::string::npos) << data;
    EXPECT_NE(data.find("142,1,1,11,23,1;"), std::string::npos);
    EXPECT_NE(data.find("142,1,1,13,27,1;"), std::string::npos) << "the hole by its 126";
    EXPECT_NE(data.find("144,1,1,1,25,29;"), std::string::npos);
}

TEST_F(TrimIges, WideItemsStandAloneAndTheLocaleChangesNothing) {
    SplineSurfData wide = UnitSquare();
    wide.points[3].x = 2e53;  // "%15.8f," of it is 64 characters
    const std::vector<std::string> lines = LinesOf(Write(wide, {}, {}));
    bool alone = false;
    for (const std::string& l : Section(lines, 'P')) {
        EXPECT_EQ(l.size(), 80u);
        const std::string data = l.substr(0, 64);
        alone |= data[0] != ' ' && data.find(',') == 63;
    }
    EXPECT_TRUE(alone) << "the wide value on a line of its own";
    wide.points[3].x = 1e54;  // 65 characters
    bool ok = true;
    Write(wide, {}, {}, &ok);
    EXPECT_FALSE(ok) << "an item wider than the data columns is refused";

    SquareWithHole(0.25);
    std::vector<EntData*> all;
    for (auto& c : curves_)
        all.push_back(c.get());
    const std::vector<TrimIgesLoop> loops = Loops({all});
    const std::string plain = Write(UnitSquare(), loops, loops);
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale";
    const std::string german = Write(UnitSquare(), loops, loops);
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(german, plain);
    EXPECT_EQ(TrimIges_FormatReal(0.5), "     0.50000000,");
    EXPECT_EQ(TrimIges_FormatReal(-2.25, ';'), "    -2.25000000;");
    EXPECT_EQ(TrimIges_FormatReal(1.0, ';'), "     1.00000000;");
}

// The files' reader does the read-back (its suite checks the trimmed result); without one
// installed nothing is read and the written file is still removed.
TEST_F(TrimIges, WithoutAnInstalledReaderTheReadBackAnswersFalseAndLeavesNoFile) {
    ASSERT_EQ(Surf_InstallIgesFileReader(nullptr), nullptr);
    SquareWithHole(0.25);
    qenList param = Curves(), model = Curves();
    const SplineSurfData square = UnitSquare();
    EntData* result = curves_[0].get();  // cleared by the call
    EXPECT_FALSE(TrimData_WriteIgesLog(&square, &param, &model, &result, 1));
    EXPECT_EQ(result, nullptr);

    // The private folder is the user's alone, and empty afterwards.
    const std::string folder = TrimIges_PrivateTempFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind("trim", 0), std::string::npos)
            << entry.path();
}

TEST_F(TrimIges, FreecadReadsTheWrittenFileAsOneTrimmedFace) {
    if (std::system("command -v freecadcmd >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "freecadcmd is not installed";
    const double r = 0.25;
    SquareWithHole(r);
    std::vector<EntData*> outer, hole{curves_[4].get()};
    for (int i = 0; i < 4; ++i)
        outer.push_back(curves_[i].get());
    const std::vector<TrimIgesLoop> loops = Loops({outer, hole});
    const std::string path = Temp().path().string() + "/hole.igs";
    ASSERT_TRUE(zdtest::WriteFileBytes(path, Write(UnitSquare(), loops, loops)));
    const std::string command = "ZD_IGES_FILE='" + path + "' timeout 120 freecadcmd '" +
                                zdtest::SourceDir() + "/tools/iges_peer_check.py' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string found;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        if (std::string(buffer).rfind("ZDRESULT ", 0) == 0)
            found = buffer + 9;
    ::pclose(pipe);
    ASSERT_FALSE(found.empty()) << "FreeCAD gave no answer";
    EXPECT_NE(found.find("\"faces\": 1,"), std::string::npos) << found;
    EXPECT_NE(found.find("\"wires\": [2]"), std::string::npos) << found;
    std::smatch area;
    ASSERT_TRUE(std::regex_search(found, area, std::regex("\"area\": ([-+0-9.eE]+)"))) << found;
    // FreeCAD reads lengths in millimetres: the file's inches times 25.4.
    EXPECT_NEAR(std::stod(area[1]) / (25.4 * 25.4), 1.0 - M_PI * r * r, 1e-3) << found;
}

}  // namespace
