// The drawing import over small files other programs wrote, each showing one fault the corpus
// of Debian's drawings found (tests/fixtures/dxf/real/README.md names their sources and
// licences): what each brings in, what the import log says and what the user is asked or
// told; the splines of fit points against ezdxf's curve through them; the boxes of refused
// drawings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/istring.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/curve_class.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/line_pattern_table.h"
#include "drafting/poly_class.h"
#include "entities/text_class.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dxf_peer_support.h"
#include "files/filters/dxf_filter.h"
#include "files/open_dispatcher.h"
#include "model/model_test_support.h"
#include "platform/plat/services.h"

namespace {

class DwgRealFilesTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        LinePattern_Reset();
        MSGBOX_Reset();
        plat::ResetServices();
        settings_ = ::testing::TempDir() + "dwgdxf_real_dialogs.ini";
        std::ofstream(settings_) << "";
    }
    void TearDown() override {
        std::remove(settings_.c_str());
        GeiTest::TearDown();
    }
    // A new document in place of the one there.
    void Fresh() {
        NewDocument();
        LinePattern_Reset();
        MSGBOX_Reset();
    }
    // Imports the fixture as File > Open of a drawing does (the dispatcher's import check);
    // answers the reader's result. The log's question is answered No.
    int16_t Import(const std::string& path, int16_t typeId = qenAutocadFilterC::kDxfTypeId) {
        MSGBOX_ScriptAnswer(0);
        const std::string copy = ::testing::TempDir() + "import_" + std::filesystem::path(path).filename().string();
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
        FileSpec spec(copy.c_str());
        const int16_t result = FILE_OpenOrImport(&spec, typeId, kOpenModeMerge);
        std::remove(copy.c_str());
        return result;
    }
    static std::string Log() {
        std::ifstream in(DxfReader_LogPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The top-level entities of the document of a type.
    static std::vector<EntData*> TopLevel(int32_t type) {
        std::vector<EntData*> out;
        for (EntListElement* l = DocEntities()->GetFirst(); l; l = l->GetNext())
            if (EntData* e = l->GetEnt(); e && !e->IsDeleted(255) && !e->Header.consumed && e->IsType(type) &&
                                          !(e->IsType(QEN_SYMBOL) && e->IsSubType(1)))
                out.push_back(e);
        return out;
    }
    static std::vector<EntData*> Splines() {
        std::vector<EntData*> out = TopLevel(QEN_ACURVE);
        for (EntData* e : TopLevel(QEN_BSPLINE))
            out.push_back(e);
        return out;
    }
    static double DistanceToCurve(EntData* curve, const Pt3D& p) {
        Pt3D nearest, tangent;
        double t = 0.0;
        static_cast<CurveClass*>(curve)->ClosestPoint(0, p, &nearest, &tangent, &t);
        return (nearest - p).Length();
    }
    // ezdxf's points along each spline of the file (tools/dxf_spline_points.py): empty for a
    // spline ezdxf cannot make.
    static std::vector<std::vector<Pt3D>> PeerSplinePoints(const std::string& path) {
        std::vector<std::vector<Pt3D>> out;
        const std::string command = "/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_spline_points.py' '" +
                                    path + "' 2>/dev/null";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return out;
        char line[1 << 16];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string s = line;
            if (s.rfind("ZDRESULT ", 0) != 0)
                continue;
            std::vector<Pt3D> points;
            std::vector<double> numbers;
            const char* c = s.c_str() + 9;
            while (*c) {
                char* end = nullptr;
                const double v = std::strtod(c, &end);
                if (end != c) {
                    numbers.push_back(v);
                    c = end;
                } else {
                    ++c;
                }
            }
            for (size_t i = 0; i + 2 < numbers.size(); i += 3)
                points.emplace_back(numbers[i], numbers[i + 1], numbers[i + 2]);
            out.push_back(points);
        }
        ::pclose(pipe);
        return out;
    }
    std::string settings_;
};

std::string Real(const char* name) { return zdtest::FixturePath(std::string("dxf/real/") + name); }

// Each file with what the program brings in of it (top-level entities by type), what its import
// log says, and a check of its own.
TEST_F(DwgRealFilesTest, EachFaultsFileComesInWithItsLogAndQuestion) {
    struct Case {
        const char* file;
        std::map<int32_t, size_t> kinds;
        std::vector<const char*> log;  // parts of the import log; none: no log, no question
        std::function<void()> check;
    };
    const Case cases[] = {
        // libdxfrw names the text style in DIMSTYLE's group 340; a solid hatch of a disc.
        {"librecad_point.dxf", {{QEN_POLYGON, 1}, {QEN_CIRCLE, 1}}, {},
         [] {
             const auto* fill = static_cast<PolyClass*>(TopLevel(QEN_POLYGON).at(0));
             EXPECT_NE(fill->FillPattern, 0);
             EXPECT_EQ(fill->ShowOutline, 0);
             EXPECT_EQ(fill->GetNumPts(), 7) << "the seven edges of its path";
         }},
        // Elliptical arcs whose start parameter lies above their end (through parameter 0).
        // Each passes through ezdxf's middle point of its span (the arc above, the arc below).
        {"librecad_gr1.dxf", {}, {},
         [] {
             std::vector<EntData*> arcs = TopLevel(QEN_ELLIPSE);
             for (int32_t type : {QEN_CONIC, QEN_ACURVE})
                 for (EntData* e : TopLevel(type))
                     arcs.push_back(e);
             ASSERT_EQ(arcs.size(), 2u);
             const Pt3D middles[2] = {Pt3D(0.999988, 1.0, 0.0), Pt3D(2.999964, -1.0, 0.0)};
             for (size_t i = 0; i < 2; ++i) {
                 Pt3D p;
                 static_cast<CurveClass*>(arcs[i])->Evaluate(0, 0.5, &p, nullptr);
                 EXPECT_LT((p - middles[i]).Length(), 1e-5) << i << ": " << p.x << " " << p.y;
             }
         }},
        // Splines of degree 2 with three control points.
        {"librecad_aw21.dxf", {}, {}, [] { EXPECT_EQ(Splines().size(), 15u); }},
        // dxflib 2.0 ends the header after $HANDSEED: a stray ENDSEC.
        {"librecad_screw.dxf", {{QEN_LINE, 23}, {QEN_CIRCLE, 4}}, {"stray ENDSEC inside the HEADER section"}, nullptr},
        // A Russian title block: its Cyrillic letters are not in the program's 8-bit texts.
        {"librecad_a4.dxf", {}, {"MTEXT changed: characters the program's texts cannot hold became \"?\""},
         [] {
             for (EntData* e : TopLevel(QEN_TEXT)) {
                 const std::string text = static_cast<TextClass*>(e)->GetText();
                 EXPECT_EQ(text.find("\\~"), std::string::npos) << text;
                 EXPECT_EQ(text.find("\\U+"), std::string::npos) << text;
             }
         }},
        // A 3D solid whose SAT text keeps 3 characters: counted, the others come in.
        {"../solid_sat_cut_r2000.dxf", {{QEN_SOLID, 2}}, {"1 3DSOLID left out: its ACIS data cannot be read"},
         [] {
             ASSERT_EQ(MSGBOX_Questions().size(), 1u);
             // The question of a log that counts what was left out (text 5774, which names the
             // count; the suite's texts are "Kind" and the id).
             EXPECT_EQ(MSGBOX_Questions()[0].text, "Kind5774");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Fresh();
        ASSERT_EQ(Import(Real(c.file)), 1);
        for (const auto& [type, n] : c.kinds)
            EXPECT_EQ(TopLevel(type).size(), n) << "type " << type;
        const std::string log = Log();
        for (const char* part : c.log)
            EXPECT_NE(log.find(part), std::string::npos) << part << " in:\n" << log;
        if (c.log.empty()) {
            EXPECT_TRUE(log.empty()) << log;
            EXPECT_TRUE(MSGBOX_Questions().empty()) << MSGBOX_Questions()[0].text;
        }
        if (c.check)
            c.check();
    }
}

// A spline of fit points alone is the cubic through them that ezdxf's interpolation makes: it
// passes through every fit point and holds ezdxf's points along it.
TEST_F(DwgRealFilesTest, SplinesOfFitPointsAreTheCurveEzdxfInterpolates) {
    REQUIRE_PEER(zdtest::HasEzdxf(), "ezdxf (python3-ezdxf)");
    // LibreCAD's splines of degree 2 with their knots against ezdxf's curve too.
    for (const char* file : {"librecad_aw21.dxf", "ezdxf_fit_splines.dxf", "librecad_wt3_fit_spline.dxf"}) {
        SCOPED_TRACE(file);
        const std::vector<std::vector<Pt3D>> peer = PeerSplinePoints(Real(file));
        ASSERT_FALSE(peer.empty());
        Fresh();
        ASSERT_EQ(Import(Real(file)), 1);
        std::vector<EntData*> splines = Splines();
        ASSERT_EQ(splines.size(), peer.size());
        for (size_t i = 0; i < peer.size(); ++i) {
            if (peer[i].empty())
                continue;  // two fit points: ezdxf makes no curve; the program's is their chord
            for (const Pt3D& p : peer[i])
                EXPECT_LT(DistanceToCurve(splines[i], p), 1e-6) << "spline " << i;
        }
        // The one of two fit points is their chord, from end to end.
        if (std::string(file) == "ezdxf_fit_splines.dxf") {
            EXPECT_LT(DistanceToCurve(splines[1], Pt3D(2, 11, 0)), 1e-9);
            EXPECT_LT(DistanceToCurve(splines[1], Pt3D(4, 12, 0)), 1e-9);
        }
    }
}

// A drawing that nothing can be read of: the box names the reader's reason.
TEST_F(DwgRealFilesTest, TheBoxOfARefusedDrawingNamesTheReadersReason) {
    const std::string r2000 = [] {
        std::ifstream in(zdtest::FixturePath("dxf/ezdxf_r2000.dxf"), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    const std::string folder = ::testing::TempDir();
    const auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = folder + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    struct Case {
        std::string path;
        int16_t type;
        const char* box;
    };
    const Case cases[] = {
        {write("cut.dxf", r2000.substr(0, r2000.find("ENTITIES") + 400)), qenAutocadFilterC::kDxfTypeId,
         "\": it is damaged: DXF line 2583: the file ends after the group code 39."},
        {write("badgroup.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nabc\n0\nENDSEC\n0\nEOF\n"),
         qenAutocadFilterC::kDxfTypeId, "\": it is damaged: DXF line 8: group 10: \"abc\" is not a number."},
        {zdtest::FixturePath("dwg/protected_r2004.dwg"), qenAutocadFilterC::kDwgTypeId,
         "\": it is protected by a password: DWG: the drawing"},
        {write("cut.dwg", std::string("AC1015") + std::string(64, '\0')), qenAutocadFilterC::kDwgTypeId,
         "\": it is damaged: "},
        {write("new.dwg", std::string("AC1033") + std::string(64, '\0')), qenAutocadFilterC::kDwgTypeId,
         "\": it is a DWG drawing of version AC1033"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MSGBOX_Reset();
        const int32_t before = DocEntities()->Count();
        EXPECT_EQ(Import(c.path, c.type), 0);
        EXPECT_EQ(DocEntities()->Count(), before);
        bool found = false;
        for (const MessageBoxQuestion& q : MSGBOX_Questions()) {
            found = found || q.text.find(c.box) != std::string::npos;
            EXPECT_EQ(q.text.find("holds nothing this program can read"), std::string::npos) << q.text;
        }
        EXPECT_TRUE(found) << (MSGBOX_Questions().empty() ? std::string("no box") : MSGBOX_Questions().back().text);
    }
}

}  // namespace
