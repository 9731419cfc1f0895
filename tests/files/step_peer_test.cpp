// What StepWrite writes is read by another program: FreeCAD's freecadcmd (when installed)
// counts the solids and measures their volumes; without it the test is skipped with a note.
#include "model/model_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "document/ent_list.h"
#include "files/doc_writer.h"
#include "files/import_helpers.h"
#include "files/sat_files.h"
#include "files/step_files.h"

namespace {

// The shell's exit status is the answer: command -v ends with 0 when freecadcmd is found on the
// PATH, and any other status makes the test skip.
bool HasFreecad() {
    return std::system("command -v freecadcmd >/dev/null 2>&1") == 0;
}

// The "ZDRESULT" line of the peer script on the file; empty when none came.
std::string PeerLine(const std::string& path) {
    const std::string script = zdtest::SourceDir() + "/tools/step_peer_check.py";
    // The STEP file's path reaches the script through the ZD_STEP_FILE variable. A run that hangs
    // is ended after 120 seconds; if no result line came by then, the answer is empty and the test
    // fails on that.
    const std::string command = "ZD_STEP_FILE='" + path + "' timeout 120 freecadcmd '" + script +
                                "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return std::string();
    std::string line, found;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        line = buffer;
        // The program's other output comes through the same pipe, so a line counts by its
        // nine-character prefix, which is cut off. A later result line replaces an earlier one.
        if (line.rfind("ZDRESULT ", 0) == 0)
            found = line.substr(9);
    }
    ::pclose(pipe);
    return found;
}

std::vector<double> Volumes(const std::string& json) {
    std::vector<double> out;
    // The 12 used below is the length of this search string, so the list starts right after the
    // bracket. From "volumes": [6.5, 2e-3] the result is 6.5 and 0.002, in that order.
    const size_t start = json.find("\"volumes\": [");
    if (start == std::string::npos)
        return out;
    const std::string list = json.substr(start + 12, json.find(']', start) - start - 12);
    const std::regex number("[-+0-9.eE]+");
    for (std::sregex_iterator it(list.begin(), list.end(), number), end; it != end; ++it)
        out.push_back(std::stod(it->str()));
    return out;
}

class StepPeerTest : public GeiTest {};

} // namespace

TEST_F(StepPeerTest, FreecadReadsTheExportedSolids) {
    if (!HasFreecad())
        GTEST_SKIP() << "freecadcmd is not installed: the FreeCAD check of the STEP export is skipped";
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(1, 0, 0), Pt3D(2, 2, 3), &block).ok());
    ASSERT_EQ(GEI_BuildSolidFromBody(block), 1);
    BodyData* cylinder = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(5, 0, 0), Pt3D(5, 0, 2), 0.5, 0.5, &cylinder).ok());
    ASSERT_EQ(GEI_BuildSolidFromBody(cylinder), 1);
    ImpResult r = 0;
    ImpSetName(&r, DocEntities()->GetLastEnt(), "Pin");
    ImpSetPen(&r, DocEntities()->GetLastEnt(), RGB8(255, 0, 0));
    const std::string path = Temp().path().string() + "/peer.stp";
    MarkEntitiesForWrite(2, 1);
    ASSERT_EQ(StepWrite(FileSpec(path.c_str()), 2, nullptr), 1);
    MarkEntitiesForWrite(2, 0);

    const std::string json = PeerLine(path);
    ASSERT_FALSE(json.empty()) << "freecadcmd gave no answer";
    EXPECT_NE(json.find("\"solids\": 2"), std::string::npos) << json;
    EXPECT_NE(json.find("\"valid\": true"), std::string::npos) << json;
    const std::vector<double> volumes = Volumes(json);
    ASSERT_EQ(volumes.size(), 2u) << json;
    // One cubic inch is 25.4 cubed = 16387.064 cubic millimetres, so the 1 x 2 x 3 block must
    // measure 98322.384. Dividing by the expected volume makes 1e-9 a relative tolerance. The
    // block was built first and is expected first.
    const double cube = 25.4 * 25.4 * 25.4;
    EXPECT_NEAR(volumes[0] / (6.0 * cube), 1.0, 1e-9);
    EXPECT_NEAR(volumes[1] / (M_PI * 0.25 * 2.0 * cube), 1.0, 1e-9);
}
