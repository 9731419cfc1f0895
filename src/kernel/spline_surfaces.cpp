// Spline surfaces from control points and fitted points (see spline_surfaces.h).
#include "kernel/spline_surfaces.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <GeomConvert.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <algorithm>
#include <cmath>
#include <utility>

#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_spline_record.h"

// Converts B-spline surfaces between flat records and kernel bodies. A grid may first lose
// collapsed borders, then becomes a record; a record becomes a surface, a face and finally a
// one-face sheet. Fitted points join that path at the face step. The way back folds the body's
// location into its geometry, takes the first face, converts it to a spline if needed and fills a
// record. Point and weight arrays are flat with index i * nv + j counted from 0, while the kernel
// arrays count from 1.
SplineSurfData KernelSplineRecordOf(const Handle(Geom_BSplineSurface)& spline) {
    SplineSurfData r;
    const bool rational = spline->IsURational() || spline->IsVRational();
    r.dimension = rational ? 4 : 3;
    r.nu = spline->NbUPoles();
    r.nv = spline->NbVPoles();
    r.formU = spline->IsUPeriodic() ? kSplineFormPeriodic
              : spline->IsUClosed() ? kSplineFormClosed
                                    : kSplineFormOpen;
    r.formV = spline->IsVPeriodic() ? kSplineFormPeriodic
              : spline->IsVClosed() ? kSplineFormClosed
                                    : kSplineFormOpen;
    r.degreeU = static_cast<int16_t>(spline->UDegree());
    r.degreeV = static_cast<int16_t>(spline->VDegree());
    // The knot sequence repeats each knot by its multiplicity. A clamped cubic with 4 poles gives
    // 0,0,0,0,1,1,1,1, which is 8 = 4 + 3 + 1 values.
    const TColStd_Array1OfReal& us = spline->UKnotSequence();
    const TColStd_Array1OfReal& vs = spline->VKnotSequence();
    r.knotsU.assign(us.begin(), us.end());
    r.knotsV.assign(vs.begin(), vs.end());
    r.knotCountU = static_cast<int32_t>(r.knotsU.size());
    r.knotCountV = static_cast<int32_t>(r.knotsV.size());
    r.points.resize(static_cast<size_t>(r.nu) * r.nv);
    // Weights start at 1 so that a non-rational surface still has one weight per point, which
    // KernelSplineSheetFromRecord demands.
    r.weights.assign(static_cast<size_t>(r.nu) * r.nv, 1.0);
    for (int32_t i = 0; i < r.nu; ++i)
        for (int32_t j = 0; j < r.nv; ++j) {
            const gp_Pnt& p = spline->Pole(i + 1, j + 1);
            r.points[static_cast<size_t>(i) * r.nv + j] = Pt3D(p.X(), p.Y(), p.Z());
            if (rational)
                r.weights[static_cast<size_t>(i) * r.nv + j] = spline->Weight(i + 1, j + 1);
        }
    // A direction is rational when the weights change along it. OCCT's own flags compare the
    // rows the other way round (a cylinder would be rational along its straight lines).
    auto w = [&r](int32_t i, int32_t j) { return r.weights[static_cast<size_t>(i) * r.nv + j]; };
    // Epsilon is the gap from a value to the next double, so weights one such rounding step apart
    // still count as equal.
    auto differ = [](double a, double b) { return std::fabs(a - b) > Epsilon(std::fabs(a)); };
    // Each weight is compared with its next neighbour in both directions. With weights 1 and 0.707
    // along u and equal ones along v, w(0,0) against w(1,0) sets rationalU, while w(0,0) against
    // w(0,1) leaves rationalV alone.
    for (int32_t i = 0; i < r.nu && rational; ++i)
        for (int32_t j = 0; j < r.nv; ++j) {
            if (i + 1 < r.nu && differ(w(i, j), w(i + 1, j)))
                r.rationalU = 1;
            if (j + 1 < r.nv && differ(w(i, j), w(i, j + 1)))
                r.rationalV = 1;
        }
    return r;
}

namespace {

bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The test is per axis and strict, not a distance: points 0.9e-6 apart on all three axes coincide
// although they lie about 1.56e-6 apart. A NaN coordinate makes it false.
bool Coincide(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < kSplinePointTolerance &&
           std::fabs(a.y - b.y) < kSplinePointTolerance &&
           std::fabs(a.z - b.z) < kSplinePointTolerance;
}

void Fail(std::string* why, const char* text) {
    if (why != nullptr)
        *why = text;
}

// A sheet body of one face.
KernelResult SheetOfFace(const TopoDS_Face& face, BodyData** out) {
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, face);
    // *out is written only once the body exists, so on failure the caller keeps the null it was
    // set to on entry.
    BodyData* body = NewBodyData(shell);
    if (body == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    *out = body;
    return KernelResult::Success();
}

// Distinct knots and multiplicities as kernel arrays.
bool KnotArrays(const std::vector<double>& longForm, TColStd_Array1OfReal& knots,
                TColStd_Array1OfInteger& mults) {
    std::vector<double> k;
    std::vector<int32_t> m;
    // For 0,0,0,1,1,1 this yields knots 0,1 and multiplicities 3,3. A refused vector returns
    // before the arrays are resized; an accepted one has at least one knot, so the bounds below
    // are valid.
    if (!SplineKnots_ToDistinct(longForm, &k, &m))
        return false;
    knots.Resize(1, static_cast<int>(k.size()), Standard_False);
    mults.Resize(1, static_cast<int>(m.size()), Standard_False);
    for (size_t i = 0; i < k.size(); ++i) {
        knots(static_cast<int>(i) + 1) = k[i];
        mults(static_cast<int>(i) + 1) = m[i];
    }
    return true;
}

// The surface of the record; the kernel's own exception when it refuses the data.
Handle(Geom_BSplineSurface) SurfaceOf(const SplineSurfData& r, std::string* why) {
    // One-element placeholders; KnotArrays resizes them to the number of distinct knots.
    TColStd_Array1OfReal uKnots(1, 1), vKnots(1, 1);
    TColStd_Array1OfInteger uMults(1, 1), vMults(1, 1);
    // A null handle is returned only for bad knots, with the reason in *why, which must not be
    // null here. Other disagreements, such as multiplicities that do not fit the pole count,
    // surface as exceptions from the constructor, so the call belongs inside KernelGuard.
    if (!KnotArrays(r.knotsU, uKnots, uMults) || !KnotArrays(r.knotsV, vKnots, vMults)) {
        *why = "the knot vector is empty, not finite or decreasing";
        return nullptr;
    }
    TColgp_Array2OfPnt poles(1, r.nu, 1, r.nv);
    TColStd_Array2OfReal weights(1, r.nu, 1, r.nv);
    for (int32_t i = 0; i < r.nu; ++i)
        for (int32_t j = 0; j < r.nv; ++j) {
            const Pt3D& p = r.points[static_cast<size_t>(i) * r.nv + j];
            poles(i + 1, j + 1) = gp_Pnt(p.x, p.y, p.z);
            weights(i + 1, j + 1) = r.weights[static_cast<size_t>(i) * r.nv + j];
        }
    // The flags decide, not the weights: with both flags 0 the weights array is left unused and a
    // polynomial surface is built.
    const bool rational = r.rationalU != 0 || r.rationalV != 0;
    Handle(Geom_BSplineSurface) s =
        rational ? new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults,
                                           r.degreeU, r.degreeV)
                 : new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, r.degreeU,
                                           r.degreeV);
    // A periodic form is honoured where the knots allow it; otherwise the code only travels in
    // the record.
    if (r.formU == kSplineFormPeriodic && s->IsUClosed()) {
        // A refusal here is not an error for the caller: the exception ends in this block and the
        // surface is returned without periodicity in this direction.
        try {
            s->SetUPeriodic();
        } catch (const Standard_Failure&) {
        }
    }
    if (r.formV == kSplineFormPeriodic && s->IsVClosed()) {
        try {
            s->SetVPeriodic();
        } catch (const Standard_Failure&) {
        }
    }
    return s;
}

// Folds the body's root location into its geometry: a transformed copy that takes the body's
// ids and colours, sub-shape by sub-shape in kernel order.
void FoldTransform(BodyData& body) {
    const TopoDS_Shape& shape = body.Shape();
    if (shape.Location().IsIdentity())
        return;
    // The transformation is taken by value before SetShape replaces the shape that the reference
    // above was obtained from.
    const gp_Trsf trsf = shape.Location().Transformation();
    // The root location is stripped first, otherwise it would be applied twice. The copy flag
    // makes the kernel transform duplicated geometry instead of attaching the motion as a new
    // location.
    BRepBuilderAPI_Transform transform(shape.Located(TopLoc_Location()), trsf, Standard_True);
    const TopoDS_Shape folded = transform.Shape();
    struct Kept {
        KernelKind kind;
        int32_t index;
        int32_t id;
        bool hasColor;
        KernelRgb color;
    };
    // Ids and colours are noted by kind and index because the copy consists of new sub-shapes.
    // They must be gathered before SetShape, since afterwards the maps describe the folded shape.
    std::vector<Kept> kept;
    for (KernelKind kind : {KernelKind::Face, KernelKind::Edge, KernelKind::Vertex}) {
        const ShapeIndexMap& map = body.MapOf(kind);
        for (int32_t i = 1; i <= map.Extent(); ++i) {
            Kept k{kind, i, body.IdOf(map(i)), body.subColors.IsBound(map(i)), KernelRgb{}};
            if (k.hasColor)
                k.color = body.subColors.Find(map(i));
            // A negative id means that the sub-shape has none; entries with neither id nor colour
            // need no restoring.
            if (k.id >= 0 || k.hasColor)
                kept.push_back(k);
        }
    }
    const int32_t faces = body.Faces().Extent(), edges = body.Edges().Extent();
    body.SetShape(folded);
    if (body.Faces().Extent() != faces || body.Edges().Extent() != edges)
        return;  // not expected of a copy; the ids cannot be matched
    // The copy keeps the kernel's order, so the index carries over: an id noted for face 3 of the
    // old shape goes to face 3 of the folded one.
    for (const Kept& k : kept) {
        const TopoDS_Shape& sub = body.MapOf(k.kind)(k.index);
        if (k.id >= 0)
            body.SetIdOf(sub, k.id);
        if (k.hasColor)
            body.subColors.Bind(sub, k.color);
    }
}

}  // namespace

// Both outputs are cleared first and filled as the scan goes, so after a false result they may
// hold the part read up to the bad value.
bool SplineKnots_ToDistinct(const std::vector<double>& longForm, std::vector<double>* knots,
                            std::vector<int32_t>* mults, double tolerance) {
    knots->clear();
    mults->clear();
    if (longForm.empty())
        return false;
    for (double k : longForm) {
        if (!std::isfinite(k))
            return false;
        // A step back of no more than the tolerance is not a decrease; it falls through to the
        // merge below and counts as a repeat.
        if (!knots->empty() && k < knots->back() - tolerance)
            return false;
        // Each value is compared with the first of its run, so a run cannot drift. At tolerance
        // 1e-6 the values 0, 6e-7, 1.2e-6 give two knots: the second merges into 0, the third is
        // too far from 0 and starts its own.
        if (!knots->empty() && std::fabs(k - knots->back()) <= tolerance)
            ++mults->back();
        else {
            knots->push_back(k);
            mults->push_back(1);
        }
    }
    return true;
}

// The checks all run before the first change, and their order matters: once degrees and counts
// pass, nu and nv are at least 2, so the casts to size_t below cannot wrap.
bool SplineGrid_DropCollapsedBorders(std::vector<Pt3D>& points, std::vector<double>& weights,
                                     std::vector<double>& knotsV, std::vector<double>& knotsU,
                                     int32_t& nu, int32_t& nv, int32_t& knotCountU,
                                     int32_t& knotCountV, int32_t degreeU, int32_t degreeV,
                                     std::string* why) {
    if (degreeU < 1 || degreeV < 1) {
        Fail(why, "a degree is below 1");
        return false;
    }
    if (nu < degreeU + 1 || nv < degreeV + 1) {
        Fail(why, "too few control points for the degree");
        return false;
    }
    const size_t count = static_cast<size_t>(nu) * static_cast<size_t>(nv);
    if (points.size() < count || weights.size() < count) {
        Fail(why, "fewer control points or weights than the counts say");
        return false;
    }
    // With degree 3 and 6 points the count must be 10. The index arithmetic of the removals relies
    // on this relation, and each removal keeps it by taking one line of points and one knot.
    if (knotCountU != nu + degreeU + 1 || knotCountV != nv + degreeV + 1 ||
        knotsU.size() < static_cast<size_t>(knotCountU) ||
        knotsV.size() < static_cast<size_t>(knotCountV)) {
        Fail(why, "the knot counts do not match the point counts and degrees");
        return false;
    }
    // Surplus tail entries are cut so that array lengths equal the counts, which the erasing and
    // rebuilding below then keep in step.
    points.resize(count);
    weights.resize(count);
    knotsU.resize(static_cast<size_t>(knotCountU));
    knotsV.resize(static_cast<size_t>(knotCountV));
    auto at = [&](int32_t i, int32_t j) { return points[static_cast<size_t>(i) * nv + j]; };
    // A column is scattered through the row-major arrays, so they are rebuilt without it. nv is
    // lowered only after the copy, because the old width is still needed to index the old arrays.
    auto dropColumn = [&](int32_t col, int32_t knotIndex) {
        std::vector<Pt3D> p;
        std::vector<double> w;
        p.reserve(points.size());
        w.reserve(weights.size());
        for (int32_t i = 0; i < nu; ++i)
            for (int32_t j = 0; j < nv; ++j)
                if (j != col) {
                    p.push_back(points[static_cast<size_t>(i) * nv + j]);
                    w.push_back(weights[static_cast<size_t>(i) * nv + j]);
                }
        points = std::move(p);
        weights = std::move(w);
        // At degree 3 with 6 columns and knots 0,0,0,0,a,b,1,1,1,1, dropping the first column
        // erases index 4, which is a. The 9 knots left match 5 + 3 + 1, and the repeated end knots
        // stay whole.
        knotsV.erase(knotsV.begin() + knotIndex);
        --nv;
        --knotCountV;
    };
    // A row is one contiguous run of nv entries, so it can be erased in place.
    auto dropRow = [&](int32_t row, int32_t knotIndex) {
        const auto first = static_cast<std::ptrdiff_t>(row) * nv;
        points.erase(points.begin() + first, points.begin() + first + nv);
        weights.erase(weights.begin() + first, weights.begin() + first + nv);
        knotsU.erase(knotsU.begin() + knotIndex);
        --nu;
        --knotCountU;
    };
    auto columnCollapsed = [&](int32_t col, int32_t neighbour) {
        for (int32_t i = 0; i < nu; ++i)
            if (!Coincide(at(i, col), at(i, neighbour)))
                return false;
        return true;
    };
    auto rowCollapsed = [&](int32_t row, int32_t neighbour) {
        for (int32_t j = 0; j < nv; ++j)
            if (!Coincide(at(row, j), at(neighbour, j)))
                return false;
        return true;
    };
    // A removal is made only when degree + 1 points remain after it.
    if (nv > degreeV + 1 && columnCollapsed(0, 1))
        dropColumn(0, degreeV + 1);
    // The indices use the counts left by the first test. Continuing with degree 3, 9 knots give 9
    // - 3 - 2 = 4, which is b; had the first column stayed, 10 - 3 - 2 = 5 would be b as well.
    if (nv > degreeV + 1 && columnCollapsed(nv - 1, nv - 2))
        dropColumn(nv - 1, knotCountV - degreeV - 2);
    // Rows are compared after the columns, so only points in surviving columns take part. Each
    // border is tested once: of three coinciding first rows only one goes.
    if (nu > degreeU + 1 && rowCollapsed(0, 1))
        dropRow(0, degreeU + 1);
    if (nu > degreeU + 1 && rowCollapsed(nu - 1, nu - 2))
        dropRow(nu - 1, knotCountU - degreeU - 2);
    return true;
}

KernelResult KernelSplineSheetFromRecord(const SplineSurfData& r, BodyData** out) {
    *out = nullptr;
    // Negative counts are taken as 0 before the cast; otherwise they would wrap to huge sizes.
    const size_t count = static_cast<size_t>(std::max(r.nu, 0)) * std::max(r.nv, 0);
    // Exact sizes are required because SurfaceOf indexes the arrays without further checks. A
    // negative knot count casts to a huge value and so fails the comparison too.
    if (r.nu < 2 || r.nv < 2 || r.degreeU < 1 || r.degreeV < 1 ||
        r.points.size() != count || r.weights.size() != count ||
        r.knotsU.size() != static_cast<size_t>(r.knotCountU) ||
        r.knotsV.size() != static_cast<size_t>(r.knotCountV))
        return KernelResult::Failure(KERR_BAD_ARGUMENT,
                                     "the counts do not match the arrays of the record");
    // Only points are tested here; non-finite knots are caught later by SplineKnots_ToDistinct.
    for (const Pt3D& p : r.points)
        if (!Finite(p))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "a control point is not finite");
    return KernelGuard("KernelSplineSheetFromRecord", KERR_MAKE_SHAPE, [&]() {
        std::string why;
        Handle(Geom_BSplineSurface) surface = SurfaceOf(r, &why);
        if (surface.IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE, why);
        // The tolerance lets the kernel recognise a border that shrinks to a point and give it a
        // degenerated edge.
        BRepBuilderAPI_MakeFace face(surface, kSplinePointTolerance);
        if (!face.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the face could not be made");
        return SheetOfFace(face.Face(), out);
    });
}

KernelResult KernelSplineSheetFromGrid(SplineGridData& g, BodyData** out) {
    *out = nullptr;
    if (g.points.empty())
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no control points");
    if (g.dropCollapsed != 0) {
        std::string why;
        // This must precede the copying below, since it changes the counts, knots, points and
        // weights of g itself.
        if (!SplineGrid_DropCollapsedBorders(g.points, g.weights, g.knotsV, g.knotsU, g.nu, g.nv,
                                             g.knotCountU, g.knotCountV, g.degreeU, g.degreeV,
                                             &why))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, why);
    }
    SplineSurfData r;
    r.rationalU = g.rationalU;
    r.rationalV = g.rationalV;
    r.dimension = (g.rationalU != 0 || g.rationalV != 0) ? 4 : 3;
    r.nu = g.nu;
    r.nv = g.nv;
    r.degreeU = static_cast<int16_t>(g.degreeU);
    r.degreeV = static_cast<int16_t>(g.degreeV);
    // The degrees were narrowed to 16 bits, so they are compared with the originals: 65539 would
    // narrow to 3 and pass as a cubic without this test.
    if (g.degreeU != r.degreeU || g.degreeV != r.degreeV)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a degree is out of range");
    r.knotCountU = g.knotCountU;
    r.knotCountV = g.knotCountV;
    r.knotsU = g.knotsU;
    r.knotsV = g.knotsV;
    r.points = g.points;
    r.weights = g.weights;
    // Grid arrays may be longer than their counts, while the record must match exactly, so the
    // tails are cut. Arrays that are too short stay so and are refused by
    // KernelSplineSheetFromRecord.
    if (r.knotsU.size() > static_cast<size_t>(std::max(r.knotCountU, 0)))
        r.knotsU.resize(static_cast<size_t>(std::max(r.knotCountU, 0)));
    if (r.knotsV.size() > static_cast<size_t>(std::max(r.knotCountV, 0)))
        r.knotsV.resize(static_cast<size_t>(std::max(r.knotCountV, 0)));
    const size_t count = static_cast<size_t>(std::max(r.nu, 0)) * std::max(r.nv, 0);
    if (r.points.size() > count)
        r.points.resize(count);
    if (r.weights.size() > count)
        r.weights.resize(count);
    return KernelSplineSheetFromRecord(r, out);
}

KernelResult KernelDumpSplineSurface(BodyData* body, SplineSurfData* record) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelDumpSplineSurface", KERR_EXCEPTION, [&]() {
        // Folding comes first so that the face is read from the map of the folded shape. It
        // changes the body even when a later step fails; only the record stays untouched then.
        FoldTransform(*body);
        if (body->Faces().Extent() < 1)
            return KernelResult::Failure(KERR_NO_FACES);
        const TopoDS_Face face = TopoDS::Face(body->Faces()(1));
        Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        if (surface.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "the face has no surface");
        Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(surface);
        if (spline.IsNull()) {
            // The conversion works on a copy, so the face in the body keeps its plane, cylinder or
            // other surface.
            BRepBuilderAPI_NurbsConvert convert(face, Standard_True);
            if (!convert.IsDone())
                return KernelResult::Failure(KERR_NOT_DONE, "conversion to a spline");
            TopExp_Explorer it(convert.Shape(), TopAbs_FACE);
            if (!it.More())
                return KernelResult::Failure(KERR_NO_FACES);
            surface = BRep_Tool::Surface(TopoDS::Face(it.Current()));
            spline = Handle(Geom_BSplineSurface)::DownCast(surface);
            if (spline.IsNull()) {
                // The converted face may carry its spline inside a trimmed surface, which the
                // direct cast misses; it is turned into a plain B-spline here.
                Handle(Geom_RectangularTrimmedSurface) trimmed =
                    Handle(Geom_RectangularTrimmedSurface)::DownCast(surface);
                if (!trimmed.IsNull())
                    spline = GeomConvert::SurfaceToBSplineSurface(trimmed);
            }
            if (spline.IsNull())
                return KernelResult::Failure(KERR_NOT_DONE, "the face is not a spline");
        }
        *record = KernelSplineRecordOf(spline);
        return KernelResult::Success();
    });
}

KernelResult KernelFitSplineSheet(int32_t nu, int32_t nv, double tolerance,
                                  const std::vector<Pt3D>& points, BodyData** out) {
    *out = nullptr;
    // The negated comparison also refuses a NaN tolerance, which a test for <= 0 would let
    // through. More points than nu * nv are accepted and the surplus is ignored.
    if (nu < 2 || nv < 2 || points.size() < static_cast<size_t>(nu) * nv ||
        !(tolerance > 0.0) || !std::isfinite(tolerance))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "grid of points");
    for (size_t k = 0; k < static_cast<size_t>(nu) * nv; ++k)
        if (!Finite(points[k]))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "a point is not finite");
    return KernelGuard("KernelFitSplineSheet", KERR_MAKE_SHAPE, [&]() {
        TColgp_Array2OfPnt grid(1, nu, 1, nv);
        for (int32_t i = 0; i < nu; ++i)
            for (int32_t j = 0; j < nv; ++j) {
                const Pt3D& p = points[static_cast<size_t>(i) * nv + j];
                grid(i + 1, j + 1) = gp_Pnt(p.x, p.y, p.z);
            }
        // The fit may choose degrees from 3 to 8, asks for C2 continuity and must stay within the
        // tolerance of the points.
        GeomAPI_PointsToBSplineSurface fit(grid, 3, 8, GeomAbs_C2, tolerance);
        if (!fit.IsDone() || fit.Surface().IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "the points could not be fitted");
        BRepBuilderAPI_MakeFace face(fit.Surface(), kSplinePointTolerance);
        if (!face.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the face could not be made");
        return SheetOfFace(face.Face(), out);
    });
}
