// Local face operations on OCCT's offset, draft, defeaturing and feature algorithms. Every
// operation runs on the input's shape (OCCT builds new shapes; the input is not touched),
// carries ids through the algorithm's history and names the face the algorithm blamed.
#include "kernel/ops/body_local_ops.h"

#include <BRepAlgoAPI_BooleanOperation.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>
#include <Message_Report.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_AlertWithShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_range.h"

namespace {

// A process-wide hook, null when none is set. KernelSetLocalOpProbe replaces it and Probed asks
// it.
KernelLocalOpProbe gProbe = nullptr;

// When the hook answers true, the operation returns its usual failure before it builds any
// geometry. The name passed in tells the hook which operation is asking.
bool Probed(const char* operation, const BodyData* body) {
    return gProbe != nullptr && gProbe(operation, body);
}

gp_Pnt ToPnt(const Pt3D& p) {
    return gp_Pnt(p.x, p.y, p.z);
}

// Resolves a reference to a face of this very body. A reference to another body, to an edge or to
// something that no longer resolves gives a null face, so callers need only one test.
TopoDS_Face FaceOf(const BodyData* body, const KernelRef& ref) {
    if (body == nullptr || ref.body != body || ref.kind != KernelKind::Face)
        return TopoDS_Face();
    const TopoDS_Shape s = body->Resolve(ref);
    return s.IsNull() || s.ShapeType() != TopAbs_FACE ? TopoDS_Face() : TopoDS::Face(s);
}

// The faces of the references (all on body); false when one is not a face of it.
bool FacesOf(const BodyData* body, const std::vector<KernelRef>& refs,
             std::vector<TopoDS_Face>* faces) {
    // An empty list succeeds and gives no faces. Operations that need at least one face therefore
    // test for an empty list themselves, while the hollowing operations take it to mean a closed
    // shell.
    for (const KernelRef& ref : refs) {
        const TopoDS_Face f = FaceOf(body, ref);
        if (f.IsNull())
            return false;
        faces->push_back(f);
    }
    return true;
}

// Adds to a failure the face or edge of the input that caused it. The result is taken by value and
// returned, so the call can wrap a Failure directly. A shape the body does not know leaves the
// blame unset.
KernelResult Blaming(KernelResult r, const BodyData* body, const TopoDS_Shape& bad) {
    if (bad.IsNull() || body == nullptr)
        return r;
    BodyData* b = const_cast<BodyData*>(body);
    // The algorithm may report a larger shape, so the first face in it that belongs to the body is
    // blamed.
    for (TopExp_Explorer ex(bad, TopAbs_FACE); ex.More(); ex.Next()) {
        const KernelRef ref = b->RefOfShape(ex.Current());
        if (!ref.IsNull()) {
            r.blamed = ref;
            return r;
        }
    }
    // An edge contains no faces, so the loop above finds nothing in it, and the edge is looked up
    // directly.
    if (bad.ShapeType() == TopAbs_FACE || bad.ShapeType() == TopAbs_EDGE) {
        const KernelRef ref = b->RefOfShape(bad);
        if (!ref.IsNull())
            r.blamed = ref;
    }
    return r;
}

bool HasSolid(const TopoDS_Shape& shape) {
    return TopExp_Explorer(shape, TopAbs_SOLID).More();
}

// The volume is signed: a cube with sides of 10 gives 1000 when its faces point outward and -1000
// when they point inward. The checks for inverted bodies rest on this sign.
double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// The refinement settings are kept on the body and not in its shape, so a body made from a new
// shape would lose them without this copy.
void CopyRefinement(const BodyData& from, BodyData& to) {
    to.hasRefinement = from.hasRefinement;
    to.refinement = from.refinement;
    to.refinementFlag = from.refinementFlag;
    to.hasSplineRefinement = from.hasSplineRefinement;
    to.splineMaxEdge = from.splineMaxEdge;
    to.splineNormalTolerance = from.splineNormalTolerance;
    to.splineRefinementFlag = from.splineRefinementFlag;
}

// A shape made by several steps whose history the caller merged: validity checked, ids carried
// from the source through that history.
KernelResult DeliverThroughHistory(const TopoDS_Shape& shape, const BodyData* source,
                                   const BRepTools_History* history, const char* invalidText,
                                   BodyData** out) {
    // The null test comes first because the analyzer needs a shape to work on.
    if (shape.IsNull() || !BRepCheck_Analyzer(shape).IsValid())
        return KernelResult::Failure(KERR_CHECK, invalidText);
    BodyData* result = NewBodyData(shape);
    if (result == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    // The history may be null, as it is for HollowClosed, where the source's own faces are part of
    // the new shape.
    PropagateIds({source}, history, *result);
    CopyRefinement(*source, *result);
    *out = result;
    return KernelResult::Success();
}

// The result of an algorithm: validity (and, when asked, the volume's sign) checked, ids
// carried from the input through the history.
template <class Algo>
KernelResult Deliver(Algo& algo, const TopoDS_Shape& shape, const BodyData* body,
                     const KernelLopOptions* options, BodyData** out) {
    // The checks run from cheap to costly, and no body is allocated until all of them have passed,
    // so a failure leaves nothing to free.
    if (shape.IsNull())
        return KernelResult::Failure(KERR_NOT_DONE, "the operation gave no body");
    if (!BRepCheck_Analyzer(shape).IsValid())
        return KernelResult::Failure(KERR_CHECK, "the operation gave a body that is not valid");
    // Only a solid has a meaningful volume sign, so sheets skip this test. Callers that pass no
    // options skip it too.
    if (options != nullptr && options->checkInversion && HasSolid(shape) && VolumeOf(shape) <= 0.0)
        return KernelResult::Failure(KERR_CHECK, "the operation turned the body inside out");
    BodyData* result = NewBodyData(shape);
    if (result == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    TopTools_ListOfShape args;
    args.Append(body->Shape());
    // The constructor asks the algorithm what became of each face, edge and vertex of the input.
    // This is why Deliver is a template: it works for any algorithm that answers Modified,
    // Generated and IsDeleted.
    BRepTools_History history(args, algo);
    PropagateIds({body}, &history, *result);
    CopyRefinement(*body, *result);
    // A sheet that has become a solid has an inside and an outside, so the double-sided flag is
    // kept only while the result holds no solid.
    result->doubleSided = body->doubleSided && !HasSolid(shape);
    *out = result;
    return KernelResult::Success();
}

// The common opening of the operations on one body. The output is cleared before the input is
// tested, so a failure leaves the caller with a null pointer and not with an old value.
KernelResult Start(const BodyData* body, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (body == nullptr || body->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelResult::Success();
}

bool Finite(double v) {
    return std::isfinite(v);
}

// A thickened sheet whose solid came out inside out, turned outward.
TopoDS_Shape Outward(const TopoDS_Shape& shape) {
    // Reversing the shape flips the sign of its volume, so a solid of -500 becomes one of 500.
    // Sheets, null shapes and solids that already face outward pass through unchanged.
    if (shape.IsNull() || !HasSolid(shape) || VolumeOf(shape) >= 0.0)
        return shape;
    return shape.Reversed();
}

// The outward normal of a face at the middle of its parameter range, and that point.
bool FaceNormal(const TopoDS_Face& face, gp_Pnt* point, gp_Vec* normal) {
    double u1, u2, v1, v2;
    BRepTools::UVBounds(face, u1, u2, v1, v2);
    BRepGProp_Face props(face);
    // This normal takes the face's orientation into account, so it points out of the material
    // where the surface's own normal may point in.
    props.Normal(0.5 * (u1 + u2), 0.5 * (v1 + v2), *point, *normal);
    // The normal vanishes at a singular point of the surface, such as a pole, and there is no
    // direction to give.
    if (normal->Magnitude() < 1e-12)
        return false;
    normal->Normalize();
    return true;
}

// A face on the surface large enough to stop a prism of anything inside the box.
TopoDS_Face UntilFace(const Handle(Geom_Surface)& surface, const Bnd_Box& box) {
    // SquareExtent is the square of the box's diagonal. A box of 3 by 4 by 12 has a diagonal of
    // 13, which gives a size of 53.
    const double size = std::sqrt(box.SquareExtent()) * 4.0 + 1.0;
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(surface);
    // A plane has no natural middle, and its origin may lie far from the body. The patch is
    // therefore centred on the projection of the box's centre and reaches the size to each side of
    // it.
    if (!plane.IsNull()) {
        gp_Pln pln = plane->Pln();
        double xmin, ymin, zmin, xmax, ymax, zmax;
        box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
        const gp_Pnt centre(0.5 * (xmin + xmax), 0.5 * (ymin + ymax), 0.5 * (zmin + zmax));
        double u, v;
        GeomAPI_ProjectPointOnSurf proj(centre, plane);
        if (proj.NbPoints() > 0)
            proj.LowerDistanceParameters(u, v);
        else
            u = v = 0.0;
        return BRepBuilderAPI_MakeFace(pln, u - size, u + size, v - size, v + size).Face();
    }
    double u1, u2, v1, v2;
    surface->Bounds(u1, u2, v1, v2);
    // A surface that is endless in some direction cannot make a bounded face, so its range is
    // clipped. A cylinder with a size of 53 keeps 0 to 2 pi in U and gets -53 to 53 in V.
    if (Precision::IsInfinite(u1) || Precision::IsInfinite(u2) || Precision::IsInfinite(v1) ||
        Precision::IsInfinite(v2)) {
        u1 = std::max(u1, -size);
        u2 = std::min(u2, size);
        v1 = std::max(v1, -size);
        v2 = std::min(v2, size);
        Handle(Geom_RectangularTrimmedSurface) trimmed =
            new Geom_RectangularTrimmedSurface(surface, u1, u2, v1, v2);
        return BRepBuilderAPI_MakeFace(trimmed, 1e-7).Face();
    }
    // A surface with finite bounds is used over its whole natural range.
    return BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
}

// Whether the face lies on the surface (its vertices and middle point within the tolerance).
bool FaceLiesOn(const TopoDS_Face& face, const Handle(Geom_Surface)& surface, double tolerance) {
    std::vector<gp_Pnt> points;
    for (TopExp_Explorer ex(face, TopAbs_VERTEX); ex.More(); ex.Next())
        points.push_back(BRep_Tool::Pnt(TopoDS::Vertex(ex.Current())));
    gp_Pnt mid;
    gp_Vec n;
    // The vertices alone do not settle it: a domed face can have all its corners on a plane. The
    // middle point catches such a bulge.
    if (FaceNormal(face, &mid, &n))
        points.push_back(mid);
    for (const gp_Pnt& p : points) {
        // A point that has no projection onto the surface counts as lying off it.
        GeomAPI_ProjectPointOnSurf proj(p, surface);
        if (proj.NbPoints() == 0 || proj.LowerDistance() > tolerance)
            return false;
    }
    // Without a single point to test nothing has been shown, so the answer is false.
    return !points.empty();
}

// The one shell of a body that is one solid; null for anything else.
TopoDS_Shell OnlyShellOfSolid(const TopoDS_Shape& shape) {
    TopoDS_Shell shell;
    int32_t solids = 0, shells = 0;
    for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next())
        ++solids;
    // The loop keeps the last shell it sees, which is only used when the count is exactly 1. A
    // solid with a void has two shells and so gives null.
    for (TopExp_Explorer ex(shape, TopAbs_SHELL); ex.More(); ex.Next(), ++shells)
        shell = TopoDS::Shell(ex.Current());
    return solids == 1 && shells == 1 ? shell : TopoDS_Shell();
}

// A shell with no face left open: the walls lie between the body's shell and its offset
// shell, so the result is the solid bounded by the outer of the two with the inner one as its
// void. The body's faces keep their ids; the faces of the offset shell are new.
KernelResult HollowClosed(const BodyData* body, const TopoDS_Shape& offset,
                          const KernelLopOptions& options, BodyData** out) {
    const TopoDS_Shell own = OnlyShellOfSolid(body->Shape());
    const TopoDS_Shell other = OnlyShellOfSolid(offset);
    if (own.IsNull() || other.IsNull())
        return KernelResult::Failure(KERR_NOT_DONE, "the shell could not be built");
    // Both volumes must be positive for the comparison below to tell which shell is the outer one.
    // Equal volumes mean there is no wall between them.
    const double ownVolume = VolumeOf(body->Shape()), otherVolume = VolumeOf(offset);
    if (!(ownVolume > 0.0) || !(otherVolume > 0.0) || ownVolume == otherVolume)
        return KernelResult::Failure(KERR_NOT_DONE, "the shell could not be built");
    // A smaller offset means the walls grow inward and the body's own shell stays outside. A cube
    // with sides of 10 offset by -1 has volumes 1000 and 512, so it counts as inward; offset by +1
    // it would become the void of a larger body.
    const bool inward = otherVolume < ownVolume;
    // Each shell as its solid holds it (facing out); the void's shell is turned to face into it.
    const TopoDS_Shape& outer = inward ? own : other;
    const TopoDS_Shape& inner = inward ? other : own;
    BRep_Builder builder;
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, outer);
    // Faces that bound a void must point into it, away from the material. Added unreversed, the
    // inner shell would add its volume where it should take it away.
    builder.Add(solid, inner.Reversed());
    // The wall's volume is the difference of the two, 1000 - 512 = 488 in the example. The result
    // has to reach more than half of that, here 244, which a wrongly turned shell does not.
    const double expected = std::fabs(ownVolume - otherVolume);
    if (options.checkInversion && !(VolumeOf(solid) > 0.5 * expected))
        return KernelResult::Failure(KERR_CHECK, "the operation turned the body inside out");
    // No history is passed because the body's own shell is used as it is, and its faces carry
    // their ids into the result.
    return DeliverThroughHistory(solid, body, nullptr,
                                 "the operation gave a body that is not valid", out);
}

}  // namespace

void KernelSetLocalOpProbe(KernelLocalOpProbe probe) {
    // Passing null takes the hook out again.
    gProbe = probe;
}

KernelResult KernelHollowBody(const BodyData* body, const std::vector<KernelRef>& openFaces,
                              double thickness, const KernelLopOptions& options,
                              BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    std::vector<TopoDS_Face> faces;
    if (!FacesOf(body, openFaces, &faces))
        return KernelResult::Failure(KERR_NOT_FOUND, "a face to open is not on the body");
    if (!KernelUsableSize(thickness))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "shell thickness");
    return KernelGuard("KernelHollowBody", KERR_NOT_DONE, [&]() {
        if (!KernelGrownKeepsRange(body->Shape(), thickness))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "shell thickness");
        if (Probed("hollow", body))
            return KernelResult::Failure(KERR_NOT_DONE, "the shell could not be built");
        // With no face to open, the thick-solid algorithm has nothing to leave out. The body is
        // offset as a whole instead, and HollowClosed makes the wall from the two shells.
        if (faces.empty()) {
            BRepOffsetAPI_MakeOffsetShape offset;
            // Skin mode offsets the surfaces themselves, and the arc join closes the gaps at edges
            // that open up with rounded faces.
            offset.PerformByJoin(body->Shape(), thickness, options.tolerance, BRepOffset_Skin,
                                 Standard_False, options.repairSelfIntersections, GeomAbs_Arc);
            if (!offset.IsDone())
                return Blaming(KernelResult::Failure(KERR_NOT_DONE, "the shell could not be built"),
                               body, offset.MakeOffset().GetBadShape());
            return HollowClosed(body, offset.Shape(), options, out);
        }
        // The faces in this list are left out of the walls, and they become the openings of the
        // shell.
        TopTools_ListOfShape closing;
        for (const TopoDS_Face& f : faces)
            closing.Append(f);
        BRepOffsetAPI_MakeThickSolid maker;
        maker.MakeThickSolidByJoin(body->Shape(), closing, thickness, options.tolerance,
                                   BRepOffset_Skin, Standard_False,
                                   options.repairSelfIntersections, GeomAbs_Arc);
        if (!maker.IsDone())
            return Blaming(KernelResult::Failure(KERR_NOT_DONE, "the shell could not be built"),
                           body, maker.MakeOffset().GetBadShape());
        // The options are passed on so that Deliver can check the volume's sign as well as the
        // validity.
        return Deliver(maker, maker.Shape(), body, &options, out);
    });
}

KernelResult KernelHollowBodySpecific(const BodyData* body,
                                      const std::vector<KernelRef>& openFaces,
                                      double defaultThickness,
                                      const std::vector<std::pair<KernelRef, double>>& innerFaces,
                                      const KernelLopOptions& options, BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    std::vector<TopoDS_Face> open;
    if (!FacesOf(body, openFaces, &open))
        return KernelResult::Failure(KERR_NOT_FOUND, "a face to open is not on the body");
    std::vector<std::pair<TopoDS_Face, double>> inner;
    for (const auto& [ref, t] : innerFaces) {
        const TopoDS_Face f = FaceOf(body, ref);
        if (f.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "a shell face is not on the body");
        // Each thickness is tested before the guarded part starts, so a bad value is reported as
        // an argument error and not as a failed shell.
        if (!KernelUsableSize(t))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "shell thickness");
        inner.emplace_back(f, t);
    }
    if (!KernelUsableSize(defaultThickness))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "shell thickness");
    // The sign of a thickness tells the side, so the sizes are compared without it: a default of
    // -2 and a face with 5 give 5. The range check then covers the thickest wall.
    double thickest = std::fabs(defaultThickness);
    for (const auto& [f, t] : inner)
        thickest = std::fmax(thickest, std::fabs(t));
    return KernelGuard("KernelHollowBodySpecific", KERR_NOT_DONE, [&]() {
        if (!KernelGrownKeepsRange(body->Shape(), thickest))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "shell thickness");
        if (Probed("hollow_specific", body))
            return KernelResult::Failure(KERR_NOT_DONE, "the shell could not be built");
        // The lower-level class is used here because it takes a separate offset for a single face,
        // which the wrapper in KernelHollowBody does not offer.
        BRepOffset_MakeOffset maker;
        maker.Initialize(body->Shape(), defaultThickness, options.tolerance, BRepOffset_Skin,
                         Standard_False, options.repairSelfIntersections, GeomAbs_Arc);
        // Open faces and individual thicknesses must be registered after Initialize and before the
        // shape is made, since the make call reads them.
        for (const TopoDS_Face& f : open)
            maker.AddFace(f);
        for (const auto& [f, t] : inner)
            maker.SetOffsetOnFace(f, t);
        // As in KernelHollowBody, a shell without openings is built from the offset shape and not
        // as a thick solid.
        if (open.empty()) {
            maker.MakeOffsetShape();
            if (!maker.IsDone())
                return Blaming(KernelResult::Failure(KERR_NOT_DONE, "the shell could not be built"),
                               body, maker.GetBadShape());
            return HollowClosed(body, maker.Shape(), options, out);
        }
        maker.MakeThickSolid();
        if (!maker.IsDone())
            return Blaming(KernelResult::Failure(KERR_NOT_DONE, "the shell could not be built"),
                           body, maker.GetBadShape());
        return Deliver(maker, maker.Shape(), body, &options, out);
    });
}

KernelResult KernelTaperFaces(const BodyData* body, const std::vector<KernelRef>& faceRefs,
                              const Pt3D& root, const Pt3D& direction, double angle,
                              BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    std::vector<TopoDS_Face> faces;
    if (faceRefs.empty() || !FacesOf(body, faceRefs, &faces))
        return KernelResult::Failure(KERR_NOT_FOUND, "no face to taper");
    const gp_Vec dir(direction.x, direction.y, direction.z);
    // A zero vector cannot become a gp_Dir, whose constructor throws, so it is refused here with a
    // clear message.
    if (dir.Magnitude() < 1e-12 || !Finite(angle))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "draft direction or angle");
    return KernelGuard("KernelTaperFaces", KERR_NOT_DONE, [&]() {
        if (Probed("taper", body))
            return KernelResult::Failure(KERR_NOT_DONE, "the faces could not be tapered");
        const gp_Dir d(dir);
        // The neutral plane passes through the root, at right angles to the direction. Each face
        // turns about the line in which it cuts this plane, so the outline there keeps its size.
        const gp_Pln neutral(ToPnt(root), d);
        BRepOffsetAPI_DraftAngle draft(body->Shape());
        for (const TopoDS_Face& f : faces) {
            // The angle is in radians, as OCCT takes it.
            draft.Add(f, d, angle, neutral, Standard_True);
            // The state is tested after each face, because the draft cannot go on after a refused
            // one, and because this way the message belongs to the face that caused it.
            if (!draft.AddDone())
                return Blaming(
                    KernelResult::Failure(KERR_NOT_DONE, "the face cannot be tapered"), body,
                    draft.ProblematicShape());
        }
        draft.Build();
        if (!draft.IsDone())
            return Blaming(KernelResult::Failure(KERR_NOT_DONE, "the faces could not be tapered"),
                           body, draft.ProblematicShape());
        // No options are given, so the result is checked for validity but not for the sign of its
        // volume.
        return Deliver(draft, draft.Shape(), body, nullptr, out);
    });
}

KernelResult KernelRemoveFaces(const BodyData* body, const std::vector<KernelRef>& faceRefs,
                               BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    std::vector<TopoDS_Face> faces;
    if (faceRefs.empty() || !FacesOf(body, faceRefs, &faces))
        return KernelResult::Failure(KERR_NOT_FOUND, "no face to remove");
    return KernelGuard("KernelRemoveFaces", KERR_NOT_DONE, [&]() {
        if (Probed("remove", body))
            return KernelResult::Failure(KERR_NOT_DONE, "the faces could not be removed");
        // Defeaturing closes the gap by extending the neighbouring faces, which needs a solid.
        // Bodies without one take the simpler way.
        if (!HasSolid(body->Shape())) {
            // Faces of a sheet have nothing to close them: they are taken out.
            Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape();
            // Remove only records the request. Apply then builds the new shape, and the input's
            // shape stays as it was.
            for (const TopoDS_Face& f : faces)
                reshape->Remove(f);
            const TopoDS_Shape shape = reshape->Apply(body->Shape());
            BodyData* result = NewBodyData(shape);
            if (result == nullptr)
                return KernelResult::Failure(KERR_NOT_DONE, "the faces could not be removed");
            PropagateIds({body}, reshape->History().get(), *result);
            CopyRefinement(*body, *result);
            result->doubleSided = body->doubleSided;
            *out = result;
            return KernelResult::Success();
        }
        BRepAlgoAPI_Defeaturing defeat;
        defeat.SetShape(body->Shape());
        for (const TopoDS_Face& f : faces)
            defeat.AddFaceToRemove(f);
        defeat.SetRunParallel(Standard_False);
        // Deliver reads the ids through the algorithm's history, so the algorithm has to be told
        // to fill it before Build.
        defeat.SetToFillHistory(Standard_True);
        defeat.Build();
        if (!defeat.IsDone() || defeat.HasErrors()) {
            KernelResult failed =
                KernelResult::Failure(KERR_NOT_DONE, "the faces could not be removed");
            // The algorithm has no single bad shape to ask for, so the blame is looked up in the
            // failure alerts of its report.
            const Handle(Message_Report) report = defeat.GetReport();
            if (!report.IsNull())
                for (Message_ListOfAlert::Iterator it(report->GetAlerts(Message_Fail)); it.More();
                     it.Next()) {
                    Handle(TopoDS_AlertWithShape) alert =
                        Handle(TopoDS_AlertWithShape)::DownCast(it.Value());
                    // Not every alert carries a shape. The walk goes on until one of them leads to
                    // something the body knows, and the failure is returned without blame if none
                    // does.
                    if (!alert.IsNull()) {
                        failed = Blaming(failed, body, alert->GetShape());
                        if (!failed.blamed.IsNull())
                            break;
                    }
                }
            return failed;
        }
        return Deliver(defeat, defeat.Shape(), body, nullptr, out);
    });
}

KernelResult KernelOffsetFaces(const BodyData* body, const std::vector<KernelRef>& faceRefs,
                               double distance, const KernelLopOptions& options,
                               BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    std::vector<TopoDS_Face> faces;
    if (faceRefs.empty() || !FacesOf(body, faceRefs, &faces))
        return KernelResult::Failure(KERR_NOT_FOUND, "no face to offset");
    if (!KernelUsableSize(distance))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "offset distance");
    return KernelGuard("KernelOffsetFaces", KERR_NOT_DONE, [&]() {
        if (!KernelGrownKeepsRange(body->Shape(), distance))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "offset distance");
        if (Probed("offset_faces", body))
            return KernelResult::Failure(KERR_NOT_DONE, "the faces could not be offset");
        BRepOffset_MakeOffset maker;
        // The general offset is 0, so only the faces given a distance below move. The intersection
        // join extends the neighbours until they meet the moved faces, which keeps edges sharp
        // where an arc join would round them.
        maker.Initialize(body->Shape(), 0.0, options.tolerance, BRepOffset_Skin,
                         Standard_False, options.repairSelfIntersections, GeomAbs_Intersection);
        for (const TopoDS_Face& f : faces)
            maker.SetOffsetOnFace(f, distance);
        // Every face must have its distance by now, since the offset is computed here in one go.
        maker.MakeOffsetShape();
        if (!maker.IsDone())
            return Blaming(KernelResult::Failure(KERR_NOT_DONE, "the faces could not be offset"),
                           body, maker.GetBadShape());
        return Deliver(maker, maker.Shape(), body, &options, out);
    });
}

KernelResult KernelOffsetBody(const BodyData* body, double distance,
                              const KernelLopOptions& options, BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    if (!KernelUsableSize(distance))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "offset distance");
    return KernelGuard("KernelOffsetBody", KERR_NOT_DONE, [&]() {
        if (!KernelGrownKeepsRange(body->Shape(), distance))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "offset distance");
        if (Probed("offset_body", body))
            return KernelResult::Failure(KERR_NOT_DONE, "the body could not be offset");
        BRepOffsetAPI_MakeOffsetShape maker;
        // The arc join rounds the edges that open up: a cube with sides of 10 offset by 1 spans 12
        // and has edges rounded with a radius of 1.
        maker.PerformByJoin(body->Shape(), distance, options.tolerance, BRepOffset_Skin,
                            Standard_False, options.repairSelfIntersections, GeomAbs_Arc);
        if (!maker.IsDone())
            return Blaming(KernelResult::Failure(KERR_NOT_DONE, "the body could not be offset"),
                           body, maker.MakeOffset().GetBadShape());
        return Deliver(maker, maker.Shape(), body, &options, out);
    });
}

KernelResult KernelSheetThicken(const BodyData* sheet, double thickness, bool bothSides,
                                const KernelLopOptions& options, BodyData** out) {
    KernelResult r = Start(sheet, out);
    if (!r.ok())
        return r;
    if (!KernelUsableSize(thickness))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "thickness");
    // The body must hold at least one face and no solid. A wire has nothing to thicken, and a
    // solid already has a thickness.
    if (HasSolid(sheet->Shape()) || !TopExp_Explorer(sheet->Shape(), TopAbs_FACE).More())
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "only a sheet can be thickened");
    return KernelGuard("KernelSheetThicken", KERR_NOT_DONE, [&]() {
        // Twice the thickness is tested for one side as well, which covers the larger build of the
        // two-sided case.
        if (!KernelGrownKeepsRange(sheet->Shape(), 2.0 * thickness))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "thickness");
        if (Probed("thicken", sheet))
            return KernelResult::Failure(KERR_NOT_DONE, "the sheet could not be thickened");
        if (!bothSides) {
            BRepOffsetAPI_MakeThickSolid maker;
            // The simple method offsets the faces and closes the sides with walls. The sign of the
            // thickness picks the side, so the solid may come out facing inward.
            maker.MakeThickSolidBySimple(sheet->Shape(), thickness);
            if (!maker.IsDone())
                return KernelResult::Failure(KERR_NOT_DONE, "the sheet could not be thickened");
            // The solid is turned outward before Deliver sees it, so a thickness on the back side
            // does not fail the inversion check.
            return Deliver(maker, Outward(maker.Shape()), sheet, &options, out);
        }
        // Both sides: the sheet moved back by the thickness, then thickened by twice it. The
        // moved sheet's faces are images of the sheet's, so both histories are merged.
        const double t = std::fabs(thickness);
        // The sign no longer matters when both sides grow. With a thickness of 2 the sheet is
        // moved to -2 and thickened by 4, so the solid spans -2 to 2 and the original sheet lies
        // in its middle.
        BRepOffsetAPI_MakeOffsetShape back;
        back.PerformBySimple(sheet->Shape(), -t);
        if (!back.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the sheet could not be thickened");
        BRepOffsetAPI_MakeThickSolid maker;
        maker.MakeThickSolidBySimple(back.Shape(), 2.0 * t);
        if (!maker.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the sheet could not be thickened");
        TopTools_ListOfShape args1;
        args1.Append(sheet->Shape());
        Handle(BRepTools_History) first = new BRepTools_History(args1, back);
        TopTools_ListOfShape args2;
        args2.Append(back.Shape());
        Handle(BRepTools_History) second = new BRepTools_History(args2, maker);
        // The first history leads from the sheet to the moved sheet and the second from there to
        // the solid. Neither alone connects the sheet with the solid, so without the merge the ids
        // would not arrive.
        first->Merge(second);
        return DeliverThroughHistory(Outward(maker.Shape()), sheet, first.get(),
                                     "the thickened sheet is not valid", out);
    });
}

KernelResult KernelWarpScale(const BodyData* body, const Pt3D& centre, double fx, double fy,
                             double fz, BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    // The scaling changes the body it is given, so it runs on a copy and the input stays as it
    // was.
    BodyData* copy = nullptr;
    r = KernelCopyBody(body, &copy);
    if (!r.ok())
        return r;
    r = KernelScaleBody(copy, fx, fy, fz, centre);
    if (!r.ok()) {
        // The copy still belongs to this function until it is handed out, so a failed scaling has
        // to delete it.
        GEI_DeleteAcisEntity(copy);
        return r;
    }
    *out = copy;
    return r;
}

KernelResult KernelTweakFace(const BodyData* body, const KernelRef& faceA, const KernelRef& faceB,
                             bool reverse, const KernelLopOptions& options, BodyData** out) {
    KernelResult r = Start(body, out);
    if (!r.ok())
        return r;
    const TopoDS_Face fa = FaceOf(body, faceA);
    // The second face may lie on another body, so it is looked up on the body its own reference
    // names. Only its surface and its extent are used, and that body is not changed.
    const TopoDS_Face fb = faceB.body ? FaceOf(faceB.body, faceB) : TopoDS_Face();
    if (fa.IsNull() || fb.IsNull())
        return KernelResult::Failure(KERR_NOT_FOUND, "a face of the replacement is missing");
    return KernelGuard("KernelTweakFace", KERR_NOT_DONE, [&]() {
        if (Probed("tweak", body))
            return KernelResult::Failure(KERR_NOT_DONE, "the face could not be replaced");
        Handle(Geom_Surface) surface = BRep_Tool::Surface(fb);
        if (surface.IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "the other face has no surface");
        // The floor of 1e-6 keeps an option of 0 from demanding an exact match in floating-point
        // numbers.
        const double tolerance = std::max(options.tolerance, 1e-6);
        // When the face is already on the surface there is no region to add or cut, and the prism
        // below would have nothing to stop it. The result is then a plain copy of the body.
        if (FaceLiesOn(fa, surface, tolerance)) {
            BodyData* copy = nullptr;
            const KernelResult c = KernelCopyBody(body, &copy);
            if (c.ok())
                *out = copy;
            return c;
        }
        gp_Pnt mid;
        gp_Vec normal;
        if (!FaceNormal(fa, &mid, &normal))
            return KernelResult::Failure(KERR_NOT_DONE, "the face has no normal");
        // The nearest point on the other surface shows which side of the face that surface is on,
        // judged at the face's middle.
        GeomAPI_ProjectPointOnSurf proj(mid, surface);
        if (proj.NbPoints() == 0)
            return Blaming(KernelResult::Failure(KERR_NOT_DONE,
                                                 "the face cannot reach the other surface"),
                           body, fa);
        // The surface outside the face adds material up to it; inside, the region is cut.
        bool outward = gp_Vec(mid, proj.NearestPoint()).Dot(normal) > 0.0;
        if (reverse)
            outward = !outward;
        // For a face at height 10 whose normal points up, a plane at 15 gives a product of 5, so
        // the prism goes up and is fused. A plane at 7 gives -3, so it goes down and is cut away.
        // The reverse flag swaps the two.
        const gp_Dir direction = outward ? gp_Dir(normal) : gp_Dir(-normal);
        Bnd_Box box;
        // The box takes in the body and the other face, so a prism longer than its diagonal gets
        // past both.
        BRepBndLib::Add(body->Shape(), box);
        BRepBndLib::Add(fb, box);
        const TopoDS_Face until = UntilFace(surface, box);
        // The prism of the face, long enough to pass the surface, split by it: the piece at
        // the face is the region between the face and the surface.
        const double length = std::sqrt(box.SquareExtent()) * 2.0 + 1.0;
        // The copy flag gives the prism its own version of the face, so it does not share the
        // body's topology.
        BRepPrimAPI_MakePrism longPrism(fa, gp_Vec(direction) * length, Standard_True);
        if (!longPrism.IsDone())
            return Blaming(KernelResult::Failure(KERR_NOT_DONE, "the face could not be extended"),
                           body, fa);
        TopTools_ListOfShape splitArgs, splitTools;
        splitArgs.Append(longPrism.Shape());
        splitTools.Append(until);
        BRepAlgoAPI_Splitter splitter;
        splitter.SetArguments(splitArgs);
        splitter.SetTools(splitTools);
        splitter.SetRunParallel(Standard_False);
        splitter.Build();
        if (!splitter.IsDone() || splitter.HasErrors())
            return Blaming(KernelResult::Failure(KERR_NOT_DONE,
                                                 "the face cannot reach the other surface"),
                           body, fa);
        // A point just off the face in the prism's direction, at most 1e-3 away and less for small
        // bodies: a length of 53 gives 0.000053. The piece that contains it is the one next to the
        // face.
        const gp_Pnt inside = mid.Translated(gp_Vec(direction) * std::min(1e-3, length * 1e-6));
        TopoDS_Shape region;
        int32_t pieces = 0;
        for (TopExp_Explorer ex(splitter.Shape(), TopAbs_SOLID); ex.More(); ex.Next()) {
            ++pieces;
            BRepClass3d_SolidClassifier classifier(ex.Current(), inside, 1e-7);
            if (classifier.State() == TopAbs_IN)
                region = ex.Current();
        }
        // A single piece means the surface did not cut right through the prism. Taking that piece
        // would add or remove material over the prism's whole length, so the operation fails
        // instead.
        if (region.IsNull() || pieces < 2)
            return Blaming(KernelResult::Failure(KERR_NOT_DONE,
                                                 "the face cannot reach the other surface"),
                           body, fa);
        TopTools_ListOfShape objects, tools;
        objects.Append(body->Shape());
        tools.Append(region);
        BRepAlgoAPI_BooleanOperation boolean;
        // Outward the region fills the space up to the surface, and inward it is the material to
        // take off.
        boolean.SetOperation(outward ? BOPAlgo_FUSE : BOPAlgo_CUT);
        boolean.SetArguments(objects);
        boolean.SetTools(tools);
        boolean.SetRunParallel(Standard_False);
        // A tolerance of 1e-7 or less would add nothing to OCCT's own precision, so the boolean
        // then keeps its default.
        if (options.tolerance > 1e-7)
            boolean.SetFuzzyValue(options.tolerance);
        boolean.Build();
        if (!boolean.IsDone() || boolean.HasErrors())
            return Blaming(KernelResult::Failure(KERR_BOOLEAN,
                                                 "the face could not be brought to the surface"),
                           body, fa);
        // The faces that now run on in one surface become one face, as the face and its
        // neighbours were extended.
        ShapeUpgrade_UnifySameDomain unify(boolean.Shape(), Standard_True, Standard_True,
                                           Standard_False);
        // In this mode the unifier works on copies of what it has to change, so the boolean's
        // result stays as its history describes it.
        unify.SetSafeInputMode(Standard_True);
        unify.Build();
        Handle(BRepTools_History) history = new BRepTools_History(objects, boolean);
        // The boolean's history ends at faces that the unifier may have merged. Adding the second
        // history takes the ids on to the faces of the final shape.
        history->Merge(unify.History());
        return DeliverThroughHistory(unify.Shape(), body, history.get(),
                                     "the face brought to the surface is not valid", out);
    });
}

KernelResult KernelMakeEdgeWire(const std::vector<KernelRef>& edges, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (edges.empty())
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no edge");
    return KernelGuard("KernelMakeEdgeWire", KERR_MAKE_SHAPE, [&]() {
        BRepBuilderAPI_MakeWire maker;
        std::vector<const BodyData*> inputs;
        // The edges may come from different bodies, so each one is resolved on the body its own
        // reference names.
        for (const KernelRef& ref : edges) {
            if (ref.body == nullptr || ref.kind != KernelKind::Edge)
                return KernelResult::Failure(KERR_BAD_ARGUMENT, "not an edge");
            const TopoDS_Shape e = ref.body->Resolve(ref);
            if (e.IsNull())
                return KernelResult::Failure(KERR_NOT_FOUND, "edge");
            // Each edge has to connect to the wire built so far, so the order of the list matters.
            // For a chain A, B, C the order A, C, B fails at C.
            maker.Add(TopoDS::Edge(e));
            if (!maker.IsDone())
                return KernelResult::Failure(KERR_MAKE_SHAPE, "the edges do not join into a wire");
            // A body is listed once for each of its edges, so the same body can appear here
            // several times.
            inputs.push_back(ref.body);
        }
        BodyData* result = NewBodyData(maker.Wire());
        if (result == nullptr)
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the edges do not join into a wire");
        TopTools_ListOfShape args;
        for (const BodyData* b : inputs)
            args.Append(b->Shape());
        PropagateIds(inputs, nullptr, *result);
        *out = result;
        return KernelResult::Success();
    });
}

KernelResult KernelSweepWireVector(const BodyData* wire, const Pt3D& vector, BodyData** out) {
    KernelResult r = Start(wire, out);
    if (!r.ok())
        return r;
    const gp_Vec v(vector.x, vector.y, vector.z);
    // The vector's length is the sweep distance itself, unlike the direction of an imprint, which
    // is reduced to unit length. Its size is therefore checked as a size.
    if (!KernelUsablePoint(vector) || !KernelUsableSize(v.Magnitude()))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "sweep length");
    return KernelGuard("KernelSweepWireVector", KERR_MAKE_SHAPE, [&]() {
        // The copy flag keeps the swept sheet from sharing the edges of the input wire.
        BRepPrimAPI_MakePrism prism(wire->Shape(), v, Standard_True);
        if (!prism.IsDone() || prism.Shape().IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the wire could not be swept");
        BodyData* result = NewBodyData(prism.Shape());
        if (result == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        TopTools_ListOfShape args;
        args.Append(wire->Shape());
        // The history connects the wire's edges with what the sweep made of them, and the ids are
        // carried over through it.
        BRepTools_History history(args, prism);
        PropagateIds({wire}, &history, *result);
        *out = result;
        return KernelResult::Success();
    });
}
