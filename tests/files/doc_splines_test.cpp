// Splines and B-splines in native documents: the reader makes their classes, and each kind
// comes back with its definition and shape in both forms.
#include "files/doc_test_support.h"

#include <memory>
#include <vector>

#include "curves/splines/bspline_class.h"
#include "curves/splines/spline_class.h"
#include "kernel/kernel_ids.h"
#include "math/point_geometry.h"
#include "kernel/kernel_startup.h"
#include "model/kernel_report.h"

namespace {

using namespace zdtest;

class DocSplines : public DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        ASSERT_EQ(GEI_StartKernel(), 1);
        GEI_SetErrorReporting(0);
    }
    void TearDown() override {
        GEI_SetErrorReporting(1);
        DocFile::TearDown();
    }
    static std::vector<Pt3D> Samples(EntData* e) {
        auto* c = dynamic_cast<CurveClass*>(e);
        std::vector<Pt3D> out;
        for (int i = 0; c && i < 20; ++i) {
            Pt3D p;
            EXPECT_EQ(c->Evaluate(1, i / 19.0, &p, nullptr), 1);
            out.push_back(p);
        }
        return out;
    }
};

TEST_F(DocSplines, EveryKindComesBackWithItsShape) {
    EXPECT_TRUE(FILE_ReaderMakesClass(QEN_SPLINE));
    EXPECT_TRUE(FILE_ReaderMakesClass(QEN_BSPLINE));
    auto add = [](EntData* e) {
        EXPECT_EQ(e->Changed(), 1);
        DocEntities()->Add(e);
    };
    for (uint8_t subtype : {1, 2, 3, 4}) {
        auto* b = new BSplClass();
        b->SetSubType(subtype);
        const std::vector<Pt3D> pts = {{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 0}, {4, -1, 0}, {5, 1, 2}, {6, 0, 0}};
        b->AssignPts(pts.data(), subtype == 4 ? 6 : 7);
        add(b);
    }
    auto* s = new SplineClass();
    s->SetSubType(3);
    const std::vector<Pt3D> through = {{0, 0, 0}, {2, 1, 0}, {4, -1, 1}};
    s->SetPointsAndHandles(3, through.data(), nullptr);
    add(s);
    std::vector<std::vector<Pt3D>> before;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->next)
        before.push_back(Samples(n->GetEnt()));
    ASSERT_EQ(before.size(), 5u);
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        WriteDoc(doc_, 9, type);
        DocEntities()->Clear(true);
        ASSERT_TRUE(ReadDoc(doc_, type));
        ASSERT_EQ(DocEntities()->Count(), 5);
        size_t i = 0;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->next, ++i) {
            EntData* e = n->GetEnt();
            EXPECT_EQ(e->IsType(0), i < 4 ? QEN_BSPLINE : QEN_SPLINE);
            const auto after = Samples(e);
            ASSERT_EQ(after.size(), before[i].size());
            for (size_t k = 0; k < after.size(); ++k)
                EXPECT_LT(Pt3DDistance(&after[k], &before[i][k]), 1e-9) << i << " " << k;
        }
    }
}

}  // namespace
