// Surfaces swept through sampled conic sections between two surfaces (the sections on edges of
// the surfaces, or on curves beside them) and held between two bodies along a hold line: each
// gives a valid body whose area is the conic's length along the spine, and a document holding
// it opens again with that body.
#include "model/model_test_support.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/links/history_flatten.h"
#include "document/links/link_mgr.h"
#include "files/doc_reader.h"
#include "files/doc_writer.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"
#include "surfaces/sweep_sections.h"

namespace {

constexpr uint8_t kLinkPolySurf = 18;
constexpr uint8_t kLinkHoldLine = 107;
constexpr double kLength = 4.0;

// The length of the conic from (1, 0) to (0, 1) whose end tangents meet at the origin, of the
// rho given (0.5 the chord, 1 the apex): the rational quadratic of weight (2 rho - 1) /
// (2 - 2 rho) at the apex, integrated by Simpson's rule over 20,000 steps.
double ConicLength(double rho) {
    const double w = (2 * rho - 1) / (2 - 2 * rho);
    auto point = [&](double s, double* x, double* y) {
        const double b0 = (1 - s) * (1 - s), b1 = 2 * s * (1 - s), b2 = s * s;
        const double d = b0 + w * b1 + b2;
        *x = b0 / d;
        *y = b2 / d;
    };
    auto speed = [&](double s) {
        const double h = 1e-6;
        double x0, y0, x1, y1;
        point(std::max(0.0, s - h), &x0, &y0);
        point(std::min(1.0, s + h), &x1, &y1);
        return std::hypot(x1 - x0, y1 - y0) / (std::min(1.0, s + h) - std::max(0.0, s - h));
    };
    const int n = 20000;
    double sum = speed(0) + speed(1);
    for (int i = 1; i < n; ++i)
        sum += (i % 2 ? 4 : 2) * speed(double(i) / n);
    return sum / (3.0 * n);
}

class SampledSweeps : public GeiTest {
protected:
    template <class T>
    T* Keep(T* e) {
        DocEntities()->Add(e);
        return e;
    }
    ASurfClass* Sheet(std::vector<Pt3D> corners) {
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakePolygonSheet(corners.data(), static_cast<int32_t>(corners.size()),
                                           &b).ok());
        auto* s = Keep(new ASurfClass());
        s->SetSubType(ASURF_KIND_SPLINE_DATA);
        GEI_SetEntity(s, b, 0);
        return s;
    }
    // The id of the surface's edge that runs from a to b (either way).
    static int32_t EdgeId(ASurfClass* s, const Pt3D& a, const Pt3D& b) {
        int32_t ids[16];
        const int32_t n = KernelCollectIds(GEI_GetEntity(s), 2, ids, 16);
        for (int32_t i = 0; i < n && i < 16; ++i) {
            EntData* curve = nullptr;
            if (GEI_EdgeByIdToCurve(s, ids[i], &curve) != 1)
                continue;
            std::unique_ptr<EntData> held(curve);
            Pt3D p, q;
            auto* c = static_cast<CurveClass*>(curve);
            c->Evaluate(2, 0.0, &p, nullptr);
            c->Evaluate(2, 1.0, &q, nullptr);
            if ((Distance(p, a) < 1e-9 && Distance(q, b) < 1e-9) ||
                (Distance(p, b) < 1e-9 && Distance(q, a) < 1e-9))
                return ids[i];
        }
        return -1;
    }
    static double AreaOf(EntData* e) {
        double a = 0;
        EXPECT_EQ(KernelGetArea(GEI_GetEntity(e), &a), 1);
        return a;
    }
};

TEST_F(SampledSweeps, ConicsBetweenSurfacesAndAlongAHoldLine) {
    // Two sheets meeting the z axis at right angles, one in y = 0 beyond x = 1 and one in x = 0
    // beyond y = 1; the conics run from x = 1 to y = 1, their tangents along the sheets, so that
    // their apex lies on the z axis.
    ASurfClass* first = Sheet({Pt3D(1, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 0, kLength), Pt3D(1, 0, kLength)});
    ASurfClass* second = Sheet({Pt3D(0, 1, 0), Pt3D(0, 3, 0), Pt3D(0, 3, kLength), Pt3D(0, 1, kLength)});
    LineClass* alongFirst = Keep(new LineClass(Pt3D(1, 0, 0), Pt3D(1, 0, kLength)));
    LineClass* alongSecond = Keep(new LineClass(Pt3D(0, 1, 0), Pt3D(0, 1, kLength)));
    LineClass* rho = Keep(new LineClass(Pt3D(5, 5, 75), Pt3D(6, 6, 75)));  // rho 0.75
    LineClass* spine = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, kLength)));
    LineClass* hold = Keep(new LineClass(Pt3D(1, 1, 0), Pt3D(1, 1, kLength)));
    const int32_t edgeFirst = EdgeId(first, Pt3D(1, 0, 0), Pt3D(1, 0, kLength));
    const int32_t edgeSecond = EdgeId(second, Pt3D(0, 1, 0), Pt3D(0, 1, kLength));
    ASSERT_GT(edgeFirst, 0);
    ASSERT_GT(edgeSecond, 0);

    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t link;
        std::vector<EntData*> parents;
        double parameter3;  // kind 56: the rho (not above 0.5 and below 1: from the rho curve)
        double rho;
    };
    const Case cases[] = {
        {"on the edges of the surfaces, rho from the curve", 56, kLinkPolySurf,
         {first, second, rho, spine}, 0.0, 0.75},
        {"on the edges of the surfaces, rho of its own", 56, kLinkPolySurf,
         {first, second, rho, spine}, 0.6, 0.6},
        {"on curves beside the surfaces", 59, kLinkPolySurf,
         {alongFirst, alongSecond, rho, spine, first, second}, 0.0, 0.75},
        {"held along a hold line", 61, kLinkHoldLine, {first, second, hold}, 0.0, 0.707},
    };
    const std::string path = Temp().path().string() + "/sweeps.zd";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = Keep(new ASurfClass());
        s->SetSubType(c.kind);
        s->FaceId = edgeFirst;
        s->KindValue2 = edgeSecond;
        s->Dimension[2] = c.parameter3;
        for (EntData* p : c.parents)
            LinkMgr::AddLink(p, s, c.link, 0, 1);
        ASSERT_EQ(s->Regenerate(), 1);
        ASSERT_NE(GEI_GetEntity(s), nullptr);
        EXPECT_EQ(GEI_CheckEntity(GEI_GetEntity(s)), 1) << "a valid body";
        const double area = ConicLength(c.rho) * kLength;
        EXPECT_NEAR(AreaOf(s), area, 1e-6 * area);
        // Without its last parent the kind is not rebuilt.
        auto* missing = Keep(new ASurfClass());
        missing->SetSubType(c.kind);
        missing->FaceId = edgeFirst;
        missing->KindValue2 = edgeSecond;
        for (size_t i = 0; i + 1 < c.parents.size(); ++i)
            LinkMgr::AddLink(c.parents[i], missing, c.link, 0, 1);
        EXPECT_EQ(missing->Regenerate(), 0);
        missing->SetDeleted(2);

        // Saved after the main loop's flattening and opened again: the same body.
        FlattenDocumentHistory();
        const int32_t id = s->GetId();
        DocumentStream* out = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, path.c_str(),
                                            nullptr, 1);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(FILE_WriteDocument(nullptr, 0, out, STRM_BINARY_DOCUMENT), 1);
        s->SetDeleted(2);
        double version = 8.24;
        DocumentStream* in = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, path.c_str(),
                                           &version, 1);
        ASSERT_NE(in, nullptr);
        const int32_t before = DocEntities()->Count();
        ASSERT_TRUE(FILE_ReadDocument(in, STRM_BINARY_DOCUMENT, nullptr, version, FILE_READ_MERGE, 1));
        ASurfClass* read = nullptr;
        int32_t index = 0;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext(), ++index)
            if (auto* e = dynamic_cast<ASurfClass*>(n->GetEnt());
                e && index >= before && e->IsSubType(ASURF_KIND_SPLINE_DATA)) {
                double a = 0;
                if (KernelGetArea(GEI_GetEntity(e), &a) == 1 && std::fabs(a - area) < 1e-6 * area)
                    read = e;
            }
        ASSERT_NE(read, nullptr) << "the surface " << id << " opens with its body";
        read->SetDeleted(2);
    }
}

}  // namespace
