// The extrusion, lathe, cutout and add-on rows of regeneration: volumes of the built bodies,
// the links each row reads, the text variants and their temporaries, and failures.
#include "model/model_test_support.h"

#include <cmath>

#include "base/qen_list.h"
#include "common/outline_stand_in.h"
#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "solids/features/feature_regen.h"
#include "solids/features/profile_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "surfaces/asurf_class.h"
#include "surfaces/curve_loops_surface.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Outline curves that count how many of them are alive.
int gAliveOutlines = 0;
// The constructor adds one and the destructor takes it away, so a count of zero after a
// regeneration proves that each outline curve handed out has been deleted. Deletion through a base
// pointer counts too, since the destructor is an override.
class CountedCircle : public CircleClass {
public:
    CountedCircle(const Pt3D& c, double r) : CircleClass(c, r, Pt3D(0, 0, 1)) { ++gAliveOutlines; }
    ~CountedCircle() override { --gAliveOutlines; }
};
class CountedLine : public LineClass {
public:
    CountedLine(const Pt3D& a, const Pt3D& b) : LineClass(a, b) { ++gAliveOutlines; }
    ~CountedLine() override { --gAliveOutlines; }
};

// Leaves both lists as they came, which gives a row a text without any curve to cover.
void NoOutlines(TextClass*, qenList*, qenList*) {}
// Puts a unit circle at the text's point 0, so a text placed at (2, 2, 2) yields a disc centred on
// the top of a 4 x 4 x 2 block. The new curve is not kept here: whoever asked for the outline has
// to delete it.
void DiscOutline(TextClass* text, qenList* curves, qenList*) {
    Pt3D at;
    text->GetPts(&at, 0);
    curves->Append(new CountedCircle(at, 1.0));
}
// An open outline that cannot be covered.
void OpenOutline(TextClass*, qenList* curves, qenList*) {
    // The two lines meet at (1, 0, 0), but the ends (0, 0, 0) and (1, 1, 0) stay apart, so no loop
    // closes. Two curves are then waiting for deletion on the failure path.
    curves->Append(new CountedLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    curves->Append(new CountedLine(Pt3D(1, 0, 0), Pt3D(1, 1, 0)));
}

// Builds the inputs of a row straight in the test document: profiles, blocks and bare solids. Each
// test then sets the dimensions and adds the links itself, in the order the row reads them.
class ProfileFeatureRegen : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        // Both registrations come before any test body, because Regenerate and
        // SolidRegen_GetHandler depend on the rows being registered.
        ProfileRegen_EnsureRegistered();
        FeatureRegen_EnsureRegistered();
        MessageBox_Reset();
        gAliveOutlines = 0;
    }
    void TearDown() override {
        zdtest::SetOutlineStandIn(nullptr);
        GeiTest::TearDown();
    }
    template <class T>
    T* Add(T* e) {
        // Returns the pointer with its own type, so that an entity can be created, added and
        // linked in one expression. The tests never delete what they add.
        DocEntities()->Add(e);
        return e;
    }
    // A kind-36 profile surface covering the curves (added to the document).
    ASurfClass* Profile(std::initializer_list<EntData*> curves) {
        auto* surface = Add(new ASurfClass());
        surface->SetSubType(ASURF_KIND_PROFILE);
        qenList list;
        for (EntData* c : curves)
            list.Append(c);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a helper
        // returning a pointer cannot do.
        EXPECT_EQ(BuildSurfaceLoops(&list, surface, nullptr, false), 1);
        return surface;
    }
    ASurfClass* Disc(const Pt3D& c, double r) {
        return Profile({Add(new CircleClass(c, r, Pt3D(0, 0, 1)))});
    }
    // The solid has a kind but no body, links or dimensions from here. Regenerating it as it
    // stands is the missing-input case.
    SolidClass* Solid(uint8_t kind) {
        auto* s = Add(new SolidClass());
        s->SetKind(kind);
        return s;
    }
    SolidClass* Block(const Pt3D& a, const Pt3D& b) {
        auto* s = Add(new SolidClass());
        s->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        GEI_SetEntity(s, body, 0);
        return s;
    }
    // The rows under test take their direction from Dim[4] to Dim[6], next to the length in
    // Dim[0].
    static void Direction(SolidClass* s, const Pt3D& d) {
        s->Dim[4] = d.x;
        s->Dim[5] = d.y;
        s->Dim[6] = d.z;
    }
    static double Volume(EntData* e) {
        // Starts at -1 so that a failed query cannot pass for a volume.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(e), &v), 1);
        return v;
    }
    // The rectangle 1 wide (x from 1 to 2) and 2 long (z from 0 to 2) in the XZ plane.
    ASurfClass* Rectangle() {
        // Each line starts where the one before ends and the last returns to p[0], which closes
        // the loop. The area is 2 and the centroid lies at x = 1.5, the two numbers the lathe
        // volumes rest on.
        const Pt3D p[] = {Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 0, 2), Pt3D(1, 0, 2)};
        return Profile({Add(new LineClass(p[0], p[1])), Add(new LineClass(p[1], p[2])),
                        Add(new LineClass(p[2], p[3])), Add(new LineClass(p[3], p[0]))});
    }
};

}  // namespace

TEST_F(ProfileFeatureRegen, EachRowOwnsItsKindOnly) {
    for (int32_t kind : {1, 4, 218, 219})
        EXPECT_NE(SolidRegen_GetHandler(kind), nullptr) << kind;
    // Kind 3 belongs to none of the four rows. The answer -1 means "not my kind" and differs from
    // 0, which means the row accepted the kind but could not build it.
    SolidClass* other = Solid(3);
    EXPECT_EQ(Regen_Extrude(other), -1);
    EXPECT_EQ(Regen_Lathe(other), -1);
    EXPECT_EQ(Regen_Cutout(other), -1);
    EXPECT_EQ(Regen_AddOn(other), -1);
    // Without the required inputs each of its own kinds fails.
    EXPECT_EQ(Regen_Extrude(Solid(4)), 0);
    EXPECT_EQ(Regen_Lathe(Solid(1)), 0);
    SolidClass* cut = Solid(SOLID_KIND_CUTOUT);
    // The cutout gets a body to cut but no profile, so it is the missing profile that makes it
    // fail. The add-on below has no links at all.
    LinkMgr::AddLink(Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1)), cut, LINK_SOLID_CUTOUT, 0, 4);
    EXPECT_EQ(Regen_Cutout(cut), 0);
    EXPECT_EQ(Regen_AddOn(Solid(SOLID_KIND_ADDON)), 0);
}

TEST_F(ProfileFeatureRegen, ExtrusionOfACircleThroughRegenerate) {
    SolidClass* s = Solid(SOLID_KIND_EXTRUDE);
    s->S1 = 1;
    s->S2 = 1;
    s->Dim[0] = 2.0;
    Direction(s, Pt3D(0, 0, 1));
    LinkMgr::AddLink(Disc(Pt3D(0, 0, 0), 1.0), s, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    // Goes through Regenerate and not Regen_Extrude, so the choice of the handler by kind is
    // tested as well. A disc of area pi extruded by 2 gives 2 pi.
    ASSERT_EQ(s->Regenerate(), 1);
    EXPECT_NEAR(Volume(s), 2 * kPi, 1e-9);
}

TEST_F(ProfileFeatureRegen, SecondExtrudeParentIsTheUpToEntityOnlyWithDimensionTwo) {
    // A block's face extruded 1 along z; the second parent has no body, so using it would fail.
    SolidClass* s = Solid(SOLID_KIND_EXTRUDE);
    s->Dim[0] = 1.0;
    Direction(s, Pt3D(0, 0, 1));
    // The order of the links matters: the block comes first as the thing to extrude, the line
    // second as the possible up-to entity.
    LinkMgr::AddLink(Block(Pt3D(0, 0, 0), Pt3D(2, 2, 2)), s, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    LinkMgr::AddLink(Add(new LineClass(Pt3D(0, 0, 5), Pt3D(1, 0, 5))), s,
                     LINK_SOLID_EXTRUDE_VEC, 0, 1);
    EXPECT_EQ(Regen_Extrude(s), 1);
    EXPECT_NE(s->Body, nullptr);
    // The links stay the same and only Dim[2] changes, so the failure that follows comes from the
    // line now being used.
    s->Dim[2] = 3.0;
    EXPECT_EQ(Regen_Extrude(s), 0);
}

TEST_F(ProfileFeatureRegen, LatheVolumesByPappus) {
    struct Case {
        const char* what;
        bool axisLink;
        double angle;
    };
    const Case cases[] = {
        {"about the linked axis line, full turn", true, 360.0},
        {"about the line through points 0 and 1, full turn", false, 360.0},
        {"about the linked axis line, half turn", true, 180.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolidClass* s = Solid(SOLID_KIND_LATHE);
        s->Dim[0] = c.angle;
        // The profile has to be linked before the axis, as the row tells the two apart by their
        // order.
        LinkMgr::AddLink(Rectangle(), s, LINK_SOLID_LATHE_AXIS, 0, 1);
        if (c.axisLink) {
            LinkMgr::AddLink(Add(new LineClass(Pt3D(0, 0, -1), Pt3D(0, 0, 5))), s,
                             LINK_SOLID_LATHE_AXIS, 0, 1);
        } else {
            // Without a second link the axis comes from the solid's own points. It is the same z
            // axis as the linked line but of another length, and the expected volume stays the
            // same.
            const Pt3D axis[] = {Pt3D(0, 0, 0), Pt3D(0, 0, 3)};
            s->AssignPts(axis, 2);
        }
        ASSERT_EQ(s->Regenerate(), 1);
        // Area 2 about a centroid 1.5 from the axis.
        EXPECT_NEAR(Volume(s), 2.0 * 1.5 * c.angle / 180.0 * kPi, 1e-9);
    }
}

// A lathe with a draft turns its profile while offsetting it (the kernel's drafted revolution);
// a draft that closes the profile before the end of the turn is reported and leaves no body.
TEST_F(ProfileFeatureRegen, DraftedRevolutionIsBuiltOrReported) {
    struct Case {
        const char* what;
        double angle, draft;
        bool built;
    };
    const Case cases[] = {{"359.9 degrees with 0.5 degrees of draft", 359.9, 0.5, true},
                          {"a quarter turn the draft closes", 90.0, 40.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the count for each case, so that a message from an earlier case cannot satisfy
        // the check for a report.
        MessageBox_Reset();
        SolidClass* s = Solid(SOLID_KIND_LATHE);
        s->Dim[0] = c.angle;
        s->Dim[1] = c.draft;
        LinkMgr::AddLink(Rectangle(), s, LINK_SOLID_LATHE_AXIS, 0, 1);
        LinkMgr::AddLink(Add(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1))), s,
                         LINK_SOLID_LATHE_AXIS, 0, 1);
        EXPECT_EQ(Regen_Lathe(s), c.built ? 1 : 0);
        if (c.built) {
            // The 1 x 2 profile, centre 1.5 from the axis, loses k = 1.5 tan(draft) of each
            // side per radian turned: Pappus's integral of its area.
            const double t = c.angle / 180.0 * kPi, k = 1.5 * std::tan(c.draft / 180.0 * kPi);
            // At turn angle a the area is (1 - 2ka)(2 - 2ka); integrating from 0 to t and
            // multiplying by 1.5 gives this line. With 0.5 degrees of draft k is about 0.0131 and
            // the volume about 16.6, against 18.8 undrafted. With 40 degrees k is about 1.26, so
            // the width of 1 is used up after about 0.4 radians, well before the quarter turn
            // ends.
            const double pappus = 1.5 * (2 * t - 3 * k * t * t + 4.0 / 3.0 * k * k * t * t * t);
            EXPECT_NEAR(Volume(s), pappus, 1e-4 * pappus);
        } else {
            EXPECT_EQ(s->Body, nullptr);
            EXPECT_GE(MessageBox_Count(), 1);
        }
    }
}

TEST_F(ProfileFeatureRegen, CutoutAndAddOnOnABlock) {
    struct Case {
        const char* what;
        uint8_t kind;
        uint8_t link;
        double volume;
    };
    const Case cases[] = {
        {"cutout 1 deep", SOLID_KIND_CUTOUT, LINK_SOLID_CUTOUT, 32 - kPi},
        {"add-on 1 high", SOLID_KIND_ADDON, LINK_SOLID_ADDON, 32 + kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(4, 4, 2));
        SolidClass* s = Solid(c.kind);
        s->S1 = 4;
        s->RefId1 = 0;
        s->Dim[0] = 1.0;
        Direction(s, c.kind == SOLID_KIND_CUTOUT ? Pt3D(0, 0, 1) : Pt3D(0, 0, 1));
        LinkMgr::AddLink(block, s, c.link, 0, 4);
        // The disc lies in the block's top face, z = 2. With a depth or height of 1 it takes pi
        // from the block's 32 or adds pi to it.
        LinkMgr::AddLink(Disc(Pt3D(2, 2, 2), 1.0), s, c.link, 0, 1);
        ASSERT_EQ(s->Regenerate(), 1);
        EXPECT_NEAR(Volume(s), c.volume, 1e-9);
        // The feature holds the result in its own body; the linked block must keep its full
        // volume.
        EXPECT_NEAR(Volume(block), 32.0, 1e-9);
    }
}

TEST_F(ProfileFeatureRegen, TextProfilesDeleteTheirTemporariesOnEveryPath) {
    struct Case {
        const char* what;
        zdtest::OutlineSource source;
        int16_t result;
    };
    const Case cases[] = {
        {"no outline: fails before the kernel", NoOutlines, 0},
        {"open outline: the cover fails", OpenOutline, 0},
        {"a disc", DiscOutline, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zdtest::SetOutlineStandIn(c.source);
        // Counted before the text is added, so the text is one of the entities expected at the
        // end.
        const int32_t before = DocEntities()->Count();
        auto* text = Add(new TextClass(Pt3D(2, 2, 2)));

        SolidClass* extrusion = Solid(SOLID_KIND_EXTRUDE);
        extrusion->S1 = 1;
        extrusion->Dim[0] = 2.0;
        Direction(extrusion, Pt3D(0, 0, 1));
        LinkMgr::AddLink(text, extrusion, LINK_SOLID_EXTRUDE_VEC, 0, 1);
        EXPECT_EQ(Regen_Extrude(extrusion), c.result);
        // Checked after every single regeneration, so a curve left alive points to the row that
        // left it.
        EXPECT_EQ(gAliveOutlines, 0);
        if (c.result == 1) {
            EXPECT_NEAR(Volume(extrusion), 2 * kPi, 1e-6);
        }

        SolidClass* lathe = Solid(SOLID_KIND_LATHE);
        lathe->Dim[0] = 360.0;
        LinkMgr::AddLink(text, lathe, LINK_SOLID_LATHE_AXIS, 0, 1);
        LinkMgr::AddLink(Add(new LineClass(Pt3D(5, 0, 0), Pt3D(5, 1, 0))), lathe,
                         LINK_SOLID_LATHE_AXIS, 0, 1);
        const int16_t lathed = Regen_Lathe(lathe);
        EXPECT_EQ(gAliveOutlines, 0);
        // For the disc the lathe's result is left open and only the deletion of the outlines is
        // checked; the two failing outlines must give 0.
        if (c.result == 0) {
            EXPECT_EQ(lathed, 0);
        }

        for (uint8_t kind : {SOLID_KIND_CUTOUT, SOLID_KIND_ADDON}) {
            const uint8_t link = kind == SOLID_KIND_CUTOUT ? LINK_SOLID_CUTOUT : LINK_SOLID_ADDON;
            SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(4, 4, 2));
            SolidClass* feature = Solid(kind);
            feature->S1 = 0;
            feature->RefId1 = 0;
            feature->Dim[0] = 1.0;
            Direction(feature, Pt3D(0, 0, 1));
            LinkMgr::AddLink(block, feature, link, 0, 4);
            LinkMgr::AddLink(text, feature, link, 0, 1);
            const int16_t r = kind == SOLID_KIND_CUTOUT ? Regen_Cutout(feature)
                                                        : Regen_AddOn(feature);
            EXPECT_EQ(r, c.result) << int(kind);
            EXPECT_EQ(gAliveOutlines, 0);
            if (c.result == 1) {
                EXPECT_NEAR(Volume(feature), kind == SOLID_KIND_CUTOUT ? 32 - kPi : 32 + kPi, 1e-6);
            }
        }
        // Nothing temporary reached the document.
        EXPECT_EQ(DocEntities()->Count(), before + 8);
    }
}
