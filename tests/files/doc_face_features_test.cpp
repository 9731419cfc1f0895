// Parting-line tapers, moved and deformed faces, elliptic rounds, chamfers with four values,
// setback corners, holes and bosses through a saved document: each comes back with its body
// and, rebuilt from what was read, makes the same body again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "curves/point_class.h"
#include "doc_test_support.h"
#include "entities/surf_class.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/queries/face_queries.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "prefs/file_prefs_group.h"
#include "solids/features/feature_classes.h"
#include "solids/features/hole_class.h"
#include "solids/features/other_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"

namespace {

using zdtest::DocFile;

// The helpers build the inputs, put them in the document list and look up faces and edges by
// geometry, because kernel ids are not known in advance.
class DocFaceFeatures : public DocFile {
protected:
    // The base set-up comes first. A failed kernel start returns at once, so the settings below it
    // stay untouched, and googletest then skips the test body but still runs TearDown.
    void SetUp() override {
        DocFile::SetUp();
        ASSERT_EQ(GEI_StartKernel(), 1);
        PREFS_FilePrefs().SetCompactFile(false);
        SolidRegen_RegisterFamilies();
        KeepHistoryOnRead(true);
    }
    // Puts back fixed values, not the ones found at set-up, and does so before the base class
    // tears down.
    void TearDown() override {
        KeepHistoryOnRead(false);
        PREFS_FilePrefs().SetCompactFile(true);
        DocFile::TearDown();
    }
    // The cube spans 0 to 10 on each axis, so its volume is 1000, and the coordinates used in the
    // test refer to it.
    static SolidClass* Cube() {
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        // EXPECT is used because ASSERT contains a plain return and does not compile in a function
        // that returns a value.
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 10, 10), &body).ok());
        GEI_SetEntity(s, body, 0);
        DocEntities()->Add(s);
        return s;
    }
    // T must have a default constructor. The entity joins the list here, before its links are
    // made, so the order of these calls fixes its place in the saved document.
    template <class T = SolidClass>
    static T* Feature(uint8_t kind) {
        auto* s = new T();
        s->SetKind(kind);
        DocEntities()->Add(s);
        return s;
    }
    static EntData* Point(const Pt3D& at) {
        PointClass* p = PointClass::PointClassAt(&at);
        DocEntities()->Add(p);
        return p;
    }
    // Returns the kernel id, not the index, which runs from 1. One sampled point stands for the
    // whole face: on the cube the top gives z = 10 and the bottom z = 0. The result is -1 when no
    // face matches, which the caller must check.
    static int32_t TopFace(BodyData* body) {
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
            const KernelRef face{body, KernelKind::Face, i};
            Pt3D p;
            if (KernelEvalFaceAt(face, 0.5, 0.5, true, &p, nullptr) && std::fabs(p.z - 10) < 1e-9)
                return GEI_GetEntityId(face);
        }
        return -1;
    }
    // Compares end points only, which is enough on a cube, where two corners share at most one
    // edge. Returns -1 when there is none.
    static int32_t EdgeBetween(BodyData* body, const Pt3D& p, const Pt3D& q) {
        auto near = [](const Pt3D& a, const Pt3D& b) {
            return std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7 &&
                   std::fabs(a.z - b.z) < 1e-7;
        };
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Edge); ++i) {
            const int32_t id = GEI_GetEntityId(KernelRef{body, KernelKind::Edge, i});
            Pt3D s, e;
            if (!KernelGetEdgeInfo(body, id, nullptr, &s, &e, nullptr, nullptr, nullptr, nullptr))
                continue;
            // An edge may run either way, so both orders of its ends count as a match.
            if ((near(s, p) && near(e, q)) || (near(s, q) && near(e, p)))
                return id;
        }
        return -1;
    }
    static double Volume(EntData* e) {
        // No body has a negative volume, so -1 stands out if the query sets nothing.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(e), &v), 1);
        return v;
    }
    // A copy of the list in document order; an entity's index in it serves to find its counterpart
    // after reopening.
    static std::vector<EntData*> All() {
        std::vector<EntData*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            out.push_back(n->GetEnt());
        return out;
    }
};

}  // namespace

// Every feature is linked to the same cube rather than to the one before it, so each result can be
// judged alone against the volume of 1000.
TEST_F(DocFaceFeatures, EveryFeatureComesBackAndRebuildsTheSameBody) {
    for (const uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(testing::Message() << "type " << int(type));
        ClearDoc();
        SolidClass* base = Cube();
        BodyData* body = base->Body;
        const int32_t top = TopFace(body);
        ASSERT_GT(top, 0);
        std::vector<std::pair<std::string, SolidClass*>> features;

        // The plane lies at z = 5 and cuts the cube at half height. The two links share one kind
        // and differ in the number after it: 1 for the body, 2 for the plane.
        auto* plane = new SurfClass();
        DocEntities()->Add(plane);
        const Pt3D mid(0, 0, 5);
        plane->AssignPts(&mid, 1);
        plane->PlaneNormal = Pt3D(0, 0, 1);
        SolidClass* parting = Feature(SOLID_KIND_PARTING_LINE);
        parting->Dim[0] = 5.0;
        parting->Dim[1] = 3.0;
        LinkMgr::AddLink(base, parting, LINK_SOLID_PARTINGLINE, 1, 1);
        LinkMgr::AddLink(plane, parting, LINK_SOLID_PARTINGLINE, 2, 1);
        features.push_back({"parting line", parting});

        auto* move = Feature<TaperSolidClass>(SOLID_KIND_MOVE_FACE);
        move->S1 = 3;
        // The two points differ by 2 along z.
        const Pt3D by[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 2)};
        move->AssignPts(by, 2);
        move->SetFaceParam(top, -1, 0.0);
        LinkMgr::AddLink(base, move, LINK_SOLID_MOVE_FACE, 1, 1);
        features.push_back({"moved face", move});

        // The point lies 2 above the middle of the top face, which is named by its id in RefId1.
        EntData* pull = Point(Pt3D(5, 5, 12));
        SolidClass* deform = Feature(SOLID_KIND_DEFORM);
        deform->RefId1 = top;
        LinkMgr::AddLink(base, deform, LINK_SOLID_DEFORM, 1, 1);
        LinkMgr::AddLink(pull, deform, LINK_SOLID_DEFORM, 2, 1);
        features.push_back({"deformed face", deform});

        // The top edge along y = 0. The elliptic round and the chamfer both use it, together with
        // the ids of its two neighbouring faces.
        const int32_t front = EdgeBetween(body, Pt3D(0, 0, 10), Pt3D(10, 0, 10));
        int32_t fa = -1, fb = -1;
        ASSERT_TRUE(KernelGetEdgeFaceIds(body, front, &fa, &fb));
        auto* elliptic = Feature<BlendSolidClass>(235);
        elliptic->Dim[2] = 0.5;
        elliptic->SetEdgeParam2(front, fa, fb, 1.0, 2.0, 0);
        LinkMgr::AddLink(base, elliptic, LINK_SOLID_FILLET, 0, 4);
        features.push_back({"elliptic round", elliptic});

        auto* chamfer = Feature<BlendSolidClass>(176);
        chamfer->S2 = 30;
        // This call enters the edge with its faces and zero values; the next one gives the four
        // values by edge id alone.
        chamfer->SetEdgeParam2(front, fa, fb, 0.0, 0.0, 0);
        chamfer->SetEdgeParam4(front, 1.0, 2.0, 2.0, 1.0);
        LinkMgr::AddLink(base, chamfer, LINK_SOLID_FILLET, 0, 4);
        features.push_back({"four-value chamfer", chamfer});

        auto* setback = Feature<BlendSolidClass>(236);
        setback->S1 = 6;
        setback->Dim[0] = 1.0;
        setback->Dim[1] = 2.5;
        // The three edges that meet at the corner (10, 10, 10), each found from its far end.
        for (const Pt3D& from : {Pt3D(0, 10, 10), Pt3D(10, 0, 10), Pt3D(10, 10, 0)}) {
            const int32_t edge = EdgeBetween(body, from, Pt3D(10, 10, 10));
            int32_t f1 = -1, f2 = -1;
            ASSERT_TRUE(KernelGetEdgeFaceIds(body, edge, &f1, &f2));
            setback->SetEdgeParam1(edge, f1, f2, 0.0, 0);
        }
        LinkMgr::AddLink(base, setback, LINK_SOLID_FILLET, 0, 4);
        features.push_back({"setback corner", setback});

        // Built directly because Feature cannot pass constructor arguments.
        auto* hole = new HoleClass(212, 0);
        DocEntities()->Add(hole);
        hole->Dim[0] = 1.0;
        hole->Dim[1] = 2.0;
        LinkMgr::AddLink(base, hole, LINK_SOLID_HOLE, 0, 4);
        LinkMgr::AddLink(Point(Pt3D(5, 5, 10)), hole, LINK_HOLE_POSITION, 0, 1);
        features.push_back({"hole", hole});

        SolidClass* boss = Feature(SOLID_KIND_BOSS);
        boss->Dim[0] = 1.0;
        boss->Dim[1] = 2.0;
        LinkMgr::AddLink(base, boss, LINK_SOLID_BOSS, 0, 4);
        LinkMgr::AddLink(Point(Pt3D(2, 2, 10)), boss, LINK_HOLE_POSITION, 0, 1);
        features.push_back({"boss", boss});

        std::vector<size_t> places;
        std::vector<double> volumes;
        std::vector<uint8_t> kinds;
        // Taken once all inputs are in the list. The cube is at 0, the plane at 1 and the parting
        // line at 2, so the parting line is looked up at 2 after reading.
        const std::vector<EntData*> written = All();
        for (auto& [name, feature] : features) {
            ASSERT_EQ(feature->Regenerate(), 1) << name;
            volumes.push_back(Volume(feature));
            kinds.push_back(feature->GetKind());
            places.push_back(static_cast<size_t>(
                std::find(written.begin(), written.end(), feature) - written.begin()));
        }
        // Each changes the cube's volume.
        for (double v : volumes)
            EXPECT_GT(std::fabs(v - 1000.0), 1.0);

        WriteDoc(doc_, 9, type);
        // From here on the pointers in features must not be followed; only the names and the count
        // are used.
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, type));
        const std::vector<EntData*> read = All();
        // Also guards the indexing by place below.
        ASSERT_EQ(read.size(), written.size());
        for (size_t i = 0; i < features.size(); ++i) {
            SCOPED_TRACE(features[i].first);
            auto* feature = dynamic_cast<SolidClass*>(read[places[i]]);
            ASSERT_NE(feature, nullptr);
            ASSERT_NE(feature->Body, nullptr);
            EXPECT_EQ(feature->GetKind(), kinds[i]);
            // Checked before regenerating, so this tests the body as it was read. The check after
            // Regenerate tests the parameters and links. The tolerance is relative: about 0.001
            // for a volume near 1000.
            EXPECT_NEAR(Volume(feature), volumes[i], 1e-6 * volumes[i]);
            // Cleared so that the text shown on failure comes from this feature's regeneration.
            MessageBox_Reset();
            ASSERT_EQ(feature->Regenerate(), 1) << MessageBox_LastText();
            EXPECT_NEAR(Volume(feature), volumes[i], 1e-6 * volumes[i]);
        }
    }
}
