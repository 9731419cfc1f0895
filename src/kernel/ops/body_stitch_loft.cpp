// Stitching by OCCT's sewing with a solid made of the seed's closed shell, and the loft
// between faces by a smooth through-sections skin sewn to the bodies it joins.
#include "kernel/ops/body_stitch_loft.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include "kernel/kernel_errors.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

// Stitching joins edges that coincide; wider gaps are the healing's business.
constexpr double kStitchTolerance = 1e-6;
// Faces of a loft meet the faces they join within the skin's own accuracy.
constexpr double kLoftSewTolerance = 1e-4;

// The volume is signed: it comes out negative for a solid whose faces point inward. The winding
// test in KernelEncloseVoid relies on that sign.
double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// The image of a face after sewing: itself, or the first shape the history made of it.
TopoDS_Shape ImageOf(const TopoDS_Shape& face, const Handle(BRepTools_History)& history) {
    // A removed face answers with a null shape, which the callers must expect. Where sewing split
    // the face, the first piece stands for it.
    if (history.IsNull())
        return face;
    if (history->IsRemoved(face))
        return TopoDS_Shape();
    const TopTools_ListOfShape& modified = history->Modified(face);
    return modified.IsEmpty() ? face : modified.First();
}

// The shell of the sewn shape that holds the face (or one of its orientations); null if none.
TopoDS_Shell ShellHolding(const TopoDS_Shape& sewn, const TopoDS_Shape& face) {
    if (face.IsNull())
        return TopoDS_Shell();
    for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next()) {
        // The map compares shapes without their orientation, so a face that the sewing turned
        // round is still found.
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(ex.Current(), TopAbs_FACE, faces);
        if (faces.Contains(face))
            return TopoDS::Shell(ex.Current());
    }
    return TopoDS_Shell();
}

// Closed shells of the shape made solids (turned outward), else the shape as it is.
TopoDS_Shape Solidified(const TopoDS_Shape& sewn, int32_t freeEdges) {
    // A free edge or a face outside any shell means the sheets do not close, so no solid is tried.
    if (freeEdges != 0 || TopExp_Explorer(sewn, TopAbs_FACE, TopAbs_SHELL).More())
        return sewn;
    BRepBuilderAPI_MakeSolid maker;
    int32_t shells = 0;
    for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next()) {
        // One open shell is enough to return the sewn shape unchanged, even when earlier shells
        // were closed. Otherwise all shells go into one solid.
        if (!BRep_Tool::IsClosed(ex.Current()))
            return sewn;
        maker.Add(TopoDS::Shell(ex.Current()));
        ++shells;
    }
    if (shells == 0)
        return sewn;
    ShapeFix_Solid fix(maker.Solid());
    fix.FixShellMode() = 0;
    fix.Perform();
    return fix.Solid().IsNull() ? sewn : fix.Solid();
}

}  // namespace

KernelResult KernelEncloseVoid(const std::vector<const BodyData*>& sheets, BodyData** out,
                               double* volume) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (volume)
        *volume = 0.0;
    if (sheets.empty() || sheets.size() > kMaxEncloseSheets)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no sheets or too many sheets to stitch");
    for (const BodyData* sheet : sheets)
        if (sheet == nullptr || sheet->Shape().IsNull())
            return KernelResult::Failure(KERR_NO_BODY);
    // The seed is face 1 of the first sheet, so that sheet needs a face; the others need only a
    // shape.
    if (sheets.front()->Faces().IsEmpty())
        return KernelResult::Failure(KERR_NO_FACES);
    TopoDS_Shape result;
    Handle(BRepTools_History) history;
    double enclosed = 0.0;
    KernelResult r = KernelGuard("KernelEncloseVoid", KERR_NOT_DONE, [&]() {
        BRepBuilderAPI_Sewing sewing(kStitchTolerance);
        for (const BodyData* sheet : sheets)
            sewing.Add(sheet->Shape());
        sewing.Perform();
        const TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "the sheets could not be stitched");
        // The history belongs to the sewing's context and is complete only after Perform. It is
        // kept outside the lambda because the ids are carried over after it.
        history = sewing.GetContext()->History();
        // The sewing may replace the seed face, so its image is what has to be looked up in the
        // sewn shape.
        const TopoDS_Shape seedFace = ImageOf(sheets.front()->Faces().FindKey(1), history);
        TopoDS_Shell shell = ShellHolding(sewn, seedFace);
        if (shell.IsNull() && !seedFace.IsNull()) {
            // A lone face comes out of the sewing as it went in.
            BRep_Builder builder;
            builder.MakeShell(shell);
            builder.Add(shell, seedFace);
        }
        if (shell.IsNull() || !BRep_Tool::IsClosed(shell))
            return KernelResult::Failure(KERR_NOT_DONE, "the sheets do not enclose a volume");
        TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(shell).Solid();
        double v = VolumeOf(solid);
        // The magnitude is tested because an inward shell measures negative. A cube of edge 0.004
        // encloses 6.4e-8 and is refused; one of edge 0.005 encloses 1.25e-7 and passes.
        if (std::abs(v) <= kMinEnclosedVolume)
            return KernelResult::Failure(KERR_NOT_DONE, "the enclosed volume is empty");
        // After the test above only a negative volume can be this small. A shell that measures -8
        // is reversed and made into a new solid, which is measured again, so that *volume gets 8.
        if (v < 1e-14) {
            solid = BRepBuilderAPI_MakeSolid(TopoDS::Shell(shell.Reversed())).Solid();
            v = VolumeOf(solid);
        }
        result = solid;
        enclosed = v;
        return KernelResult::Success();
    });
    if (!r.ok())
        return r;
    BodyData* body = NewBodyData(result);
    if (body == nullptr)
        return KernelResult::Failure(KERR_MAKE_SHAPE);
    PropagateIds(sheets, history.get(), *body);
    *out = body;
    if (volume)
        *volume = enclosed;
    return r;
}

void GEI_MakeFacesSingleSided(BodyData* body) {
    if (body != nullptr)
        body->doubleSided = false;
}

std::vector<KernelRef> KernelFreeEdges(BodyData* body) {
    std::vector<KernelRef> edges;
    if (body == nullptr || body->Shape().IsNull())
        return edges;
    KernelTry("KernelFreeEdges", [&]() {
        TopTools_IndexedDataMapOfShapeListOfShape faces;
        // Each face is listed once per edge. The seam of a cylinder lies twice on the same face
        // but counts as one, so it is reported too.
        TopExp::MapShapesAndUniqueAncestors(body->Shape(), TopAbs_EDGE, TopAbs_FACE, faces);
        for (int32_t i = 1; i <= body->Edges().Extent(); ++i) {
            const TopoDS_Shape& edge = body->Edges().FindKey(i);
            const int32_t at = faces.FindIndex(edge);
            // An edge in no face has a count of 0 and is reported; degenerate edges are not.
            const int32_t count = at > 0 ? faces.FindFromIndex(at).Extent() : 0;
            if (count < 2 && !BRep_Tool::Degenerated(TopoDS::Edge(edge)))
                edges.push_back(body->RefOf(KernelKind::Edge, i));
        }
    });
    return edges;
}

KernelResult KernelLoftFaces(const KernelRef& first, const KernelRef& second, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (first.IsNull() || second.IsNull() || first.kind != KernelKind::Face ||
        second.kind != KernelKind::Face)
        return KernelResult::Failure(KERR_NOT_FOUND, "a face to loft is missing");
    const TopoDS_Shape a = first.body->Resolve(first);
    const TopoDS_Shape b = second.body->Resolve(second);
    if (a.IsNull() || b.IsNull() || a.ShapeType() != TopAbs_FACE || b.ShapeType() != TopAbs_FACE)
        return KernelResult::Failure(KERR_NOT_FOUND, "a face to loft is missing");
    if (!TopExp_Explorer(a, TopAbs_EDGE).More() || !TopExp_Explorer(b, TopAbs_EDGE).More())
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a face to loft has no edges");
    TopoDS_Shape result;
    Handle(BRepTools_History) history;
    KernelResult r = KernelGuard("KernelLoftFaces", KERR_NOT_DONE, [&]() {
        // Only the outer boundaries are skinned; holes in the two faces play no part in the loft.
        const TopoDS_Wire wa = BRepTools::OuterWire(TopoDS::Face(a));
        const TopoDS_Wire wb = BRepTools::OuterWire(TopoDS::Face(b));
        if (wa.IsNull() || wb.IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "a face has no outer boundary");
        // The two flags ask for open sheets without end caps and for a smooth instead of a ruled
        // skin. Caps would put faces back where the lofted ones are left out.
        BRepOffsetAPI_ThruSections skin(Standard_False, Standard_False);
        // The check matches the two wires in direction, starting point and number of edges,
        // without which the skin could twist.
        skin.CheckCompatibility(Standard_True);
        skin.AddWire(wa);
        skin.AddWire(wb);
        skin.Build();
        if (!skin.IsDone() || skin.Shape().IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "the loft between the faces failed");
        BRepBuilderAPI_Sewing sewing(kLoftSewTolerance);
        const BodyData* bodies[2] = {first.body, second.body};
        const TopoDS_Shape left[2] = {a, b};
        // Faces go in one at a time so that each body's own lofted face can be skipped. Two
        // separate boxes joined at square faces bring 5 + 5 faces, and the skin closes the gap
        // between them.
        for (int k = 0; k < 2; ++k) {
            const ShapeIndexMap& faces = bodies[k]->Faces();
            for (int32_t i = 1; i <= faces.Extent(); ++i)
                if (!faces.FindKey(i).IsSame(left[k]))
                    sewing.Add(faces.FindKey(i));
        }
        sewing.Add(skin.Shape());
        sewing.Perform();
        const TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "the loft could not be joined");
        history = sewing.GetContext()->History();
        // The count of free edges decides between a solid and the plain sewn sheets.
        result = Solidified(sewn, sewing.NbFreeEdges());
        return KernelResult::Success();
    });
    if (!r.ok())
        return r;
    BodyData* body = NewBodyData(result);
    if (body == nullptr)
        return KernelResult::Failure(KERR_MAKE_SHAPE);
    PropagateIds({first.body, second.body}, history.get(), *body);
    *out = body;
    return r;
}
