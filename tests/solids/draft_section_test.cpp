// The draft curve of a curve lying on a body's faces, and the space curve of two curves each
// swept along its own vector.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/scripted_alerts.h"
#include "curves/acurve_class.h"
#include "curves/curve_draft.h"
#include "curves/line_class.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/solid_class.h"

namespace {

class DraftSectionTest : public GeiTest {
protected:
    std::unique_ptr<SolidClass> Block() {
        auto solid = std::make_unique<SolidClass>();
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 3, 2), &body).ok());
        GEI_SetEntity(solid.get(), body, 0);
        return solid;
    }
    static Pt3D At(EntData* curve, double t) {
        Pt3D p;
        EXPECT_EQ(static_cast<CurveClass*>(curve)->Evaluate(1, t, &p, nullptr), 1);
        return p;
    }
};

TEST_F(DraftSectionTest, DraftCurvePlacesSamplesOffTheFaceByLengthAndAngle) {
    auto block = Block();
    // A line across the middle of the top face (z = 2), along x.
    LineClass line(Pt3D(0.5, 1.5, 2), Pt3D(3.5, 1.5, 2));
    struct Case {
        double angle;
        int16_t side;
        double dy, dz;  // expected offset, up to the sign of the face's normal
    };
    const Case cases[] = {
        {0.0, 0, 0.0, 2.0},
        {90.0, 0, 2.0, 0.0},
        {90.0, 1, 2.0, 0.0},
        {30.0, 0, 1.0, std::sqrt(3.0)},
    };
    double sideOf[2] = {0.0, 0.0};
    for (const Case& c : cases) {
        EntData* out = nullptr;
        ASSERT_EQ(DraftCurveFromCurve(block.get(), &line, 2.0, c.angle, c.side, &out), 1) << c.angle;
        std::unique_ptr<EntData> held(out);
        for (double t : {0.0, 0.3, 0.5, 1.0}) {
            const Pt3D p = At(out, t);
            const Pt3D q = At(&line, t);
            EXPECT_NEAR(p.x, q.x, 1e-6) << c.angle << " " << t;
            EXPECT_NEAR(std::fabs(p.y - q.y), c.dy, 1e-6) << c.angle << " " << t;
            EXPECT_NEAR(std::fabs(p.z - q.z), c.dz, 1e-6) << c.angle << " " << t;
        }
        if (c.angle == 90.0)
            sideOf[c.side] = At(out, 0.5).y - 1.5;
    }
    // An odd side turns the move across the face the other way.
    EXPECT_NEAR(sideOf[0], -sideOf[1], 1e-6);
    EXPECT_NEAR(std::fabs(sideOf[0]), 2.0, 1e-6);

    // A curve off the faces, a source without a body, a curve that is not a curve: nothing.
    LineClass off(Pt3D(0.5, 1.5, 2.5), Pt3D(3.5, 1.5, 2.5));
    EntData* out = nullptr;
    EXPECT_EQ(DraftCurveFromCurve(block.get(), &off, 2.0, 0.0, 0, &out), 0);
    EXPECT_EQ(out, nullptr);
    SolidClass empty;
    EXPECT_EQ(DraftCurveFromCurve(&empty, &line, 2.0, 0.0, 0, &out), 0);
    EXPECT_EQ(DraftCurveFromCurve(block.get(), block.get(), 2.0, 0.0, 0, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(DraftSectionTest, SectionOfTwoSweptLinesIsTheirCommonSpaceCurve) {
    LineClass first(Pt3D(0, 0, 0), Pt3D(10, 10, 0));
    LineClass second(Pt3D(0, 0, 0), Pt3D(10, 0, 5));
    EntData* out = nullptr;
    ASSERT_EQ(GEI_SectionCurves(&first, &second, Pt3D(0, 0, 10), Pt3D(0, 10, 0), 0.01, &out), 1);
    std::unique_ptr<EntData> held(out);
    auto* curve = dynamic_cast<CurveClass*>(out);
    ASSERT_NE(curve, nullptr);
    Pt3D a = At(out, 0.0), b = At(out, 1.0);
    if (a.x > b.x)
        std::swap(a, b);
    EXPECT_NEAR(a.x, 0, 1e-9);
    EXPECT_NEAR(a.y, 0, 1e-9);
    EXPECT_NEAR(a.z, 0, 1e-9);
    EXPECT_NEAR(b.x, 10, 1e-9);
    EXPECT_NEAR(b.y, 10, 1e-9);
    EXPECT_NEAR(b.z, 5, 1e-9);
    EXPECT_NEAR(curve->GetLength(0.0, 1.0), 15.0, 1e-9);
    held.reset();
    // Once the lines hold their edges, a section leaves nothing behind but its curve.
    const int32_t alive = KernelLiveBodyCount();
    ASSERT_EQ(GEI_SectionCurves(&first, &second, Pt3D(0, 0, 10), Pt3D(0, 10, 0), 0.01, &out), 1);
    delete out;
    EXPECT_EQ(KernelLiveBodyCount(), alive);

    // Sheets that do not meet: no curve, 0, no message.
    LineClass far(Pt3D(0, 50, 0), Pt3D(10, 60, 0));
    MessageBox_Reset();
    EXPECT_EQ(GEI_SectionCurves(&far, &second, Pt3D(0, 0, 10), Pt3D(0, 10, 0), 0.01, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(MessageBox_Count(), 0);
}

}  // namespace
