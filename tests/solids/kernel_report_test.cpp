// Kernel error reports: the reporting switch, the composed text, the reports of failures the
// kernel hands back (a refused SAT unit, a failed cut, missing mass properties) and the
// reported kernel start.
#include "model/model_test_support.h"

#include <string>

#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_split.h"
#include "kernel/kernel_body.h"
#include "kernel/sat/sat_file_info.h"
#include "model/gei_acis_data.h"
#include "model/gei_queries.h"
#include "solids/features/solid_booleans.h"
#include "solids/solid_class.h"

TEST_F(ModelTest, ReportingSwitchAndText) {
    const KernelResult failed = KernelResult::Failure(KERR_BOOLEAN);
    GEI_SetErrorReporting(0);
    GEI_ReportError(failed, nullptr, nullptr);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(GEI_SetErrorReporting(1), 1);
    GEI_ReportError(failed, nullptr, nullptr);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), "The Boolean operation failed.");
    GEI_ReportError(KernelResult::Failure(KERR_EXCEPTION, "Standard_OutOfRange"), nullptr,
                    "Own text");
    EXPECT_EQ(MessageBox_LastText(), "Own text");
    // A text longer than the 255-character buffer is cut, not overrun.
    const std::string longText(400, 'a');
    GEI_ReportError(failed, nullptr, longText.c_str());
    EXPECT_EQ(MessageBox_LastText(), std::string(255, 'a'));
}

TEST_F(ModelTest, FailuresHandedBackAreReportedOnce) {
    // A refused unit value: reported, the old value kept.
    EXPECT_EQ(GEI_SetSatUnits(0.0), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_DOUBLE_EQ(GEI_GetSatUnits(), 25.4);
    EXPECT_EQ(GEI_SetSatUnits(1.0), 1);
    EXPECT_EQ(GEI_SetSatUnits(25.4), 1);
    EXPECT_EQ(MessageBox_Count(), 1);

    // A body without extent cannot be cut: one report, no entity in the text.
    BodyData* point = nullptr;
    ASSERT_TRUE(KernelMakePointBody(Pt3D(1, 1, 1), &point).ok());
    BodyPtr owner(point);
    EXPECT_EQ(GEI_CutByHalfSpace(point, Pt3D(), Pt3D(0, 0, 1), 1), 0);
    EXPECT_EQ(MessageBox_Count(), 2);
    BodyPtr box = Block(-1, -1, 0, 1, 1, 2);
    EXPECT_EQ(GEI_CutByHalfSpace(box.get(), Pt3D(0, 0, 1), Pt3D(0, 0, 1), 1), 1);
    EXPECT_EQ(MessageBox_Count(), 2);

    // Mass properties of an entity without a body: reported once.
    SolidClass empty;
    double record[kMassRecordSize];
    EXPECT_EQ(GEI_MassProperties(&empty, record), 0);
    EXPECT_EQ(MessageBox_Count(), 3);
    EXPECT_EQ(MessageBox_LastText(), KernelResult::Failure(KERR_NO_BODY).Message());

    // With reporting off nothing is shown.
    GEI_SetErrorReporting(0);
    EXPECT_EQ(GEI_SetSatUnits(-1.0), 0);
    EXPECT_EQ(GEI_MassProperties(&empty, record), 0);
    EXPECT_EQ(MessageBox_Count(), 3);
}

TEST_F(ModelTest, StartingTheKernelReportsNothingWhenItRuns) {
    EXPECT_EQ(GEI_StartKernel(), 1);
    EXPECT_EQ(GEI_StartKernel(), 1);
    EXPECT_EQ(MessageBox_Count(), 0);
}
