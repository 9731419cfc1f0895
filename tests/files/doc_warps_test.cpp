// Warp solids through a saved document: their definitions, links and bodies come back, and a
// rebuild after the read makes the same body with the same face ids.
#include <gtest/gtest.h>

#include <vector>

#include "curves/circles/circle_class.h"
#include "doc_test_support.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "files/doc_reader.h"
#include "prefs/file_prefs_group.h"
#include "solids/features/other_regen.h"
#include "solids/solid_class.h"

namespace {

// Builds four source blocks, each followed by a warp solid linked to it, regenerates the warps,
// then writes the document, empties it, reads it back and compares. The order of entities ties
// everything together: row i of the warp table matches the source at list position 2*i and the
// warp at 2*i+1, so entities have to be added in that order. Volumes and face ids are checked on
// the bodies as read and, where history was kept, again after another regeneration. The kernel has
// to run before the first block is made, which the fixture's set-up sees to.
constexpr double kPi = 3.14159265358979323846;

using zdtest::DocFile;

class DocWarps : public DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        ASSERT_EQ(GEI_StartKernel(), 1);
        // With compact files off the bodies go into the file, so the checks made before Regenerate
        // look at a body that was read, not rebuilt.
        PREFS_FilePrefs().SetCompactFile(false);
        OtherRegen_Register();
    }
    // Both settings outlive a test, so they are put back here. The history switch goes before the
    // base TearDown because it may add a product to the table, which the base resets empty again.
    void TearDown() override {
        KeepHistoryOnRead(false);
        PREFS_FilePrefs().SetCompactFile(true);
        DocFile::TearDown();
    }
    // Appends the block to the document at once, so the moment of the call fixes its list
    // position.
    static SolidClass* Block(Pt3D lo, Pt3D hi) {
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
        GEI_SetEntity(s, body, 0);
        DocEntities()->Add(s);
        return s;
    }
    // Counts from zero; answers null when the list is shorter than that.
    static EntData* Nth(int i) {
        EntListElement* n = DocEntities()->GetFirst();
        for (; n && i > 0; --i)
            n = n->GetNext();
        return n ? n->GetEnt() : nullptr;
    }
    // The starting value of -1 matches no expected volume, so a failed query cannot pass for a
    // result.
    static double Volume(EntData* e) {
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(e), &v), 1);
        return v;
    }
    // Kernel faces are numbered from 1. The ids are kept in face order, so comparing two lists
    // also compares the order of the faces.
    static std::vector<int32_t> FaceIds(EntData* e) {
        std::vector<int32_t> out;
        BodyData* body = GEI_GetEntity(e);
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i)
            out.push_back(GEI_GetEntityId(KernelRef{body, KernelKind::Face, i}));
        return out;
    }
};

// Expected volumes follow from the blocks: the stretch takes a 2 x 1 x 1 block from 2 to 3, while
// the other warps keep their source's volume, such as 20 x 1 x 1 = 20 for the bend.
struct Warp {
    const char* name;
    uint8_t kind, link;
    double volume, sourceVolume;
};

// Source, warp, source, warp, ...: stretch, twist, bend, and a path bend whose path is last.
const Warp kWarps[] = {
    {"stretch", SOLID_KIND_STRETCH, LINK_SOLID_STRETCH, 3.0, 2.0},
    {"twist", SOLID_KIND_TWIST, LINK_SOLID_TWIST, 4.0, 4.0},
    {"bend", SOLID_KIND_BEND, LINK_SOLID_BEND, 20.0, 20.0},
    {"path bend", SOLID_KIND_CURVE_BEND, LINK_SOLID_BEND, 2.5 * kPi, 2.5 * kPi},
};

}  // namespace

TEST_F(DocWarps, WarpSolidsComeBackAndRebuildTheSameBody) {
    struct Form {
        uint8_t type;
        bool history;  // kept on read; otherwise the read flattens it into plain bodies
    };
    for (const Form form : {Form{STRM_BINARY_DOCUMENT, true}, Form{STRM_ASCII_DOCUMENT, true},
                            Form{STRM_BINARY_DOCUMENT, false}}) {
        SCOPED_TRACE(testing::Message() << "type " << int(form.type) << " history " << form.history);
        const uint8_t type = form.type;
        // Set on each pass, before the read, since the value from the pass before would otherwise
        // still hold.
        KeepHistoryOnRead(form.history);
        ClearDoc();
        // The length of a quarter circle of radius 5: 5 * pi / 2 = 2.5 * pi, so the block is as
        // long as its path.
        const double length = 2.5 * kPi;
        SolidClass* sources[4] = {
            Block(Pt3D(0, 0, 0), Pt3D(2, 1, 1)), nullptr, nullptr, nullptr};
        // Needs sources[i] to be filled already; the capture by reference lets it see blocks made
        // after the lambda.
        auto warp = [&](int i) {
            auto* w = new SolidClass();
            w->SetKind(kWarps[i].kind);
            DocEntities()->Add(w);
            LinkMgr::AddLink(sources[i], w, kWarps[i].link, 1, 1);
            return w;
        };
        SolidClass* stretch = warp(0);
        const Pt3D sp[2] = {Pt3D(0.5, 0, 0), Pt3D(1.5, 0, 0)};
        stretch->AssignPts(sp, 2);
        stretch->Dim[1] = 1.0;
        stretch->Dim[2] = 2.0;  // cubic
        sources[1] = Block(Pt3D(-0.5, -0.5, 0), Pt3D(0.5, 0.5, 4));
        SolidClass* twist = warp(1);
        const Pt3D tp[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 4)};
        twist->AssignPts(tp, 2);
        twist->Dim[1] = 90.0;
        twist->Dim[2] = 1.0;
        sources[2] = Block(Pt3D(0, -0.5, -0.5), Pt3D(20, 0.5, 0.5));
        SolidClass* bend = warp(2);
        const Pt3D root(0, 0, 0);
        bend->AssignPts(&root, 1);
        bend->XAxis = Pt3D(1, 0, 0);
        bend->YAxis = Pt3D(0, 1, 0);
        bend->Dim[0] = 10.0;
        bend->Dim[1] = 90.0;
        bend->S1 = 1;  // centred
        sources[3] = Block(Pt3D(0, -0.5, -0.5), Pt3D(length, 0.5, 0.5));
        SolidClass* laid = warp(3);
        const Pt3D lp[4] = {Pt3D(0, 0, 0), Pt3D(length, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0)};
        laid->AssignPts(lp, 4);
        // Starts at the origin, 5 below its centre, where the block begins. It is added last so
        // that it does not shift the source and warp positions.
        auto* arc = new CircleClass(Pt3D(0, 5, 0), 5.0, Pt3D(0, 0, 1), Pt3D(0, -1, 0), 0.0, 90.0);
        ASSERT_EQ(arc->Changed(), 1);
        DocEntities()->Add(arc);
        // Same link kind as the source block's link; the number 2 instead of 1 tells the path from
        // the source.
        LinkMgr::AddLink(arc, laid, LINK_SOLID_BEND, 2, 1);

        SolidClass* warps[4] = {stretch, twist, bend, laid};
        std::vector<std::vector<int32_t>> ids;
        // The ids are copied out as plain numbers because ClearDoc empties the document before
        // they are compared.
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(warps[i]->Regenerate(), 1) << kWarps[i].name;
            ids.push_back(FaceIds(warps[i]));
        }
        // Nine entities: four pairs and the arc. The count has to hold without history too, so
        // flattening may not drop the sources.
        const int32_t count = DocEntities()->Count();
        WriteDoc(doc_, 9, type);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, type));
        ASSERT_EQ(DocEntities()->Count(), count);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(kWarps[i].name);
            auto* w = dynamic_cast<SolidClass*>(Nth(2 * i + 1));
            ASSERT_NE(w, nullptr);
            ASSERT_NE(w->Body, nullptr);
            EXPECT_NEAR(Volume(w), kWarps[i].volume, 1e-3);
            EXPECT_EQ(FaceIds(w), ids[i]);
            EXPECT_NEAR(Volume(Nth(2 * i)), kWarps[i].sourceVolume, 1e-9);
            // A flattened warp has no definition left to rebuild from, so the link and
            // regeneration checks are skipped.
            if (!form.history) {
                EXPECT_EQ(w->GetKind(), SOLID_KIND_BODY);  // the warp's body, kept as it was
                continue;
            }
            EXPECT_EQ(w->GetKind(), kWarps[i].kind);
            EntData* parent = nullptr;
            // Number 1 asks for the source block, also for the path bend, which has two links of
            // this kind.
            ASSERT_TRUE(LINK_GetPLink(w->Links, kWarps[i].link, 1, &parent));
            EXPECT_EQ(parent, Nth(2 * i));
            // Rebuilt from what was read: the same body and the same ids.
            ASSERT_EQ(w->Regenerate(), 1);
            EXPECT_NEAR(Volume(w), kWarps[i].volume, 1e-3);
            EXPECT_EQ(FaceIds(w), ids[i]);
        }
        if (!form.history)
            continue;
        // Position 5 is the bend (2 * 2 + 1) and position 1 the stretch; the loop above has
        // already proved both to be solids, which the static casts rely on.
        auto* readBend = static_cast<SolidClass*>(Nth(5));
        EXPECT_EQ(readBend->S1, 1);
        EXPECT_EQ(readBend->Dim[0], 10.0);
        EXPECT_EQ(readBend->YAxis.y, 1.0);
        auto* readStretch = static_cast<SolidClass*>(Nth(1));
        EXPECT_EQ(readStretch->Dim[2], 2.0);
        EXPECT_EQ(readStretch->NumDefPts, 2);
    }
}
