// The drawing import over the DXF files other programs wrote, as Debian ships them
// (librecad-data, freecad-common, openscad-testing-data, z88-data, assimp-testmodels,
// dxsamples; installed by the test packages): every file ezdxf reads comes in, and what the
// program made of model and paper space, counted by its kinds, is what ezdxf's entities
// (tools/dxf_corpus_counts.py) give through the converters' design; what the program has no
// kind for is counted in the import log. The files are spread over shards, one ctest case each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/line_pattern_table.h"
#include "drafting/symbol_class.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dxf_peer_support.h"
#include "model/model_test_support.h"
#include "platform/plat/services.h"
#include "base/istring.h"

namespace {

constexpr int kShards = 12;
const char* const kPackages[] = {"librecad-data", "freecad-common", "openscad-testing-data",
                                 "z88-data", "assimp-testmodels", "dxsamples"};

// The corpus: the packages' DXF files, sorted (empty for a package that is not installed; the
// first is always librecad-data's, which the test packages install).
const std::vector<std::string>& CorpusFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        for (const char* package : kPackages) {
            std::FILE* pipe = ::popen((std::string("dpkg-query -L ") + package + " 2>/dev/null").c_str(), "r");
            if (!pipe)
                continue;
            char line[4096];
            while (std::fgets(line, sizeof line, pipe)) {
                std::string path = line;
                while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
                    path.pop_back();
                if (path.size() < 4)
                    continue;
                std::string ext = path.substr(path.size() - 4);
                std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
                if (ext == ".dxf" && std::ifstream(path).good())
                    out.push_back(path);
            }
            ::pclose(pipe);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }();
    return files;
}

// One ZDCOUNT line of the peer script: the file, ezdxf's error or its counts by kind.
struct PeerCounts {
    std::string error;
    bool recovered = false;  // ezdxf's recover mode read what its readfile refused
    std::map<std::string, int> kinds;
};

// A minimal reader of the script's flat JSON: {"file": "...", "kinds": {"K": n, ...}} or
// {"error": "...", "file": "..."}.
std::string JsonString(const std::string& s, size_t* at) {
    std::string out;
    size_t i = s.find('"', *at) + 1;
    for (; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            if (s[i] == 'u' && i + 4 < s.size()) {
                out += '?';
                i += 4;
                continue;
            }
        }
        out += s[i];
    }
    *at = i + 1;
    return out;
}

std::map<std::string, PeerCounts> PeerCountsOf(const std::vector<std::string>& files) {
    std::map<std::string, PeerCounts> out;
    std::string command = "/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_corpus_counts.py'";
    for (const std::string& f : files)
        command += " '" + f + "'";
    std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    std::string text;
    char buffer[1 << 14];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    ::pclose(pipe);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("ZDCOUNT ", 0) != 0)
            continue;
        PeerCounts counts;
        std::string file;
        size_t at = 8;
        while (true) {
            const size_t key = line.find('"', at);
            if (key == std::string::npos)
                break;
            at = key;
            const std::string name = JsonString(line, &at);
            if (name == "file") {
                file = JsonString(line, &at);
            } else if (name == "error") {
                counts.error = JsonString(line, &at);
            } else if (name == "kinds" || name == "recovered") {
                counts.recovered = name == "recovered";
                const size_t end = line.find('}', at);
                while (true) {
                    const size_t q = line.find('"', at);
                    if (q == std::string::npos || q > end)
                        break;
                    at = q;
                    const std::string kind = JsonString(line, &at);
                    counts.kinds[kind] = std::atoi(line.c_str() + line.find(':', at) + 1);
                }
                at = end + 1;
            }
        }
        out[file] = counts;
    }
    return out;
}

// What the program makes of each kind ezdxf counts ("" nothing, and the import log counts it
// by the kind's name).
const std::map<std::string, std::string>& ProgramKindOfDxfKind() {
    static const std::map<std::string, std::string> table = {
        {"LINE", "line"}, {"POINT", "point"}, {"CIRCLE", "circle"}, {"ARC", "circle"},
        {"ELLIPSE", "ellipse"}, {"SPLINE", "spline"}, {"XLINE", "construction line"},
        {"RAY", "construction line"}, {"TEXT", "text"}, {"MTEXT", "text"}, {"ATTRIB", "text"},
        {"INSERT", "instance"}, {"DIMENSION", "dimension"}, {"ARC_DIMENSION", "dimension"},
        {"LARGE_RADIAL_DIMENSION", ""}, {"SOLID", "polygon"}, {"TRACE", "polygon"},
        {"HATCH:AREA", "polygon"}, {"HATCH:AREAS", "group"}, {"3DFACE", "mesh"}, {"POLYLINE:MESH", "mesh"},
        {"LWPOLYLINE", "group"}, {"POLYLINE", "group"}, {"LWPOLYLINE:1", "line"},
        {"POLYLINE:1", "line"}, {"POLYLINE:3D", "line"},
        {"3DSOLID", "body"}, {"BODY", "body"}, {"REGION", "body"},
        {"LWPOLYLINE:0", ""}, {"POLYLINE:0", ""}, {"HATCH", ""}, {"HATCH:SOLID", ""},
        {"HATCH:LINES", ""}, {"VIEWPORT", ""}, {"ACAD_TABLE", ""},
    };
    return table;
}

// The program's kind of a document entity.
std::string KindOf(EntData* e) {
    if (e->IsType(QEN_LINE))
        return e->IsSubType(3) ? "construction line" : "line";
    if (e->IsType(QEN_POINT))
        return "point";
    if (e->IsType(QEN_CIRCLE))
        return "circle";
    if (e->IsType(QEN_ELLIPSE) || e->IsType(QEN_CONIC))
        return "ellipse";
    if (e->IsType(QEN_BSPLINE) || e->IsType(QEN_ACURVE) || e->IsType(QEN_SPLINE))
        return "spline";
    if (e->IsType(QEN_TEXT))
        return "text";
    if (e->IsType(QEN_SYMBOL))
        return e->IsSubType(1) ? "symbol" : "instance";
    if (e->IsType(QEN_DIMENSION))
        return "dimension";
    if (e->IsType(QEN_POLYGON))
        return "polygon";
    if (e->IsType(QEN_MESH))
        return "mesh";
    if (e->IsType(QEN_GROUP))
        return "group";
    if (e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE))
        return "body";
    return "type " + std::to_string(e->IsType(255));
}

// The files whose counts differ from ezdxf's by the converters' design, with the difference
// (the program's count / ezdxf's, of each kind that differs; "refused" for one the program
// refuses) and why.
struct KnownDifference {
    const char* file;  // the end of its path
    const char* difference;
    const char* why;
};
const KnownDifference kKnownDifferences[] = {
    {"/power-iso/CT-1.dxf", " circle 2/3", "an arc of radius 0 makes nothing (the import log counts it)"},
    {"/power-iso/PT-2.dxf", " circle 4/5", "an arc of radius 0 makes nothing (the import log counts it)"},
    {"/power-iso/WaveTrap.dxf", " circle 2/3", "an arc of radius 0 makes nothing (the import log counts it)"},
    {"/dxf/null-polygons.dxf", " circle 1/5", "arcs and circles of radius 0 make nothing (the import log counts them)"},
    {"/dxf/x29.dxf", " mesh 991/1021", "30 3D faces without an area make nothing (the import log counts them)"},
    {"/dxf/ellipse-arc-rot.dxf", " circle 1/0 ellipse 3/4", "an ellipse of ratio 1 is a circle in the program"},
    {"/dxf/nothing-decimal-comma-separated.dxf", "refused",
     "its numbers are written with decimal commas: the program refuses it as damaged, where ezdxf's recover "
     "mode reads -6,63671875 as -6.0"},
};

const KnownDifference* KnownDifferenceOf(const std::string& file) {
    for (const KnownDifference& k : kKnownDifferences) {
        const std::string end = k.file;
        if (file.size() >= end.size() && file.compare(file.size() - end.size(), end.size(), end) == 0)
            return &k;
    }
    return nullptr;
}

class DxfCorpusTest : public GeiTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        LinePattern_Reset();
        MSGBOX_Reset();
        plat::ResetServices();
    }
    void Fresh() {
        NewDocument();
        LinePattern_Reset();
        MSGBOX_Reset();
    }
    // The top-level entities of the document by kind: neither symbol definitions nor their
    // members, nor the members of groups.
    static std::map<std::string, int> DocumentKinds() {
        std::map<std::string, int> out;
        for (EntListElement* l = DocEntities()->GetFirst(); l; l = l->GetNext()) {
            EntData* e = l->GetEnt();
            if (!e || e->IsDeleted(255) || e->Header.consumed)
                continue;
            const std::string kind = KindOf(e);
            if (kind != "symbol")
                ++out[kind];
        }
        return out;
    }
};

TEST_P(DxfCorpusTest, EveryFileEzdxfReadsComesInWithItsKinds) {
    REQUIRE_PEER(zdtest::HasEzdxf(), "ezdxf (python3-ezdxf)");
    const std::vector<std::string>& all = CorpusFiles();
    REQUIRE_PEER(!all.empty(), "the DXF files of librecad-data");
    std::vector<std::string> files;
    for (size_t i = 0; i < all.size(); ++i)
        if (static_cast<int>(i % kShards) == GetParam())
            files.push_back(all[i]);
    const std::map<std::string, PeerCounts> peer = PeerCountsOf(files);
    ASSERT_EQ(peer.size(), files.size()) << "the peer script answered for every file";

    const bool verbose = std::getenv("ZD_CORPUS_VERBOSE") != nullptr;
    int read = 0, refused = 0, matching = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const PeerCounts& expected = peer.at(file);
        Fresh();
        MSGBOX_ScriptAnswer(0);  // not the log
        const bool done = DxfReader_Import(FileSpec(file.c_str()), 1, true, true, true);
        std::string log;
        if (!DxfReader_LogPath().empty()) {
            std::ifstream in(DxfReader_LogPath());
            std::stringstream s;
            s << in.rdbuf();
            log = s.str();
        }
        const KnownDifference* known = KnownDifferenceOf(file);
        if (!expected.error.empty()) {
            if (verbose)
                std::printf("CORPUS ezdxf-refuses %s: %s (program %s)\n", file.c_str(), expected.error.c_str(),
                            done ? "reads" : "refuses");
            // What ezdxf's recover mode reads comes in too, with its note in the log; what
            // neither reads is not looked at.
            if (!expected.recovered || (known && std::string(known->difference) == "refused")) {
                if (known)
                    EXPECT_FALSE(done) << known->why;
                continue;
            }
            EXPECT_NE(log.find("was passed over"), std::string::npos) << "the log tells the recovery: " << log;
        }
        if (!done) {
            ++refused;
            ADD_FAILURE() << "refused: " << log;
            if (verbose)
                std::printf("CORPUS refused %s\n", file.c_str());
            continue;
        }
        ++read;
        std::map<std::string, int> want;
        std::map<std::string, int> unknown;
        for (const auto& [kind, n] : expected.kinds) {
            const auto it = ProgramKindOfDxfKind().find(kind);
            if (it == ProgramKindOfDxfKind().end())
                unknown[kind] += n;
            else if (!it->second.empty())
                want[it->second] += n;
        }
        std::map<std::string, int> got = DocumentKinds();
        // The lines of pattern hatches are lines of the document: the program lays its rows as
        // ezdxf does, so their counts are near (the program leaves out the rows that run
        // along a straight boundary edge, which the edge draws).
        const auto hatchLines = expected.kinds.find("HATCH:LINES");
        if (hatchLines != expected.kinds.end()) {
            const int extra = got["line"] - want["line"];
            EXPECT_NEAR(extra, hatchLines->second, 0.1 * hatchLines->second + 8) << "pattern lines";
            got["line"] = want["line"];
        }
        for (auto it = got.begin(); it != got.end();)
            it = it->second == 0 ? got.erase(it) : std::next(it);
        const bool same = got == want;
        matching += same ? 1 : 0;
        std::ostringstream diff;
        std::set<std::string> keys;
        for (const auto& [k, n] : want)
            keys.insert(k);
        for (const auto& [k, n] : got)
            keys.insert(k);
        for (const std::string& k : keys)
            if (want[k] != got[k])
                diff << " " << k << " " << got[k] << "/" << want[k];
        if (verbose)
            std::printf("CORPUS %s %s%s\n", same ? "same" : "differs", file.c_str(), diff.str().c_str());
        if (known) {
            EXPECT_EQ(diff.str(), known->difference) << known->why;
            // What made nothing is counted in the import log.
            if (std::string(known->why).find("import log") != std::string::npos)
                EXPECT_NE(log.find("left out: nothing could be made of its data"), std::string::npos) << log;
        } else {
            EXPECT_TRUE(same) << "program/ezdxf:" << diff.str();
        }
        // A kind the program has nothing for is named in the import log.
        for (const auto& [kind, n] : unknown)
            EXPECT_NE(log.find(" " + kind.substr(0, kind.find(':')) + " left out"), std::string::npos)
                << kind << " in: " << log;
    }
    std::printf("CORPUS shard %d: %zu files, %d read, %d refused, %d with ezdxf's counts\n", GetParam(),
                files.size(), read, refused, matching);
}

INSTANTIATE_TEST_SUITE_P(Shards, DxfCorpusTest, ::testing::Range(0, kShards));

}  // namespace
