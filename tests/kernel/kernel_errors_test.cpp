// Kernel error texts and entity checks: the check log's verdict, the checker on valid and
// broken bodies, and the texts of failed results.
#include "kernel_test_support.h"

#include <cstdio>
#include <string>

#include "base/app_folders.h"

namespace {

std::string CheckLogPath() {
    std::string path;
    FILE_GetTempFilePath(path, "checkEntity.log");
    return path;
}

} // namespace

TEST_F(KernelTest, ScanCheckLogVerdicts) {
    struct Case {
        const char* text;
        int16_t error;
        int16_t warnings;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"all fine\n", 0, 0},
        {"Warning: edge 3: tolerance\n", 0, 1},
        {"a warning here\n", 0, 1},
        {"Error: face 1: bad wire\n", 1, 0},
        {"terrors inside a word\n", 1, 0},
        {"ERROR in capitals\n", 0, 0},
        {"Error first\nWarning after the error is not read\n", 1, 0},
        {"Warning before\nError: then\n", 1, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(zdtest::WriteFileBytes(CheckLogPath(), c.text));
        int16_t warnings = -1;
        EXPECT_EQ(GEI_ScanCheckLog(&warnings), c.error) << c.text;
        EXPECT_EQ(warnings, c.warnings) << c.text;
    }
    // Lines longer than the 511-character buffer are read in pieces; the marker is found.
    ASSERT_TRUE(zdtest::WriteFileBytes(CheckLogPath(), std::string(2000, 'x') + "Error\n"));
    EXPECT_EQ(GEI_ScanCheckLog(nullptr), 1);
    std::remove(CheckLogPath().c_str());
    int16_t warnings = -1;
    EXPECT_EQ(GEI_ScanCheckLog(&warnings), 0);
    EXPECT_EQ(warnings, 0);
}

TEST_F(KernelTest, CheckPassesValidBodiesAndFailsBrokenOnes) {
    BodyPtr block = UnitCube();
    int16_t warnings = -1;
    EXPECT_EQ(GEI_CheckEntityLog(block.get(), &warnings, nullptr), 1);
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(zdtest::ReadFileBytes(CheckLogPath()), "");

    // A bow-tie polygon: a planar face whose boundary crosses itself.
    const Pt3D bowTie[4] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    BodyData* raw = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(bowTie, 4, &raw).ok());
    BodyPtr broken(raw);
    GEI_AssignIds(broken.get(), 0);
    EXPECT_EQ(GEI_CheckEntity(broken.get()), 0);
    const std::string log = zdtest::ReadFileBytes(CheckLogPath());
    EXPECT_NE(log.find("Error"), std::string::npos) << log;
    // Faces and edges are named with their ids.
    EXPECT_NE(log.find("(id "), std::string::npos) << log;

    // A face or edge of a body can be checked alone.
    EXPECT_EQ(GEI_CheckEntity(KernelRef{block.get(), KernelKind::Face, 1}), 1);
    EXPECT_EQ(GEI_CheckEntity(KernelRef{block.get(), KernelKind::Edge, 3}), 1);
    EXPECT_EQ(GEI_CheckEntity(KernelRef()), 0);
    EXPECT_EQ(GEI_CheckEntity(static_cast<BodyData*>(nullptr)), 0);
}

TEST_F(KernelTest, CheckIntoTheCallersLog) {
    const std::string path = Temp().file("validation.log");
    std::FILE* log = std::fopen(path.c_str(), "w+");
    ASSERT_NE(log, nullptr);
    const Pt3D bowTie[4] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    BodyData* raw = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(bowTie, 4, &raw).ok());
    BodyPtr broken(raw);
    BodyPtr block = UnitCube();
    int16_t warnings = -1;
    EXPECT_EQ(GEI_CheckEntityLog(block.get(), &warnings, log), 1);
    EXPECT_EQ(GEI_CheckEntityLog(broken.get(), &warnings, log), 0);
    EXPECT_EQ(warnings, 0);
    std::fclose(log);
    EXPECT_NE(zdtest::ReadFileBytes(path).find("Error"), std::string::npos);
}

TEST_F(KernelTest, FailureTexts) {
    EXPECT_EQ(KernelResult::Failure(KERR_BOOLEAN).Message(), "The Boolean operation failed.");
    EXPECT_EQ(KernelResult::Failure(KERR_EXCEPTION, "Standard_OutOfRange").Message(),
              "The modeller stopped with an internal error: Standard_OutOfRange");
    EXPECT_STREQ(KernelErrorTextId(KERR_BOOLEAN), "KERNEL_BOOLEAN");
    EXPECT_STREQ(KernelErrorTextId(-3), "KERNEL_UNKNOWN");
    EXPECT_EQ(KernelResult::Failure(KERR_NONE).code, KERR_NOT_DONE);
}
