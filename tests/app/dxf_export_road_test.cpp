// The drawing export in the running program on the headless host: a line, a circle, an arc and
// a block solid made in the open document are written by the export driver in millimetres as
// R2000 DXF; the file is read back by the program's reader (coordinates times 25.4, the solid's
// SAT with its volume) and audited by ezdxf, and the document keeps its entities as they were.
// The user's road through File > Export and its Xvfb check come with the drawing filters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/file_spec.h"
#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/drawing/database.h"
#include "files/drawing/dxf_reader.h"
#include "files/dwgdxf/dxf_writer_driver.h"
#include "kernel/kernel_body.h"
#include "kernel/queries/body_queries.h"
#include "kernel/sat/sat_body.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

class DxfExportRoadTest : public ProgramRoadTest {
protected:
    DxfExportRoadTest() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
};

// Runs the peer script through the shell and returns what follows its "ZDRESULT " marker, up to
// and including the newline. Stderr is merged in, but lines without the marker are dropped, and
// the last marked line wins. The result is empty when the pipe does not open or no marker comes,
// which the caller's searches then report as failures. The path stands in single quotes, so it
// must not hold one itself.
std::string PeerJson(const std::string& path) {
    const std::string command = "/usr/bin/python3 '" + SourceDir() + "/tools/dxf_peer_check.py' '" + path + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string found;
    char buffer[1 << 14];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        const std::string line = buffer;
        if (const size_t at = line.find("ZDRESULT "); at != std::string::npos)
            found = line.substr(at + 9);
    }
    ::pclose(pipe);
    return found;
}

TEST_F(DxfExportRoadTest, TheOpenDocumentIsWrittenInMillimetresAndReadByThePeers) {
    InstallLanguage();
    const std::string path = dir.file("model.dxf");
    // Only queued here: the body runs inside Run() at the end of the test, so the locals it
    // captures by reference are still alive.
    driver().OnIdle([&] {
        ASSERT_NE(DocEntities(), nullptr);
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0)));
        DocEntities()->Add(new CircleClass(Pt3D(2, 2, 0), 1.0));
        // A quarter arc from 0 to 90 degrees, which has to come back as an Arc and not as a second
        // Circle.
        auto* arc = new CircleClass(Pt3D(0, 3, 0), 0.5, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, 90);
        arc->Changed();
        DocEntities()->Add(arc);
        auto* solid = new SolidClass();
        BodyData* body = nullptr;
        // The block measures 2 x 3 x 4 inches, so its volume is 24 cubic inches.
        ASSERT_TRUE(KernelMakeBlock(Pt3D(5, 0, 0), Pt3D(7, 3, 4), &body).ok());
        GEI_SetEntity(solid, body, 1);
        DocEntities()->Add(solid);
        // With the document marked as modified the quit asks about saving, which QuitWithoutSaving
        // answers at the end.
        SetDocumentModified(true);
        const int32_t count = DocEntities()->Count();

        DxfWriter_Begin();
        // EXPECT rather than ASSERT: a failed export must not leave the lambda before
        // DxfWriter_End has run.
        EXPECT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), 2, 1, 4, 3));
        DxfWriter_End();
        EXPECT_EQ(DocEntities()->Count(), count);
        Pt3D end;
        DocEntities()->GetFirstEnt()->GetPts(&end, 1);
        // Compared exactly, since scaling the model to millimetres and back could leave a rounding
        // error. The line was added first, and point 1 is its end.
        EXPECT_EQ(end.x, 4.0) << "the model stays in inches";

        auto db = drawing::readDxfFile(path);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->header().acadver, "AC1015");
        // In DXF, $INSUNITS 4 means millimetres.
        EXPECT_EQ(db->header().insunits, 4);
        int lines = 0, circles = 0, arcs = 0, solids = 0;
        for (drawing::Entity& e : db->entities(db->modelSpaceId())) {
            if (auto* l = drawing::tryCast<drawing::Line>(&e)) {
                ++lines;
                // 4 inches times 25.4 is 101.6.
                EXPECT_NEAR(l->end.x, 101.6, 1e-12);
            } else if (auto* c = drawing::tryCast<drawing::Circle>(&e)) {
                ++circles;
                EXPECT_NEAR(c->radius, 25.4, 1e-12);
            } else if (drawing::tryCast<drawing::Arc>(&e)) {
                ++arcs;
            } else if (auto* s = drawing::tryCast<drawing::Solid3d>(&e)) {
                ++solids;
                std::vector<SatReadBody> bodies;
                std::string error;
                ASSERT_TRUE(SatLoadBodies(s->satData.data(), s->satData.size(), bodies, error)) << error;
                // Starts at -1 so that a volume never filled in cannot pass the check.
                double v = -1.0;
                GEI_BodyMassProps(bodies[0].body, &v);
                // Volume grows with the cube of the scale: 24 x 16387.064 = 393289.536 cubic
                // millimetres, with a tolerance of one millionth of the value.
                EXPECT_NEAR(v, 24.0 * 25.4 * 25.4 * 25.4, 1e-6 * v);
                // The loaded bodies do not belong to the document, so they are deleted here, after
                // the volume has been taken.
                for (SatReadBody& b : bodies)
                    GEI_DeleteAcisEntity(b.body);
            }
        }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(circles, 1);
        EXPECT_EQ(arcs, 1);
        EXPECT_EQ(solids, 1);

        if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
            const std::string json = PeerJson(path);
            EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
            EXPECT_NE(json.find("\"3DSOLID\": 1"), std::string::npos) << json;
        } else if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") {
            // Without ezdxf the audit is left out on a developer's machine, but fails the test
            // where CI is "true".
            ADD_FAILURE() << "python3-ezdxf is not installed (CI needs every peer)";
        }
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
