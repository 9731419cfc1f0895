// Tests of the kernel-curve entity: NURBS from Hermite data, the "ACurve" and "NurbDataClass"
// records, helices and spirals, interpolated curves with handles, free NURBS curves and their
// point editing, regeneration failures, and curves that follow body edges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "curves/acurve_class.h"
#include "curves/circle_test_support.h"
#include "curves/curve_kernel.h"
#include "curves/splines/hermite_nurbs.h"
#include "curves/line_class.h"
#include "curves/splines/nurb_data_class.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/primitives/prim_classes.h"

namespace {

using circletest::ExpectNear;

constexpr double kTwoPi = 6.283185307179586;

// ---- a small B-spline evaluator for the Hermite data ---------------------------------------

// Point of the spline of degree p (full knots) at u, in the span whose start index is k.
Pt3D DeBoor(int p, const std::vector<double>& U, std::vector<Pt3D> P, double u, int k) {
    std::vector<Pt3D> d(P.begin() + (k - p), P.begin() + k + 1);
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const int i = j + k - p;
            const double den = U[i + p + 1 - r] - U[i];
            const double a = den == 0.0 ? 0.0 : (u - U[i]) / den;
            d[j] = d[j - 1] * (1.0 - a) + d[j] * a;
        }
    return d[p];
}

// The derivative spline: degree p-1, knots without the ends.
void Derive(int p, std::vector<double>& U, std::vector<Pt3D>& P) {
    std::vector<Pt3D> Q;
    for (size_t i = 0; i + 1 < P.size(); ++i) {
        const double den = U[i + p + 1] - U[i + 1];
        Q.push_back(den == 0.0 ? Pt3D() : (P[i + 1] - P[i]) * (p / den));
    }
    U = std::vector<double>(U.begin() + 1, U.end() - 1);
    P = Q;
}

// Derivative of order `order` at u, taken from the span on the left (left) or right of u.
Pt3D Eval(const HermiteNurbs& h, double u, int order, bool left) {
    std::vector<double> U(h.knots, h.knots + h.numKnots);
    U.insert(U.begin(), U.front());
    U.push_back(U.back());
    std::vector<Pt3D> P(h.ctrlPts, h.ctrlPts + h.numCtrlPts);
    int p = h.degree;
    for (int i = 0; i < order; ++i)
        Derive(p--, U, P);
    int k = p;
    for (int i = p; i + 1 < static_cast<int>(U.size()) - p; ++i) {
        const bool inside = left ? (U[i] < u && u <= U[i + 1]) : (U[i] <= u && u < U[i + 1]);
        if (inside) {
            k = i;
            break;
        }
        if (!left && i + 1 == static_cast<int>(U.size()) - p - 1)
            k = i;  // u at the very end
    }
    return DeBoor(p, U, P, u, k);
}

struct HermiteOwner {
    HermiteNurbs h;
    ~HermiteOwner() {
        delete[] h.ctrlPts;
        delete[] h.knots;
    }
};

TEST(HermiteNurbsTest, TwoPointsGiveOneQuinticPiece) {
    const Pt3D p[2] = {{0, 0, 0}, {1, 0, 0}};
    const Pt3D d[2] = {{1, 0, 0}, {1, 0, 0}};
    HermiteOwner o;
    ASSERT_EQ(NURBS_FromHermite(p, d, 2, &o.h), 1);
    EXPECT_EQ(o.h.degree, 5);
    EXPECT_EQ(o.h.rational, 0);
    EXPECT_EQ(o.h.weights, nullptr);
    ASSERT_EQ(o.h.numCtrlPts, 6);
    for (int i = 0; i < 6; ++i)
        ExpectNear(o.h.ctrlPts[i], Pt3D(0.2 * i, 0, 0), 1e-15);
    ASSERT_EQ(o.h.numKnots, 10);
    const double knots[10] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(o.h.knots[i], knots[i]);
    EXPECT_EQ(o.h.knotTolerance, 5e-6);
}

TEST(HermiteNurbsTest, PassesEveryPointWithItsDerivativeAndOneSecondDerivative) {
    struct Case {
        const char* name;
        std::vector<Pt3D> p, d;
    };
    const Case cases[] = {
        {"bent", {{0, 0, 0}, {2, 1, 0}, {3, -1, 1}}, {{1, 2, 0}, {1, 0, 1}, {0, -2, 1}}},
        {"folded", {{0, 0, 0}, {1, 1, 0}, {0, 2, 0}}, {{3, 0, 0}, {-1, 0, 0}, {4, 1, 0}}},
        {"four", {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 3, 1}}, {{1, 0, 0}, {1, 1, 0}, {0, 2, 0}, {0, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.p.size());
        HermiteOwner o;
        ASSERT_EQ(NURBS_FromHermite(c.p.data(), c.d.data(), n, &o.h), 1);
        ASSERT_EQ(o.h.numCtrlPts, 3 * n);
        ASSERT_EQ(o.h.numKnots, 3 * n + 4);
        for (int i = 0; i < n; ++i) {
            const bool left = i == n - 1;
            ExpectNear(Eval(o.h, i, 0, left), c.p[i], 1e-12);
            ExpectNear(Eval(o.h, i, 1, left), c.d[i], 1e-12);
        }
        for (int i = 1; i < n - 1; ++i)
            ExpectNear(Eval(o.h, i, 2, true), Eval(o.h, i, 2, false), 1e-9);
    }
}

TEST(HermiteNurbsTest, CollinearPointsGiveAStraightCurveAndTooFewPointsNothing) {
    const Pt3D p[3] = {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}};
    const Pt3D d[3] = {{1, 1, 1}, {2, 2, 2}, {1, 1, 1}};
    HermiteOwner o;
    ASSERT_EQ(NURBS_FromHermite(p, d, 3, &o.h), 1);
    for (int i = 0; i < o.h.numCtrlPts; ++i) {
        const Pt3D& q = o.h.ctrlPts[i];
        EXPECT_NEAR(q.x, q.y, 1e-12);
        EXPECT_NEAR(q.x, q.z, 1e-12);
    }
    HermiteOwner none;
    EXPECT_EQ(NURBS_FromHermite(p, d, 1, &none.h), 0);
    EXPECT_EQ(none.h.ctrlPts, nullptr);
    EXPECT_EQ(NURBS_FromHermite(nullptr, d, 3, &none.h), 0);
}

// ---- the entity ----------------------------------------------------------------------------

class ACurveTest : public circletest::CircleTest {
protected:
    // 20 samples of the curve's edge.
    static std::vector<Pt3D> Samples(CurveClass* c) {
        std::vector<Pt3D> out;
        for (int i = 0; i <= 19; ++i) {
            Pt3D p;
            EXPECT_EQ(c->Evaluate(1, i / 19.0, &p, nullptr), 1);
            out.push_back(p);
        }
        return out;
    }
    static std::unique_ptr<ACurveClass> Helix(std::vector<Pt3D> pts, double pitch, double diameter,
                                              double taper, double height, int16_t right = 1) {
        auto c = std::make_unique<ACurveClass>();
        c->SetSubType(10);
        c->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        c->R1 = pitch;
        c->R2 = diameter;
        c->R3 = taper;
        c->R4 = height;
        c->S1 = right;
        return c;
    }
    // A free NURBS curve: a cubic of five poles (non-uniform knots).
    static std::unique_ptr<ACurveClass> FreeNurbs() {
        NurbDataClass r;
        const Pt3D poles[5] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {5, 1, 0}, {6, 0, 2}};
        const double knots[7] = {0, 0, 0, 0.3, 1, 1, 1};
        EXPECT_TRUE(r.Assign(3, 0, poles, nullptr, 5, knots, 7));
        r.paramStart = 0;
        r.paramEnd = 1;
        std::unique_ptr<ACurveClass> c(ACurveClass::ACurveClassFromNurbs(r));
        EXPECT_EQ(c->Changed(), 1);
        return c;
    }
    // An interpolated curve through three points with its two handles (tangents free).
    static std::unique_ptr<ACurveClass> Interpolated(int16_t s1 = 0, int16_t s2 = 0) {
        auto c = std::make_unique<ACurveClass>();
        c->SetSubType(2);
        const Pt3D pts[5] = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {0, 2, 0}, {5, -1, 0}};
        c->AssignPts(pts, 5);
        c->S1 = s1;
        c->S2 = s2;
        c->R1 = 1.0;
        EXPECT_EQ(c->Changed(), 1);
        return c;
    }
};

TEST_F(ACurveTest, NurbsRecordBytesAndDamagedCounts) {
    NurbDataClass r;
    const Pt3D poles[4] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    ASSERT_TRUE(r.Assign(3, 0, poles, nullptr, 4, knots, 6));
    const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        EXPECT_EQ(r.Write(s, STRM_BINARY_DOCUMENT, 9), ENT_RECORD_DONE);
    });
    EXPECT_EQ(bytes.size(), 30u + 32u * 4 + 8u * 6);
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        const std::string b = Write(type, [&](DocumentStream* s) { r.Write(s, type, 9); });
        NurbDataClass back;
        Read(type, b, [&](DocumentStream* s) { EXPECT_EQ(back.Read(s, type), ENT_RECORD_DONE); });
        ASSERT_EQ(back.numCtrlPts, 4);
        ASSERT_EQ(back.numKnots, 6);
        EXPECT_EQ(back.degree, 3);
        EXPECT_EQ(back.ctrlPts[2].x, 2);
        EXPECT_EQ(back.weights[3], 1.0);
        EXPECT_EQ(back.knots[3], 1);
    }
    // Counts: n at offset 10, m at 12, degree at 6 (big-endian 16-bit).
    struct Case {
        const char* name;
        size_t at;
        int16_t value;
        int64_t available;
    };
    const Case cases[] = {{"degree 26", 6, 26, -1},
                          {"knot count", 12, 5, -1},
                          {"negative count", 10, -1, -1},
                          {"beyond the block", 10, 4, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = bytes;
        bad[c.at] = static_cast<char>((c.value >> 8) & 0xFF);
        bad[c.at + 1] = static_cast<char>(c.value & 0xFF);
        NurbDataClass back;
        Read(STRM_BINARY_DOCUMENT, bad, [&](DocumentStream* s) {
            EXPECT_EQ(back.Read(s, STRM_BINARY_DOCUMENT, c.available), ENT_RECORD_DROP);
        });
        EXPECT_EQ(back.numCtrlPts, 0);
    }
}

TEST_F(ACurveTest, RecordVersionsFollowTheFormatInBothForms) {
    struct Case {
        int16_t format;
        int16_t version;
    };
    const Case cases[] = {{1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {9, 3}};
    for (const Case& c : cases) {
        for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
            SCOPED_TRACE(testing::Message() << "format " << c.format << " type " << int(type));
            auto curve = FreeNurbs();
            curve->PId = 77;
            curve->S3 = 5;
            curve->R7 = 2.5;
            curve->ReverseNormals = 1;
            const std::string bytes =
                Write(type, [&](DocumentStream* s) { EXPECT_EQ(curve->WriteData(s, type, c.format), ENT_RECORD_DONE); });
            if (type == STRM_BINARY_DOCUMENT) {
                EXPECT_EQ((static_cast<uint8_t>(bytes[4]) << 8) | static_cast<uint8_t>(bytes[5]), c.version);
                // Length, version, PId, S1..S4, R1..R7, two bytes, the kernel marker; the record
                // marker and record from format 3; state, flag and kernel data from format 6.
                size_t fixed = 4 + 2 + 4 + 8 + 56 + 2 + 4;
                if (c.version >= 2)
                    fixed += 4 + 30 + 32 * 5 + 8 * 7;
                if (c.version == 2 || c.version == 1)
                    EXPECT_EQ(bytes.size(), fixed);
                else
                    EXPECT_GT(bytes.size(), fixed + 3);
            } else {
                EXPECT_NE(bytes.find("ACurve"), std::string::npos);
            }
            ACurveClass back;
            back.SetSubType(20);
            Read(type, bytes, [&](DocumentStream* s) { EXPECT_EQ(back.ReadData(s, type), ENT_RECORD_DONE); });
            EXPECT_EQ(back.PId, 77);
            EXPECT_EQ(back.S3, 5);
            EXPECT_EQ(back.R7, 2.5);
            EXPECT_EQ(back.ReverseNormals, 1);
            EXPECT_EQ(back.Nurbs != nullptr, c.version >= 2);
            EXPECT_EQ(back.KernelCurve != nullptr, c.version == 3);
            EXPECT_EQ(back.AwaitsBody, c.version < 3);
            if (c.version == 3) {
                EXPECT_EQ(back.KernelState, 0);
                ASSERT_EQ(back.Changed(), 1);
                const std::vector<Pt3D> a = Samples(curve.get()), b = Samples(&back);
                for (size_t i = 0; i < a.size(); ++i)
                    ExpectNear(a[i], b[i], 1e-9);
            }
        }
    }
}

TEST_F(ACurveTest, DamagedRecordsAreSkippedByTheirLength) {
    auto curve = FreeNurbs();
    const std::string good = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        curve->WriteData(s, STRM_BINARY_DOCUMENT, 9);
        STRM_WriteShort(s, STRM_BINARY_DOCUMENT, 4242);  // what follows the record
    });
    // The NURBS record starts after length, version, PId, S, R, bytes and the two markers.
    const size_t nurbs = 4 + 2 + 4 + 8 + 56 + 2 + 4 + 4;
    struct Case {
        const char* name;
        size_t at;
        int16_t value;
        int16_t expected;
    };
    const Case cases[] = {{"version 4", 4, 4, ENT_RECORD_DROP},
                          {"version 0", 4, 0, ENT_RECORD_DROP},
                          {"degree 30", nurbs + 6, 30, ENT_RECORD_DROP},
                          {"poles beyond the block", nurbs + 10, 3000, ENT_RECORD_DROP},
                          {"knot count", nurbs + 12, 8, ENT_RECORD_DROP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = good;
        bad[c.at] = static_cast<char>((c.value >> 8) & 0xFF);
        bad[c.at + 1] = static_cast<char>(c.value & 0xFF);
        ACurveClass back;
        Read(STRM_BINARY_DOCUMENT, bad, [&](DocumentStream* s) {
            EXPECT_EQ(back.ReadData(s, STRM_BINARY_DOCUMENT), c.expected);
            EXPECT_EQ(STRM_ReadShort(s, STRM_BINARY_DOCUMENT), 4242);
        });
    }
    // Kernel data that cannot be read: state 3, no kernel entity, reading goes on.
    std::string broken = good;
    const size_t sab = good.size() - 2 - 40;
    for (size_t i = sab; i < sab + 20; ++i)
        broken[i] = 'x';
    ACurveClass back;
    Read(STRM_BINARY_DOCUMENT, broken, [&](DocumentStream* s) {
        EXPECT_EQ(back.ReadData(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        EXPECT_EQ(STRM_ReadShort(s, STRM_BINARY_DOCUMENT), 4242);
    });
    EXPECT_EQ(back.KernelState, 3);
    EXPECT_EQ(back.KernelCurve, nullptr);
    // A raw stream is not read.
    Read(STRM_RAW_BINARY, good, [&](DocumentStream* s) { EXPECT_EQ(back.ReadData(s, STRM_RAW_BINARY), ENT_RECORD_DROP); });
}

TEST_F(ACurveTest, OldHelixRecordsAreRepairedOnRead) {
    struct Case {
        int16_t format;
        double r1, r2;
        int16_t s1;
        double r4;
    };
    // Format 1 writes version 1, format 3 version 2.
    const Case cases[] = {{1, 1, 3, 1, 5}, {3, 1, 3, 0, 0}, {3, 1, 2, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.r2);
        auto h = Helix({{0, 0, 0}, {0, 0, 5}, {1, 0, 0}}, c.r1, c.r2, 0, 0, 0);
        const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
            h->WriteData(s, STRM_BINARY_DOCUMENT, c.format);
        });
        auto back = Helix({{0, 0, 0}, {0, 0, 5}, {1, 0, 0}}, 0, 0, 0, 0, 0);
        Read(STRM_BINARY_DOCUMENT, bytes, [&](DocumentStream* s) {
            EXPECT_EQ(back->ReadData(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        });
        EXPECT_EQ(back->S1, c.s1);
        EXPECT_EQ(back->R4, c.r4);
    }
}

TEST_F(ACurveTest, HelixFollowsItsAxisRadiusPitchAndHand) {
    auto h = Helix({{0, 0, 0}, {0, 0, 3}, {1, 0, 0}}, 1, 2, 0, 3);
    ASSERT_EQ(h->Changed(), 1);
    Pt3D start, end, tan;
    ASSERT_EQ(h->Evaluate(1, 0, &start, &tan), 1);
    ExpectNear(start, Pt3D(1, 0, 0), 1e-9);
    EXPECT_GT(tan.y, 0.0);  // counterclockwise seen from P1
    ASSERT_EQ(h->Evaluate(1, 1, &end, nullptr), 1);
    ExpectNear(end, Pt3D(1, 0, 3), 1e-9);
    for (int i = 0; i <= 200; ++i) {
        Pt3D p;
        ASSERT_EQ(h->Evaluate(1, i / 200.0, &p, nullptr), 1);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-6) << i;
    }
    EXPECT_NEAR(h->GetLength(0, 1), 19.08679539, 1e-5);

    // Left-handed: clockwise seen from P1.
    auto left = Helix({{0, 0, 0}, {0, 0, 3}, {1, 0, 0}}, 1, 2, 0, 3, 0);
    ASSERT_EQ(left->Changed(), 1);
    ASSERT_EQ(left->Evaluate(1, 0, &start, &tan), 1);
    EXPECT_LT(tan.y, 0.0);

    // Two definition points: the start point is added on the start circle.
    auto two = Helix({{1, 1, 1}, {1, 1, 4}}, 1, 2, 0, 3);
    ASSERT_EQ(two->Changed(), 1);
    ASSERT_EQ(two->NumDefPts, 3);
    EXPECT_NEAR(Pt3DDistance(&two->Pts[0], &two->Pts[2]), 1.0, 1e-12);
    EXPECT_NEAR(two->Pts[2].z, 1.0, 1e-12);

    // A taper of 10 degrees: the radius grows by tan 10 per unit of height.
    auto tapered = Helix({{0, 0, 0}, {0, 0, 3}, {1, 0, 0}}, 1, 2, 10, 3);
    ASSERT_EQ(tapered->Changed(), 1);
    for (int i = 0; i <= 60; ++i) {
        Pt3D p;
        ASSERT_EQ(tapered->Evaluate(1, i / 60.0, &p, nullptr), 1);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0 + p.z * std::tan(10.0 * kTwoPi / 360.0), 1e-6) << i;
    }
}

TEST_F(ACurveTest, FlatSpiralTurnsInwardInThePlaneOfTheAxisStart) {
    auto s = Helix({{0, 0, 1}, {0, 0, 5}, {2, 0, 1}}, 0.5, 4, 0, 0);
    ASSERT_EQ(s->Changed(), 1);
    Pt3D p;
    ASSERT_EQ(s->Evaluate(1, 0, &p, nullptr), 1);
    ExpectNear(p, Pt3D(2, 0, 1), 1e-6);
    ASSERT_EQ(s->Evaluate(1, 1, &p, nullptr), 1);
    ExpectNear(p, Pt3D(0.5, 0, 1), 1e-6);
    // Three turns: the angle swept, counted along the curve, is 6 pi; the radius falls with it.
    double angle = 0.0, last = 0.0;
    for (int i = 0; i <= 600; ++i) {
        ASSERT_EQ(s->Evaluate(1, i / 600.0, &p, nullptr), 1);
        EXPECT_NEAR(p.z, 1.0, 1e-9);
        const double a = std::atan2(p.y, p.x);
        if (i > 0) {
            double step = a - last;
            while (step > kTwoPi / 2)
                step -= kTwoPi;
            while (step < -kTwoPi / 2)
                step += kTwoPi;
            angle += step;
        }
        last = a;
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0 - 0.5 * angle / kTwoPi, 1e-6) << i;
    }
    EXPECT_NEAR(angle, 3 * kTwoPi, 1e-6);
    // Too large a step for the diameter: no spiral.
    auto none = Helix({{0, 0, 0}, {0, 0, 5}, {2, 0, 0}}, 2, 4, 0, 0);
    EXPECT_EQ(none->Changed(), 0);
}

TEST_F(ACurveTest, DisplaySegmentsByQualityPointsAndTurns) {
    struct Case {
        uint8_t subtype;
        uint8_t quality;
        int points;
        double pitch;
        int16_t expected;
    };
    const Case cases[] = {{20, 4, 4, 0, 1000}, {20, 4, 20, 0, 3998}, {20, 1, 2, 0, 50},
                          {20, 0, 1, 0, 10},   {20, 2, 0, 0, 125},   {10, 2, 3, 1, 300},
                          {10, 2, 3, 0.5, 750}, {10, 1, 3, 0.1, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.subtype) << " q" << int(c.quality) << " n" << c.points);
        ACurveClass a;
        a.SetSubType(c.subtype);
        a.Header.displayQuality = c.quality;
        std::vector<Pt3D> pts;
        for (int i = 0; i < c.points; ++i)
            pts.emplace_back(0, 0, 3.0 * i);  // an axis of length 3 for helices
        if (!pts.empty())
            a.AssignPts(pts.data(), c.points);
        a.R1 = c.pitch;
        EXPECT_EQ(a.GetDisplaySegments(), c.expected);
    }
}

TEST_F(ACurveTest, InterpolatedCurvePassesItsPointsAndFollowsFixedHandles) {
    auto free = Interpolated();
    ASSERT_EQ(free->NumDefPts, 5);
    // Free tangents: the handles are put at the handle length along the end tangents.
    Pt3D p, t;
    ASSERT_EQ(free->Evaluate(1, 0, &p, &t), 1);
    EXPECT_NEAR(Pt3DDistance(&free->Pts[3], &free->Pts[0]), 1.0, 1e-9);
    ExpectNear((free->Pts[3] - free->Pts[0]).GetNormalized(), t.GetNormalized(), 1e-9);
    for (const Pt3D& q : {Pt3D(0, 0, 0), Pt3D(2, 1, 0), Pt3D(4, 0, 0)}) {
        Pt3D near;
        double u = 0;
        free->ClosestPoint(0, q, &near, nullptr, &u);
        EXPECT_LT(Pt3DDistance(&near, &q), 1e-6);
    }
    // Fixed handles give the end tangent directions.
    auto fixed = Interpolated(1, 1);
    ASSERT_EQ(fixed->Evaluate(1, 0, &p, &t), 1);
    ExpectNear(t.GetNormalized(), Pt3D(0, 1, 0), 1e-6);
    ASSERT_EQ(fixed->Evaluate(1, 1, &p, &t), 1);
    ExpectNear(p, Pt3D(4, 0, 0), 1e-9);
    ExpectNear(t.GetNormalized(), Pt3D(1, -1, 0).GetNormalized(), 1e-6);
}

TEST_F(ACurveTest, PointEditingOfInterpolatedCurves) {
    auto c = Interpolated(1, 1);
    const Pt3D h1 = c->Pts[3], h2 = c->Pts[4];
    // A point beyond the end goes before the two handles.
    c->AddPoint(Pt3D(6, -2, 0));
    ASSERT_EQ(c->NumDefPts, 6);
    ExpectNear(c->Pts[4], h1, 0);
    ExpectNear(c->Pts[5], h2, 0);
    // Removing a handle is refused; a through point goes.
    c->RemovePoint(h1);
    EXPECT_EQ(c->NumDefPts, 6);
    c->RemovePoint(Pt3D(2, 1, 0));
    EXPECT_EQ(c->NumDefPts, 5);
    // A four-point curve keeps its points.
    auto four = std::make_unique<ACurveClass>();
    four->SetSubType(2);
    const Pt3D pts[4] = {{0, 0, 0}, {3, 0, 0}, {0, 1, 0}, {3, 1, 0}};
    four->AssignPts(pts, 4);
    four->S1 = four->S2 = 1;
    ASSERT_EQ(four->Changed(), 1);
    four->RemovePoint(Pt3D(0, 0, 0));
    EXPECT_EQ(four->NumDefPts, 4);
    // Any number of points: no working buffer limit.
    auto many = std::make_unique<ACurveClass>();
    many->SetSubType(2);
    std::vector<Pt3D> row;
    for (int i = 0; i < 200; ++i)
        row.emplace_back(i, std::sin(i * 0.1), 0);
    row.emplace_back(0, 1, 0);
    row.emplace_back(200, 1, 0);
    many->AssignPts(row.data(), static_cast<int32_t>(row.size()));
    ASSERT_EQ(many->Changed(), 1);
    many->AddPoint(Pt3D(100.5, 5, 0));
    EXPECT_EQ(many->NumDefPts, 203);
}

TEST_F(ACurveTest, FreeNurbsEditingKeepsPointsAndRecordTogether) {
    auto c = FreeNurbs();
    ASSERT_NE(c->Nurbs, nullptr);
    ASSERT_EQ(c->NumDefPts, 5);
    // A point edit refits the record to the points.
    c->AddPoint(Pt3D(3.2, 2.8, 0.5));
    ASSERT_EQ(c->NumDefPts, 6);
    ASSERT_EQ(c->Nurbs->numCtrlPts, 6);
    for (int i = 0; i < 6; ++i)
        ExpectNear(c->Pts[i], c->Nurbs->ctrlPts[i], 1e-12);

    // Reverse: the same curve run backwards, its knots mirrored.
    auto r = FreeNurbs();
    const std::vector<Pt3D> before = Samples(r.get());
    const std::vector<double> knots(r->Nurbs->knots, r->Nurbs->knots + r->Nurbs->numKnots);
    r->Reverse(0);
    ASSERT_EQ(r->Changed(), 1);
    const std::vector<Pt3D> after = Samples(r.get());
    for (size_t i = 0; i < before.size(); ++i)
        ExpectNear(after[i], before[before.size() - 1 - i], 1e-12);
    for (size_t i = 0; i < knots.size(); ++i)
        EXPECT_NEAR(r->Nurbs->knots[i], knots.front() + knots.back() - knots[knots.size() - 1 - i], 1e-15);

    // A non-uniform scale: record and points from the new curve.
    auto s = FreeNurbs();
    const std::vector<Pt3D> plain = Samples(s.get());
    Matrix3D m;
    m.m[0][0] = 2.0;
    m.m[1][1] = 1.0;
    m.m[2][2] = 3.0;
    ASSERT_EQ(s->Transform(XFORM_ALL_POINTS, &m), 1);
    const std::vector<Pt3D> scaled = Samples(s.get());
    for (size_t i = 0; i < plain.size(); ++i)
        ExpectNear(scaled[i], Pt3D(2 * plain[i].x, plain[i].y, 3 * plain[i].z), 1e-9);
    for (int i = 0; i < s->NumDefPts; ++i)
        ExpectNear(s->Pts[i], s->Nurbs->ctrlPts[i], 1e-12);
}

TEST_F(ACurveTest, RepeatedFailureAnswersZeroAndIsReportedOnce) {
    GEI_SetErrorReporting(1);
    auto h = Helix({{0, 0, 0}, {0, 0, 3}, {1, 0, 0}}, 0, 2, 0, 3);  // no pitch
    MessageBox_Reset();
    EXPECT_EQ(h->Changed(), 0);
    EXPECT_EQ(h->DisplayMethod & 1, 1);
    const int32_t reports = MessageBox_Count();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(h->Changed(), 0);
    EXPECT_EQ(MessageBox_Count(), reports);
    h->R1 = 1;
    EXPECT_EQ(h->Changed(), 1);
    EXPECT_EQ(h->DisplayMethod & 1, 0);
    GEI_SetErrorReporting(0);
}

TEST_F(ACurveTest, UndoCopiesAndClones) {
    auto c = FreeNurbs();
    std::unique_ptr<EntData> clone(c->CloneTransformed(nullptr));
    auto* copy = dynamic_cast<ACurveClass*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Nurbs, nullptr);
    EXPECT_NE(copy->Nurbs, c->Nurbs);
    const std::vector<Pt3D> a = Samples(c.get()), b = Samples(copy);
    for (size_t i = 0; i < a.size(); ++i)
        ExpectNear(a[i], b[i], 1e-12);
    // ClearCache takes the other's definition over (the undo of an edit).
    c->AddPoint(Pt3D(3.2, 2.8, 0.5));
    ASSERT_EQ(c->NumDefPts, 6);
    EXPECT_EQ(c->ClearCache(copy), 1);
    EXPECT_EQ(c->NumDefPts, 5);
    ASSERT_NE(c->Nurbs, nullptr);
    EXPECT_EQ(c->Nurbs->numCtrlPts, 5);
    const std::vector<Pt3D> back = Samples(c.get());
    for (size_t i = 0; i < a.size(); ++i)
        ExpectNear(a[i], back[i], 1e-12);
}

TEST_F(ACurveTest, HeldCurvesConvertToFreeNurbs) {
    auto held = std::make_unique<ACurveClass>();
    const Pt3D poles[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    ASSERT_EQ(GEI_MakeEdgeFromControlPoints(3, 0, 4, 6, knots, poles, nullptr, held.get()), 1);
    ASSERT_EQ(held->Changed(), 1);
    const std::vector<Pt3D> before = Samples(held.get());
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    qenList list;
    list.Append(held.get());
    list.Append(&line);
    EXPECT_EQ(ACurveClass::ConvertACurveList(&list), 1);
    EXPECT_EQ(held->Header.subtype, 20);
    ASSERT_NE(held->Nurbs, nullptr);
    ASSERT_EQ(held->NumDefPts, 4);
    ExpectNear(held->Pts[1], Pt3D(1, 2, 0), 1e-12);
    ASSERT_EQ(held->Changed(), 1);
    const std::vector<Pt3D> after = Samples(held.get());
    for (size_t i = 0; i < before.size(); ++i)
        ExpectNear(after[i], before[i], 1e-12);
}

} // namespace

namespace {

TEST_F(ACurveTest, DefaultNamesBySubtype) {
    struct Case {
        uint8_t subtype;
        const char* name;
    };
    const Case cases[] = {{0, "Kind2171"}, {2, "Kind2171"}, {20, "Kind2171"}, {1, "Kind4477"},
                          {10, "Kind3637"}, {5, "Object 5"}, {7, "Object 7"}};
    for (const Case& c : cases) {
        ACurveClass a;
        a.SetSubType(c.subtype);
        char buf[64];
        EXPECT_STREQ(a.GetDefaultName(buf, sizeof buf, 0), c.name);
        char small[5];
        EXPECT_STREQ(a.GetDefaultName(small, sizeof small, 0), std::string(c.name).substr(0, 4).c_str());
        a.Header.id = 42;
        EXPECT_EQ(std::string(a.GetDefaultName(nullptr, 0, 1)), std::string(c.name) + "_42");
    }
}

} // namespace
