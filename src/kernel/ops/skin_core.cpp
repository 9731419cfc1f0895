// The constrained skin: sections as compatible B-splines, pole columns interpolated across them
// with prescribed cross tangents, one B-spline face; and planar faces made planes.
#include "kernel/ops/skin_core.h"

#include <BRepAdaptor_CompCurve.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepTools.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeUpgrade_ShapeDivideContinuity.hxx>
#include <TColStd_HArray1OfBoolean.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfVec.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <utility>

#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// Samples taken along a section for its plane, winding and mean radius.
constexpr int kSectionSamples = 64;
// Knots closer than this (on 0..1) are one knot.
constexpr double kKnotTolerance = 1e-10;
// How far apart the pieces of a multi-edge section may be and still be joined.
constexpr double kJoinTolerance = 1e-4;
// The sewing tolerance of the caps of a solid skin.
constexpr double kCapSewTolerance = 1e-6;

// The wire of a section body: its first wire, or its edges chained into one.
bool SectionWire(const BodyData* body, TopoDS_Wire* wire) {
    // KernelSkinSectionFrames passes its bodies on unchecked, so a null body can arrive here;
    // KernelSkinConstrained has already turned null bodies away.
    if (body == nullptr)
        return false;
    const TopoDS_Shape& shape = body->Shape();
    if (shape.IsNull())
        return false;
    TopExp_Explorer w(shape, TopAbs_WIRE);
    // The first wire found is the section and further wires are ignored; loose edges are looked at
    // only in a body without wires.
    if (w.More()) {
        *wire = TopoDS::Wire(w.Current());
        return true;
    }
    BRepBuilderAPI_MakeWire make;
    bool any = false;
    // Edges go in as the explorer meets them, and MakeWire can join an edge only where it touches
    // what is already built, so their order in the body matters.
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
        make.Add(TopoDS::Edge(e.Current()));
        any = true;
    }
    // A body without edges ends here too; LoadSections takes this false as its cue to try a point
    // section.
    if (!any || !make.IsDone())
        return false;
    *wire = make.Wire();
    return true;
}

// Makes a non-periodic curve clamped (end knots of full multiplicity) over its own range, as
// periodic curves made non-periodic are not.
void Clamp(const Handle(Geom_BSplineCurve)& c) {
    if (c->IsPeriodic())
        c->SetNotPeriodic();
    // Full multiplicity is the degree plus one, so a cubic needs 4 at either end. The first and
    // last poles then lie on the ends of the curve, and the end knots need no insertion in
    // MakeCompatible.
    const int full = c->Degree() + 1;
    if (c->Multiplicity(1) < full || c->Multiplicity(c->NbKnots()) < full)
        c->Segment(c->FirstParameter(), c->LastParameter());
}

// The section as one non-periodic B-spline curve in the wire's sense.
Handle(Geom_BSplineCurve) WireToBSpline(const TopoDS_Wire& wire) {
    GeomConvert_CompCurveToBSplineCurve joined;
    bool any = false;
    // The wire explorer follows the edges by their connection and not by their storage order,
    // which the joining below needs, as each piece must meet the end of the chain.
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = ex.Current();
        if (BRep_Tool::Degenerated(edge))
            continue;
        double f = 0.0, l = 0.0;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, f, l);
        if (curve.IsNull())
            continue;
        Handle(Geom_BSplineCurve) piece =
            GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(curve, f, l));
        if (piece.IsNull())
            return nullptr;
        Clamp(piece);
        // A reversed edge's curve runs against the wire. It is turned so that its start meets the
        // end of the piece before it.
        if (edge.Orientation() == TopAbs_REVERSED)
            piece->Reverse();
        // The first piece starts the chain and the others are appended at its tail (the last
        // argument of Add), so the section keeps its start even where the closing piece touches
        // both ends. A gap wider than kJoinTolerance gives up the whole section rather than
        // returning a part of it.
        if (!any) {
            joined = GeomConvert_CompCurveToBSplineCurve(piece);
            any = true;
        } else if (!joined.Add(piece, kJoinTolerance, Standard_True)) {
            return nullptr;
        }
    }
    if (!any)
        return nullptr;
    Handle(Geom_BSplineCurve) result = joined.BSplineCurve();
    if (!result.IsNull())
        Clamp(result);
    return result;
}

// Samples at equal parameter steps, not equal lengths. A closed curve gives 64 points, its end
// left out because it would repeat the start; an open one gives 65 with its end. The curve must
// hold a valid range, as no check is made here.
std::vector<gp_Pnt> SampleCurve(const Handle(Geom_BSplineCurve)& curve) {
    std::vector<gp_Pnt> points;
    const double a = curve->FirstParameter(), b = curve->LastParameter();
    for (int i = 0; i < kSectionSamples; ++i)
        points.push_back(curve->Value(a + (b - a) * i / kSectionSamples));
    if (!curve->IsClosed())
        points.push_back(curve->Value(b));
    return points;
}

// Newell's normal of a closed polygon (its length is twice the area it encloses).
gp_Vec NewellNormal(const std::vector<gp_Pnt>& p) {
    gp_Vec n(0, 0, 0);
    // The index wraps round, so the last point is joined to the first, also for an open section.
    // The unit square (0,0), (1,0), (1,1), (0,1) at z = 0 gives (0, 0, 2): twice its area,
    // positive for a counter-clockwise run.
    for (size_t i = 0; i < p.size(); ++i) {
        const gp_Pnt& a = p[i];
        const gp_Pnt& b = p[(i + 1) % p.size()];
        n += gp_Vec((a.Y() - b.Y()) * (a.Z() + b.Z()), (a.Z() - b.Z()) * (a.X() + b.X()),
                    (a.X() - b.X()) * (a.Y() + b.Y()));
    }
    return n;
}

// One loaded section. The wire serves the measuring of the frame and the end caps, the curve
// serves the surface; BuildConstrained changes copies of the curve, never this one. The vertex
// count is used only to tell whether the sections have different numbers of corners.
struct Section {
    TopoDS_Wire wire;  // null for a point section
    int vertices = 0;
    Handle(Geom_BSplineCurve) curve;
    SkinSectionFrame frame;
};

// Whether the curve is one point (every pole the same): the section of an apex.
bool IsPoint(const Handle(Geom_BSplineCurve)& curve) {
    for (int i = 2; i <= curve->NbPoles(); ++i)
        if (curve->Pole(i).Distance(curve->Pole(1)) > Precision::Confusion())
            return false;
    return true;
}

// A body without edges that holds a vertex is a point section: a line of two poles both at
// the point. False when the body holds no vertex either.
bool PointSection(const BodyData* body, Section* s) {
    if (body == nullptr || body->Shape().IsNull())
        return false;
    TopExp_Explorer v(body->Shape(), TopAbs_VERTEX);
    if (!v.More())
        return false;
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
    // Degree 1 with both poles at the point makes an ordinary clamped curve, so MakeCompatible can
    // raise its degree and insert knots as in any other section, and every pole stays at the
    // point.
    TColgp_Array1OfPnt poles(1, 2);
    poles.SetValue(1, p);
    poles.SetValue(2, p);
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0.0);
    knots.SetValue(2, 1.0);
    TColStd_Array1OfInteger mults(1, 2);
    mults.Init(2);
    s->curve = new Geom_BSplineCurve(poles, knots, mults, 1);
    s->vertices = 1;
    s->frame.centroid = FromPnt(p);
    // A zero normal means that no direction is known. OrientNormals leaves it alone, since its dot
    // product with anything is zero.
    s->frame.normal = Pt3D(0, 0, 0);
    s->frame.meanRadius = 0.0;
    s->frame.planar = false;
    return true;
}

// The frame of one section, its normal not yet turned toward the skin.
void FrameOf(Section& s) {
    GProp_GProps props;
    BRepGProp::LinearProperties(s.wire, props);
    // The mass of linear properties is the wire's length. A wire of no length has no centre of
    // mass, so the start of the curve stands in for it.
    const gp_Pnt c = props.Mass() > 0.0 ? props.CentreOfMass() : s.curve->Value(s.curve->FirstParameter());
    const std::vector<gp_Pnt> samples = SampleCurve(s.curve);
    double sum = 0.0;
    for (const gp_Pnt& p : samples)
        sum += p.Distance(c);
    s.frame.centroid = FromPnt(c);
    s.frame.meanRadius = samples.empty() ? 0.0 : sum / samples.size();
    gp_Vec n(0, 0, 0);
    // Three attempts at a normal, from strict to loose: a plane within kSkinPlanarTolerance, which
    // alone sets the planar flag; then the best plane at any distance; then Newell's normal of the
    // samples. When all fail the normal stays zero.
    BRepLib_FindSurface plane(s.wire, kSkinPlanarTolerance, Standard_True);
    if (plane.Found()) {
        Handle(Geom_Plane) p = Handle(Geom_Plane)::DownCast(plane.Surface());
        if (!p.IsNull()) {
            n = gp_Vec(p->Pln().Axis().Direction());
            s.frame.planar = true;
        }
    }
    if (!s.frame.planar) {
        BRepLib_FindSurface best(s.wire, 1e30, Standard_True);
        if (best.Found())
            if (Handle(Geom_Plane) p = Handle(Geom_Plane)::DownCast(best.Surface()); !p.IsNull())
                n = gp_Vec(p->Pln().Axis().Direction());
        if (n.Magnitude() < 1e-12)
            n = NewellNormal(samples);
    }
    s.frame.normal = n.Magnitude() > 1e-12 ? FromVec(n.Normalized()) : Pt3D(0, 0, 0);
}

// Turns the normals toward the skin: toward the next section, the last one toward the one
// before it.
void OrientNormals(std::vector<Section>& sections) {
    const size_t n = sections.size();
    for (size_t k = 0; k < n; ++k) {
        // With three sections the first looks to the second, the second to the third, and the
        // third back to the second, so the last normal points against the general run of the skin.
        // One section alone would make k - 1 wrap below zero, which is why LoadSections calls this
        // only for two or more.
        const size_t other = k + 1 < n ? k + 1 : k - 1;
        const gp_Vec toward(ToPnt(sections[k].frame.centroid), ToPnt(sections[other].frame.centroid));
        if (ToVec(sections[k].frame.normal).Dot(toward) < 0.0)
            sections[k].frame.normal = FromVec(-ToVec(sections[k].frame.normal));
    }
}

// Loads the bodies in their order, so entry k of the result belongs to body k, and orients the
// normals once all centroids are known. Both entry points of the skin come through here, so the
// frames a caller reads are those the skin is built with. On false the result may hold the
// sections before the failing one, and the callers drop it.
bool LoadSections(const std::vector<const BodyData*>& bodies, std::vector<Section>* out) {
    for (const BodyData* body : bodies) {
        Section s;
        if (!SectionWire(body, &s.wire)) {
            if (!PointSection(body, &s))
                return false;
            out->push_back(s);
            continue;
        }
        // The map holds a vertex once even though two edges share it, whatever its orientation: a
        // wire of four edges round a square counts 4, not 8.
        TopTools_IndexedMapOfShape vertices;
        TopExp::MapShapes(s.wire, TopAbs_VERTEX, vertices);
        s.vertices = vertices.Extent();
        s.curve = WireToBSpline(s.wire);
        if (s.curve.IsNull() || s.curve->NbPoles() < 2)
            return false;
        FrameOf(s);
        out->push_back(s);
    }
    if (out->size() >= 2)
        OrientNormals(*out);
    return true;
}

// Whether the section runs against the reference: for closed sections the winding about the
// reference normal, for open ones the direction from start to end.
bool RunsAgainst(const Handle(Geom_BSplineCurve)& curve, const Handle(Geom_BSplineCurve)& first) {
    // A point section counts as closed and has a zero Newell normal, so it is never turned and
    // nothing is turned against it. When only one of the two curves is closed, its chord from
    // start to end has next to no length and decides next to nothing.
    if (curve->IsClosed() && first->IsClosed()) {
        const gp_Vec a = NewellNormal(SampleCurve(first));
        const gp_Vec b = NewellNormal(SampleCurve(curve));
        return a.Dot(b) < 0.0;
    }
    const gp_Vec a(first->StartPoint(), first->EndPoint());
    const gp_Vec b(curve->StartPoint(), curve->EndPoint());
    return a.Dot(b) < 0.0;
}

// Moves the start of a closed section to its point nearest the given one; the curve stays
// the same.
void StartNear(Handle(Geom_BSplineCurve)& curve, const gp_Pnt& point) {
    if (!curve->IsClosed() || IsPoint(curve) || curve->StartPoint().Distance(point) < 1e-9)
        return;
    GeomAPI_ProjectPointOnCurve nearest(point, curve);
    if (nearest.NbPoints() == 0)
        return;
    const double u = nearest.LowerDistanceParameter();
    const double span = curve->LastParameter() - curve->FirstParameter();
    // A nearest point within a billionth of the range from either end is the present start
    // already; moving the origin there would only add a knot almost on top of the end knot.
    if (u - curve->FirstParameter() < 1e-9 * span || curve->LastParameter() - u < 1e-9 * span)
        return;
    try {
        // The work is done on a copy, because making the curve periodic and shifting its origin
        // change it in place and may throw halfway. The caller's handle is replaced only after the
        // new start is found within 1e-7 of the point sought.
        Handle(Geom_BSplineCurve) moved = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
        moved->SetPeriodic();
        moved->SetOrigin(u, 1e-12);
        Clamp(moved);
        if (moved->StartPoint().Distance(curve->Value(u)) < 1e-7)
            curve = moved;
    } catch (const Standard_Failure&) {
        // The section keeps its start.
    }
}

// Common degree and knot vector on 0..1. False when the pole counts still differ.
bool MakeCompatible(std::vector<Handle(Geom_BSplineCurve)>& curves) {
    int degree = 1;
    for (const auto& c : curves)
        degree = std::max(degree, c->Degree());
    std::vector<std::pair<double, int>> merged;
    for (auto& c : curves) {
        // Raising the degree keeps the shape but raises the multiplicities as well (a line's end
        // knots go from 2 to 4 on becoming cubic), so the knots are gathered only after it.
        if (c->Degree() < degree)
            c->IncreaseDegree(degree);
        TColStd_Array1OfReal knots(1, c->NbKnots());
        c->Knots(knots);
        // Maps the knots linearly onto 0..1, for example 2, 3, 6 to 0, 0.25, 1. Only then can
        // knots of different sections be compared.
        BSplCLib::Reparametrize(0.0, 1.0, knots);
        c->SetKnots(knots);
        for (int i = 1; i <= c->NbKnots(); ++i)
            merged.emplace_back(c->Knot(i), c->Multiplicity(i));
    }
    std::sort(merged.begin(), merged.end());
    // The union of all knots, each with the highest multiplicity any section has there: 0.5 once
    // in one section and three times in another becomes 0.5 three times. Sorting first puts equal
    // knots side by side, so comparing with the last one kept is enough.
    std::vector<std::pair<double, int>> unique;
    for (const auto& k : merged) {
        if (!unique.empty() && std::fabs(unique.back().first - k.first) <= kKnotTolerance)
            unique.back().second = std::max(unique.back().second, k.second);
        else
            unique.push_back(k);
    }
    // With the last argument false the multiplicity is a target and not an addition, so a section
    // that already has the knot gains nothing. The ends are left out, as clamping has filled them,
    // and an inner knot goes no higher than the degree.
    for (auto& c : curves)
        for (const auto& k : unique)
            if (k.first > kKnotTolerance && k.first < 1.0 - kKnotTolerance)
                c->InsertKnot(k.first, std::min(k.second, degree), kKnotTolerance, Standard_False);
    for (const auto& c : curves)
        if (c->NbPoles() != curves.front()->NbPoles() || c->NbKnots() != curves.front()->NbKnots())
            return false;
    return true;
}

// The Greville fraction of each pole.
std::vector<double> Greville(const Handle(Geom_BSplineCurve)& c) {
    // Pole i is paired with the mean of the p knots after knot i. For a cubic with knots
    // 0,0,0,0,1,1,1,1 this gives 0, 1/3, 2/3 and 1. The values are fractions of the section only
    // because MakeCompatible has put the knots on 0..1.
    const int p = c->Degree();
    TColStd_Array1OfReal seq(1, c->NbPoles() + p + 1);
    c->KnotSequence(seq);
    std::vector<double> g;
    for (int i = 1; i <= c->NbPoles(); ++i) {
        double sum = 0.0;
        for (int j = i + 1; j <= i + p; ++j)
            sum += seq(j);
        g.push_back(p > 0 ? sum / p : seq(i));
    }
    return g;
}

// Interpolates the rows (x, y, v) across the sections with optional tangents (dx, dy, 1), so that
// no two rows coincide and every column gets the same knots.
Handle(Geom_BSplineCurve) InterpolateColumn(const std::vector<gp_XY>& values,
                                            const std::vector<gp_XY>& slopes,
                                            const std::vector<bool>& constrained,
                                            const Handle(TColStd_HArray1OfReal)& params) {
    const int n = static_cast<int>(values.size());
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n);
    for (int k = 0; k < n; ++k)
        pts->SetValue(k + 1, gp_Pnt(values[k].X(), values[k].Y(), params->Value(k + 1)));
    GeomAPI_Interpolate interp(pts, params, Standard_False, 1e-12);
    const bool any = std::find(constrained.begin(), constrained.end(), true) != constrained.end();
    if (any) {
        TColgp_Array1OfVec tangents(1, n);
        Handle(TColStd_HArray1OfBoolean) flags = new TColStd_HArray1OfBoolean(1, n);
        for (int k = 0; k < n; ++k) {
            // The third coordinate is the section parameter itself, so its derivative is 1. Rows
            // without a constraint also get a vector here, which their false flag leaves unused.
            tangents.SetValue(k + 1, gp_Vec(slopes[k].X(), slopes[k].Y(), 1.0));
            flags->SetValue(k + 1, constrained[k] ? Standard_True : Standard_False);
        }
        // No scaling: the tangents are true derivatives by the section parameter, and their
        // lengths shape the skin as much as their directions.
        interp.Load(tangents, flags, Standard_False);
    }
    interp.Perform();
    if (!interp.IsDone())
        return nullptr;
    return interp.Curve();
}

// Degree, counts, knots and multiplicities must all agree, since the surface has a single knot
// vector across the sections, taken from the first column, for the poles of all columns.
bool SameKnots(const Handle(Geom_BSplineCurve)& a, const Handle(Geom_BSplineCurve)& b) {
    if (a->Degree() != b->Degree() || a->NbKnots() != b->NbKnots() || a->NbPoles() != b->NbPoles())
        return false;
    for (int i = 1; i <= a->NbKnots(); ++i)
        if (std::fabs(a->Knot(i) - b->Knot(i)) > 1e-9 || a->Multiplicity(i) != b->Multiplicity(i))
            return false;
    return true;
}

// Builds the skin from start to end: sections are loaded, turned to one direction, given matching
// starts, made compatible, interpolated pole by pole, put into one surface, then split, capped and
// simplified as needed. Turning and moving starts must come before the knots are merged, as both
// change them. The body is handed out in the last step, so a failure leaves the output as it was.
KernelResult BuildConstrained(const std::vector<const BodyData*>& bodies,
                              const std::vector<SkinTangentField>& tangents,
                              const SkinCoreOptions& options, BodyData** out) {
    std::vector<Section> sections;
    if (!LoadSections(bodies, &sections))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "a section makes no curve");
    const int n = static_cast<int>(sections.size());
    std::vector<Handle(Geom_BSplineCurve)> curves;
    for (Section& s : sections)
        curves.push_back(Handle(Geom_BSplineCurve)::DownCast(s.curve->Copy()));
    if (options.align)
        for (int k = 1; k < n; ++k)
            if (RunsAgainst(curves[k], curves[0]))
                curves[k]->Reverse();
    bool countsDiffer = false;
    for (const Section& s : sections)
        countsDiffer = countsDiffer || s.vertices != sections.front().vertices;
    // Each start is moved towards the start of the section before, which has itself just been
    // moved, so the loop must run upwards. A point section gives no start to follow, and the
    // section after it keeps its own.
    if (options.noTwist || (options.matchCorners && countsDiffer))
        for (int k = 1; k < n; ++k)
            if (!IsPoint(curves[k - 1]))
                StartNear(curves[k], curves[k - 1]->StartPoint());
    if (!MakeCompatible(curves))
        return KernelResult::Failure(KERR_NOT_DONE, "the sections cannot be made compatible");

    // Section parameters across the skin, 0 to 1.
    Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, n);
    std::vector<double> v(n, 0.0);
    double total = 0.0;
    if (options.arcLength) {
        for (int k = 1; k < n; ++k) {
            total += ToPnt(sections[k - 1].frame.centroid).Distance(ToPnt(sections[k].frame.centroid));
            v[k] = total;
        }
    }
    for (int k = 0; k < n; ++k) {
        // Centroids 2 and then 6 apart give 0, 0.25 and 1. Without arc length, or with all
        // centroids in one place, the sections are spread evenly, three of them at 0, 0.5 and 1.
        // The caller's demand for two sections keeps n - 1 above zero.
        v[k] = total > 1e-12 ? v[k] / total : static_cast<double>(k) / (n - 1);
        params->SetValue(k + 1, v[k]);
    }
    // Interpolation needs strictly rising parameters. With arc length, two neighbouring sections
    // with the same centroid fail here; the negated comparison also catches a value that is not a
    // number.
    for (int k = 1; k < n; ++k)
        if (!(v[k] > v[k - 1]))
            return KernelResult::Failure(KERR_NOT_DONE, "two sections share one place");

    bool rational = false;
    for (const auto& c : curves)
        rational = rational || c->IsRational();
    // The list of tangent fields may be shorter than the list of sections; a missing or empty
    // field leaves its section free.
    std::vector<bool> constrained(n, false);
    for (int k = 0; k < n && k < static_cast<int>(tangents.size()); ++k)
        constrained[k] = static_cast<bool>(tangents[k]);
    const int m = curves.front()->NbPoles();
    const std::vector<double> greville = Greville(curves.front());

    // Column by column: (wx, wy) and (wz, w) in homogeneous coordinates.
    std::vector<Handle(Geom_BSplineCurve)> colA(m + 1), colB(m + 1);
    // Index 0 of the columns stays unused so that i matches the poles, which count from 1. Every
    // curve has m poles after MakeCompatible, so pole i exists in each section.
    for (int i = 1; i <= m; ++i) {
        std::vector<gp_XY> a(n), b(n), da(n), db(n);
        for (int k = 0; k < n; ++k) {
            const gp_Pnt p = curves[k]->Pole(i);
            const double w = curves[k]->Weight(i);
            a[k] = gp_XY(w * p.X(), w * p.Y());
            b[k] = gp_XY(w * p.Z(), w);
            if (constrained[k]) {
                // The field is asked at the pole, which may lie off the curve, together with the
                // pole's Greville fraction along the section. Its answer is taken as the
                // derivative by the section parameter on 0..1.
                const gp_Vec t = ToVec(tangents[k](FromPnt(p), greville[i - 1]));
                // The weights are held still across a constrained section, so the homogeneous
                // derivative is the weight times the tangent.
                da[k] = gp_XY(w * t.X(), w * t.Y());
                db[k] = gp_XY(w * t.Z(), 0.0);
            }
        }
        colA[i] = InterpolateColumn(a, da, constrained, params);
        colB[i] = InterpolateColumn(b, db, constrained, params);
        if (colA[i].IsNull() || colB[i].IsNull() || !SameKnots(colA[i], colA[1]) ||
            !SameKnots(colB[i], colA[1]))
            return KernelResult::Failure(KERR_NOT_DONE, "the sections cannot be interpolated");
    }

    const Handle(Geom_BSplineCurve)& across = colA[1];
    const int nv = across->NbPoles();
    TColgp_Array2OfPnt poles(1, m, 1, nv);
    TColStd_Array2OfReal weights(1, m, 1, nv);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= nv; ++j) {
            const gp_Pnt pa = colA[i]->Pole(j), pb = colB[i]->Pole(j);
            // The second coordinate of the second column is the weight. Without rational sections
            // it is set to exactly 1, so that rounding in the interpolation does not get into the
            // poles.
            const double w = rational ? pb.Y() : 1.0;
            // Interpolated weights can swing below zero between sections even when every section's
            // weights are positive, and the poles are divided by them.
            if (!(w > 1e-12))
                return KernelResult::Failure(KERR_NOT_DONE, "the skin's weights are not positive");
            poles(i, j) = gp_Pnt(pa.X() / w, pa.Y() / w, pb.X() / w);
            weights(i, j) = w;
        }
    // U runs along the sections with the knots of the first curve, V across them with the knots of
    // the first column.
    const Handle(Geom_BSplineCurve)& along = curves.front();
    TColStd_Array1OfReal uKnots(1, along->NbKnots()), vKnots(1, across->NbKnots());
    TColStd_Array1OfInteger uMults(1, along->NbKnots()), vMults(1, across->NbKnots());
    along->Knots(uKnots);
    along->Multiplicities(uMults);
    across->Knots(vKnots);
    across->Multiplicities(vMults);
    Handle(Geom_BSplineSurface) surface =
        rational ? new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults,
                                           along->Degree(), across->Degree())
                 : new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, along->Degree(),
                                           across->Degree());
    // The tolerance lets a side that shrinks to a point, as at a point section, become a
    // degenerated edge.
    BRepBuilderAPI_MakeFace makeFace(surface, Precision::Confusion());
    if (!makeFace.IsDone())
        return KernelResult::Failure(KERR_MAKE_SHAPE, "the skin's face cannot be made");
    TopoDS_Shape shape = makeFace.Face();
    // A surface with creases (sections with corners) is split into smooth faces along them, as
    // faces that fold over a crease are not sound for later operations.
    bool creased = false;
    // An inner knot whose multiplicity reaches the degree, such as 3 in a cubic, guarantees no
    // more than a continuous position there. The end knots are always full and say nothing about
    // creases, so the loops leave them out.
    for (int i = 2; i < surface->NbUKnots(); ++i)
        creased = creased || surface->UMultiplicity(i) >= surface->UDegree();
    for (int i = 2; i < surface->NbVKnots(); ++i)
        creased = creased || surface->VMultiplicity(i) >= surface->VDegree();
    if (creased) {
        ShapeUpgrade_ShapeDivideContinuity divide(shape);
        divide.SetBoundaryCriterion(GeomAbs_C1);
        divide.SetPCurveCriterion(GeomAbs_C1);
        divide.SetTolerance(Precision::Confusion());
        // When nothing could be divided the single face is kept, so this step never fails the
        // skin.
        if (divide.Perform() && !divide.Result().IsNull())
            shape = divide.Result();
    }

    if (options.solid) {
        BRepBuilderAPI_Sewing sew(kCapSewTolerance);
        sew.Add(shape);
        for (const Section* s : {&sections.front(), &sections.back()}) {
            if (s->wire.IsNull())
                continue;  // a point section closes itself
            // The cap is made on the section's own wire and only in a plane, so an end section
            // that is not flat ends in failure. Sewing then joins the wire's edges to the skin's
            // border within kCapSewTolerance.
            BRepBuilderAPI_MakeFace cap(s->wire, Standard_True);
            if (!cap.IsDone())
                return KernelResult::Failure(KERR_NOT_DONE, "an end section cannot be covered");
            sew.Add(cap.Face());
        }
        sew.Perform();
        TopoDS_Shape sewn = sew.SewedShape();
        // Only the first shell of the sewn result goes into the solid; a result without one is
        // reported as a failure.
        TopExp_Explorer shell(sewn, TopAbs_SHELL);
        if (!shell.More())
            return KernelResult::Failure(KERR_NOT_DONE, "the caps do not close the skin");
        BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shell.Current()));
        if (!solid.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the caps do not close the skin");
        shape = solid.Solid();
    }
    BodyData* body = NewBodyData(shape);
    if (body == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    if (options.simplify)
        KernelSimplifyPlanarFaces(body);
    *out = body;
    return KernelResult::Success();
}

}  // namespace

// The output list is cleared and filled only after every section has loaded, so on false it keeps
// its earlier contents. A single body is accepted, but its normal is then not turned.
bool KernelSkinSectionFrames(const std::vector<const BodyData*>& bodies,
                             std::vector<SkinSectionFrame>* frames) {
    if (frames == nullptr)
        return false;
    std::vector<Section> sections;
    bool ok = false;
    KernelTry("KernelSkinSectionFrames", [&]() { ok = LoadSections(bodies, &sections); });
    if (!ok)
        return false;
    frames->clear();
    for (const Section& s : sections)
        frames->push_back(s.frame);
    return true;
}

// The output is set to null before anything else can fail, so a caller that gave a valid pointer
// finds either null or a finished body there. The checks here also carry the builder's assumption
// of at least two sections.
KernelResult KernelSkinConstrained(const std::vector<const BodyData*>& sections,
                                   const std::vector<SkinTangentField>& tangents,
                                   const SkinCoreOptions& options, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (sections.size() < 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a skin needs at least two sections");
    for (const BodyData* s : sections)
        if (s == nullptr)
            return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelSkinConstrained", KERR_NOT_DONE,
                       [&]() { return BuildConstrained(sections, tangents, options, out); });
}

// Gathers all replacements in one reshape and applies them together at the end, so the body is not
// changed while its faces are being walked. Faces already on a plane are passed over, and a face
// for which no plane or outer wire is found, or no new face can be made, stays as it is. Returns
// the number of replacements.
int32_t KernelSimplifyPlanarFaces(BodyData* body, double tolerance) {
    if (body == nullptr)
        return 0;
    int32_t replaced = 0;
    KernelTry("KernelSimplifyPlanarFaces", [&]() {
        Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
        for (TopExp_Explorer f(body->Shape(), TopAbs_FACE); f.More(); f.Next()) {
            const TopoDS_Face face = TopoDS::Face(f.Current());
            Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
            if (surface.IsNull() || !Handle(Geom_Plane)::DownCast(surface).IsNull())
                continue;
            GeomLib_IsPlanarSurface planar(surface, tolerance);
            if (!planar.IsPlanar())
                continue;
            // Keep the face's side: the plane's normal along the face's own normal.
            double u0, u1, v0, v1;
            BRepTools::UVBounds(face, u0, u1, v0, v1);
            // The normals are compared at the middle of the face's parameter range, one point
            // being enough for a surface that is flat within the tolerance. Where the normal is
            // not defined there, the plane keeps its own direction.
            GeomLProp_SLProps props(surface, 0.5 * (u0 + u1), 0.5 * (v0 + v1), 1, 1e-9);
            gp_Pln pln = planar.Plan();
            if (props.IsNormalDefined() &&
                gp_Vec(props.Normal()).Dot(gp_Vec(pln.Axis().Direction())) < 0.0)
                pln = gp_Pln(pln.Location(), pln.Axis().Direction().Reversed());
            // The wires are read from the face taken forward, so their sense is relative to the
            // surface and not to the side the body uses.
            const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
            const TopoDS_Wire outer = BRepTools::OuterWire(forward);
            if (outer.IsNull())
                continue;
            BRepBuilderAPI_MakeFace make(pln, outer, Standard_True);
            // Every wire but the outer one is added back as a hole; IsSame ignores orientation, so
            // the outer wire is recognised either way round.
            for (TopExp_Explorer w(forward, TopAbs_WIRE); w.More(); w.Next())
                if (!w.Current().IsSame(outer))
                    make.Add(TopoDS::Wire(w.Current()));
            if (!make.IsDone())
                continue;
            ShapeFix_Face fix(make.Face());
            fix.Perform();
            TopoDS_Shape fixed = fix.Face();
            // Forward is replaced by forward, and the reshape carries over the orientation with
            // which the body holds the face. A face shared by two shells is met twice and counts
            // twice.
            reshape->Replace(forward, fixed.Oriented(TopAbs_FORWARD));
            ++replaced;
        }
        if (replaced > 0)
            body->SetShape(reshape->Apply(body->Shape()));
    });
    return replaced;
}
