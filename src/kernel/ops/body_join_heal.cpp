// Joining bodies into one compound and healing it by OCCT's sewing and shape fixing, each
// step's history carrying the ids; the tolerant-vertex count.
#include "kernel/ops/body_join_heal.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>

#include "kernel/ops/body_merge_faces.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_log.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

// Both ways into the simplification use this one value, so simplifying alone and simplifying as
// the first of several steps merge faces by the same measure.
constexpr double kSimplifyTolerance = 0.001;

// A sewn shape whose shells all close, made a solid turned outward; else the shape itself.
TopoDS_Shape SolidIfClosed(const TopoDS_Shape& shape) {
    // A shape that already holds a solid is left alone, so this can be applied after every healing
    // step.
    if (shape.IsNull() || TopExp_Explorer(shape, TopAbs_SOLID).More())
        return shape;
    // The explorer skips faces inside shells and finds only loose ones. A solid is built from
    // shells alone, so loose faces would be lost, and the shape is returned as it is.
    if (TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SHELL).More())
        return shape;
    BRepBuilderAPI_MakeSolid maker;
    int shells = 0;
    for (TopExp_Explorer ex(shape, TopAbs_SHELL); ex.More(); ex.Next()) {
        // One open shell is enough to give up on the solid, even when the others close.
        if (!BRep_Tool::IsClosed(ex.Current()))
            return shape;
        maker.Add(TopoDS::Shell(ex.Current()));
        ++shells;
    }
    if (shells == 0 || !maker.IsDone())
        return shape;
    // ShapeFix_Solid turns the shells so that the material lies inside. With FixShellMode at 0 it
    // leaves the shells themselves as they are.
    ShapeFix_Solid fix(maker.Solid());
    fix.FixShellMode() = 0;
    fix.Perform();
    return fix.Solid().IsNull() ? shape : TopoDS_Shape(fix.Solid());
}

// Hands the outcome through unchanged, so a step can be run, logged and tested in one condition.
bool Step(const char* name, bool ok) {
    if (!ok)
        KernelLog(2, std::string("healing: the step '") + name + "' failed");
    return ok;
}

// Joins faces along edges within the tolerance and replaces the body's shape in place. The flag
// becomes true only after the replacement, so an earlier exit reports failure.
bool Sew(BodyData* body, double tolerance) {
    bool ok = false;
    KernelTry("GEI_MakeSingleBody", [&]() {
        BRepBuilderAPI_Sewing sewing(tolerance);
        sewing.Add(body->Shape());
        sewing.Perform();
        TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull())
            return;
        // The sewing records its replacements in its reshape context, and this history lets the
        // ids follow the faces and edges to their sewn versions.
        Handle(BRepTools_History) history = sewing.GetContext()->History();
        ReplaceShapeKeepingIds(*body, SolidIfClosed(sewn), history.get());
        ok = true;
    });
    return ok;
}

bool FixGeometry(BodyData* body, double tolerance) {
    bool ok = false;
    KernelTry("GEI_MakeSingleBody", [&]() {
        Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(body->Shape());
        fix->SetPrecision(tolerance);
        // The same value also caps the tolerances the fixes may give to vertices, edges and faces.
        fix->SetMaxTolerance(tolerance);
        fix->Perform();
        if (fix->Shape().IsNull())
            return;
        Handle(BRepTools_History) history = fix->Context()->History();
        ReplaceShapeKeepingIds(*body, SolidIfClosed(fix->Shape()), history.get());
        ok = true;
    });
    return ok;
}

}  // namespace

int16_t GEI_MakeSingleBody(std::vector<BodyData*>* bodies, const HealOptions& options,
                           BodyData** joined) {
    if (joined == nullptr)
        return 0;
    *joined = nullptr;
    if (bodies == nullptr)
        return 0;
    // Nulls, empty bodies and repeats are dropped: A, null, A, B becomes A, B. A repeated body
    // would otherwise enter the compound twice and be deleted twice at the end.
    std::vector<BodyData*> inputs;
    for (BodyData* b : *bodies)
        if (b != nullptr && !b->Shape().IsNull() &&
            std::find(inputs.begin(), inputs.end(), b) == inputs.end())
            inputs.push_back(b);
    if (inputs.empty())
        return 0;
    BodyData* body = inputs.front();
    if (inputs.size() > 1) {
        KernelTry("GEI_MakeSingleBody", [&]() {
            // The compound refers to the shapes of the inputs and does not copy their geometry.
            BRep_Builder builder;
            TopoDS_Compound all;
            builder.MakeCompound(all);
            for (const BodyData* b : inputs)
                builder.Add(all, b->Shape());
            body = NewBodyData(all);
            if (body != nullptr)
                PropagateIds(std::vector<const BodyData*>(inputs.begin(), inputs.end()), nullptr,
                             *body);
        });
        // If the body is still the first input, the block above ended before a joined body was
        // made.
        if (body == nullptr || body == inputs.front())
            return 0;
    }
    *joined = body;
    const double t1 = options.stitchTolerance, t2 = options.geometryBuildTolerance;
    const bool noTolerances = !(t1 > 0.0) && !(t2 > 0.0);
    // This case and the next return before the clean-up at the end, so the list keeps its entries.
    if (noTolerances && options.makeTolerant && !options.simplify)
        return GEI_MakeTolerant(body) ? 1 : 0;
    if (noTolerances && options.simplify && !options.makeTolerant) {
        KernelSimplifyAndMergeFaces(body, kSimplifyTolerance);
        return 1;
    }
    if (options.simplify &&
        !Step("simplify", KernelSimplifyAndMergeFaces(body, kSimplifyTolerance).ok()))
        return 0;
    if (t1 > 0.0 && !Step("stitch", Sew(body, t1)))
        return 0;
    if (t2 > 0.0 && !Step("geometry build", FixGeometry(body, t2)))
        return 0;
    // The result is only logged, so a failure here does not undo the steps before it.
    if (options.makeTolerant)
        Step("make tolerant", GEI_MakeTolerant(body) != 0);
    // A single input is itself the joined body and is spared. After a real join all the inputs go,
    // and the list is emptied so that no dangling pointers stay in it.
    for (BodyData* b : inputs)
        if (b != body)
            GEI_DeleteAcisEntity(b);
    bodies->clear();
    return 1;
}

int32_t KernelTolerantVertices(const BodyData* body, std::vector<Pt3D>* positions) {
    if (body == nullptr)
        return 0;
    int32_t n = 0;
    // OCCT's indexed maps count from 1 to Extent inclusive.
    for (int32_t i = 1; i <= body->Vertices().Extent(); ++i) {
        const TopoDS_Vertex v = TopoDS::Vertex(body->Vertices()(i));
        if (BRep_Tool::Tolerance(v) <= kTolerantTolerance)
            continue;
        ++n;
        // Positions are appended, so whatever the caller already had in the list stays.
        if (positions != nullptr) {
            const gp_Pnt p = BRep_Tool::Pnt(v);
            positions->push_back(Pt3D(p.X(), p.Y(), p.Z()));
        }
    }
    return n;
}
