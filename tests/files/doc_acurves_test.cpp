// Kernel curves of every kind saved in native documents of every format and opened again in
// both forms: their subtype, fields, NURBS record and geometry come back; a free NURBS curve
// saved for the oldest formats comes back as a held kernel curve.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "curves/acurve_class.h"
#include "curves/curve_kernel.h"
#include "curves/splines/nurb_data_class.h"
#include "doc_test_support.h"
#include "kernel/kernel_startup.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/primitives/prim_classes.h"

namespace {

using zdtest::DocFile;

// Fills a document with seven kernel curves, samples points on them, saves, clears, reads back and
// compares the new samples with the old. Curves are matched by their position in the document, so
// the order in which Fill adds them is part of the tests. A second test follows a curve linked to
// a block's edge through the same path and then regenerates it without its link. Both need the
// kernel that SetUp starts.
class DocACurves : public DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        FILE_SetUserRoot(dir_.file("user/"));
        ASSERT_EQ(GEI_StartKernel(), 1);
        GEI_SetErrorReporting(0);
    }
    void TearDown() override {
        // Error reporting and the user root are set through free functions and outlive the test
        // object, so they are put back here for the tests that follow in the same program.
        GEI_SetErrorReporting(1);
        DocFile::TearDown();
        FILE_SetUserRoot("");
    }
    // The cast passes over other entities, such as the block in the edge test, and the document's
    // order is kept.
    static std::vector<ACurveClass*> Curves() {
        std::vector<ACurveClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (auto* c = dynamic_cast<ACurveClass*>(n->GetEnt()))
                out.push_back(c);
        return out;
    }
    // Twenty points at i / 19, so both ends (0 and 1) are included. The points are copies and stay
    // valid after the document is cleared.
    static std::vector<Pt3D> Samples(CurveClass* c) {
        std::vector<Pt3D> out;
        for (int i = 0; i < 20; ++i) {
            Pt3D p;
            EXPECT_EQ(c->Evaluate(1, i / 19.0, &p, nullptr), 1);
            out.push_back(p);
        }
        return out;
    }
    // The curve enters the document before it has been regenerated. The caller still has to set
    // its fields and call Changed().
    static ACurveClass* Add(uint8_t subtype, std::vector<Pt3D> pts) {
        auto* c = new ACurveClass();
        c->SetSubType(subtype);
        if (!pts.empty())
            c->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        DocEntities()->Add(c);
        return c;
    }
    // One curve of each kind, regenerated.
    static void Fill() {
        // Held kernel curves (subtype 0 and an unknown subtype): a cubic edge.
        for (uint8_t subtype : {0, 7}) {
            // No definition points are given; the kernel call below supplies the shape. Four poles
            // of degree 3 go with 4 + 3 - 1 = 6 knots, since the end knots are listed three times,
            // not four.
            ACurveClass* held = Add(subtype, {});
            const Pt3D poles[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
            const double knots[6] = {0, 0, 0, 1, 1, 1};
            ASSERT_EQ(GEI_MakeEdgeFromControlPoints(3, 0, 4, 6, knots, poles, nullptr, held), 1);
            ASSERT_EQ(held->Changed(), 1);
        }
        ACurveClass* interp = Add(2, {{0, 0, 0}, {2, 1, 0}, {4, 0, 1}, {0, 2, 0}, {5, -1, 0}});
        interp->S1 = 1;
        interp->R1 = 1.5;
        ASSERT_EQ(interp->Changed(), 1);
        // Two curves that differ only in R3, 0 and then 10, so both a zero and a nonzero value go
        // through the file.
        for (double taper : {0.0, 10.0}) {
            ACurveClass* helix = Add(10, {{0, 0, 0}, {0, 0, 3}, {1, 0, 0}});
            helix->R1 = 1;
            helix->R2 = 2;
            helix->R3 = taper;
            helix->R4 = 3;
            helix->S1 = 1;
            ASSERT_EQ(helix->Changed(), 1);
        }
        // The same subtype as the two curves before it, but with R2 = 4 instead of 2, which lets
        // the test tell them apart.
        ACurveClass* spiral = Add(10, {{0, 0, 0}, {0, 0, 1}, {2, 0, 0}});
        spiral->R1 = 0.5;
        spiral->R2 = 4;
        ASSERT_EQ(spiral->Changed(), 1);
        NurbDataClass r;
        const Pt3D poles[5] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {5, 1, 0}, {6, 0, 2}};
        // Unequal weights make the curve truly rational, so weights lost on the way would move the
        // samples.
        const double w[5] = {1, 2, 1, 0.5, 1};
        const double knots[7] = {0, 0, 0, 0.3, 1, 1, 1};
        ASSERT_TRUE(r.Assign(3, 1, poles, w, 5, knots, 7));
        ACurveClass* free = ACurveClass::ACurveClassFromNurbs(r);
        DocEntities()->Add(free);
        ASSERT_EQ(free->Changed(), 1);
    }
};

TEST_F(DocACurves, EveryKindRoundTripsWithItsGeometry) {
    struct Case {
        uint8_t type;
        int16_t format;
    };
    // Formats 1 and 2 lie below the limit of 3 at which a free NURBS curve keeps its own record;
    // format 3 is the first on the other side.
    const Case cases[] = {{STRM_BINARY_DOCUMENT, 9}, {STRM_ASCII_DOCUMENT, 9},
                          {STRM_BINARY_DOCUMENT, 6}, {STRM_BINARY_DOCUMENT, 5},
                          {STRM_ASCII_DOCUMENT, 3},  {STRM_BINARY_DOCUMENT, 2},
                          {STRM_ASCII_DOCUMENT, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " format " << c.format);
        // Each case starts afresh, because the document still holds what the previous case read,
        // possibly with a changed subtype.
        ClearDoc();
        Fill();
        std::vector<std::vector<Pt3D>> before;
        std::vector<uint8_t> subtypes;
        for (ACurveClass* a : Curves()) {
            before.push_back(Samples(a));
            subtypes.push_back(a->Header.subtype);
        }
        // Two held curves, one interpolated, three of subtype 10 and one free NURBS curve. A
        // failed assertion inside Fill leaves only Fill, so this count also stops a case whose
        // filling broke off early.
        ASSERT_EQ(before.size(), 7u);
        const std::string path = dir_.file(c.type == STRM_BINARY_DOCUMENT ? "k.zd" : "k.txt");
        ASSERT_FALSE(WriteDoc(path, c.format, c.type).empty());
        ClearDoc();
        ASSERT_TRUE(ReadDoc(path, c.type));
        const std::vector<ACurveClass*> read = Curves();
        ASSERT_EQ(read.size(), 7u);
        for (size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(i);
            ACurveClass* a = read[i];
            // In format 2, subtype 20 is expected back as 0 with no NURBS record; in format 3 it
            // stays 20 and has one. The samples must agree either way.
            const bool oldNurbs = subtypes[i] == 20 && c.format < 3;
            EXPECT_EQ(a->Header.subtype, oldNurbs ? 0 : subtypes[i]);
            EXPECT_EQ(a->Nurbs != nullptr, subtypes[i] == 20 && !oldNurbs);
            if (subtypes[i] == 10) {
                // Subtype 10 sits at positions 3, 4 and 5; position 5 is the one filled with R2 =
                // 4.
                EXPECT_EQ(a->R2, i == 5 ? 4.0 : 2.0);
            }
            const std::vector<Pt3D> now = Samples(a);
            for (size_t k = 0; k < now.size(); ++k) {
                EXPECT_NEAR(now[k].x, before[i][k].x, 1e-9) << k;
                EXPECT_NEAR(now[k].y, before[i][k].y, 1e-9) << k;
                EXPECT_NEAR(now[k].z, before[i][k].z, 1e-9) << k;
            }
        }
    }
}

TEST_F(DocACurves, EdgeCurvesComeBackWithTheirEdge) {
    for (int16_t format : {9, 5}) {
        for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " format " << format);
            ClearDoc();
            auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
            DocEntities()->Add(block);
            // The id is taken while the block is alive, to be compared with the curve's PId after
            // the block has been cleared and read again.
            const int32_t edgeId = [&] {
                BodyData* body = GEI_GetEntity(block);
                return GEI_GetEntityId(KernelRef{body, KernelKind::Edge, 1});
            }();
            ACurveClass* curve = MakeLinkedACurve(block, edgeId);
            ASSERT_NE(curve, nullptr);
            DocEntities()->Add(curve);
            const std::vector<Pt3D> before = Samples(curve);
            const std::string path = dir_.file("edge.zd");
            ASSERT_FALSE(WriteDoc(path, format, type).empty());
            ClearDoc();
            ASSERT_TRUE(ReadDoc(path, type));
            // The file holds the block too, but the cast in Curves leaves just the one curve.
            const std::vector<ACurveClass*> read = Curves();
            ASSERT_EQ(read.size(), 1u);
            ACurveClass* back = read[0];
            EXPECT_EQ(back->Header.subtype, 1);
            EXPECT_EQ(back->PId, edgeId);
            ASSERT_NE(back->KernelCurve, nullptr);
            // Documents keep no feature links: the curve no longer follows the block and turns
            // into a free NURBS curve of the same shape at its next regeneration.
            EXPECT_EQ(back->Links, nullptr);
            // This must come after the checks on subtype 1 and the edge id, because regenerating
            // replaces the subtype.
            EXPECT_EQ(back->Changed(), 1);
            EXPECT_EQ(back->Header.subtype, 20);
            const std::vector<Pt3D> now = Samples(back);
            for (size_t k = 0; k < now.size(); ++k) {
                EXPECT_NEAR(now[k].x, before[k].x, 1e-9) << k;
                EXPECT_NEAR(now[k].z, before[k].z, 1e-9) << k;
            }
        }
    }
}

} // namespace
