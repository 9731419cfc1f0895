// Tests of the spline entity (through points with handles and slope records) and of the spline
// fit through a sampled curve: parameters and spans, computed handles, inserting and removing
// points without changing the shape, trimming and splitting, moves and undo, the "Spline"
// record, projection, reversal and the fit's samples.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "curves/splines/bspline_class.h"
#include "curves/circles/circle_class.h"
#include "curves/circle_test_support.h"
#include "curves/curve_utils.h"
#include "curves/line_class.h"
#include "curves/splines/spline_class.h"
#include "curves/splines/spline_fit.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"

namespace {

using circletest::ExpectNear;

constexpr double kPi = 3.141592653589793;

// A subtype-3 spline through the points; fixed handles when given, else computed ones.
std::unique_ptr<SplineClass> MakeSpline(const std::vector<Pt3D>& pts, const std::vector<Pt3D>& handles = {},
                                        const std::vector<double>& backs = {}) {
    auto s = std::make_unique<SplineClass>();
    s->SetSubType(3);
    const int32_t n = static_cast<int32_t>(pts.size());
    s->SetPointsAndHandles(n, pts.data(), nullptr);
    if (!handles.empty()) {
        for (int32_t i = 0; i < n; ++i) {
            s->Pts[n + i] = handles[static_cast<size_t>(i)];
            s->Slopes[static_cast<size_t>(i)] = SplineSlope{1, backs[static_cast<size_t>(i)]};
        }
    }
    return s;
}

// A spline of four points with fixed, uneven handles.
std::unique_ptr<SplineClass> Wavy() {
    return MakeSpline({{0, 0, 0}, {2, 1, 0}, {4, -1, 0}, {7, 0, 0}},
                      {{0.5, 0.8, 0}, {2.7, 1.2, 0}, {4.4, -1.5, 0}, {7.5, 0.5, 0}}, {0, 0.6, 0.9, 1.3});
}

// The fraction of a new spline that shows the point of the old one at t, after a through point
// was inserted at (k, u) of the old spline of n through points.
double AfterInsert(double t, int n, int k, double u) {
    double s = t * (n - 1);
    int seg = std::min(static_cast<int>(std::floor(s)), n - 2);
    double local = s - seg;
    if (seg > k || (seg == k && local > u)) {
        if (seg == k)
            local = (local - u) / (1 - u);
        ++seg;
    } else if (seg == k) {
        local /= u;
    }
    return (seg + local) / n;
}

class SplineTest : public circletest::CircleTest {};

TEST_F(SplineTest, ParametersMapToSegmentsWithSnapping) {
    auto s = Wavy();
    struct Case {
        double t;
        int k;
        double u;
    };
    const Case cases[] = {{0.00005, 0, 0}, {0.9995, 2, 1}, {0.5, 1, 0.5}, {1.0 / 3 + 0.0002, 1, 0},
                          {2.0 / 3 - 0.0002, 1, 1},  {0.1, 0, 0.3}};
    for (const Case& c : cases) {
        double u = -1;
        int32_t k = -1;
        s->MapParamToSpan(c.t, &u, &k, 0);
        EXPECT_EQ(k, c.k) << c.t;
        EXPECT_NEAR(u, c.u, 1e-12) << c.t;
    }
}

TEST_F(SplineTest, ComputedHandlesFollowTheCircleThroughNeighbours) {
    const Pt3D c(1, 1, 0);
    auto at = [&](double deg) { return c + Pt3D(std::cos(deg * kPi / 180), std::sin(deg * kPi / 180), 0) * 2.0; };
    auto s = MakeSpline({at(0), at(50), at(130)});
    s->ResetSlopeFlags();
    ASSERT_EQ(s->Changed(), 1);
    EXPECT_EQ(s->Slopes[0].BackLength, 0.0);
    const int n = 3;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const Pt3D p = s->Pts[i];
        const Pt3D h = s->GetHandle(i) - p;
        const Pt3D tangent = Pt3D(0, 0, 1).Cross(p - c);  // along the point order
        EXPECT_LT(h.Cross(tangent).Length(), 1e-12 * tangent.Length());
        EXPECT_GT(h.Dot(tangent), 0.0);
        const double chord = i < n - 1 ? Pt3DDistance(p, s->Pts[i + 1]) : Pt3DDistance(p, s->Pts[i - 1]);
        EXPECT_NEAR(h.Length(), chord / 4, 1e-12);
        if (i > 0) {
            EXPECT_NEAR(s->Slopes[i].BackLength, Pt3DDistance(p, s->Pts[i - 1]) / 4, 1e-12);
        }
    }
    // The kernel edge passes every through point at its fraction.
    for (int i = 0; i < n; ++i) {
        Pt3D p;
        ASSERT_EQ(s->Evaluate(1, i / 2.0, &p, nullptr), 1);
        ExpectNear(p, s->Pts[i], 1e-9);
    }
}

TEST_F(SplineTest, EdgeFollowsTheBezierSegmentsWithOneUnitEach) {
    auto s = Wavy();
    ASSERT_EQ(s->Changed(), 1);
    for (int i = 0; i <= 30; ++i) {
        Pt3D p;
        ASSERT_EQ(s->Evaluate(1, i / 30.0, &p, nullptr), 1);
        ExpectNear(p, s->PointAt(i / 30.0), 1e-9);
    }
    // Two through points are one Bezier segment; removing a point leaves them.
    auto two = MakeSpline({{0, 0, 0}, {3, 0, 0}}, {{1, 1, 0}, {4, 1, 0}}, {0, 1});
    ASSERT_EQ(two->Changed(), 1);
    Pt3D mid;
    two->Evaluate(1, 0.5, &mid, nullptr);
    // B(1/2) of 0, (1,1), C1 = (3,0) - unit(1,1), (3,0).
    const Pt3D c1 = Pt3D(3, 0, 0) - Pt3D(1, 1, 0).GetNormalized();
    ExpectNear(mid, (Pt3D(0, 0, 0) + Pt3D(1, 1, 0) * 3 + c1 * 3 + Pt3D(3, 0, 0)) * 0.125, 1e-9);
    two->RemovePoint(Pt3D(3, 0, 0));
    EXPECT_EQ(two->ThroughCount(), 2);
}

TEST_F(SplineTest, AddPointKeepsTheShapeAndSkipsThroughPoints) {
    auto s = Wavy();
    ASSERT_EQ(s->Changed(), 1);
    std::vector<Pt3D> before;
    for (int i = 0; i < 50; ++i)
        before.push_back(s->PointAt(i / 49.0));
    // Within a thousandth of a segment of a through point, or on one: nothing.
    for (double t : {1.0 / 3, 1.0 / 3 + 0.0002, 0.0, 1.0}) {
        s->AddPoint(s->PointAt(t));
        EXPECT_EQ(s->ThroughCount(), 4) << t;
    }
    const double t = 0.45;
    double u = 0;
    int32_t k = 0;
    s->MapParamToSpan(t, &u, &k, 0);
    const Pt3D at = s->PointAt(t);
    s->AddPoint(at);
    ASSERT_EQ(s->ThroughCount(), 5);
    // The pick lands on the curve where the kernel's nearest point puts it.
    EXPECT_LT(Pt3DDistance(s->Pts[2], at), 1e-7);
    // The split parameter, from the shortened handle of the point before (Q0 = P + u (H - P)).
    auto old = Wavy();
    const double uStar = Pt3DDistance(s->GetHandle(1), s->Pts[1]) / Pt3DDistance(old->GetHandle(1), old->Pts[1]);
    EXPECT_NEAR(uStar, u, 1e-6);
    for (int i = 0; i < 50; ++i)
        ExpectNear(s->PointAt(AfterInsert(i / 49.0, 4, k, uStar)), before[static_cast<size_t>(i)], 1e-12);
    EXPECT_EQ(s->Slopes[1].Flag, 1);
    EXPECT_EQ(s->Slopes[2].Flag, 1);
    EXPECT_EQ(s->Slopes[3].Flag, 1);
    // The edge was rebuilt with it.
    Pt3D p;
    s->Evaluate(1, 0.5, &p, nullptr);
    ExpectNear(p, s->PointAt(0.5), 1e-9);
}

TEST_F(SplineTest, TrimAndSplitKeepExactlyTheirParts) {
    for (int16_t end : {2, 1}) {
        SCOPED_TRACE(end);
        auto s = Wavy();
        ASSERT_EQ(s->Changed(), 1);
        auto old = Wavy();
        const double t = 0.6;
        EXPECT_EQ(s->TrimEnd(old->PointAt(t), end), 1);
        ASSERT_EQ(s->ThroughCount(), end == 2 ? 3 : 3);
        // The kept part is old [0, t] or [t, 1], mapped over its own segments.
        for (int i = 0; i < 50; ++i) {
            const double f = i / 49.0;
            const int m = s->ThroughCount() - 1;
            const double local = f * m;
            const int seg = std::min(static_cast<int>(std::floor(local)), m - 1);
            const double uu = local - seg;
            // Old segment index and local parameter.
            const double cut = t * 3;  // old segment 1 at u = 0.8
            double oldSeg = 0, oldU = 0;
            if (end == 2) {
                oldSeg = seg;
                oldU = seg < 1 ? uu : uu * (cut - 1);
            } else {
                oldSeg = seg == 0 ? 1 : seg + 1;
                oldU = seg == 0 ? (cut - 1) + uu * (2 - cut) : uu;
            }
            ExpectNear(s->PointAt(f), old->PointAt((oldSeg + oldU) / 3), 1e-12);
        }
        EXPECT_EQ(s->IsSubType(255), 3);
    }
    // Splitting leaves two new subtype-3 splines in the document.
    auto s = Wavy();
    ASSERT_EQ(s->Changed(), 1);
    const int32_t count = DocEntities()->Count();
    s->SplitAt(0, 0.6, Pt3D());
    ASSERT_NE(gSplitPiece1, nullptr);
    ASSERT_NE(gSplitPiece2, nullptr);
    EXPECT_EQ(DocEntities()->Count(), count + 2);
    for (CurveClass* piece : {gSplitPiece1, gSplitPiece2}) {
        EXPECT_EQ(piece->IsType(0), QEN_SPLINE);
        EXPECT_EQ(piece->IsSubType(255), 3);
    }
    Pt3D a, b;
    gSplitPiece1->Evaluate(1, 1.0, &a, nullptr);
    gSplitPiece2->Evaluate(1, 0.0, &b, nullptr);
    ExpectNear(a, s->PointAt(0.6), 1e-9);
    ExpectNear(b, s->PointAt(0.6), 1e-9);
    EXPECT_EQ(s->ThroughCount(), 4);  // the split spline itself is unchanged
}

TEST_F(SplineTest, MovedPointsTakeFixedHandlesAlongAndUndoRestoresRecords) {
    auto s = Wavy();
    s->Slopes[2].Flag = 2;
    ASSERT_EQ(s->Changed(), 1);
    const Pt3D h1 = s->GetHandle(1);
    const std::vector<SplineSlope> records = s->Slopes;
    ASSERT_TRUE(DocUndo()->InitList("move", 1));
    EXPECT_EQ(s->UndoAction(UNDO_PTS, 0), 1);
    DocUndo()->CloseList();
    s->AddRef(1, 1);
    Matrix3D move;
    move.Translate(0, 0.5, 0);
    s->Transform(XFORM_REFS_ONLY, &move);
    ExpectNear(s->GetHandle(1), h1 + Pt3D(0, 0.5, 0), 1e-12);  // fixed: travels with its point
    // Computed: recomputed from the moved neighbour, at a quarter of the next chord.
    EXPECT_NEAR(Pt3DDistance(s->GetHandle(2), s->Pts[2]), Pt3DDistance(s->Pts[2], s->Pts[3]) / 4, 1e-12);
    EXPECT_NE(s->Slopes[2].BackLength, records[2].BackLength);
    DocUndo()->PerformUndo(0);
    ASSERT_EQ(s->Slopes.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(s->Slopes[i].Flag, records[i].Flag);
        EXPECT_EQ(s->Slopes[i].BackLength, records[i].BackLength);
    }
    ExpectNear(s->Pts[1], Pt3D(2, 1, 0), 0);
}

TEST_F(SplineTest, RecordBytesVersionsAndRoundTrip) {
    auto s = MakeSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {{0.5, 0.5, 0}, {1.5, 1, 0}, {3, 0, 0}}, {0.0, 0.75, 1.25});
    s->Slopes[1].Flag = 2;
    const std::string body = zdtest::ReadFileBytes(zdtest::FixturePath("bspline/spline_v1_body.bin"));
    ASSERT_EQ(body.size(), 2u + 9u * 3);
    const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* st) {
        EXPECT_EQ(s->WriteData(st, STRM_BINARY_DOCUMENT, 9), ENT_RECORD_DONE);
    });
    EXPECT_EQ(bytes.substr(4), body);

    std::string v2 = bytes;
    v2[5] = 2;
    SplineClass refused;
    refused.SetPointsAndHandles(3, s->Pts, nullptr);
    Read(STRM_BINARY_DOCUMENT, v2, [&](DocumentStream* st) {
        EXPECT_EQ(refused.ReadData(st, STRM_BINARY_DOCUMENT), ENT_RECORD_DROP);
    });
    EXPECT_EQ(refused.Slopes[1].BackLength, 1.0);
    // More records than the block holds: refused.
    SplineClass bigger;
    std::vector<Pt3D> ten(20);
    bigger.AssignPts(ten.data(), 20);
    Read(STRM_BINARY_DOCUMENT, bytes, [&](DocumentStream* st) {
        EXPECT_EQ(bigger.ReadData(st, STRM_BINARY_DOCUMENT), ENT_RECORD_DROP);
    });

    ASSERT_EQ(s->Changed(), 1);
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        const std::string whole = Write(type, [&](DocumentStream* st) { s->WriteBinary(st, type, 9); });
        SplineClass back;
        Read(type, whole, [&](DocumentStream* st) { EXPECT_EQ(back.ReadBinary(st, type), ENT_RECORD_DONE); });
        ASSERT_EQ(back.Slopes.size(), 3u);
        EXPECT_EQ(back.Slopes[1].Flag, 2);
        EXPECT_EQ(back.Slopes[2].BackLength, 1.25);
        ASSERT_EQ(back.Changed(), 1);
        for (int i = 0; i <= 20; ++i) {
            Pt3D a, b;
            s->Evaluate(1, i / 20.0, &a, nullptr);
            back.Evaluate(1, i / 20.0, &b, nullptr);
            ExpectNear(a, b, 1e-9);
        }
    }
}

TEST_F(SplineTest, ProjectionReversalAndPlane) {
    auto s = Wavy();
    for (int i = 0; i < 8; ++i)
        s->Pts[i].z = 2.0;
    ASSERT_EQ(s->Changed(), 1);
    Pt3D normal;
    EXPECT_EQ(GetCurvePlane(s.get(), &normal, nullptr), 1);
    EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-12);

    std::unique_ptr<CurveClass> flat(s->ProjectToPlane(Pt3D(0, 0, -1), Pt3D(0, 0, 1), 0));
    auto* projected = dynamic_cast<SplineClass*>(flat.get());
    ASSERT_NE(projected, nullptr);
    for (int i = 0; i <= 20; ++i) {
        const Pt3D a = s->PointAt(i / 20.0);
        ExpectNear(projected->PointAt(i / 20.0), Pt3D(a.x, a.y, -1), 1e-12);
    }
    EXPECT_EQ(s->Pts[0].z, 2.0);  // the projected spline stays

    std::vector<Pt3D> before;
    for (int i = 0; i <= 20; ++i)
        before.push_back(s->PointAt(i / 20.0));
    s->Reverse(0);
    for (int i = 0; i <= 20; ++i)
        ExpectNear(s->PointAt(i / 20.0), before[static_cast<size_t>(20 - i)], 1e-12);
    Pt3D p;
    s->Evaluate(1, 0.25, &p, nullptr);
    ExpectNear(p, before[15], 1e-9);
}

// ---- the fit ---------------------------------------------------------------------------------------

TEST_F(SplineTest, FitFollowsStraightAndClosedCurves) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(5, 2, 1));
    ASSERT_EQ(line.Changed(), 1);
    SplineClass* fit = nullptr;
    ASSERT_EQ(SplineFitSampled(&line, &fit), 1);
    std::unique_ptr<SplineClass> owned(fit);
    EXPECT_EQ(fit->ThroughCount(), 2);
    EXPECT_EQ(fit->IsSubType(255), 3);

    // A full circle starts from five samples; every probe ends within the tolerance.
    CircleClass circle(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1));
    ASSERT_EQ(circle.Changed(), 1);
    ASSERT_EQ(SplineFitSampled(&circle, &fit), 1);
    owned.reset(fit);
    EXPECT_GE(fit->ThroughCount(), 5);
    EXPECT_LE(fit->ThroughCount(), 248);
    for (int i = 1; i <= 99; ++i) {
        Pt3D p, nearest, tan;
        circle.Evaluate(1, i / 100.0, &p, nullptr);
        double t = 0;
        fit->ClosestPoint(0, p, &nearest, &tan, &t);
        EXPECT_LE(Pt3DDistance(p, nearest), kSplineFitTolerance) << i;
    }
    Pt3D a, b;
    fit->Evaluate(1, 0, &a, nullptr);
    fit->Evaluate(1, 1, &b, nullptr);
    ExpectNear(a, b, 1e-9);

    // A curve that needs refining gets more samples and fits.
    std::vector<Pt3D> wave;
    for (int i = 0; i < 12; ++i)
        wave.emplace_back(i, (i % 2) * 3.0, 0);
    BSplClass bumpy;
    bumpy.SetSubType(3);
    bumpy.AssignPts(wave.data(), 12);
    ASSERT_EQ(bumpy.Changed(), 1);
    ASSERT_EQ(SplineFitSampled(&bumpy, &fit), 1);
    owned.reset(fit);
    EXPECT_GT(fit->ThroughCount(), 5);
    EXPECT_LE(fit->ThroughCount(), 248);
    for (int i = 1; i <= 99; ++i) {
        Pt3D p, nearest, tan;
        bumpy.Evaluate(1, i / 100.0, &p, nullptr);
        double t = 0;
        fit->ClosestPoint(0, p, &nearest, &tan, &t);
        EXPECT_LE(Pt3DDistance(p, nearest), kSplineFitTolerance) << i;
    }
    EXPECT_EQ(SplineFitSampled(nullptr, &fit), 0);
    EXPECT_EQ(fit, nullptr);
}

}  // namespace
