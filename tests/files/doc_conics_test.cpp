// Ellipses and conics of every subtype saved in a native document and opened again in both
// forms: their geometry, definition points and kernel edges come back; the importer's ellipse.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "curves/conic_class.h"
#include "curves/curve_kernel.h"
#include "curves/ellipse_class.h"
#include "doc_test_support.h"
#include "files/import_helpers.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"

namespace {

using zdtest::DocFile;

// Saves six ellipses and three conics, reads them back and compares types, definition points,
// ellipse geometry and sampled points with copies taken beforehand. The entities are matched by
// position, so the order in which they are made matters to the checks. A separate test builds
// ellipses through the import helper, without the document. The curves are evaluated through the
// kernel, which SetUp has to start first.
class DocConics : public DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        FILE_SetUserRoot(dir_.file("user/"));
        ASSERT_EQ(GEI_StartKernel(), 1);
        GEI_SetErrorReporting(0);
    }
    void TearDown() override {
        // Switches reporting on again for later tests, as the setting is not tied to this object.
        GEI_SetErrorReporting(1);
        DocFile::TearDown();
        FILE_SetUserRoot("");
    }
    static std::vector<CurveClass*> Curves() {
        std::vector<CurveClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (auto* c = dynamic_cast<CurveClass*>(n->GetEnt()))
                out.push_back(c);
        return out;
    }
    // Points of the curve's edge at eleven fractions (the edge built when missing).
    static std::vector<Pt3D> Samples(CurveClass* c) {
        // The fractions run from 0 to 1 in steps of 0.1, both ends included. A failed evaluation
        // is reported but still adds a point, so the indexes stay in step.
        std::vector<Pt3D> out;
        for (int i = 0; i <= 10; ++i) {
            Pt3D p;
            EXPECT_EQ(c->Evaluate(1, i / 10.0, &p, nullptr), 1);
            out.push_back(p);
        }
        return out;
    }
};

TEST_F(DocConics, EveryEllipseAndConicSubtypeRoundTrips) {
    const auto ellipse = [](uint8_t subtype, std::vector<Pt3D> pts) {
        auto* e = new EllipseClass();
        e->SetSubType(subtype);
        e->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        // These two subtypes are given their radii and angles directly: subtype 3 has no points at
        // all and subtype 5 just one. The values must be in place before Changed() regenerates the
        // curve.
        if (subtype == 5 || subtype == 3) {
            e->Geometry.MajorRadius = 2.0;
            e->Geometry.MinorRadius = 0.5;
            e->Geometry.StartAngle = 30.0;
            e->Geometry.EndAngle = 200.0;
        }
        EXPECT_EQ(e->Changed(), 1);
        DocEntities()->Add(e);
    };
    // Ellipses come first and take positions 0 to 5; the conics below take 6 to 8. The type check
    // by index and the use of read[8] rely on this.
    ellipse(1, {{0, 0, 0}, {4, 2, 0}});
    ellipse(2, {{0, 0, 1}, {2, 0, 1}, {2.5, 1, 1}});
    ellipse(3, {});
    ellipse(4, {{0, 0, 0}, {4, 0, 0}, {5, 2, 0}});
    ellipse(5, {{1, 1, 1}});
    ellipse(6, {{0, 0, 0}, {3, 2, 0}});
    const auto conic = [](uint8_t subtype, std::vector<Pt3D> pts, double rho) {
        auto* c = new ConicClass();
        c->SetSubType(subtype);
        c->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        c->SetRho(rho);
        EXPECT_EQ(c->Changed(), 1);
        DocEntities()->Add(c);
    };
    conic(1, {{0, 0, 0}, {2, 1, 0}}, 0.6);
    conic(2, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0.75);
    // Here the shape is fixed by a fourth point instead of a given rho. It lies 0.6 of the way
    // from the chord's midpoint (1, 0) to the third point (1, 1).
    conic(3, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0.6, 0}}, 0.0);

    std::vector<std::vector<Pt3D>> before;
    std::vector<std::vector<Pt3D>> pointsBefore;
    for (CurveClass* c : Curves()) {
        before.push_back(Samples(c));
        // Copies the points themselves, since the curves that own them go away with ClearDoc.
        pointsBefore.emplace_back(c->Pts, c->Pts + c->NumDefPts);
    }
    ASSERT_EQ(before.size(), 9u);
    const std::vector<EllipseGeometry> geometry = [&] {
        std::vector<EllipseGeometry> g;
        for (CurveClass* c : Curves())
            if (auto* e = dynamic_cast<EllipseClass*>(c))
                g.push_back(e->Geometry);
        return g;
    }();

    // The document is not refilled between passes, so the text form saves the curves read from the
    // binary file, while the comparison is still with the first originals.
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        const std::string path = dir_.file(type == STRM_BINARY_DOCUMENT ? "c.zd" : "c.txt");
        const std::string saved = WriteDoc(path, 9, type);
        ASSERT_FALSE(saved.empty());
        ClearDoc();
        ASSERT_TRUE(ReadDoc(path, type));
        const std::vector<CurveClass*> read = Curves();
        ASSERT_EQ(read.size(), 9u);
        size_t ellipses = 0;
        for (size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(i);
            CurveClass* c = read[i];
            EXPECT_EQ(c->Header.typeCode, i < 6 ? QEN_ELLIPSE : QEN_CONIC);
            ASSERT_EQ(c->NumDefPts, static_cast<int32_t>(pointsBefore[i].size()));
            // Stored coordinates must come back exactly, in text form too; the sampled points
            // further down are recomputed and get a tolerance of 1e-9.
            for (size_t k = 0; k < pointsBefore[i].size(); ++k)
                EXPECT_EQ(c->Pts[k].x, pointsBefore[i][k].x);
            if (auto* e = dynamic_cast<EllipseClass*>(c)) {
                // The geometry list holds ellipses only, so it has its own counter, which moves on
                // just when an ellipse is met.
                const EllipseGeometry& g = geometry[ellipses++];
                EXPECT_EQ(e->Geometry.MajorRadius, g.MajorRadius);
                EXPECT_EQ(e->Geometry.MinorRadius, g.MinorRadius);
                EXPECT_EQ(e->Geometry.StartAngle, g.StartAngle);
                EXPECT_EQ(e->Geometry.EndAngle, g.EndAngle);
                EXPECT_EQ(e->Geometry.Center.y, g.Center.y);
                EXPECT_EQ(e->Geometry.YAxis.y, g.YAxis.y);
            }
            const std::vector<Pt3D> now = Samples(c);
            for (size_t k = 0; k < now.size(); ++k) {
                EXPECT_NEAR(now[k].x, before[i][k].x, 1e-9) << k;
                EXPECT_NEAR(now[k].y, before[i][k].y, 1e-9) << k;
                EXPECT_NEAR(now[k].z, before[i][k].z, 1e-9) << k;
            }
        }
        auto* shouldered = dynamic_cast<ConicClass*>(read[8]);
        ASSERT_NE(shouldered, nullptr);
        // After the read, rho must still agree with the value worked out from the fourth point.
        EXPECT_NEAR(shouldered->GetRho(), shouldered->RhoFromShoulder(), 1e-12);
    }
}

TEST_F(DocConics, ImportedEllipseByItsMajorAxis) {
    EntData* made = nullptr;
    ImpResult r{};
    // The axis runs from the centre (1, 1) to (1, 4), which gives a major radius of 3 along +Y
    // and, with the ratio 0.5, a minor radius of 1.5. The Y axis is a quarter turn further, at -X.
    // Equal start and end angles of 0 mean the full ellipse, hence the end angle of 360.
    ImpCreateEllipseByAxis(&r, Pt3D(1, 1, 0), Pt3D(1, 4, 0), 0.5, 0.0, 0.0, &made);
    ASSERT_NE(made, nullptr);
    // The new ellipse is not added to the document, so the test has to free it.
    std::unique_ptr<EntData> owner(made);
    auto* e = dynamic_cast<EllipseClass*>(made);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Header.subtype, 5);
    EXPECT_NEAR(e->GetMajorRadius(), 3.0, 1e-12);
    EXPECT_NEAR(e->GetMinorRadius(), 1.5, 1e-12);
    EXPECT_NEAR(e->GetXAxis().y, 1.0, 1e-12);
    EXPECT_NEAR(e->GetYAxis().x, -1.0, 1e-12);
    EXPECT_EQ(e->GetEndAngle(), 360.0);
    Pt3D p;
    ASSERT_EQ(e->Evaluate(1, 0.0, &p, nullptr), 1);
    EXPECT_NEAR(p.y, 4.0, 1e-9);

    // Pairs of axis length and ratio that cannot make an ellipse: a zero axis, a zero ratio and a
    // ratio that is not a number. The output pointer must stay null for each.
    for (const auto& bad : {std::vector<double>{0.0, 0.5}, std::vector<double>{3.0, 0.0},
                            std::vector<double>{3.0, std::nan("")}}) {
        EntData* none = nullptr;
        ImpCreateEllipseByAxis(&r, Pt3D(1, 1, 0), Pt3D(1, 1 + bad[0], 0), bad[1], 0.0, 90.0, &none);
        EXPECT_EQ(none, nullptr);
    }
}

} // namespace
