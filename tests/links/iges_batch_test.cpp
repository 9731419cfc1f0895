// The CAM hand-off's argument vector (the program's own import arguments, or the user's pattern
// with the IGES path and the title put in, each entry whole) and the IGES file it writes.
#include "links/iges_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(IgesBatch, TheCamProgramGetsItsImportArgumentsOrTheUsersPatternAsWholeEntries) {
    const std::string path = "/home/u/My CAM/Trevan.igs";
    CamSettings cam;
    EXPECT_EQ(IgesExport_CamArguments(cam, path),
              (std::vector<std::string>{"-ExtImport", "-POSTFIX", "Trevan", "-HOST", "Trevan",
                                        "-DOCTITLE", "TrevanExport", "-DELETEIMPORTFILE", path}));
    cam.arguments = "--import %f  --title=%t %%t";
    EXPECT_EQ(IgesExport_CamArguments(cam, path),
              (std::vector<std::string>{"--import", path, "--title=TrevanExport", "%TrevanExport"}));
    // A path holding "%t" is not expanded again.
    EXPECT_EQ(IgesExport_CamArguments(cam, "/a%t.igs")[1], "/a%t.igs");
}

TEST(IgesBatch, TheIgesFileIsTheGivenOneOrTrevanInTheCamFolder) {
    CamSettings cam;
    cam.folder = "/opt/cam";
    EXPECT_EQ(IgesExport_HandOffPath(cam, "", ""), "/opt/cam/Trevan.igs");
    cam.folder = "/opt/cam/";
    EXPECT_EQ(IgesExport_HandOffPath(cam, "", ""), "/opt/cam/Trevan.igs");
    EXPECT_EQ(IgesExport_HandOffPath(cam, "/out/", "Part.IGS"), "/out/Part.IGS");
}

}  // namespace
