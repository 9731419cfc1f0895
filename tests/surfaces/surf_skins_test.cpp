// Tests of the skinned surfaces: ruled skins and their areas, the plain skin through mixed
// sections, the cross tangents of the skins with normals and drafts, the limits on profiles
// and guides, skins along guides, branched skins, silent and reported failures, the corner
// options, and the ids and kernel data of skins.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/stream/document_stream.h"
#include "kernel/ops/body_skin.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_pick.h"
#include "kernel/kernel_startup.h"
#include "model/gei_acis_data.h"
#include "surfaces/surf_skins.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

class SkinTest : public GeiTest {
protected:
    CircleClass* AddCircle(double x, double y, double z, double r) {
        circles_.push_back(std::make_unique<CircleClass>(Pt3D(x, y, z), r, Pt3D(0, 0, 1)));
        return circles_.back().get();
    }
    LineClass* AddLine(std::vector<Pt3D> points) {
        lines_.push_back(
            std::make_unique<LineClass>(points.data(), static_cast<int32_t>(points.size())));
        return lines_.back().get();
    }
    // A closed square of side 2 about the z axis at the height.
    LineClass* AddSquare(double z) {
        return AddLine({Pt3D(-1, -1, z), Pt3D(1, -1, z), Pt3D(1, 1, z), Pt3D(-1, 1, z),
                        Pt3D(-1, -1, z)});
    }
    // A list of unit circles about the z axis at z = 0, 1, ..., count - 1.
    qenList Stack(int count) {
        qenList list;
        for (int i = 0; i < count; ++i)
            list.Append(AddCircle(0, 0, i, 1.0));
        return list;
    }
    static double TopOf(EntData* e) {
        Pt3D low, high;
        EXPECT_EQ(KernelBodyBox(GEI_GetEntity(e), &low, &high), 1);
        return high.z;
    }
    static double DistanceTo(EntData* e, const Pt3D& p) {
        Pt3D closest;
        double d = 1e9;
        EXPECT_EQ(KernelPointDistance(GEI_GetEntity(e), p, &closest, &d), 1);
        return d;
    }
    // The derivative across the sections (v) of the first face at the point on it.
    static Pt3D CrossTangent(EntData* e, const Pt3D& p) {
        Pt3D nearest, du, dv;
        EXPECT_TRUE(KernelProjectPointToFaces(GEI_GetEntity(e), p, &nearest, &du, &dv));
        EXPECT_LT(Distance(nearest, p), 1e-7);
        return dv;
    }
    static double Distance(const Pt3D& a, const Pt3D& b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                         (a.z - b.z) * (a.z - b.z));
    }
    static double Length(const Pt3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
    // The angle of the vector with the z axis, in degrees.
    static double AngleWithZ(const Pt3D& v) {
        return std::acos(std::fabs(v.z) / Length(v)) / kDeg;
    }

    std::vector<std::unique_ptr<CircleClass>> circles_;
    std::vector<std::unique_ptr<LineClass>> lines_;
};

TEST_F(SkinTest, RuledSkinAreas) {
    const struct {
        double r1, z1, r2, z2, area;
    } cases[] = {{1, 0, 1, 2, 4 * kPi}, {1, 0, 2, 1, 13.3286488145}};
    for (const auto& c : cases) {
        ASurfClass surface;
        qenList list = ListOf({AddCircle(0, 0, c.z1, c.r1), AddCircle(0, 0, c.z2, c.r2)});
        ASSERT_EQ(GEI_SkinWires(&list, &surface), 1);
        EXPECT_NEAR(AreaOf(&surface), c.area, 1e-6);
        EXPECT_TRUE(KernelIsSheetBody(GEI_GetEntity(&surface)));
        EXPECT_TRUE(KernelIsDoubleSided(GEI_GetEntity(&surface)));
        EXPECT_EQ(MessageBox_Count(), 0);
    }
}

TEST_F(SkinTest, RuledSkinAlignsSectionsRunningAgainstTheFirst) {
    // The top circle runs clockwise seen from above; aligned, the skin is the cylinder.
    CircleClass* bottom = AddCircle(0, 0, 0, 1);
    circles_.push_back(std::make_unique<CircleClass>(Pt3D(0, 0, 2), 1.0, Pt3D(0, 0, -1)));
    qenList list = ListOf({bottom, circles_.back().get()});
    ASurfClass aligned;
    aligned.Dimension[2] = 1.5;
    ASSERT_EQ(GEI_SkinWires(&list, &aligned), 1) << MessageBox_LastText();
    EXPECT_NEAR(AreaOf(&aligned), 4 * kPi, 1e-6);
    ASurfClass twisted;
    twisted.Dimension[2] = 0.5;  // truncated to 0: off
    ASSERT_EQ(GEI_SkinWires(&list, &twisted), 1);
    EXPECT_LT(AreaOf(&twisted), 4 * kPi - 0.1);
}

TEST_F(SkinTest, RuledSkinThroughSectionsOfDifferentCornerCounts) {
    // A square, a square started at another corner, a circle: matched with the corner options
    // on and off, the sheet passes through every section.
    LineClass* turned = AddLine({Pt3D(1, 1, 1), Pt3D(-1, 1, 1), Pt3D(-1, -1, 1), Pt3D(1, -1, 1),
                                 Pt3D(1, 1, 1)});
    qenList list = ListOf({AddSquare(0), turned, AddCircle(0, 0, 2, 1)});
    for (int16_t corners : {1, 0}) {
        GEI_SetSkinCornerOptions(corners);
        ASurfClass surface;
        ASSERT_EQ(GEI_SkinWires(&list, &surface), 1) << corners;
        for (const Pt3D& p : {Pt3D(1, 0.5, 0), Pt3D(-0.5, 1, 1), Pt3D(0, -1, 2), Pt3D(0.6, 0.8, 2)})
            EXPECT_LT(DistanceTo(&surface, p), 1e-6) << corners;
    }
    GEI_SetSkinCornerOptions(1);
}

TEST_F(SkinTest, RuledSkinClosesBackAndReadsAtMostAHundredProfiles) {
    // Radius 1, 2, 1 at z = 0, 1, 2, closed: two frustums and the cylinder back down.
    ASurfClass closed;
    closed.OptionValue[1] = 2;
    qenList three =
        ListOf({AddCircle(0, 0, 0, 1), AddCircle(0, 0, 1, 2), AddCircle(0, 0, 2, 1)});
    ASSERT_EQ(GEI_SkinWires(&three, &closed), 1);
    EXPECT_NEAR(AreaOf(&closed), 6 * kPi * std::sqrt(2.0) + 4 * kPi, 1e-6);
    ASurfClass open;
    ASSERT_EQ(GEI_SkinWires(&three, &open), 1);
    EXPECT_NEAR(AreaOf(&open), 6 * kPi * std::sqrt(2.0), 1e-6);

    // A 101st profile far above is not read.
    qenList many = Stack(100);
    many.Append(AddCircle(0, 0, 1000, 1));
    ASurfClass ruled;
    ASSERT_EQ(GEI_SkinWires(&many, &ruled), 1);
    EXPECT_NEAR(TopOf(&ruled), 99.0, 1e-6);
}

TEST_F(SkinTest, PlainSkinPassesThroughEverySection) {
    ASurfClass surface;
    qenList list = ListOf(
        {AddCircle(0, 0, 0, 1), AddCircle(0, 0, 1, 1), AddCircle(0, 0, 2, 1), AddSquare(3)});
    ASSERT_EQ(GEI_SkinSurface(&list, nullptr, &surface, 1), 1) << MessageBox_LastText();
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 20; ++i) {
            const double a = 2 * kPi * i / 20;
            EXPECT_LT(DistanceTo(&surface, Pt3D(std::cos(a), std::sin(a), k)), 1e-6) << k << " " << i;
        }
    const Pt3D corners[] = {Pt3D(-1, -1, 3), Pt3D(1, -1, 3), Pt3D(1, 1, 3), Pt3D(-1, 1, 3)};
    for (int i = 0; i < 20; ++i) {
        const Pt3D& a = corners[i / 5];
        const Pt3D& b = corners[(i / 5 + 1) % 4];
        const double t = (i % 5) / 5.0;
        const Pt3D p(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 3);
        EXPECT_LT(DistanceTo(&surface, p), 1e-6) << i;
    }
}

TEST_F(SkinTest, NormalsSkinLeavesAndReachesAlongTheNormals) {
    ASurfClass surface;
    surface.FaceId = 1;
    qenList list = ListOf({AddCircle(0, 0, 0, 1), AddCircle(0, 0, 2, 2)});
    ASSERT_EQ(GEI_SkinSurface(&list, nullptr, &surface, 1), 1);
    for (const Pt3D& p : {Pt3D(1, 0, 0), Pt3D(0, -1, 0), Pt3D(2, 0, 2), Pt3D(-2, 0, 2)}) {
        const Pt3D t = CrossTangent(&surface, p);
        EXPECT_LT(AngleWithZ(t), 0.01) << p.x << " " << p.z;
        EXPECT_GT(t.z, 0.0);
        // The length is the distance between the end centroids.
        EXPECT_NEAR(Length(t), 2.0, 1e-6);
    }
    // Closed: the normals are not used; the plain skin runs (closed back to the first).
    ASurfClass closed;
    closed.FaceId = 1;
    closed.OptionValue[1] = 2;
    ASSERT_EQ(GEI_SkinSurface(&list, nullptr, &closed, 1), 1);
    EXPECT_GT(AngleWithZ(CrossTangent(&closed, Pt3D(1, 0, 0))), 1.0);
    // Only the low 16 bits of the face id count.
    ASurfClass high;
    high.FaceId = 0x10000;
    ASSERT_EQ(GEI_SkinSurface(&list, nullptr, &high, 1), 1);
    EXPECT_NEAR(AngleWithZ(CrossTangent(&high, Pt3D(1, 0, 0))), std::atan(0.5) / kDeg, 0.01);
}

TEST_F(SkinTest, DraftSkinMeetsTheEndsAtTheDraftAngles) {
    qenList list = ListOf({AddCircle(0, 0, 0, 1), AddCircle(0, 0, 2, 1)});
    // Magnitudes of 0 and below 0.0001 act as 1; others scale the tangent.
    const struct {
        double m1, m2, len1, len2;
    } cases[] = {{0.0, 0.00005, 2.0, 2.0}, {2.0, -0.00009, 4.0, 2.0}};
    for (const auto& c : cases) {
        ASurfClass surface;
        surface.Dimension[4] = 365;
        surface.Dimension[5] = 350;
        surface.XAxis = Pt3D(c.m1, c.m2, 0);
        ASSERT_EQ(GEI_SkinSurface(&list, nullptr, &surface, 1), 1);
        // Start 5 degrees: leaving the bottom, the skin leans away from the axis.
        const Pt3D t0 = CrossTangent(&surface, Pt3D(1, 0, 0));
        EXPECT_NEAR(AngleWithZ(t0), 5.0, 0.01);
        EXPECT_GT(t0.x, 0.0);
        EXPECT_GT(t0.z, 0.0);
        EXPECT_NEAR(Length(t0), c.len1, 1e-6);
        // End -10 degrees: seen from the top section the skin leans toward the axis, so going
        // up it arrives moving outward.
        const Pt3D t1 = CrossTangent(&surface, Pt3D(0, -1, 2));
        EXPECT_NEAR(AngleWithZ(t1), 10.0, 0.01);
        EXPECT_LT(t1.y, 0.0);
        EXPECT_GT(t1.z, 0.0);
        EXPECT_NEAR(Length(t1), c.len2, 1e-6);
    }
    // Dimension 6 = 0: no draft, the plain skin (a cylinder here).
    ASurfClass plain;
    plain.Dimension[4] = 365;
    ASSERT_EQ(GEI_SkinSurface(&list, nullptr, &plain, 1), 1);
    EXPECT_LT(AngleWithZ(CrossTangent(&plain, Pt3D(1, 0, 0))), 1e-6);
}

TEST_F(SkinTest, ConstrainedSkinsTakeTheFirstTwoHundredProfiles) {
    qenList list = Stack(250);
    const struct {
        int32_t faceId;
        double d5, d6, top;
    } cases[] = {{1, 0, 0, 199}, {0, 365, 365, 199}, {0, 0, 0, 249}};
    for (const auto& c : cases) {
        ASurfClass surface;
        surface.FaceId = c.faceId;
        surface.Dimension[4] = c.d5;
        surface.Dimension[5] = c.d6;
        ASSERT_EQ(GEI_SkinSurface(&list, nullptr, &surface, 1), 1) << c.top;
        EXPECT_NEAR(TopOf(&surface), c.top, 1e-6);
    }
}

TEST_F(SkinTest, GuidedSkinContainsItsGuides) {
    qenList profiles = ListOf({AddCircle(0, 0, 0, 1), AddCircle(0, 0, 2, 1)});
    LineClass* right = AddLine({Pt3D(1, 0, 0), Pt3D(1, 0, 2)});
    LineClass* left = AddLine({Pt3D(-1, 0, 0), Pt3D(-1, 0, 2)});
    const std::vector<std::vector<LineClass*>> cases = {{right}, {right, left}};
    for (const auto& guides : cases) {
        ASurfClass surface;
        qenList list;
        for (LineClass* g : guides)
            list.Append(g);
        ASSERT_EQ(GEI_SkinSurface(&profiles, &list, &surface, 1), 1) << guides.size();
        for (LineClass* g : guides)
            for (int i = 0; i <= 10; ++i) {
                const Pt3D p(g->Pts[0].x, 0, 0.2 * i);
                EXPECT_LT(DistanceTo(&surface, p), 1e-4) << guides.size() << " " << i;
            }
    }
}

TEST_F(SkinTest, OnlyTheFirstHundredGuidesAreRead) {
    qenList profiles = ListOf({AddCircle(0, 0, 0, 1), AddCircle(0, 0, 2, 1)});
    qenList guides;
    for (int i = 0; i < 100; ++i)
        guides.Append(AddLine({Pt3D(1, 0, 0), Pt3D(1, 0, 2)}));
    // Guides beyond the hundredth make no edge; read, they would end the skin silently. A
    // hundred guides in one place make a net that cannot be filled: reported.
    ASurfClass noEdge[20];
    for (auto& e : noEdge)
        guides.Append(&e);
    ASurfClass surface;
    EXPECT_EQ(GEI_SkinSurface(&profiles, &guides, &surface, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    // Without the report flag nothing is shown.
    EXPECT_EQ(GEI_SkinSurface(&profiles, &guides, &surface, 0), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(GEI_GetEntity(&surface), nullptr);
}

TEST_F(SkinTest, BranchedSkinDealsTheProfilesOut) {
    qenList list;
    list.Append(AddCircle(0, 0, 0, 1));
    list.Append(AddCircle(0, 0, 1, 1));
    const struct {
        double x;
        int count;
    } branches[] = {{-3, 2}, {0, 3}, {3, 2}};
    std::vector<Pt3D> centres{Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
    for (const auto& b : branches)
        for (int i = 0; i < b.count; ++i) {
            list.Append(AddCircle(b.x, 0, 3 + i, 0.5));
            centres.emplace_back(b.x, 0, 3 + i);
        }
    ASurfClass surface;
    surface.OptionValue[0] = 2;
    surface.OptionValue[1] = 3;
    surface.Dimension[0] = 2;
    surface.Dimension[1] = 3.9;  // truncated to 3
    surface.Dimension[2] = 2;
    ASSERT_EQ(GEI_SkinBranched(&list, &surface), 1);
    EXPECT_EQ(MessageBox_Count(), 0);
    for (size_t k = 0; k < centres.size(); ++k) {
        const double r = k < 2 ? 1.0 : 0.5;
        for (int i = 0; i < 8; ++i) {
            const double a = 2 * kPi * i / 8;
            const Pt3D p(centres[k].x + r * std::cos(a), r * std::sin(a), centres[k].z);
            EXPECT_LT(DistanceTo(&surface, p), 1e-4) << k << " " << i;
        }
    }
    const int32_t faces = Faces(&surface);
    EXPECT_GE(faces, 4);

    // One branch: reported. Trunk sizes outside 1..200: silent. More than 7 branches or 200
    // profiles: reported. The surface keeps its body throughout.
    const struct {
        int16_t trunk, branches;
        int extra;
        int messages;
    } failures[] = {{2, 1, 0, 1}, {0, 3, 0, 0}, {201, 3, 0, 0}, {2, 8, 0, 1}, {2, 3, 194, 1}};
    for (const auto& f : failures) {
        MessageBox_Reset();
        ASurfClass again;
        qenList more(list);
        for (int i = 0; i < f.extra; ++i)
            more.Append(AddCircle(0, 0, 100 + i, 1));
        ASSERT_EQ(GEI_SkinBranched(&list, &surface), 1);
        surface.OptionValue[0] = f.trunk;
        surface.OptionValue[1] = f.branches;
        EXPECT_EQ(GEI_SkinBranched(&more, &surface), 0) << f.trunk << " " << f.branches;
        EXPECT_EQ(MessageBox_Count(), f.messages) << f.trunk << " " << f.branches;
        EXPECT_EQ(Faces(&surface), faces);
        surface.OptionValue[0] = 2;
        surface.OptionValue[1] = 3;
    }
}

TEST_F(SkinTest, FailuresLeaveThePreviousBody) {
    qenList good = ListOf({AddCircle(0, 0, 0, 1), AddCircle(0, 0, 2, 1)});
    ASurfClass notACurve;
    qenList badProfile = ListOf({AddCircle(0, 0, 0, 1), &notACurve, AddCircle(0, 0, 2, 1)});
    qenList one = ListOf({AddCircle(0, 0, 0, 1)});
    qenList badGuide = ListOf({&notACurve});

    ASurfClass surface;
    ASSERT_EQ(GEI_SkinSurface(&good, nullptr, &surface, 1), 1);
    BodyData* before = GEI_GetEntity(&surface);
    // A profile or guide that makes no wire or edge: 0 without a message.
    EXPECT_EQ(GEI_SkinWires(&badProfile, &surface), 0);
    EXPECT_EQ(GEI_SkinSurface(&badProfile, nullptr, &surface, 1), 0);
    EXPECT_EQ(GEI_SkinSurface(&good, &badGuide, &surface, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    // Fewer than two profiles: reported (the general skin only with its report flag).
    EXPECT_EQ(GEI_SkinSurface(&one, nullptr, &surface, 0), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(GEI_SkinSurface(&one, nullptr, &surface, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(GEI_SkinWires(&one, &surface), 0);
    EXPECT_EQ(MessageBox_Count(), 2);
    EXPECT_EQ(GEI_GetEntity(&surface), before);
    EXPECT_NEAR(AreaOf(&surface), 4 * kPi, 1e-6);
}

TEST_F(SkinTest, CornerOptionsAreBackOnAfterThePlainSkin) {
    auto corners = [] {
        int32_t align = -1, match = -1;
        KernelOptions_GetInt("align_corners", &align);
        KernelOptions_GetInt("match_corners", &match);
        return std::make_pair(align, match);
    };
    GEI_SetSkinCornerOptions(0);
    EXPECT_EQ(corners(), std::make_pair(0, 0));
    GEI_SetSkinCornerOptions(7);
    EXPECT_EQ(corners(), std::make_pair(1, 1));
    // Two sections in one place cannot be skinned: the skin fails, the options return.
    qenList mixed = ListOf({AddCircle(0, 0, 0, 1), AddCircle(0, 0, 0, 1)});
    qenList good = ListOf({AddCircle(0, 0, 0, 1), AddSquare(1)});
    for (qenList* list : {&good, &mixed}) {
        ASurfClass surface;
        GEI_SkinSurface(list, nullptr, &surface, 0);
        EXPECT_EQ(corners(), std::make_pair(1, 1));
    }
    ASurfClass failed;
    EXPECT_EQ(GEI_SkinSurface(&mixed, nullptr, &failed, 0), 0);
}

TEST_F(SkinTest, SkinsKeepTheirIdsThroughRebuildsAndKernelData) {
    qenList list =
        ListOf({AddCircle(0, 0, 0, 1), AddCircle(0, 0, 1, 1.5), AddCircle(0, 0, 3, 1)});
    const struct {
        int32_t faceId;
        int16_t closed;
    } kinds[] = {{0, 0}, {1, 0}, {0, 2}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.faceId * 10 + k.closed);
        ASurfClass surface;
        surface.FaceId = k.faceId;
        surface.OptionValue[1] = k.closed;
        ASSERT_EQ(GEI_SkinSurface(&list, nullptr, &surface, 1), 1);
        const auto faces = KernelTest::Ids(GEI_GetEntity(&surface), KernelKind::Face);
        const auto edges = KernelTest::Ids(GEI_GetEntity(&surface), KernelKind::Edge);
        const double area = AreaOf(&surface);
        ASSERT_EQ(GEI_SkinSurface(&list, nullptr, &surface, 1), 1);
        ASSERT_EQ(GEI_SkinSurface(&list, nullptr, &surface, 1), 1);
        EXPECT_EQ(KernelTest::Ids(GEI_GetEntity(&surface), KernelKind::Face), faces);
        EXPECT_EQ(KernelTest::Ids(GEI_GetEntity(&surface), KernelKind::Edge), edges);

        const std::string path = Temp().path().string() + "/skin.bin";
        DocumentStream* s = STRM_OpenFile(2, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(GEI_WriteAcisData(&surface, s), 1);
        STRM_CloseFile(s, 2);
        ASurfClass back;
        s = STRM_OpenFile(2, STRM_MODE_READ, path.c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(GEI_ReadAcisData(&back, s), 1);
        STRM_CloseFile(s, 2);
        // The reader rebuilds the faces' parameter-space curves by projection, which moves the
        // area of approximated surfaces slightly.
        EXPECT_NEAR(AreaOf(&back), area, 1e-4 * area);
        EXPECT_EQ(Faces(&back), Faces(&surface));
        EXPECT_EQ(KernelTest::Ids(GEI_GetEntity(&back), KernelKind::Face), faces);
        EXPECT_EQ(KernelTest::Ids(GEI_GetEntity(&back), KernelKind::Edge), edges);
    }
}

}  // namespace
