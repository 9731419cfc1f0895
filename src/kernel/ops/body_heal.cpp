// Healing and tolerant repair of bodies by OCCT's shape fixing (ids carried through the
// fixer's history), and the joining of bodies by sewing into one closed solid.
#include "kernel/ops/body_heal.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shape.hxx>

#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

KernelHealCheckProbe gHealCheckProbe = nullptr;

// The shape fixed with the given precision, or null when the fixer could not run.
TopoDS_Shape Fixed(const BodyData* body, double precision, BodyData* carry) {
    TopoDS_Shape result;
    KernelTry("Fixed", [&]() {
        Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(body->Shape());
        fix->SetPrecision(precision);
        fix->SetMaxTolerance(precision);
        fix->Perform();
        result = fix->Shape();
        if (carry != nullptr && !result.IsNull()) {
            carry->SetShape(result);
            Handle(BRepTools_History) history = fix->Context()->History();
            PropagateIds({body}, history.get(), *carry);
        }
    });
    return result;
}

}  // namespace

int16_t GEI_HealBody(BodyData* body, BodyData** healed) {
    if (healed == nullptr)
        return 0;
    *healed = nullptr;
    if (body == nullptr)
        return 0;
    BodyData* out = NewBodyData(body->Shape());
    if (out == nullptr)
        return 0;
    if (Fixed(body, 0.01, out).IsNull() || GEI_CheckEntity(out) == 0) {
        GEI_DeleteAcisEntity(out);
        return 0;
    }
    out->doubleSided = body->doubleSided;
    *healed = out;
    return 1;
}

int16_t GEI_MakeTolerant(BodyData* body) {
    if (body == nullptr)
        return 0;
    BodyData* out = NewBodyData(body->Shape());
    if (out == nullptr)
        return 0;
    if (Fixed(body, 1e-4, out).IsNull()) {
        GEI_DeleteAcisEntity(out);
        return 0;
    }
    // Ids came through the fixer's history into out; the body takes shape and ids.
    body->SetShape(out->Shape());
    body->ids = out->ids;
    body->subColors = out->subColors;
    GEI_DeleteAcisEntity(out);
    return 1;
}

void KernelSetHealCheckProbe(KernelHealCheckProbe probe) {
    gHealCheckProbe = probe;
}

int16_t GEI_HealBodies(const std::vector<BodyData*>& bodies, std::vector<BodyData*>* out,
                       const HealOptions& options, double* woundVolume) {
    if (woundVolume)
        *woundVolume = 0.0;
    int32_t faces = 0;
    std::vector<const BodyData*> inputs;
    for (const BodyData* b : bodies)
        if (b && !b->Shape().IsNull()) {
            faces += b->Faces().Extent();
            inputs.push_back(b);
        }
    if (faces == 0 || out == nullptr)
        return 0;
    TopoDS_Shape healed;
    Handle(BRepTools_History) history;
    bool closed = false;
    double wound = 0.0;
    const bool ran = KernelTry("GEI_HealBodies", [&]() {
        const double tolerance = options.stitchTolerance > 0.0 ? options.stitchTolerance : 1e-6;
        BRepBuilderAPI_Sewing sewing(tolerance);
        for (const BodyData* b : inputs)
            sewing.Add(b->Shape());
        sewing.Perform();
        TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull())
            return;
        history = sewing.GetContext()->History();
        if (options.geometryBuildTolerance > 0.0) {
            Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(sewn);
            fix->SetPrecision(options.geometryBuildTolerance);
            fix->SetMaxTolerance(options.geometryBuildTolerance);
            fix->Perform();
            if (!fix->Shape().IsNull()) {
                Handle(BRepTools_History) fixed = fix->Context()->History();
                if (!history.IsNull() && !fixed.IsNull())
                    history->Merge(fixed);
                sewn = fix->Shape();
            }
        }
        // Closed: shells only, every one of them closed, and no free edge left.
        bool allClosed = sewing.NbFreeEdges() == 0;
        int32_t shells = 0;
        for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More() && allClosed; ex.Next()) {
            ++shells;
            allClosed = BRep_Tool::IsClosed(ex.Current());
        }
        if (TopExp_Explorer(sewn, TopAbs_FACE, TopAbs_SHELL).More())
            allClosed = false;
        if (!allClosed || shells == 0) {
            healed = sewn;
            return;
        }
        BRepBuilderAPI_MakeSolid maker;
        for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next())
            maker.Add(TopoDS::Shell(ex.Current()));
        const TopoDS_Solid asWound = maker.Solid();
        GProp_GProps props;
        BRepGProp::VolumeProperties(asWound, props);
        wound = props.Mass();
        // Sewing leaves every shell consistently oriented; the fixer only turns the solid
        // outward.
        ShapeFix_Solid fix(asWound);
        fix.FixShellMode() = 0;
        fix.Perform();
        healed = fix.Solid();
        closed = !healed.IsNull();
        if (!closed)
            healed = sewn;
    });
    if (!ran || healed.IsNull())
        return 0;
    BodyData* result = NewBodyData(healed);
    if (result == nullptr)
        return 0;
    PropagateIds(inputs, history.get(), *result);
    if (options.makeTolerant)
        GEI_MakeTolerant(result);
    out->push_back(result);
    // The check is the validity check of the topology and geometry; the self-intersection
    // test of the full entity check would cost many times the healing on large meshes.
    if (options.checkResult) {
        bool valid = true;
        if (gHealCheckProbe != nullptr)
            valid = gHealCheckProbe(result);
        else if (!KernelTry("GEI_HealBodies", [&]() {
                     valid = BRepCheck_Analyzer(result->Shape()).IsValid();
                 }))
            valid = false;
        if (!valid)
            return -2;
    }
    if (closed && woundVolume)
        *woundVolume = wound;
    return closed ? 1 : -1;
}
