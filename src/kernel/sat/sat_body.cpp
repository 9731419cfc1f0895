// Kernel bodies to SAT records and back: topology (body, lump, shell, face, loop, coedge, edge,
// vertex, point, wire), the geometry subset, the "id" and colour attributes and transforms.
#include "kernel/sat/sat_body.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert.hxx>
#include <GeomLib_Tool.hxx>
#include <GeomProjLib.hxx>
#include <Geom2d_Curve.hxx>
#include <gp_Vec2d.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Adaptor3d_Curve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <gp_Circ.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <map>
#include <unordered_map>

#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_range.h"
#include "kernel/parallel_for.h"

namespace {
// Tests compare the fast path against the fixing: set, every body is fixed.
std::atomic<bool> gSatAlwaysHeal{false};
}  // namespace

// The flag is process-wide and atomic because BuildBody reads it on whichever thread loads a body,
// including the tasks of SatLoadBodiesOfMany. It affects bodies built after the store. BuildLoose
// does not look at it, since it sends a face through the fixing in any case.
void SatSetAlwaysHeal(bool always) { gSatAlwaysHeal.store(always); }

namespace {

// Writer::Attrib writes these two type names and Reader::Attributes compares against them.
// Changing one means that ids or colours in files saved earlier are no longer found, and unknown
// attribute kinds are passed over without an error.
constexpr const char* kIdAttrib = "id-tsl-attrib";
constexpr const char* kColorAttrib = "rgb_color-st-attrib";

// ---------------------------------------------------------------------------------------------
// Writing

struct Writer {
    // Major times 100 plus minor times 10, so 7.0 is 700. Every test against 700 in the writer
    // chooses between two token layouts, so slot numbers such as Base and EdgeCoedgeSlot must
    // change together with Hdr. SatWriteEntities fills this struct by position, which makes the
    // order of the members part of its contract.
    int32_t version;
    // The output file's own record list. A record's index here is the value other records use to
    // point at it, so records may not be reordered or removed once something refers to them.
    std::vector<SatRecord>& recs;
    TopTools_IndexedMapOfShape faceMap, edgeMap, vertexMap;
    // Kept in step with the indexed maps above. OCCT numbers map entries from 1, so the shape with
    // map index k has its record at position k - 1. The maps compare shapes without regard to
    // orientation, which is how both uses of an edge reach one record.
    std::vector<int> faceRec, edgeRec, vertexRec;
    // Filled by Coedge and AcornCoedge as coedges are made and read once by FinishRings, because
    // an edge's partners are not known until the last face using it has been written.
    std::unordered_map<int, std::vector<int>> coedgesOfEdge;  // edge record -> its coedges
    // The last attribute of each owner is remembered so that a new one can be linked at the tail
    // without walking the chain.
    std::unordered_map<int, int> firstAttrib, lastAttrib;      // owner record -> attrib chain

    // Appending may move the whole record list, so a token reference obtained from T before this
    // call must not be used after it. Indices stay valid, which is why the writer passes records
    // around as numbers.
    int New(const char* type) {
        recs.push_back(SatRecord{type, {}});
        return static_cast<int>(recs.size()) - 1;
    }
    // The reference lasts until the next New. Bs3Curve and Bs3Surface hold one over many pushes,
    // which works because nothing they call creates a record.
    std::vector<SatToken>& T(int idx) { return recs[static_cast<size_t>(idx)].tokens; }
    // The common start of every record: attribute pointer (patched later), then for 7.0 and
    // later the history number and the unused pointer.
    void Hdr(int idx) {
        // This has to be the first thing put into a record: Attrib overwrites token 0 of the
        // owner, and the fixed slots below count from the end of this header (one token before
        // 7.0, three from 7.0 on).
        T(idx).push_back(SatToken::Ptr(-1));
        if (version >= 700) {
            T(idx).push_back(SatToken::Int(-1));
            T(idx).push_back(SatToken::Ptr(-1));
        }
    }
    void Vec(int idx, const gp_XYZ& v) {
        T(idx).push_back(SatToken::Real(v.X()));
        T(idx).push_back(SatToken::Real(v.Y()));
        T(idx).push_back(SatToken::Real(v.Z()));
    }
    void Words(int idx, std::initializer_list<const char*> words) {
        for (const char* w : words) T(idx).push_back(SatToken::Word(w));
    }
    // Attribute records hang off their owner in a doubly linked chain.
    int Attrib(int owner, const char* type) {
        // The new record is linked to its predecessor both ways. From 7.0 on an attribute holds
        // three header tokens, then next in slot 3, previous in slot 4 and owner in slot 5; before
        // that next is in slot 1. The owner must already have its header, because the first
        // attribute is stored in the owner's token 0.
        int a = New(type);
        Hdr(a);
        auto it = lastAttrib.find(owner);
        int prev = it == lastAttrib.end() ? -1 : it->second;
        T(a).push_back(SatToken::Ptr(-1));    // next
        T(a).push_back(SatToken::Ptr(prev));  // previous
        T(a).push_back(SatToken::Ptr(owner));
        if (prev < 0) {
            firstAttrib[owner] = a;
            T(owner)[0] = SatToken::Ptr(a);
        } else {
            // The predecessor was written with a null next pointer, the right value while it was
            // last; now that slot is replaced by the new record's index.
            T(prev)[version >= 700 ? 3 : 1] = SatToken::Ptr(a);
        }
        lastAttrib[owner] = a;
        return a;
    }
    void IdAttrib(int owner, int32_t id) {
        // A negative id means that the shape has none, so no attribute is made and the reader
        // reports -1 for it again.
        if (id < 0) return;
        int a = Attrib(owner, kIdAttrib);
        T(a).push_back(SatToken::Int(id));
    }
    void ColorAttrib(int owner, const KernelRgb& c) {
        int a = Attrib(owner, kColorAttrib);
        T(a).push_back(SatToken::Real(c.r));
        T(a).push_back(SatToken::Real(c.g));
        T(a).push_back(SatToken::Real(c.b));
    }

    // The curve must not be periodic, as the word "open" is written without a test; Curve unwinds
    // periodic splines before calling this. Poles are not counted in the data: the reader works
    // their number out from the degree and the multiplicities.
    void Bs3Curve(int idx, const Handle(Geom_BSplineCurve)& c) {
        auto& t = T(idx);
        bool rational = c->IsRational();
        t.push_back(SatToken::Word(rational ? "nurbs" : "nubs"));
        t.push_back(SatToken::Int(c->Degree()));
        t.push_back(SatToken::Word("open"));
        t.push_back(SatToken::Int(c->NbKnots()));
        for (int k = 1; k <= c->NbKnots(); ++k) {
            int m = c->Multiplicity(k);
            // A clamped cubic with two knots has multiplicities 4 and 4 and is written with 3 and
            // 3. Reader::Bs3Curve adds the one back at both ends, so the two places have to agree.
            if (k == 1 || k == c->NbKnots()) m -= 1;  // the format keeps degree at the ends
            t.push_back(SatToken::Real(c->Knot(k)));
            t.push_back(SatToken::Int(m));
        }
        // Vec appends to the same token list as t, so each weight lands directly behind its own
        // pole, the order in which the reader takes them.
        for (int k = 1; k <= c->NbPoles(); ++k) {
            Vec(idx, c->Pole(k).XYZ());
            if (rational) t.push_back(SatToken::Real(c->Weight(k)));
        }
    }
    void Bs3Surface(int idx, const Handle(Geom_BSplineSurface)& s) {
        auto& t = T(idx);
        // Being rational in one direction is enough to write a weight for every pole, because the
        // data has a single word for the whole surface.
        bool rational = s->IsURational() || s->IsVRational();
        t.push_back(SatToken::Word(rational ? "nurbs" : "nubs"));
        t.push_back(SatToken::Int(s->UDegree()));
        t.push_back(SatToken::Int(s->VDegree()));
        Words(idx, {"open", "open", "full", "full"});
        t.push_back(SatToken::Int(s->NbUKnots()));
        t.push_back(SatToken::Int(s->NbVKnots()));
        for (int k = 1; k <= s->NbUKnots(); ++k) {
            int m = s->UMultiplicity(k) - ((k == 1 || k == s->NbUKnots()) ? 1 : 0);
            t.push_back(SatToken::Real(s->UKnot(k)));
            t.push_back(SatToken::Int(m));
        }
        for (int k = 1; k <= s->NbVKnots(); ++k) {
            int m = s->VMultiplicity(k) - ((k == 1 || k == s->NbVKnots()) ? 1 : 0);
            t.push_back(SatToken::Real(s->VKnot(k)));
            t.push_back(SatToken::Int(m));
        }
        // The u index is the outer loop and v runs fastest. Reader::Bs3Surface fills its pole grid
        // in the same nesting; swapping the loops in one place would transpose the surface.
        for (int i = 1; i <= s->NbUPoles(); ++i)
            for (int j = 1; j <= s->NbVPoles(); ++j) {
                Vec(idx, s->Pole(i, j).XYZ());
                if (rational) t.push_back(SatToken::Real(s->Weight(i, j)));
            }
    }

    // *flipped (when given) is set when the written surface's normal is the opposite of the
    // face's own surface, so the face's sense must be turned.
    int Surface(const TopoDS_Face& face, bool* flipped = nullptr) {
        // Cleared on entry so that the branches which keep the normal need not touch it. A caller
        // that passes null cannot learn of a turned normal, so in that case a left-handed
        // cylinder, cone, sphere or torus is written as a B-spline instead.
        if (flipped) *flipped = false;
        Handle(Geom_Surface) surf = BRep_Tool::Surface(face);
        if (surf.IsNull()) throw Standard_Failure("a face without a surface");
        GeomAdaptor_Surface a(surf);
        switch (a.GetType()) {
        case GeomAbs_Plane: {
            gp_Ax3 ax = a.Plane().Position();
            int r = New("plane-surface");
            Hdr(r);
            Vec(r, ax.Location().XYZ());
            // The normal is the cross product of the two in-plane directions rather than the axis
            // of the placement. For a left-handed placement that axis points against the surface's
            // real normal, while the product follows it, so a plane never has to report a flip.
            Vec(r, ax.XDirection().XYZ().Crossed(ax.YDirection().XYZ()));
            Vec(r, ax.XDirection().XYZ());
            Words(r, {"forward_v", "I", "I", "I", "I"});
            return r;
        }
        case GeomAbs_SurfaceOfExtrusion:
        case GeomAbs_Cylinder:
        case GeomAbs_Cone: {
            gp_Ax3 ax;
            double radius = 0.0;
            double angle = 0.0;
            if (a.GetType() == GeomAbs_SurfaceOfExtrusion) {
                // A circle swept along its own axis (an extruded circle) is a cylinder.
                Handle(Adaptor3d_Curve) basis = a.BasisCurve();
                // Any other swept profile leaves the switch here and ends in the B-spline
                // conversion at the bottom, as does a circle swept at a slant by the next test.
                if (basis.IsNull() || basis->GetType() != GeomAbs_Circle) break;
                const gp_Circ circle = basis->Circle();
                if (!circle.Axis().Direction().IsParallel(a.Direction(), 1e-12)) break;
                ax = gp_Ax3(circle.Position());
                radius = circle.Radius();
            } else {
                ax = a.GetType() == GeomAbs_Cylinder ? a.Cylinder().Position() : a.Cone().Position();
                radius = a.GetType() == GeomAbs_Cylinder ? a.Cylinder().Radius() : a.Cone().RefRadius();
                angle = a.GetType() == GeomAbs_Cylinder ? 0.0 : a.Cone().SemiAngle();
            }
            if (!ax.Direct() && flipped) {
                // A left-handed cylinder or cone is the right-handed one about the opposite axis
                // (a cone with its angle negated), whose normal points the other way.
                ax = gp_Ax3(ax.Location(), ax.Direction().Reversed(), ax.XDirection());
                angle = -angle;
                *flipped = true;
            }
            if (!ax.Direct()) break;
            gp_XYZ centre = ax.Location().XYZ();
            if (std::abs(radius) < 1e-9) {
                // Keep the base ellipse off the apex, on the side where the cone widens.
                const double side = angle < 0.0 ? -1.0 : 1.0;
                // At the apex the radius is zero and the base ellipse would have no direction.
                // Moving one unit along the slanted side gives a real circle of the same cone: at
                // 30 degrees the centre moves 0.866 along the axis and the radius becomes 0.5; at
                // -30 degrees it moves -0.866 and the radius is again 0.5.
                centre += ax.Direction().XYZ() * (std::cos(angle) * side);
                radius = std::sin(angle) * side;
            }
            int r = New("cone-surface");
            Hdr(r);
            Vec(r, centre);
            Vec(r, ax.Direction().XYZ());
            // The length of this vector carries the radius, and it is the length that
            // Reader::Surface uses; the separate radius at the end of the record is not read back.
            // A cylinder goes out as the same record with sine 0 and cosine 1.
            Vec(r, ax.XDirection().XYZ() * radius);
            T(r).push_back(SatToken::Real(1.0));
            Words(r, {"I", "I"});
            T(r).push_back(SatToken::Real(std::sin(angle)));
            T(r).push_back(SatToken::Real(std::cos(angle)));
            T(r).push_back(SatToken::Real(radius));
            Words(r, {"forward", "I", "I", "I", "I"});
            return r;
        }
        case GeomAbs_Sphere: {
            gp_Ax3 ax = a.Sphere().Position();
            if (!ax.Direct() && flipped) {
                // A left-handed sphere or torus is the right-handed one about the opposite
                // axis, whose normal points the other way (the corner patches of blends).
                ax = gp_Ax3(ax.Location(), ax.Direction().Reversed(), ax.XDirection());
                *flipped = true;
            }
            if (!ax.Direct()) break;
            int r = New("sphere-surface");
            Hdr(r);
            Vec(r, ax.Location().XYZ());
            T(r).push_back(SatToken::Real(a.Sphere().Radius()));
            // A sphere stores the equator direction before the pole, whereas a torus stores its
            // axis before the equator direction. Reader::Surface depends on both orders.
            Vec(r, ax.XDirection().XYZ());
            Vec(r, ax.Direction().XYZ());
            Words(r, {"forward_v", "I", "I", "I", "I"});
            return r;
        }
        case GeomAbs_Torus: {
            gp_Ax3 ax = a.Torus().Position();
            if (!ax.Direct() && flipped) {
                ax = gp_Ax3(ax.Location(), ax.Direction().Reversed(), ax.XDirection());
                *flipped = true;
            }
            if (!ax.Direct()) break;
            int r = New("torus-surface");
            Hdr(r);
            Vec(r, ax.Location().XYZ());
            Vec(r, ax.Direction().XYZ());
            T(r).push_back(SatToken::Real(a.Torus().MajorRadius()));
            T(r).push_back(SatToken::Real(a.Torus().MinorRadius()));
            Vec(r, ax.XDirection().XYZ());
            Words(r, {"forward_v", "I", "I", "I", "I"});
            return r;
        }
        default:
            break;
        }
        // Everything else goes as an exact B-spline.
        Handle(Geom_BSplineSurface) bs = Handle(Geom_BSplineSurface)::DownCast(surf);
        // A surface that is not a plain B-spline is cut to the face's parameter bounds before it
        // is converted, because the underlying surface may be endless. Only the part under the
        // face is written.
        if (bs.IsNull()) {
            double u1, u2, v1, v2;
            BRepTools::UVBounds(face, u1, u2, v1, v2);
            Handle(Geom_Surface) trimmed = new Geom_RectangularTrimmedSurface(surf, u1, u2, v1, v2);
            bs = GeomConvert::SurfaceToBSplineSurface(trimmed);
        } else {
            // The copy is needed because the unwinding below changes the surface in place, and
            // this handle is the one the body itself uses, possibly while another thread is saving
            // the same body.
            bs = Handle(Geom_BSplineSurface)::DownCast(bs->Copy());
        }
        if (bs.IsNull()) throw Standard_Failure("a surface that cannot be converted to a B-spline");
        // The record says "open" in both directions, so periodic knots have to be turned into
        // clamped ones first.
        if (bs->IsUPeriodic()) bs->SetUNotPeriodic();
        if (bs->IsVPeriodic()) bs->SetVNotPeriodic();
        int r = New("spline-surface");
        Hdr(r);
        Words(r, {"forward"});
        T(r).push_back(SatToken::Open());
        Words(r, {"exactsur"});
        Bs3Surface(r, bs);
        T(r).push_back(SatToken::Real(0.0));
        T(r).push_back(SatToken::Close());
        Words(r, {"I", "I", "I", "I"});
        return r;
    }

    // The curve of an edge (as its TShape runs, first to last parameter).
    int Curve(const TopoDS_Edge& edge, double& first, double& last) {
        // The parameter range comes back through first and last and describes the curve as it is
        // written, so Edge can store it beside the curve. For lines and conics it is the range of
        // the kernel edge unchanged.
        Handle(Geom_Curve) c = BRep_Tool::Curve(edge, first, last);
        if (c.IsNull()) throw Standard_Failure("an edge without a 3D curve");
        GeomAdaptor_Curve a(c);
        switch (a.GetType()) {
        case GeomAbs_Line: {
            gp_Ax1 ax = a.Line().Position();
            int r = New("straight-curve");
            Hdr(r);
            Vec(r, ax.Location().XYZ());
            Vec(r, ax.Direction().XYZ());
            Words(r, {"I", "I"});
            return r;
        }
        case GeomAbs_Circle:
        case GeomAbs_Ellipse: {
            gp_Ax2 ax = a.GetType() == GeomAbs_Circle ? a.Circle().Position() : a.Ellipse().Position();
            double major = a.GetType() == GeomAbs_Circle ? a.Circle().Radius() : a.Ellipse().MajorRadius();
            double minor = a.GetType() == GeomAbs_Circle ? major : a.Ellipse().MinorRadius();
            int r = New("ellipse-curve");
            Hdr(r);
            Vec(r, ax.Location().XYZ());
            Vec(r, ax.Direction().XYZ());
            Vec(r, ax.XDirection().XYZ() * major);
            // Radii of 5 and 3 give a major vector of length 5 and a ratio of 0.6. A circle gets
            // exactly 1, which the reader recognises and turns back into a circle.
            T(r).push_back(SatToken::Real(major > 0 ? minor / major : 1.0));
            Words(r, {"I", "I"});
            return r;
        }
        default:
            break;
        }
        // Trimming first limits the converted spline to the edge's own part of the curve.
        Handle(Geom_Curve) trimmed = new Geom_TrimmedCurve(c, first, last);
        Handle(Geom_BSplineCurve) bs = GeomConvert::CurveToBSplineCurve(trimmed);
        if (bs.IsNull()) throw Standard_Failure("a curve that cannot be converted to a B-spline");
        if (bs->IsPeriodic()) bs->SetNotPeriodic();
        // The range is read again from the spline, since conversion and unwinding may change it
        // and the edge record has to match the curve that was written.
        first = bs->FirstParameter();
        last = bs->LastParameter();
        int r = New("intcurve-curve");
        Hdr(r);
        Words(r, {"forward"});
        T(r).push_back(SatToken::Open());
        Words(r, {"exactcur"});
        Bs3Curve(r, bs);
        T(r).push_back(SatToken::Real(0.0));
        T(r).push_back(SatToken::Close());
        Words(r, {"I", "I"});
        return r;
    }

    int Vertex(const TopoDS_Vertex& v, int edgeRecord) {
        // Edges that meet at one kernel vertex share its record, which is what lets the reader
        // rebuild connected topology. The edge pointer therefore names just the first edge that
        // asked for the vertex.
        int k = vertexMap.FindIndex(v);
        if (k > 0) return vertexRec[static_cast<size_t>(k - 1)];
        int r = New("vertex");
        vertexMap.Add(v);
        // The map entry and this entry are added together, before the point record is made. Doing
        // one without the other would shift all later vertex lookups.
        vertexRec.push_back(r);
        Hdr(r);
        int p = New("point");
        Hdr(p);
        Vec(p, BRep_Tool::Pnt(v).XYZ());
        T(r).push_back(SatToken::Ptr(edgeRecord));
        T(r).push_back(SatToken::Ptr(p));
        return r;
    }

    int Edge(const TopoDS_Edge& anyEdge, const BodyData& body) {
        // The edge record describes the edge in its own direction, so the reversal is stripped
        // here and the first vertex is the start of the curve. The direction in which a loop uses
        // the edge is stored in the coedge.
        TopoDS_Edge e = TopoDS::Edge(anyEdge.Oriented(TopAbs_FORWARD));
        int k = edgeMap.FindIndex(e);
        if (k > 0) return edgeRec[static_cast<size_t>(k - 1)];
        int r = New("edge");
        edgeMap.Add(e);
        edgeRec.push_back(r);
        Hdr(r);
        double first = 0, last = 0;
        int curve = Curve(e, first, last);
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(e, v1, v2);
        // An endless or half-endless edge has a vertex missing. The exception reaches
        // SatWriteEntities, which gives up the whole save rather than leaving this edge out.
        if (v1.IsNull() || v2.IsNull()) throw Standard_Failure("an edge without vertices");
        int rv1 = Vertex(v1, r);
        int rv2 = Vertex(v2, r);
        T(r).push_back(SatToken::Ptr(rv1));
        if (version >= 700) T(r).push_back(SatToken::Real(first));
        T(r).push_back(SatToken::Ptr(rv2));
        if (version >= 700) T(r).push_back(SatToken::Real(last));
        T(r).push_back(SatToken::Ptr(-1));  // first coedge, patched
        T(r).push_back(SatToken::Ptr(curve));
        Words(r, {"forward"});
        if (version >= 700) T(r).push_back(SatToken::Str("unknown"));
        IdAttrib(r, body.IdOf(anyEdge));
        const KernelRgb* c = body.subColors.Seek(anyEdge);
        if (c) ColorAttrib(r, *c);
        return r;
    }
    // Counted from the order in which Edge pushes its tokens. From 7.0 on: three header tokens,
    // start vertex 3, its parameter 4, end vertex 5, its parameter 6, coedge 7. Earlier: header 0,
    // vertices 1 and 2, coedge 3. AcornCoedge follows the same order so that FinishRings can patch
    // both kinds.
    size_t EdgeCoedgeSlot() const { return version >= 700 ? 7 : 3; }

    // A coedge ring member for an edge used in a loop or a wire.
    int Coedge(const TopoDS_Edge& oriented, int owner, const BodyData& body) {
        // The edge is written, or found, before the coedge so that its index is known. The three
        // null pointers pushed below are placeholders: ChainCoedges sets next and previous, and
        // FinishRings sets the partner.
        int e = Edge(oriented, body);
        int c = New("coedge");
        Hdr(c);
        T(c).push_back(SatToken::Ptr(-1));  // next
        T(c).push_back(SatToken::Ptr(-1));  // previous
        T(c).push_back(SatToken::Ptr(-1));  // partner
        T(c).push_back(SatToken::Ptr(e));
        Words(c, {oriented.Orientation() == TopAbs_REVERSED ? "reversed" : "forward"});
        T(c).push_back(SatToken::Ptr(owner));
        T(c).push_back(SatToken::Ptr(-1));  // no parameter-space curve
        coedgesOfEdge[e].push_back(c);
        return c;
    }
    // A lone vertex: an edge without a curve that starts and ends at it, used by one coedge.
    int AcornCoedge(const TopoDS_Vertex& v, int owner) {
        // This edge has no kernel counterpart, so it is not entered in edgeMap, and each lone
        // vertex gets an edge record of its own. The null curve pointer is the mark by which
        // Reader::AcornVertex recognises it.
        int r = New("edge");
        Hdr(r);
        int rv = Vertex(v, r);
        T(r).push_back(SatToken::Ptr(rv));
        if (version >= 700) T(r).push_back(SatToken::Real(0.0));
        T(r).push_back(SatToken::Ptr(rv));
        if (version >= 700) T(r).push_back(SatToken::Real(0.0));
        T(r).push_back(SatToken::Ptr(-1));  // first coedge, patched
        T(r).push_back(SatToken::Ptr(-1));  // no curve
        Words(r, {"forward"});
        if (version >= 700) T(r).push_back(SatToken::Str("unknown"));
        int c = New("coedge");
        Hdr(c);
        for (int k = 0; k < 3; ++k) T(c).push_back(SatToken::Ptr(-1));  // next, previous, partner
        T(c).push_back(SatToken::Ptr(r));
        Words(c, {"forward"});
        T(c).push_back(SatToken::Ptr(owner));
        T(c).push_back(SatToken::Ptr(-1));
        coedgesOfEdge[r].push_back(c);
        return c;
    }
    // The slot right after the header. Lumps, shells, faces, loops, coedges and wires all keep
    // their next pointer there, so sibling chains can be patched with one expression; a coedge has
    // previous and partner in the two slots that follow.
    size_t Base() const { return version >= 700 ? 3 : 1; }
    void ChainCoedges(const std::vector<int>& cs) {
        for (size_t k = 0; k < cs.size(); ++k) {
            // The indices wrap round to make a closed ring. With three coedges the last points to
            // the first and the first has index (0 + 3 - 1) % 3 = 2 as its previous; a single
            // coedge points to itself both ways, which is how the reader sees the end of a
            // one-edge loop.
            T(cs[k])[Base()] = SatToken::Ptr(cs[(k + 1) % cs.size()]);
            T(cs[k])[Base() + 1] = SatToken::Ptr(cs[(k + cs.size() - 1) % cs.size()]);
        }
    }

    int Face(const TopoDS_Face& face, int shell, const BodyData& body) {
        int f = New("face");
        Hdr(f);
        std::vector<int> loops;
        for (TopoDS_Iterator wi(face); wi.More(); wi.Next()) {
            if (wi.Value().ShapeType() != TopAbs_WIRE) continue;
            TopoDS_Wire w = TopoDS::Wire(wi.Value());
            int loop = New("loop");
            Hdr(loop);
            std::vector<TopoDS_Edge> edges;
            int total = 0;
            // The wire explorer follows edges from vertex to vertex and stops at a gap, so its
            // count is compared with the number of edges stored. If they differ, the edges are
            // taken in stored order instead: none is lost, but they may then not run end to end.
            for (TopoDS_Iterator ei(w); ei.More(); ei.Next()) ++total;
            for (BRepTools_WireExplorer we(w, face); we.More(); we.Next()) edges.push_back(we.Current());
            if (static_cast<int>(edges.size()) != total) {
                edges.clear();
                for (TopExp_Explorer ex(w, TopAbs_EDGE); ex.More(); ex.Next()) edges.push_back(TopoDS::Edge(ex.Current()));
            }
            std::vector<int> cs;
            for (const TopoDS_Edge& e : edges) {
                if (BRep_Tool::Degenerated(e)) continue;
                // The explorer gives each edge as it runs along the oriented face (the face
                // on its left seen from the face's own side), which is the coedge's sense.
                cs.push_back(Coedge(e, loop, body));
            }
            if (cs.empty()) {
                // The loop record is still the last one here, as no coedge was made and so nothing
                // was added after it; that is why it can be taken off without disturbing any
                // index. This happens for a wire made solely of degenerated edges, such as one
                // that is collapsed into a pole.
                recs.pop_back();
                continue;
            }
            ChainCoedges(cs);
            T(loop).push_back(SatToken::Ptr(-1));  // next loop
            T(loop).push_back(SatToken::Ptr(cs.front()));
            T(loop).push_back(SatToken::Ptr(f));
            loops.push_back(loop);
        }
        // Loops are linked after all of them exist; the last keeps its null next pointer. The same
        // is done for faces, shells, lumps and wires further up.
        for (size_t k = 0; k + 1 < loops.size(); ++k) T(loops[k])[Base()] = SatToken::Ptr(loops[k + 1]);
        bool flipped = false;
        int surf = Surface(face, &flipped);
        T(f).push_back(SatToken::Ptr(-1));  // next face
        T(f).push_back(SatToken::Ptr(loops.empty() ? -1 : loops.front()));
        T(f).push_back(SatToken::Ptr(shell));
        T(f).push_back(SatToken::Ptr(-1));  // subshell
        T(f).push_back(SatToken::Ptr(surf));
        // The sense turns when exactly one of the two conditions holds. A reversed face on a
        // left-handed sphere has its surface written with the opposite normal, so both hold and
        // the face goes out as "forward".
        Words(f, {(face.Orientation() == TopAbs_REVERSED) != flipped ? "reversed" : "forward", "single"});
        IdAttrib(f, body.IdOf(face));
        const KernelRgb* c = body.subColors.Seek(face);
        if (c) ColorAttrib(f, *c);
        return f;
    }

    int Shell(const std::vector<TopoDS_Face>& faces, int lump, const BodyData& body) {
        int s = New("shell");
        Hdr(s);
        std::vector<int> fs;
        // The shell's index is handed to its faces before the shell record is complete, which is
        // enough for their owner pointers; the shell's own pointer to the first face is added
        // afterwards.
        for (const TopoDS_Face& f : faces) fs.push_back(Face(f, s, body));
        for (size_t k = 0; k + 1 < fs.size(); ++k) T(fs[k])[Base()] = SatToken::Ptr(fs[k + 1]);
        T(s).push_back(SatToken::Ptr(-1));  // next shell
        T(s).push_back(SatToken::Ptr(-1));  // subshell
        T(s).push_back(SatToken::Ptr(fs.empty() ? -1 : fs.front()));
        T(s).push_back(SatToken::Ptr(-1));  // wire
        T(s).push_back(SatToken::Ptr(lump));
        return s;
    }

    void Body(int b, const BodyData& body) {
        // Record b exists already and has its header, made by SatWriteEntities so that the bodies
        // stand first in the file. This method adds the three pointers behind that header, and the
        // attributes.
        const TopoDS_Shape& shape = body.Shape();
        std::vector<std::vector<std::vector<TopoDS_Face>>> lumps;  // lump -> shells -> faces
        auto facesOf = [](const TopoDS_Shape& s) {
            std::vector<TopoDS_Face> v;
            for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) v.push_back(TopoDS::Face(ex.Current()));
            return v;
        };
        // Each solid becomes a lump. The explorers below name a type to stay out of, so a shell
        // inside a solid, a face inside a shell, an edge of a face and a vertex of an edge are not
        // collected a second time as loose parts.
        for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) {
            std::vector<std::vector<TopoDS_Face>> shells;
            for (TopExp_Explorer sx(ex.Current(), TopAbs_SHELL); sx.More(); sx.Next()) shells.push_back(facesOf(sx.Current()));
            lumps.push_back(shells);
        }
        for (TopExp_Explorer ex(shape, TopAbs_SHELL, TopAbs_SOLID); ex.More(); ex.Next())
            lumps.push_back({facesOf(ex.Current())});
        std::vector<TopoDS_Face> loose;
        for (TopExp_Explorer ex(shape, TopAbs_FACE, TopAbs_SHELL); ex.More(); ex.Next()) loose.push_back(TopoDS::Face(ex.Current()));
        // Faces outside any shell are put together in one lump with one shell, so they come back
        // from the file as a shell rather than as separate faces.
        if (!loose.empty()) lumps.push_back({loose});
        std::vector<TopoDS_Edge> freeEdges;
        for (TopExp_Explorer ex(shape, TopAbs_EDGE, TopAbs_FACE); ex.More(); ex.Next()) freeEdges.push_back(TopoDS::Edge(ex.Current()));
        std::vector<TopoDS_Vertex> acorns;  // loose vertices: wires of one geometry-free edge
        for (TopExp_Explorer ex(shape, TopAbs_VERTEX, TopAbs_EDGE); ex.More(); ex.Next())
            acorns.push_back(TopoDS::Vertex(ex.Current()));
        if (lumps.empty() && freeEdges.empty() && acorns.empty()) throw Standard_Failure("an empty body");

        std::vector<int> ls;
        for (const auto& shells : lumps) {
            int l = New("lump");
            Hdr(l);
            std::vector<int> ss;
            for (const auto& faces : shells) ss.push_back(Shell(faces, l, body));
            for (size_t k = 0; k + 1 < ss.size(); ++k) T(ss[k])[Base()] = SatToken::Ptr(ss[k + 1]);
            T(l).push_back(SatToken::Ptr(-1));
            T(l).push_back(SatToken::Ptr(ss.empty() ? -1 : ss.front()));
            T(l).push_back(SatToken::Ptr(b));
            ls.push_back(l);
        }
        for (size_t k = 0; k + 1 < ls.size(); ++k) T(ls[k])[Base()] = SatToken::Ptr(ls[k + 1]);
        std::vector<int> ws;
        // Each free edge gets a wire with a ring of one coedge. A connected wire of four edges is
        // therefore written as four wires; they still share vertex records where they meet.
        for (const TopoDS_Edge& e : freeEdges) {
            int w = New("wire");
            Hdr(w);
            int c = Coedge(e, w, body);
            ChainCoedges({c});
            T(w).push_back(SatToken::Ptr(-1));
            T(w).push_back(SatToken::Ptr(c));
            T(w).push_back(SatToken::Ptr(b));
            ws.push_back(w);
        }
        for (const TopoDS_Vertex& v : acorns) {
            int w = New("wire");
            Hdr(w);
            int c = AcornCoedge(v, w);
            ChainCoedges({c});
            T(w).push_back(SatToken::Ptr(-1));
            T(w).push_back(SatToken::Ptr(c));
            T(w).push_back(SatToken::Ptr(b));
            ws.push_back(w);
        }
        for (size_t k = 0; k + 1 < ws.size(); ++k) T(ws[k])[Base()] = SatToken::Ptr(ws[k + 1]);
        T(b).push_back(SatToken::Ptr(ls.empty() ? -1 : ls.front()));
        T(b).push_back(SatToken::Ptr(ws.empty() ? -1 : ws.front()));
        T(b).push_back(SatToken::Ptr(-1));  // no transform: the geometry is in world space
        // The body's own id is stored just for a body without faces and edges, for example one of
        // lone vertices. Otherwise the ids travel on the face and edge records.
        if (body.ownId >= 0 && body.Faces().IsEmpty() && body.Edges().IsEmpty()) IdAttrib(b, body.ownId);
        if (body.hasColor) ColorAttrib(b, body.color);
    }

    void FinishRings() {
        // This runs once, after the last body, because the edge map is shared by all bodies of the
        // save. The hash map's order does not matter here, as existing slots are overwritten and
        // no record is added.
        for (auto& [e, cs] : coedgesOfEdge) {
            // The first coedge becomes the edge's entry point. Two coedges point at each other,
            // three form a ring 0, 1, 2, 0, and a single one keeps a null partner, as on the
            // border of an open shell.
            T(e)[EdgeCoedgeSlot()] = SatToken::Ptr(cs.front());
            for (size_t k = 0; k < cs.size(); ++k)
                T(cs[k])[Base() + 2] = SatToken::Ptr(cs.size() > 1 ? cs[(k + 1) % cs.size()] : -1);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Reading

struct Unsupported : Standard_Failure {
    // Raised for data that can be read but has no equivalent here, as distinct from the "damaged
    // SAT record" of Cur. It derives from the general OCCT failure, so handlers for that catch it
    // too.
    explicit Unsupported(const char* what) : Standard_Failure(what) {}
};

// A forward cursor over the tokens of one record. The typed readers throw when the token is of
// another kind or the record has ended, so the parsing code can list its reads in order without
// checking each. It refers to the tokens and does not copy them, so the file must outlive it.
struct Cur {
    const std::vector<SatToken>& t;
    size_t k;

    [[noreturn]] static void Bad() { throw Standard_Failure("damaged SAT record"); }
    bool More() const { return k < t.size(); }
    const SatToken& Peek() const { if (k >= t.size()) Bad(); return t[k]; }
    int64_t Ptr() { const SatToken& x = Peek(); if (x.kind != SatTokKind::Pointer) Bad(); ++k; return x.i; }
    int64_t Int() {
        const SatToken& x = Peek();
        if (x.kind == SatTokKind::Int) { ++k; return x.i; }
        // Whole numbers stored as reals are accepted and rounded to the nearest. The limit also
        // turns away infinities and NaN, for which the comparison is false, before the conversion
        // to an integer.
        if (x.kind == SatTokKind::Real && std::abs(x.d[0]) < 2e9) { ++k; return static_cast<int64_t>(std::llround(x.d[0])); }
        Bad();
    }
    // Numbers beyond this size (and infinities, NaNs) are damage: geometry made from them
    // sends the kernel's periodic adjustments into endless loops.
    static constexpr double kLargest = 1e15;
    // Num and Vec pass their values through here, so coordinates, knots, weights, radii and edge
    // parameters built from them are finite and within the limit.
    static double Checked(double v) {
        if (!std::isfinite(v) || std::abs(v) > kLargest) Bad();
        return v;
    }
    double Num() {
        const SatToken& x = Peek();
        if (x.kind == SatTokKind::Int) { ++k; return Checked(static_cast<double>(x.i)); }
        if (x.kind == SatTokKind::Real) { ++k; return Checked(x.d[0]); }
        Bad();
    }
    // A test without reading, for values that may be left out. Edge parameters are recognised this
    // way from the tokens themselves and not from the version.
    bool IsNum() const { return More() && (t[k].kind == SatTokKind::Int || t[k].kind == SatTokKind::Real); }
    // The tokens left in the record: a count read from it must be one the rest can hold.
    int64_t Left() const { return static_cast<int64_t>(t.size() - std::min(k, t.size())); }
    gp_XYZ Vec() {
        const SatToken& x = Peek();
        // A point may be one token holding three values or three separate numbers, which is what
        // the writer produces. Pole counts are therefore checked against one token per pole, the
        // smallest a pole can take.
        if (x.kind == SatTokKind::Position) { ++k; return gp_XYZ(Checked(x.d[0]), Checked(x.d[1]), Checked(x.d[2])); }
        double a = Num(), b = Num(), c = Num();
        return gp_XYZ(a, b, c);
    }
    // A two-valued word; true for the second value (reversed, double, ...).
    bool Flag(std::initializer_list<const char*> trueWords) {
        const SatToken& x = Peek();
        ++k;
        if (x.kind == SatTokKind::Logical) return x.i != 0;
        if (x.kind == SatTokKind::Ident) {
            // Words that are not listed count as false without a complaint, so "forward" and an
            // unknown word give the same answer. A token that is neither a word nor a logical
            // value is damage.
            for (const char* w : trueWords) if (x.text == w) return true;
            return false;
        }
        Bad();
    }
    void Skip() { if (k < t.size()) ++k; }
};

struct Reader {
    // The Reader keeps a reference, so the file has to outlive it. SatReadBodies and
    // SatReadTopShapes fill the members by position, so new ones belong behind those that the
    // initialiser lists name.
    const SatFile& f;
    int32_t version;
    double tol;
    // Keyed by record index, these two caches make coedges that name the same edge record share
    // one kernel edge. Without that sharing, neighbouring faces would not be connected and no
    // shell would count as closed. BuildBody and BuildLoose empty them first, so shapes are not
    // shared between bodies.
    std::unordered_map<int64_t, TopoDS_Vertex> vertices;
    std::unordered_map<int64_t, TopoDS_Edge> edges;
    // Files written before loops followed their face's sense: the coedges of a reversed face
    // run as for the forward face.
    bool loopsOfForwardFace = false;
    // The loops of the body being built run as the file's faces are oriented (see BuildBody).
    bool sensesSettled = false;
    // Holds the shapes as first built, before any fixing. Finish follows each through the
    // replacements to find which final face or edge gets the record's id and colour.
    std::vector<std::pair<TopoDS_Shape, int64_t>> owners;  // built shape -> its record

    const SatRecord& Rec(int64_t idx, const char* type = nullptr) const {
        // The sign is tested before the cast, because a null pointer is -1 and would become a huge
        // index. Following a null pointer where a record is required therefore ends in this
        // exception.
        if (idx < 0 || static_cast<uint64_t>(idx) >= f.records.size()) throw Standard_Failure("a SAT pointer out of range");
        const SatRecord& r = f.records[static_cast<size_t>(idx)];
        if (type && r.type != type) throw Standard_Failure("a SAT pointer to the wrong kind of record");
        return r;
    }
    Cur Body(const SatRecord& r) const {
        Cur c{r.tokens, 0};
        // Leaves the cursor on the first token behind the header, the counterpart of Writer::Hdr.
        // The two extra tokens from 7.0 on are skipped only if they are of the expected kind.
        c.Ptr();
        if (version >= 700) {
            if (c.More() && c.Peek().kind == SatTokKind::Int) c.Skip();
            if (c.More() && c.Peek().kind == SatTokKind::Pointer) c.Skip();
        }
        return c;
    }

    static Handle(Geom_BSplineCurve) Bs3Curve(Cur& c) {
        // The cursor must stand on the "nubs" or "nurbs" word, where FindSpline leaves it.
        const SatToken& w = c.Peek();
        c.Skip();
        bool rational = w.text == "nurbs";
        int deg = static_cast<int>(c.Int());
        if (c.More() && c.Peek().kind == SatTokKind::Ident) c.Skip();  // open / closed / periodic
        int64_t nk = c.Int();
        // The limits come before the arrays are allocated, so a damaged count cannot ask for a
        // huge amount of memory. Each knot takes two tokens, a value and a multiplicity, hence the
        // comparison with twice the count; 25 is the highest degree an OCCT B-spline accepts.
        if (deg < 1 || deg > 25 || nk < 2 || nk > 100000 || 2 * nk > c.Left()) Cur::Bad();
        TColStd_Array1OfReal knots(1, static_cast<int>(nk));
        TColStd_Array1OfInteger mults(1, static_cast<int>(nk));
        int64_t poles = 0;
        for (int k = 1; k <= nk; ++k) {
            knots(k) = c.Num();
            int64_t m = c.Int();
            // Puts back the one that the format leaves out at both ends. For a cubic with two
            // knots, 3 and 3 become 4 and 4; their sum 8, less degree plus one, gives 4 poles.
            if (k == 1 || k == nk) m += 1;
            if (m < 1 || m > deg + 1) Cur::Bad();
            mults(k) = static_cast<int>(m);
            poles += m;
        }
        poles -= deg + 1;
        // A second check before allocating, now for the poles: the rest of the record must hold at
        // least one token for each.
        if (poles < 2 || poles > 1000000 || poles > c.Left()) Cur::Bad();
        TColgp_Array1OfPnt p(1, static_cast<int>(poles));
        TColStd_Array1OfReal wts(1, static_cast<int>(poles));
        for (int k = 1; k <= poles; ++k) {
            p(k) = gp_Pnt(c.Vec());
            wts(k) = rational ? c.Num() : 1.0;
        }
        return rational ? new Geom_BSplineCurve(p, wts, knots, mults, deg) : new Geom_BSplineCurve(p, knots, mults, deg);
    }
    static Handle(Geom_BSplineSurface) Bs3Surface(Cur& c) {
        const SatToken& w = c.Peek();
        c.Skip();
        bool rational = w.text == "nurbs";
        int du = static_cast<int>(c.Int()), dv = static_cast<int>(c.Int());
        while (c.More() && c.Peek().kind == SatTokKind::Ident) c.Skip();  // closure and singularity words
        int64_t nu = c.Int(), nv = c.Int();
        if (du < 1 || dv < 1 || du > 25 || dv > 25 || nu < 2 || nv < 2 || nu > 10000 || nv > 10000 ||
            2 * (nu + nv) > c.Left())
            Cur::Bad();
        // Reads one direction's knots with the same end rule as the curve reader and returns the
        // number of poles they imply. It moves the shared cursor, so the u call has to come before
        // the v call.
        auto knotsOf = [&](int64_t n, int deg, TColStd_Array1OfReal& kn, TColStd_Array1OfInteger& mu) {
            int64_t poles = 0;
            for (int k = 1; k <= n; ++k) {
                kn(k) = c.Num();
                int64_t m = c.Int() + ((k == 1 || k == n) ? 1 : 0);
                if (m < 1 || m > deg + 1) Cur::Bad();
                mu(k) = static_cast<int>(m);
                poles += m;
            }
            return poles - deg - 1;
        };
        TColStd_Array1OfReal ku(1, static_cast<int>(nu)), kv(1, static_cast<int>(nv));
        TColStd_Array1OfInteger mu(1, static_cast<int>(nu)), mv(1, static_cast<int>(nv));
        int64_t pu = knotsOf(nu, du, ku, mu), pv = knotsOf(nv, dv, kv, mv);
        // The product is formed in 64 bits. With at most 10000 knots of multiplicity 26 a
        // direction can claim up to 260000 poles, and the product of two such numbers would not
        // fit in 32 bits.
        if (pu < 2 || pv < 2 || pu * pv > 4000000 || pu * pv > c.Left()) Cur::Bad();
        TColgp_Array2OfPnt p(1, static_cast<int>(pu), 1, static_cast<int>(pv));
        TColStd_Array2OfReal wts(1, static_cast<int>(pu), 1, static_cast<int>(pv));
        for (int i = 1; i <= pu; ++i)
            for (int j = 1; j <= pv; ++j) {
                p(i, j) = gp_Pnt(c.Vec());
                wts(i, j) = rational ? c.Num() : 1.0;
            }
        return rational ? new Geom_BSplineSurface(p, wts, ku, kv, mu, mv, du, dv)
                        : new Geom_BSplineSurface(p, ku, kv, mu, mv, du, dv);
    }
    // Moves to the B-spline data inside a subtype block; false when there is none.
    static bool FindSpline(Cur& c) {
        // Skips whatever wraps the spline, such as a sense word, the opening of the block and
        // "exactcur", and stops on the spline word without consuming it. The first spline found in
        // the record is the one used.
        for (; c.More(); c.Skip()) {
            const SatToken& x = c.Peek();
            if (x.kind == SatTokKind::Ident && (x.text == "nubs" || x.text == "nurbs")) return true;
        }
        return false;
    }

    Handle(Geom_Curve) Curve(int64_t idx) {
        // No type is demanded here because the record's type selects the kind of curve below.
        const SatRecord& r = Rec(idx);
        Cur c = Body(r);
        if (r.type == "straight-curve") {
            gp_Pnt root(c.Vec());
            gp_Dir dir(c.Vec());
            return new Geom_Line(root, dir);
        }
        if (r.type == "ellipse-curve") {
            gp_Pnt centre(c.Vec());
            gp_Vec normal(c.Vec());
            gp_Vec major(c.Vec());
            double ratio = c.Num();
            double a = major.Magnitude();
            // An ellipse whose minor radius is below the file's resolution is a segment: damage
            // (the face fixing loops without end on its parameter-space curve).
            const double resolution = std::max(f.header.resabs, 1e-7);
            // The conditions are written as negated comparisons so that a value that does not
            // compare counts as damage as well. With a resolution of 1e-6, a major radius of 2 and
            // a ratio of 1e-7 give a minor radius of 2e-7, which is refused.
            if (!(a > resolution) || !(ratio > 0) || !(a * ratio > resolution)) Cur::Bad();
            gp_Ax2 ax(centre, gp_Dir(normal), gp_Dir(major));
            // A ratio of one within rounding becomes a true circle, so later tests for circles
            // recognise it. A ratio above one is refused next because the kernel's ellipse needs
            // its major radius to be the larger.
            if (std::abs(ratio - 1.0) < 1e-12) return new Geom_Circle(ax, a);
            if (ratio > 1.0) throw Unsupported("an ellipse with a minor axis longer than its major axis");
            return new Geom_Ellipse(ax, a, a * ratio);
        }
        if (r.type == "intcurve-curve") {
            if (!FindSpline(c)) throw Unsupported("an intcurve without a B-spline");
            return Bs3Curve(c);
        }
        throw Unsupported(("the curve kind " + r.type).c_str());
    }

    Handle(Geom_Surface) Surface(int64_t idx) {
        const SatRecord& r = Rec(idx);
        Cur c = Body(r);
        if (r.type == "plane-surface") {
            gp_Pnt root(c.Vec());
            gp_Dir n(c.Vec());
            gp_Vec u(c.Vec());
            // If the stored u direction is missing or lies along the normal it cannot define the
            // axes, and the kernel then picks an x direction for itself. The plane stays the same,
            // only its parameters differ.
            gp_Ax3 ax = u.Magnitude() > 1e-12 && !gp_Dir(u).IsParallel(n, 1e-9) ? gp_Ax3(root, n, gp_Dir(u)) : gp_Ax3(root, n);
            return new Geom_Plane(ax);
        }
        if (r.type == "cone-surface") {
            gp_Pnt centre(c.Vec());
            gp_Dir n(c.Vec());
            gp_Vec major(c.Vec());
            c.Num();  // ratio (elliptic cones are not kept apart)
            while (c.More() && c.Peek().kind == SatTokKind::Ident) c.Skip();
            double s = c.Num(), co = c.Num();
            double radius = major.Magnitude();
            if (radius < 1e-12) Cur::Bad();
            gp_Ax3 ax(centre, n, gp_Dir(major));
            // A cone with practically no half angle is a cylinder and has to be built as one,
            // since the kernel refuses a cone of zero angle.
            if (std::abs(s) < 1e-12) return new Geom_CylindricalSurface(ax, radius);
            double angle = std::atan2(s, std::abs(co));
            return new Geom_ConicalSurface(ax, angle, radius);
        }
        if (r.type == "sphere-surface") {
            gp_Pnt centre(c.Vec());
            double radius = c.Num();
            gp_Dir x(c.Vec());
            gp_Dir pole(c.Vec());
            if (std::abs(radius) < 1e-12) Cur::Bad();
            return new Geom_SphericalSurface(gp_Ax3(centre, pole, x), std::abs(radius));
        }
        if (r.type == "torus-surface") {
            gp_Pnt centre(c.Vec());
            gp_Dir n(c.Vec());
            double major = c.Num(), minor = c.Num();
            gp_Dir x(c.Vec());
            if (major <= 0 || minor <= 0) throw Unsupported("a degenerate torus");
            return new Geom_ToroidalSurface(gp_Ax3(centre, n, x), major, minor);
        }
        if (r.type == "spline-surface") {
            // Spline surfaces defined by other means, with no B-spline data in the record, are
            // reported as unsupported.
            if (!FindSpline(c)) throw Unsupported("a spline surface without an exact B-spline");
            return Bs3Surface(c);
        }
        throw Unsupported(("the surface kind " + r.type).c_str());
    }

    TopoDS_Vertex Vertex(int64_t idx) {
        auto it = vertices.find(idx);
        if (it != vertices.end()) return it->second;
        Cur c = Body(Rec(idx, "vertex"));
        c.Ptr();  // an edge
        Cur p = Body(Rec(c.Ptr(), "point"));
        TopoDS_Vertex v;
        // The vertex tolerance is the reader's general one, as is that of edges and faces. The
        // position lies in a separate point record, which is read through the vertex.
        BRep_Builder().MakeVertex(v, gp_Pnt(p.Vec()), tol);
        vertices[idx] = v;
        owners.emplace_back(v, idx);
        return v;
    }

    static double ParamOf(const Handle(Geom_Curve)& curve, const gp_Pnt& p) {
        double u = 0;
        // The distance limit is so large that a vertex somewhat away from the curve still gets the
        // parameter of its projection. The exception is left for a projection that finds nothing.
        if (!GeomLib_Tool::Parameter(curve, p, 1e30, u)) throw Standard_Failure("a vertex off its edge's curve");
        return u;
    }

    TopoDS_Edge Edge(int64_t idx) {
        auto it = edges.find(idx);
        if (it != edges.end()) return it->second;
        Cur c = Body(Rec(idx, "edge"));
        int64_t rv1 = c.Ptr();
        // Whether parameters are stored is judged from the token behind the start vertex, so files
        // with and without them are read alike.
        bool hasParams = c.IsNum();
        double t1 = hasParams ? c.Num() : 0.0;
        int64_t rv2 = c.Ptr();
        double t2 = hasParams ? c.Num() : 0.0;
        c.Ptr();  // a coedge
        int64_t rc = c.Ptr();
        bool reversed = c.Flag({"reversed"});
        Handle(Geom_Curve) curve = Curve(rc);
        TopoDS_Vertex v1 = Vertex(rv1), v2 = Vertex(rv2);
        if (reversed) {
            // The curve is turned round and its parameters with it, so that the kernel edge always
            // runs along its curve.
            double a = curve->ReversedParameter(t1), b = curve->ReversedParameter(t2);
            curve = curve->Reversed();
            t1 = a;
            t2 = b;
            // Parameters that no longer rise are dropped and found again from the vertices. On a
            // line, 0 and 5 become 0 and -5 after the reversal, so both ends are projected onto
            // the turned line instead.
            hasParams = hasParams && t1 < t2;
        }
        if (!hasParams && rv1 == rv2 && !curve->IsPeriodic()) {
            // A closed edge on a closed but not periodic curve (a spline loop): all of it.
            t1 = curve->FirstParameter();
            t2 = curve->LastParameter();
        } else if (!hasParams) {
            t1 = ParamOf(curve, BRep_Tool::Pnt(v1));
            // One vertex at both ends gives two equal parameters and a span of zero, which the
            // periodic branch below turns into a full turn.
            t2 = rv1 == rv2 ? t1 : ParamOf(curve, BRep_Tool::Pnt(v2));
        }
        if (curve->IsPeriodic()) {
            // Both ends into one period from the curve's start, without stepping loops.
            const double period = curve->Period();
            const double first = curve->FirstParameter();
            if (!(period > 0.0) || !std::isfinite(period)) throw Standard_Failure("a periodic curve without a period");
            const double span = t2 - t1;
            // A start within four periods is left as it is. Beyond that the remainder is used;
            // fmod keeps the sign of its argument, so a start below the curve's first parameter
            // needs one period added.
            if (std::abs(t1 - first) > 4.0 * period) {
                t1 = first + std::fmod(t1 - first, period);
                if (t1 < first) t1 += period;
            }
            double rest = span;
            // A span of zero, from a closed circle, leaves a remainder of zero and becomes one
            // whole period. A span of minus a quarter turn becomes three quarters of a turn
            // forward. A span that is already positive and not longer than a period passes
            // unchanged.
            if (!(span > 0.0 && span <= period + 1e-9)) {
                rest = std::fmod(span, period);
                if (rest <= 1e-12) rest += period;
            }
            t2 = t1 + rest;
        }
        // This catches a non-periodic edge whose ends meet or run backwards, and in its negated
        // form a range that does not compare.
        if (!(t2 > t1)) throw Standard_Failure("an edge with an empty parameter range");
        TopoDS_Edge e;
        BRep_Builder bb;
        bb.MakeEdge(e, curve, tol);
        // The kernel's convention is that an edge starts at its forward vertex and ends at its
        // reversed one. The edge itself is stored forward; CoedgeEdge hands out oriented copies
        // that share it.
        bb.Add(e, v1.Oriented(TopAbs_FORWARD));
        bb.Add(e, v2.Oriented(TopAbs_REVERSED));
        bb.Range(e, t1, t2);
        edges[idx] = e;
        owners.emplace_back(e, idx);
        return e;
    }

    // The coedges of a loop or wire, first to last.
    std::vector<int64_t> CoedgeChain(int64_t first) {
        std::vector<int64_t> out;
        int64_t k = first;
        while (k >= 0) {
            // A ring that runs back into itself anywhere but at its first coedge would never end.
            // A chain cannot have more members than the file has records, so passing that number
            // proves the damage.
            if (out.size() > f.records.size()) throw Standard_Failure("a coedge chain that does not close");
            out.push_back(k);
            Cur c = Body(Rec(k, "coedge"));
            k = c.Ptr();
            // A ring ends on returning to its start, an open chain on a null next pointer; both
            // are accepted.
            if (k == first) break;
        }
        return out;
    }
    // The vertex record of a coedge whose edge has no curve (a lone vertex), else -1.
    int64_t AcornVertex(int64_t k) {
        Cur c = Body(Rec(k, "coedge"));
        c.Ptr(); c.Ptr(); c.Ptr();
        Cur e = Body(Rec(c.Ptr(), "edge"));
        int64_t rv1 = e.Ptr();
        if (e.IsNum()) e.Skip();
        e.Ptr();
        if (e.IsNum()) e.Skip();
        e.Ptr();  // a coedge
        // The optional parameters are stepped over so that the last pointer read is the curve. It
        // is null for the edges written by AcornCoedge, and Edge must not be called for those
        // because it needs a curve.
        return e.Ptr() < 0 ? rv1 : -1;
    }
    TopoDS_Edge CoedgeEdge(int64_t k) {
        Cur c = Body(Rec(k, "coedge"));
        c.Ptr(); c.Ptr(); c.Ptr();
        TopoDS_Edge e = Edge(c.Ptr());
        bool rev = c.Flag({"reversed"});
        // The shared edge stays forward and just this handle carries the sense, so two coedges of
        // opposite sense still refer to the same edge.
        return TopoDS::Edge(e.Oriented(rev ? TopAbs_REVERSED : TopAbs_FORWARD));
    }

    // Parameter-space curves of a face on a periodic surface, laid end to end along each loop.
    // The file has none, and projecting each edge on its own leaves an edge that lies on the
    // surface's seam at either side of it; the fixing then takes the face for one without a
    // seam and builds another.  Along a loop each curve starts where the one before ended,
    // up to a period; at a pole, where every u meets, the loop runs along the pole with the
    // face on its left; the second use of a seam edge lies one period from the first, on the
    // side that keeps the face on the left of both.  Faces whose edges do not all project
    // are left to the fixing.
    void PeriodicPCurves(const TopoDS_Face& face, const Handle(Geom_Surface)& surf,
                         const std::vector<std::vector<TopoDS_Edge>>& loops) {
        // The edges must already be ordered and oriented for the forward face, as Face collects
        // them. Nothing is stored on an edge until all loops are placed, so each early return
        // leaves the face without curves from here and the later check passes it on to the fixing.
        const bool uPer = surf->IsUPeriodic(), vPer = surf->IsVPeriodic();
        const double pu = uPer ? surf->UPeriod() : 0.0, pv = vPer ? surf->VPeriod() : 0.0;
        double u0, u1, v0, v1;
        surf->Bounds(u0, u1, v0, v1);
        struct Use {
            TopoDS_Edge edge;
            Handle(Geom2d_Curve) c;
            double first, last;
            gp_Pnt2d start, end;  // along the loop
        };
        // Works on a copy, because a seam edge's second curve is made from the first, which has to
        // stay where it is.
        auto shifted = [](const Handle(Geom2d_Curve)& c, double du, double dv) {
            Handle(Geom2d_Curve) out = Handle(Geom2d_Curve)::DownCast(c->Copy());
            if (du != 0.0 || dv != 0.0) out->Translate(gp_Vec2d(du, dv));
            return out;
        };
        // Has to be called again after a curve is moved, since the following edge is placed
        // against the stored end. A reversed edge starts where its curve ends.
        auto setEnds = [](Use& u) {
            gp_Pnt2d a = u.c->Value(u.first), b = u.c->Value(u.last);
            const bool rev = u.edge.Orientation() == TopAbs_REVERSED;
            u.start = rev ? b : a;
            u.end = rev ? a : b;
        };
        // The surface is singular in u at a parameter point (a pole of a sphere, an apex).
        auto uPole = [&](const gp_Pnt2d& p) {
            gp_Pnt pt;
            gp_Vec du, dv;
            // At a pole of a sphere the circle of constant v shrinks to a point, so the derivative
            // along u vanishes while the one along v does not. Its size is therefore judged
            // against the other derivative.
            surf->D1(p.X(), p.Y(), pt, du, dv);
            return du.Magnitude() <= 1e-9 * std::max(1.0, dv.Magnitude());
        };
        std::vector<std::vector<Use>> placed;
        for (const auto& loop : loops) {
            std::vector<Use> uses;
            for (const TopoDS_Edge& e : loop) {
                Use u;
                u.edge = e;
                double a, b;
                Handle(Geom_Curve) c3 = BRep_Tool::Curve(e, a, b);
                if (c3.IsNull()) return;
                // Projected well inside the edge's tolerance: the curve is an approximation
                // wherever the edge is not an iso-line of the surface (an ellipse on a
                // cylinder), and the face is only valid while it stays within the tolerance.
                double reached = std::min(tol, Precision::Confusion());
                // A projection that throws or gives nothing abandons the whole face, since a loop
                // with one curve missing could not be laid end to end.
                try {
                    u.c = GeomProjLib::Curve2d(c3, a, b, surf, reached);
                } catch (const Standard_Failure&) {
                    return;
                }
                if (u.c.IsNull()) return;
                // The projected curve keeps the parameter range of the edge's space curve, so
                // equal parameters mean equal points. The check below and the storing of the curve
                // both rely on this.
                u.first = a;
                u.last = b;
                // The curve must follow the edge (a failed projection can come back anyway).
                for (int k = 0; k <= 4; ++k) {
                    const double t = a + (b - a) * k / 4.0;
                    const gp_Pnt2d q = u.c->Value(t);
                    // Five points, at the ends and the quarters, are compared in space. The limit
                    // is ten times the reader's tolerance, which finds a wrong curve but does not
                    // measure a close fit; FaceWhole does that later.
                    if (surf->Value(q.X(), q.Y()).Distance(c3->Value(t)) > std::max(10.0 * tol, 1e-6)) return;
                }
                setEnds(u);
                uses.push_back(u);
            }
            placed.push_back(std::move(uses));
        }
        // Each loop end to end.
        for (auto& uses : placed) {
            // The first edge stays where it was projected and each later one is fitted to the one
            // before it, already moved. Where the loop as a whole lies is settled afterwards.
            for (size_t i = 1; i < uses.size(); ++i) {
                Use& u = uses[i];
                const Use& prev = uses[i - 1];
                // A seam edge's second use: one period across from its first.
                const Use* twin = nullptr;
                for (size_t j = 0; j < i; ++j)
                    if (uses[j].edge.IsSame(u.edge) && uses[j].edge.Orientation() != u.edge.Orientation())
                        twin = &uses[j];
                if (twin) {
                    const gp_Vec2d d(twin->start, twin->end);
                    const bool alongV = std::abs(d.X()) <= std::abs(d.Y());  // a seam of constant u
                    double du = 0.0, dv = 0.0;
                    if (alongV && uPer) {
                        // Running down (v falling) keeps the face on the left on the low side.
                        const bool twinLow = d.Y() < 0.0;
                        // Take a cylinder whose seam is first used running up. The face must be on
                        // its left, at lower u, so that use is the high side and this one goes a
                        // period lower. If the first use runs down, it is the low side and this
                        // one goes a period higher.
                        du = twinLow ? pu : -pu;
                    } else if (!alongV && vPer) {
                        // The same rule for a seam of constant v: running towards greater u has
                        // the face above it, so the first use is the low side.
                        const bool twinLow = d.X() > 0.0;
                        dv = twinLow ? pv : -pv;
                    } else {
                        return;
                    }
                    // The twin's curve, moved a period, is this use's (same edge, same parameter).
                    u.c = shifted(twin->c, du, dv);
                    setEnds(u);
                    continue;
                }
                double du = 0.0, dv = 0.0;
                if (uPer) {
                    // The gap is counted in periods. If the previous edge ends at u = 6.28 and
                    // this one was projected to start at 0, the gap is 1 and the curve moves up by
                    // one period to join on.
                    const double gap = (prev.end.X() - u.start.X()) / pu;
                    if (uPole(prev.end)) {
                        // Which side of the pole the face lies on: the previous edge came from it.
                        const gp_Pnt2d mid = prev.c->Value(0.5 * (prev.first + prev.last));
                        const bool poleAbove = mid.Y() < prev.end.Y();
                        // At a pole the start need not meet the previous end, only lie on the
                        // correct side of it. With the face below the pole the loop runs towards
                        // lower u, so the gap is rounded down: an end at 1 and a start at 2 move
                        // the start to -4.28. With the face above, it is rounded up and the start
                        // stays at 2.
                        du = pu * (poleAbove ? std::floor(gap + 1e-9) : std::ceil(gap - 1e-9));
                    } else {
                        du = pu * std::round(gap);
                    }
                }
                // No pole is considered in this direction; the nearest whole period is taken.
                if (vPer) dv = pv * std::round((prev.end.Y() - u.start.Y()) / pv);
                if (du != 0.0 || dv != 0.0) {
                    u.c = shifted(u.c, du, dv);
                    setEnds(u);
                }
            }
        }
        // The first loop into the surface's first period, the others beside it.
        auto range = [](const std::vector<Use>& uses, bool inU, double& lo, double& hi) {
            // The extent is estimated from five points on each curve, which is enough to decide
            // between positions a whole period apart.
            lo = 1e300;
            hi = -1e300;
            for (const Use& u : uses)
                for (int k = 0; k <= 4; ++k) {
                    const gp_Pnt2d q = u.c->Value(u.first + (u.last - u.first) * k / 4.0);
                    const double x = inU ? q.X() : q.Y();
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        };
        double centreU = 0.0, centreV = 0.0;
        for (size_t li = 0; li < placed.size(); ++li) {
            auto& uses = placed[li];
            if (uses.empty()) continue;
            double du = 0.0, dv = 0.0;
            for (int axis = 0; axis < 2; ++axis) {
                const bool inU = axis == 0;
                if (inU ? !uPer : !vPer) continue;
                const double per = inU ? pu : pv, base = inU ? u0 : v0;
                double lo, hi;
                range(uses, inU, lo, hi);
                double shift;
                if (li == 0) {
                    // Brings the least parameter into the first period from the surface's start:
                    // with start 0 and period 6.28, a loop beginning at -1.57 moves up to 4.71.
                    // The small addition keeps a loop that begins a rounding error below the start
                    // from jumping a whole period.
                    shift = -per * std::floor((lo - base) / per + 1e-9);
                    (inU ? centreU : centreV) = 0.5 * (lo + hi) + shift;
                } else {
                    // Further loops go to whichever period puts their middle nearest to that of
                    // the first loop, so that a hole comes to lie beside its outline and not a
                    // turn away.
                    shift = per * std::round(((inU ? centreU : centreV) - 0.5 * (lo + hi)) / per);
                }
                (inU ? du : dv) = shift;
            }
            if (du != 0.0 || dv != 0.0)
                for (Use& u : uses) u.c = shifted(u.c, du, dv);
        }
        BRep_Builder bb;
        for (const auto& uses : placed)
            for (size_t i = 0; i < uses.size(); ++i) {
                const Use& u = uses[i];
                const Use* twin = nullptr;
                for (const auto& others : placed)
                    for (const Use& o : others)
                        if (&o != &u && o.edge.IsSame(u.edge) && o.edge.Orientation() != u.edge.Orientation())
                            twin = &o;
                // The partner is looked for in all loops this time, as both sides of a seam edge
                // have to be stored by one call.
                if (twin) {
                    if (u.edge.Orientation() == TopAbs_REVERSED) continue;  // set with its twin
                    // The first curve belongs to the forward use and the second to the reversed
                    // one, which is why the pair is stored when the forward use comes up. Two
                    // separate calls would leave just the later curve on the edge.
                    bb.UpdateEdge(u.edge, u.c, twin->c, face, BRep_Tool::Tolerance(u.edge));
                } else {
                    bb.UpdateEdge(u.edge, u.c, face, BRep_Tool::Tolerance(u.edge));
                }
            }
    }

    TopoDS_Face Face(int64_t idx) {
        Cur c = Body(Rec(idx, "face"));
        c.Ptr();  // next
        int64_t loop = c.Ptr();
        c.Ptr(); c.Ptr();  // shell, subshell
        int64_t surfRec = c.Ptr();
        bool reversed = c.Flag({"reversed"});
        // The surface is built before the loops because the face they are added to needs it.
        Handle(Geom_Surface) surf = Surface(surfRec);
        TopoDS_Face face;
        BRep_Builder bb;
        std::vector<std::vector<TopoDS_Edge>> loops;  // the oriented edges of each loop
        if (loop < 0) {
            // A face without loops covers the whole surface, such as a complete sphere or torus,
            // and takes its natural bounds.
            BRepBuilderAPI_MakeFace mf(surf, tol);
            if (!mf.IsDone()) throw Standard_Failure("a face without loops on an unbounded surface");
            face = mf.Face();
        } else {
            bb.MakeFace(face, surf, tol);
            size_t guard = 0;
            for (int64_t l = loop; l >= 0;) {
                if (++guard > f.records.size()) throw Standard_Failure("a loop chain that does not end");
                Cur lc = Body(Rec(l, "loop"));
                int64_t next = lc.Ptr();
                TopoDS_Wire w;
                bb.MakeWire(w);
                loops.emplace_back();
                // A coedge's sense is taken along the oriented face; the wire is stored for the
                // forward face, so a reversed face's loop runs the other way, edge by edge and
                // in order.  Older files of ours stored it that way already.
                const bool flip = reversed && !loopsOfForwardFace;
                std::vector<int64_t> chain = CoedgeChain(lc.Ptr());
                // A loop a, b, c of a reversed face is stored as c, b, a with each edge turned.
                // Reversing just the order or just the senses would break the run from one edge's
                // end to the next one's start.
                if (flip) std::reverse(chain.begin(), chain.end());
                for (int64_t ce : chain) {
                    TopoDS_Edge e = CoedgeEdge(ce);
                    if (flip) e.Reverse();
                    bb.Add(w, e);
                    loops.back().push_back(e);
                }
                bb.Add(face, w);
                l = next;
            }
            // Placing curves at seams and poles asks which side of an edge the face is on, and
            // that is known only if the direction of the loops is. Without settled senses the work
            // is left to the fixing.
            if (sensesSettled && (surf->IsUPeriodic() || surf->IsVPeriodic()))
                PeriodicPCurves(face, surf, loops);
        }
        // Done after the wires are in: the builder takes the orientation of the face into account
        // when it adds a part, so adding to a face already reversed would turn the wires.
        if (reversed) face.Reverse();
        owners.emplace_back(face, idx);
        return face;
    }

    // Id and colour attributes of the record that made a shape.
    void Attributes(int64_t idx, int32_t& id, bool& hasColor, KernelRgb& color) const {
        id = -1;
        hasColor = false;
        // Starts at the very first token, because the attribute pointer is part of the header that
        // Body skips.
        Cur c{Rec(idx).tokens, 0};
        int64_t a = c.Ptr();
        size_t guard = 0;
        // The count ends a chain that loops back on itself without raising an error, so damaged
        // attributes do not cost the shape. Where a kind occurs more than once, the last one in
        // the chain counts.
        while (a >= 0 && ++guard <= f.records.size()) {
            const SatRecord& r = Rec(a);
            Cur ac = Body(r);
            int64_t next = ac.Ptr();
            ac.Ptr(); ac.Ptr();  // previous, owner
            if (r.type == kIdAttrib && ac.More()) id = static_cast<int32_t>(ac.Int());
            else if (r.type == kColorAttrib && ac.More()) {
                color.r = ac.Num(); color.g = ac.Num(); color.b = ac.Num();
                hasColor = true;
            }
            a = next;
        }
    }

    gp_Trsf Transform(int64_t idx) {
        Cur c = Body(Rec(idx, "transform"));
        double m[12];
        for (double& v : m) v = c.Num();
        // The scale is optional and multiplies the nine rotation values; the translation is taken
        // as stored.
        double scale = c.IsNum() ? c.Num() : 1.0;
        // Rows of the rotation act on row vectors: x' = x * M * scale + t.
        gp_Trsf t;
        // The kernel multiplies column vectors, so the matrix goes in transposed. If the file's
        // first row is 0, 1, 0, the x axis turns into y; the 1 is m[1] and must land in the second
        // row, first column.
        t.SetValues(m[0] * scale, m[3] * scale, m[6] * scale, m[9],
                    m[1] * scale, m[4] * scale, m[7] * scale, m[10],
                    m[2] * scale, m[5] * scale, m[8] * scale, m[11]);
        return t;
    }

    // How the loops of a body's faces run, judged by the edges two faces share: on a
    // consistently oriented shell the two coedges of such an edge have opposite senses.
    // Returns true when the senses settle it (loopsOfForwardFace set to match), false when
    // there is no such edge, both readings fit, or neither makes every pair opposite.
    bool SettleLoopSenses(int64_t lump) {
        // Just topology records are read here, so this can run before any shape exists. An edge's
        // coedges are collected over all lumps, shells and faces of the body.
        std::unordered_map<int64_t, std::vector<std::pair<bool, bool>>> uses;  // edge: (sense, face reversed)
        size_t guard = 0;
        // One bound for all the chains together. Passing it means a chain that does not end; false
        // is returned here, and the build that follows reports the damage with a message naming
        // the chain.
        const size_t limit = f.records.size() + 1;
        bool anyReversed = false;
        for (int64_t l = lump; l >= 0;) {
            if (++guard > limit) return false;
            Cur lc = Body(Rec(l, "lump"));
            int64_t nextLump = lc.Ptr();
            for (int64_t s = lc.Ptr(); s >= 0;) {
                if (++guard > limit) return false;
                Cur sc = Body(Rec(s, "shell"));
                int64_t nextShell = sc.Ptr();
                sc.Ptr();  // subshell
                for (int64_t fi = sc.Ptr(); fi >= 0;) {
                    if (++guard > limit) return false;
                    Cur fc = Body(Rec(fi, "face"));
                    int64_t nextFace = fc.Ptr();
                    int64_t loop = fc.Ptr();
                    fc.Ptr(); fc.Ptr(); fc.Ptr();  // shell, subshell, surface
                    bool faceReversed = fc.Flag({"reversed"});
                    anyReversed = anyReversed || faceReversed;
                    for (int64_t lp = loop; lp >= 0;) {
                        if (++guard > limit) return false;
                        Cur loc = Body(Rec(lp, "loop"));
                        int64_t nextLoop = loc.Ptr();
                        int64_t first = loc.Ptr();
                        if (first >= 0)
                            for (int64_t ce : CoedgeChain(first)) {
                                Cur cc = Body(Rec(ce, "coedge"));
                                cc.Ptr(); cc.Ptr(); cc.Ptr();
                                int64_t edge = cc.Ptr();
                                bool sense = cc.Flag({"reversed"});
                                uses[edge].emplace_back(sense, faceReversed);
                            }
                        lp = nextLoop;
                    }
                    fi = nextFace;
                }
                s = nextShell;
            }
            l = nextLump;
        }
        size_t pairs = 0, unlikeNew = 0, unlikeOld = 0;
        for (const auto& [edge, u] : uses) {
            // Edges used once, at an open border, or more than twice say nothing about the
            // direction and are not counted.
            if (u.size() != 2) continue;
            ++pairs;
            // In the first reading a coedge's sense holds for the oriented face, so the two senses
            // must differ. In the second it holds for the forward face and turns with a reversed
            // one: a forward and a reversed face that both use the edge as "forward" contradict
            // the first reading and agree with the second.
            if (u[0].first == u[1].first) ++unlikeNew;
            if ((u[0].first != u[0].second) == (u[1].first != u[1].second)) ++unlikeOld;
        }
        // Wire bodies and single open faces end here, and the body is then fixed as a whole.
        if (pairs == 0) return false;
        // Reversed faces that share no edge with a forward one leave both readings open.
        if (unlikeNew == 0 && unlikeOld == 0 && anyReversed) return false;
        // When no face is reversed the two readings are the same, so fitting both is no doubt and
        // this branch settles it.
        if (unlikeNew == 0) {
            loopsOfForwardFace = false;
            return true;
        }
        if (unlikeOld == 0) {
            loopsOfForwardFace = true;
            return true;
        }
        return false;
    }

    // Whether a built face needs no fixing: its loops closed end to end both in space and on
    // the surface's parameter plane (which a pole or seam the file leaves out breaks), every
    // edge of a curved face with its parameter-space curve and within the face's tolerance.
    // A cheap check of what the fixing would otherwise find and mend.
    // Lines, circles and ellipses (trimmed or not): their parameter-space curves are exact
    // where they run along the surface's iso-lines, and are measured against the edge elsewhere.
    static bool IsExactOnSurface(Handle(Geom_Curve) c) {
        while (c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
        return c->IsKind(STANDARD_TYPE(Geom_Line)) || c->IsKind(STANDARD_TYPE(Geom_Circle)) ||
               c->IsKind(STANDARD_TYPE(Geom_Ellipse));
    }

    bool FaceWhole(const TopoDS_Face& oriented) const {
        // The wires are stored for the forward face, so the check looks at it in that position and
        // the orientation in the shell does not matter.
        const TopoDS_Face face = TopoDS::Face(oriented.Oriented(TopAbs_FORWARD));
        TopLoc_Location loc;
        const Handle(Geom_Surface)& surf = BRep_Tool::Surface(face, loc);
        if (surf.IsNull()) return false;
        const bool planar = surf->IsKind(STANDARD_TYPE(Geom_Plane));
        GeomAdaptor_Surface adaptor(surf);
        const double ftol = BRep_Tool::Tolerance(face);
        // The allowed gap is twice the face's tolerance turned into parameter units, with a lower
        // limit. On a cylinder of radius 10 with tolerance 1e-6 it is about 2e-7 in u, whereas a
        // missed period is 6.28 and cannot pass.
        const double gapU = std::max(1e-9, 2.0 * adaptor.UResolution(ftol));
        const double gapV = std::max(1e-9, 2.0 * adaptor.VResolution(ftol));
        bool anyWire = false;
        for (TopoDS_Iterator wi(face); wi.More(); wi.Next()) {
            if (wi.Value().ShapeType() != TopAbs_WIRE) return false;
            anyWire = true;
            bool first = true;
            gp_Pnt2d start, end;
            TopoDS_Vertex startV, endV;
            for (TopoDS_Iterator ei(wi.Value()); ei.More(); ei.Next()) {
                if (ei.Value().ShapeType() != TopAbs_EDGE) return false;
                const TopoDS_Edge& e = TopoDS::Edge(ei.Value());
                if (BRep_Tool::Tolerance(e) > std::max(ftol, tol)) return false;
                double a = 0.0, b = 0.0;
                Standard_Boolean stored = Standard_False;
                Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e, face, a, b, &stored);
                // On a plane the kernel works the parameter curve out when asked, so none has to
                // be stored. On a curved surface a missing one means that the edge was never
                // projected.
                if (pc.IsNull() || (!stored && !planar)) return false;
                // A projected spline follows its edge only within the fit: the fixing settles
                // the edge's tolerance. Lines, circles and ellipses project exactly only where
                // they are iso-lines of the surface (an oblique section of a cylinder is not):
                // their parameter-space curve must keep within the edge's tolerance.
                if (!planar) {
                    double c0 = 0.0, c1 = 0.0;
                    const Handle(Geom_Curve) c3 = BRep_Tool::Curve(e, c0, c1);
                    if (!c3.IsNull() && !IsExactOnSurface(c3)) return false;
                    double deviation = 0.0;
                    ShapeAnalysis_Edge().CheckSameParameter(e, face, deviation);
                    // The deviation is measured between the space curve and the curve on the
                    // surface at equal parameters. The negated comparison also rejects a result
                    // that is not a number.
                    if (!(deviation <= BRep_Tool::Tolerance(e))) return false;
                }
                const bool rev = e.Orientation() == TopAbs_REVERSED;
                // The ends are taken in the direction in which the loop runs, as are the vertices
                // below, so that end and next start can be compared for both senses.
                const gp_Pnt2d p0 = pc->Value(rev ? b : a), p1 = pc->Value(rev ? a : b);
                const TopoDS_Vertex v0 = TopExp::FirstVertex(e, Standard_True);
                const TopoDS_Vertex v1 = TopExp::LastVertex(e, Standard_True);
                if (v0.IsNull() || v1.IsNull()) return false;
                if (first) {
                    start = p0;
                    startV = v0;
                    first = false;
                } else if (!v0.IsSame(endV) || std::abs(p0.X() - end.X()) > gapU ||
                           std::abs(p0.Y() - end.Y()) > gapV) {
                    return false;
                }
                // Wire edges must already be stored in running order; a wire with the right edges
                // in another order fails the comparison and is sent to the fixing.
                end = p1;
                endV = v1;
            }
            // The last end has to meet the first start on the parameter plane too. A loop
            // consisting of one full circle round a cylinder closes in space but ends 6.28 away in
            // u, so the face is reported as lacking its seam. A wire without edges also fails
            // here.
            if (first || !startV.IsSame(endV) || std::abs(start.X() - end.X()) > gapU ||
                std::abs(start.Y() - end.Y()) > gapV)
                return false;
        }
        return anyWire;
    }

    // Fixes a body whose loop senses are settled face by face: only the faces that are not
    // whole go through the face fixing, their replacements recorded in ctx.  False when the
    // result is still not whole (the caller then fixes the body as a whole).
    bool FixFacesOnly(TopoDS_Shape& shape, Handle(ShapeBuild_ReShape)& ctx) const {
        // The shape is changed in place. When false comes back it may hold some repaired faces
        // already, and ctx the record of them, so the caller has to continue from both.
        std::vector<TopoDS_Face> broken;
        for (TopExp_Explorer fe(shape, TopAbs_FACE); fe.More(); fe.Next())
            if (!FaceWhole(TopoDS::Face(fe.Current()))) broken.push_back(TopoDS::Face(fe.Current()));
        // With nothing to mend ctx stays null, which Finish understands as every shape being the
        // one first built.
        if (broken.empty()) return true;
        ctx = new ShapeBuild_ReShape();
        for (const TopoDS_Face& face : broken) {
            ShapeFix_Face fix(face);
            // All faces share one context, so an edge replaced while fixing one face is replaced
            // for its neighbours too and the shell stays connected.
            fix.SetContext(ctx);
            fix.SetPrecision(tol);
            // A face more than half a sphere or torus has loops that look reversed by area.
            fix.FixOrientationMode() = 0;
            fix.Perform();
            const TopoDS_Face made = fix.Face();
            // The replacement is entered here if the fixing returned a new face but did not record
            // it itself; otherwise Apply would put the old face back.
            if (!made.IsSame(face) && ctx->Value(face).IsSame(face)) ctx->Replace(face, made);
        }
        shape = ctx->Apply(shape);
        // All faces are tested again, not just the mended ones, because a changed edge also
        // affects the faces next to it.
        for (TopExp_Explorer fe(shape, TopAbs_FACE); fe.More(); fe.Next())
            if (!FaceWhole(TopoDS::Face(fe.Current()))) return false;
        return true;
    }

    BodyData* BuildBody(int64_t idx) {
        // State from the previous body is removed because one Reader builds all the bodies of a
        // file. Stale entries in owners would carry ids across bodies.
        vertices.clear();
        edges.clear();
        owners.clear();
        loopsOfForwardFace = false;
        Cur c = Body(Rec(idx, "body"));
        int64_t lump = c.Ptr();
        // The wire and transform pointers may be absent; both then count as null.
        int64_t wire = c.More() && c.Peek().kind == SatTokKind::Pointer ? c.Ptr() : -1;
        int64_t trsf = c.More() && c.Peek().kind == SatTokKind::Pointer ? c.Ptr() : -1;
        // With the loop senses settled the faces are built as the file orients them; otherwise
        // the fixing below orients each face's loops from its parameter-space area.
        const bool settled = SettleLoopSenses(lump);
        // Both flags have to be final before the first call of Face, which uses them to choose the
        // direction of the loops and whether to make parameter curves.
        sensesSettled = settled;
        BRep_Builder bb;
        std::vector<TopoDS_Shape> parts;
        // One counter serves the lump, shell, face and wire chains of the body, so any cycle among
        // them ends in an exception.
        size_t guard = 0;
        for (int64_t l = lump; l >= 0;) {
            if (++guard > f.records.size()) throw Standard_Failure("a lump chain that does not end");
            Cur lc = Body(Rec(l, "lump"));
            int64_t next = lc.Ptr();
            std::vector<TopoDS_Shell> shells;
            for (int64_t s = lc.Ptr(); s >= 0;) {
                if (++guard > f.records.size()) throw Standard_Failure("a shell chain that does not end");
                Cur sc = Body(Rec(s, "shell"));
                int64_t nextShell = sc.Ptr();
                sc.Ptr();  // subshell
                int64_t face = sc.Ptr();
                TopoDS_Shell shell;
                bb.MakeShell(shell);
                for (int64_t fi = face; fi >= 0;) {
                    if (++guard > f.records.size()) throw Standard_Failure("a face chain that does not end");
                    bb.Add(shell, Face(fi));
                    Cur fc = Body(Rec(fi, "face"));
                    fi = fc.Ptr();
                }
                shells.push_back(shell);
                s = nextShell;
            }
            bool closed = !shells.empty();
            for (auto& sh : shells) {
                // Closed is found from the topology: each edge must be used by two faces or twice
                // by one. This works because Edge returns the same kernel edge for the same
                // record.
                sh.Closed(BRep_Tool::IsClosed(sh));
                closed = closed && sh.Closed();
            }
            // A lump becomes a solid only if all its shells are closed. If one is open, each shell
            // is kept as a part of its own.
            if (closed) {
                TopoDS_Solid solid;
                bb.MakeSolid(solid);
                for (auto& sh : shells) bb.Add(solid, sh);
                parts.push_back(solid);
            } else {
                for (auto& sh : shells) parts.push_back(sh);
            }
            l = next;
        }
        for (int64_t w = wire; w >= 0;) {
            if (++guard > f.records.size()) throw Standard_Failure("a wire chain that does not end");
            Cur wc = Body(Rec(w, "wire"));
            int64_t next = wc.Ptr();
            int64_t ce = wc.Ptr();
            TopoDS_Wire tw;
            bb.MakeWire(tw);
            bool any = false;
            if (ce >= 0)
                for (int64_t k : CoedgeChain(ce)) {
                    int64_t acorn = AcornVertex(k);
                    if (acorn >= 0) {
                        // A lone vertex becomes a part by itself, not a member of the wire, since
                        // the wire being built cannot hold a vertex without an edge.
                        parts.push_back(Vertex(acorn));
                        continue;
                    }
                    bb.Add(tw, CoedgeEdge(k));
                    any = true;
                }
            // A wire record that held just lone vertices adds no empty wire. One without any
            // coedge does give an empty wire, so the body still has a part.
            if (any || ce < 0) parts.push_back(tw);
            w = next;
        }
        if (parts.empty()) throw Unsupported("a body without lumps or wires");
        TopoDS_Shape shape;
        if (parts.size() == 1) {
            shape = parts.front();
        } else {
            TopoDS_Compound comp;
            bb.MakeCompound(comp);
            for (auto& p : parts) bb.Add(comp, p);
            shape = comp;
        }
        // Parameter-space curves, tolerances and orientation.  A body whose loop senses the
        // file settles (our own files) has only its broken faces fixed; others are healed whole.
        Handle(ShapeBuild_ReShape) ctx;
        TopoDS_Shape fixed = shape;
        // The tests run from left to right: FixFacesOnly is tried only for settled senses with the
        // flag off, and it may change fixed and fill ctx. So a filled ctx inside this block means
        // that a first round of repairs was made and was not enough.
        if (!settled || gSatAlwaysHeal.load(std::memory_order_relaxed) || !FixFacesOnly(fixed, ctx)) {
            ShapeFix_Shape fix(fixed);
            fix.SetPrecision(tol);
            // A face more than half a sphere or torus has loops that look reversed by area.
            if (settled) fix.FixFaceTool()->FixOrientationMode() = 0;
            fix.Perform();
            if (!ctx.IsNull()) {
                // Both rounds of replacements, for the ids of the records.
                Handle(ShapeBuild_ReShape) second = fix.Context();
                fixed = fix.Shape();
                // The first context knows nothing of the second round, so a combined one is made
                // that leads from each shape as built directly to its final form. A shape removed
                // in either round is entered as removed.
                Handle(ShapeBuild_ReShape) chained = new ShapeBuild_ReShape();
                for (const auto& [shape0, rec] : owners) {
                    (void)rec;
                    const TopoDS_Shape mid = ctx->Value(shape0);
                    const TopoDS_Shape last = mid.IsNull() ? mid : second->Value(mid);
                    if (last.IsNull()) chained->Remove(shape0);
                    else if (!last.IsSame(shape0)) chained->Replace(shape0, last);
                }
                ctx = chained;
            } else {
                ctx = fix.Context();
                fixed = fix.Shape();
            }
        }
        for (TopExp_Explorer ex(fixed, TopAbs_SOLID); ex.More(); ex.Next()) {
            TopoDS_Solid s = TopoDS::Solid(ex.Current());
            BRepLib::OrientClosedSolid(s);
        }
        // The transform is set as a location on the finished shape. That leaves the underlying
        // shapes the same objects, by which Finish matches ids and colours, so it may come before
        // that call.
        if (trsf >= 0) fixed = fixed.Moved(TopLoc_Location(Transform(trsf)));
        return Finish(fixed, ctx, idx);
    }

    // A face, edge or vertex saved on its own: a body of that one shape.
    BodyData* BuildLoose(int64_t idx) {
        vertices.clear();
        edges.clear();
        owners.clear();
        loopsOfForwardFace = false;
        // A single face has no neighbour whose edges could settle the senses, so the fixing below
        // orients its loops. Edges and vertices need no fixing and go on with an empty context.
        sensesSettled = false;
        const SatRecord& r = Rec(idx);
        TopoDS_Shape shape;
        if (r.type == "face") shape = Face(idx);
        else if (r.type == "edge") shape = Edge(idx);
        else if (r.type == "vertex") shape = Vertex(idx);
        else throw Unsupported(("a saved " + r.type + " on its own").c_str());
        Handle(ShapeBuild_ReShape) ctx;
        if (r.type == "face") {
            ShapeFix_Shape fix(shape);
            fix.SetPrecision(tol);
            fix.Perform();
            ctx = fix.Context();
            shape = fix.Shape();
        }
        // The index -1 says that there is no body record, so no body id or colour is read.
        return Finish(shape, ctx, -1);
    }

    // The body of the built shape with the ids and colours of the records that made its parts
    // (through the fixing's replacements), and the body record's own (idx >= 0).
    BodyData* Finish(const TopoDS_Shape& fixed, const Handle(ShapeBuild_ReShape)& ctx, int64_t idx) {
        // Held by a unique pointer until the end, so a failure while the attributes are read frees
        // the body.
        std::unique_ptr<BodyData> owned(NewBodyData(fixed));
        if (!owned) throw Standard_Failure("an empty body");
        BodyData* body = owned.get();
        // Ids and colours go by the kernel shape each record became.
        std::map<const TopoDS_TShape*, std::pair<int32_t, std::pair<bool, KernelRgb>>> attrs;
        for (const auto& [shape0, rec] : owners) {
            int32_t id;
            bool hc;
            KernelRgb col;
            Attributes(rec, id, hc, col);
            // Shapes without attributes are left out, which keeps the table small and spares them
            // the walk through the replacements.
            if (id < 0 && !hc) continue;
            TopoDS_Shape now = shape0;
            // Follows the replacements until a shape stands for itself or has been removed. The
            // limit of 16 steps ends a circular chain.
            for (int step = 0; step < 16 && !ctx.IsNull(); ++step) {  // replacements may chain
                TopoDS_Shape next = ctx->Value(now);
                if (next.IsNull() || next.IsSame(now)) {
                    if (next.IsNull()) now.Nullify();
                    break;
                }
                now = next;
            }
            if (now.IsNull()) continue;
            // Keyed by the underlying shape object, which orientation and location do not change.
            // If two records ended up as the same shape, the later one in owners sets its values.
            attrs[now.TShape().get()] = {id, {hc, col}};
        }
        // At most one id for each face and edge, each from an attribute read.
        body->ids.Reserve(std::min<int32_t>(body->Faces().Extent() + body->Edges().Extent(),
                                            static_cast<int32_t>(attrs.size())));
        // Just faces and edges receive values here; attributes read from a vertex record find no
        // entry in these two maps.
        for (const ShapeIndexMap* map : {&body->Faces(), &body->Edges()}) {
            for (int k = 1; k <= map->Extent(); ++k) {
                auto it = attrs.find((*map)(k).TShape().get());
                if (it == attrs.end()) continue;
                if (it->second.first >= 0) body->SetIdOf((*map)(k), it->second.first);
                if (it->second.second.first) body->subColors.Bind((*map)(k), it->second.second.second);
            }
        }
        if (idx >= 0) {
            int32_t id;
            Attributes(idx, id, body->hasColor, body->color);
            body->ownId = id;
        }
        // Ownership passes to the caller, who has to delete the body.
        return owned.release();
    }
};

}  // namespace

bool SatWriteBodies(const std::vector<const BodyData*>& bodies, const SatWriteOptions& options,
                    SatFile& out, std::string& error) {
    return SatWriteEntities(bodies, {}, options, out, error);
}

bool SatWriteEntities(const std::vector<const BodyData*>& bodies, const std::vector<Pt3D>& points,
                      const SatWriteOptions& options, SatFile& out, std::string& error) {
    out = SatFile{};
    out.header.version = options.major * 100 + options.minor * 10;
    out.header.product = options.product;
    out.header.acisVersion = "ACIS " + std::to_string(options.major) + "." + std::to_string(options.minor) + " NT";
    // The date is a constant, so the same bodies and options give the same file whenever they are
    // saved.
    out.header.date = "Thu Jan 01 00:00:00 1970";
    out.header.units = options.units;
    out.header.entityCount = static_cast<int32_t>(bodies.size() + points.size());
    // The members are filled by position: version, the record list, then empty maps and vectors in
    // the order of their declaration in Writer.
    Writer w{out.header.version, out.records, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    // The saved entities come first, in list order: the bodies, then the kernel points.
    for (size_t k = 0; k < bodies.size(); ++k) w.New("body");
    for (size_t k = 0; k < points.size(); ++k) w.New("point");
    // All top records get their header before anything else is written, and further records are
    // appended behind them. With two bodies and three points, records 0 and 1 are the bodies and 2
    // to 4 the points, matching the entity count by which the reader finds them.
    for (size_t k = 0; k < bodies.size() + points.size(); ++k) w.Hdr(static_cast<int>(k));
    for (size_t k = 0; k < points.size(); ++k) {
        const Pt3D& p = points[k];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            error = "a point without finite coordinates";
            // On failure the records are emptied so that no half-written file can be saved; the
            // header keeps its values.
            out.records.clear();
            return false;
        }
        w.Vec(static_cast<int>(bodies.size() + k), gp_XYZ(p.x, p.y, p.z));
    }
    KernelResult r = KernelGuard("SatWriteBodies", KERR_EXCEPTION, [&]() {
        for (size_t k = 0; k < bodies.size(); ++k) {
            // A single body that is null, empty or impossible to convert makes the whole save
            // fail. The exception is turned into the result tested below.
            if (!bodies[k] || bodies[k]->Shape().IsNull()) throw Standard_Failure("a body without a shape");
            w.Body(static_cast<int>(k), *bodies[k]);
        }
        // Has to wait for the last body, as before that an edge could still gain coedges.
        w.FinishRings();
        return KernelResult::Success();
    });
    if (!r.ok()) {
        error = r.Message();
        out.records.clear();
        return false;
    }
    return true;
}

std::vector<SatReadBody> SatReadTopShapes(const SatFile& file, std::vector<std::string>* others) {
    std::vector<SatReadBody> out;
    // The entity count in the header says how many of the first records are saved entities. It is
    // limited to the records present, and a negative count is taken as zero.
    const size_t top = std::min(file.records.size(), static_cast<size_t>(std::max(0, file.header.entityCount)));
    // The modelling tolerance is ten times the file's resolution, and the resolution counts as at
    // least 1e-7: a header value of 1e-6 gives 1e-5, a value of zero gives 1e-6.
    Reader rd{file, file.header.version, std::max(file.header.resabs, 1e-7) * 10.0, {}, {}, {}};
    for (size_t k = 0; k < top; ++k) {
        const std::string& type = file.records[k].type;
        if (type == "face" || type == "edge" || type == "vertex") {
            SatReadBody one;
            KernelResult r = KernelGuard("SatReadTopShapes", KERR_EXCEPTION, [&]() {
                one.body = rd.BuildLoose(static_cast<int64_t>(k));
                return KernelResult::Success();
            });
            if (!r.ok()) {
                // A shape that could not be built still gets an entry, with a null body and the
                // reason, so one damaged record does not hide the others.
                one.body = nullptr;
                one.message = r.detail.empty() ? r.Message() : r.detail;
            }
            out.push_back(std::move(one));
        } else if (others && (type == "wire" || type == "lump" || type == "shell" || type == "loop" || type == "coedge")) {
            others->push_back(type);
        }
    }
    return out;
}

std::vector<Pt3D> SatReadTopPoints(const SatFile& file) {
    std::vector<Pt3D> out;
    const size_t top = std::min(file.records.size(), static_cast<size_t>(std::max(0, file.header.entityCount)));
    for (size_t k = 0; k < top; ++k) {
        const SatRecord& r = file.records[k];
        if (r.type != "point") continue;
        try {
            // Skips the header by the same rule as Reader::Body, as no Reader is made for points.
            Cur c{r.tokens, 0};
            c.Ptr();
            if (file.header.version >= 700) {
                if (c.More() && c.Peek().kind == SatTokKind::Int) c.Skip();
                if (c.More() && c.Peek().kind == SatTokKind::Pointer) c.Skip();
            }
            gp_XYZ v = c.Vec();
            if (std::isfinite(v.X()) && std::isfinite(v.Y()) && std::isfinite(v.Z()))
                out.emplace_back(v.X(), v.Y(), v.Z());
        } catch (const Standard_Failure&) {
            // a damaged point record gives no point
        }
    }
    return out;
}

bool SatReadBodies(const SatFile& file, std::vector<SatReadBody>& out, std::string& error) {
    out.clear();
    std::vector<int64_t> tops;
    // Bodies are taken wherever they stand in the file, not just among the counted top records, so
    // a wrong entity count does not hide any.
    for (size_t k = 0; k < file.records.size(); ++k)
        if (file.records[k].type == "body") tops.push_back(static_cast<int64_t>(k));
    if (tops.empty()) {
        error = "the SAT data holds no body";
        return false;
    }
    Reader rd{file, file.header.version, std::max(file.header.resabs, 1e-7) * 10.0, {}, {}, {}};
    // A body that fails leaves an entry with a message and the loop goes on. True is therefore
    // returned even if no body could be built; callers have to look at each entry.
    for (int64_t idx : tops) {
        SatReadBody one;
        KernelResult r = KernelGuard("SatReadBodies", KERR_EXCEPTION, [&]() {
            one.body = rd.BuildBody(idx);
            return KernelResult::Success();
        });
        if (!r.ok()) {
            one.body = nullptr;
            one.message = r.detail.empty() ? r.Message() : r.detail;
        }
        out.push_back(std::move(one));
    }
    return true;
}

bool SatSaveBodies(const std::vector<const BodyData*>& bodies, const SatWriteOptions& options,
                   bool binary, std::vector<uint8_t>& out, std::string& error) {
    return SatSaveEntities(bodies, {}, options, binary, out, error);
}

bool SatSaveEntities(const std::vector<const BodyData*>& bodies, const std::vector<Pt3D>& points,
                     const SatWriteOptions& options, bool binary, std::vector<uint8_t>& out,
                     std::string& error) {
    SatFile file;
    // The caller's buffer is filled only after the conversion has succeeded; on failure it keeps
    // its former content.
    if (!SatWriteEntities(bodies, points, options, file, error)) return false;
    if (binary) {
        out = SatWriteBinary(file);
    } else {
        std::string text = SatWriteText(file);
        out.assign(text.begin(), text.end());
    }
    return true;
}

bool SatLoadBodies(const char* data, size_t size, std::vector<SatReadBody>& out, std::string& error,
                   SatHeader* header) {
    out.clear();
    SatFile file;
    if (!SatParse(data, size, file, error)) return false;
    // Handed over before the bodies are built, so the caller has the header even when the file
    // turns out to hold no body.
    if (header) *header = file.header;
    return SatReadBodies(file, out, error);
}

std::vector<SatLoadResult> SatLoadBodiesOfMany(const std::vector<std::pair<const char*, size_t>>& inputs) {
    // The list gets its full size first, so each task writes to its own element without locking
    // and the results stay in the order of the inputs.
    std::vector<SatLoadResult> out(inputs.size());
    // Each input is read into shapes of its own; nothing is shared between the tasks.
    KernelParallelFor(static_cast<int>(inputs.size()), [&](int i) {
        SatLoadResult& r = out[static_cast<size_t>(i)];
        // Exceptions are caught within the task so that they do not leave the worker and one bad
        // input costs only its own result.
        try {
            r.ok = SatLoadBodies(inputs[static_cast<size_t>(i)].first, inputs[static_cast<size_t>(i)].second,
                                 r.bodies, r.error);
        } catch (const std::exception& e) {
            r.ok = false;
            r.error = e.what();
        } catch (...) {
            r.ok = false;
            r.error = "unknown exception";
        }
    });
    return out;
}

std::vector<SatSaveResult> SatSaveBodiesOfMany(const std::vector<std::vector<const BodyData*>>& inputs,
                                               const SatWriteOptions& options, bool binary) {
    std::vector<SatSaveResult> out(inputs.size());
    // Each task writes records of its own; the shapes are shared but only read.
    KernelParallelFor(static_cast<int>(inputs.size()), [&](int i) {
        // Each result element belongs to one task. Since inputs may name the same body, the
        // writing code must not change the shapes it walks; the B-spline copy in Writer::Surface
        // serves that.
        SatSaveResult& r = out[static_cast<size_t>(i)];
        try {
            r.ok = SatSaveBodies(inputs[static_cast<size_t>(i)], options, binary, r.bytes, r.error);
        } catch (const std::exception& e) {
            r.ok = false;
            r.error = e.what();
        } catch (...) {
            r.ok = false;
            r.error = "unknown exception";
        }
    });
    return out;
}

void SatScaleForUnitCode(int16_t unitCode, double* scale, double* units) {
    // Scale multiplies model lengths in inches, and units is the number of millimetres in one file
    // unit. The two always multiply to 25.4: 1/12 times 304.8, or 0.0254 times 1000. A code that
    // is not listed keeps inches.
    double s = 1.0, u = 25.4;
    switch (unitCode) {
    case 2: case 3: s = 1.0 / 12.0; u = 304.8; break;
    case 4: s = 25.4; u = 1.0; break;
    case 5: s = 2.54; u = 10.0; break;
    case 6: s = 0.0254; u = 1000.0; break;
    default: break;
    }
    if (scale) *scale = s;
    if (units) *units = u;
}

// Gives the factor from file lengths to inches, the reverse of the export scale: 304.8 gives 12
// and 1 gives about 0.03937.
double SatImportFactor(double units) {
    if (!std::isfinite(units)) return 0.0;
    // Within this margin the answer is exactly 1, so that SatImportFile can skip the scaled copy
    // altogether.
    if (std::abs(units - 25.4) <= 0.0001) return 1.0;
    // A header value of -1 is treated like 1, as millimetres. Zero and other negative values end
    // as 0, which the caller takes as "leave the size alone".
    double f = units == -1.0 ? 1.0 / 25.4 : units / 25.4;
    return f > 0.0 ? f : 0.0;
}

BodyData* SatScaledCopy(const BodyData* body, double scale) {
    // The comparison is negated so that NaN is refused along with zero and negative scales.
    if (!body || !(scale > 0.0) || !std::isfinite(scale)) return nullptr;
    BodyData* out = nullptr;
    KernelResult r = KernelGuard("SatScaledCopy", KERR_TRANSFORM, [&]() {
        gp_Trsf t;
        t.SetScale(gp_Pnt(0, 0, 0), scale);
        // Tested before transforming, so a scale that would put the shape outside the modelling
        // range is reported without building the copy.
        if (!KernelKeepsRange(body->Shape(), t))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the scale leaves the modelling range");
        // The last argument asks for copied geometry, so the scaled body does not share curves or
        // surfaces with the source.
        BRepBuilderAPI_Transform tr(body->Shape(), t, true);
        if (!tr.IsDone()) return KernelResult::Failure(KERR_TRANSFORM);
        std::unique_ptr<BodyData> copy(NewBodyData(tr.Shape()));
        if (!copy) return KernelResult::Failure(KERR_TRANSFORM);
        for (const ShapeIndexMap* map : {&body->Faces(), &body->Edges(), &body->Vertices()}) {
            for (int k = 1; k <= map->Extent(); ++k) {
                // The transformer is asked which new shape each old one became; ids and colours
                // are then bound to that shape, since the old one does not occur in the copy.
                TopoDS_Shape now = tr.ModifiedShape((*map)(k));
                int32_t id = body->IdOf((*map)(k));
                if (id >= 0) copy->SetIdOf(now, id);
                if (const KernelRgb* c = body->subColors.Seek((*map)(k))) copy->subColors.Bind(now, *c);
            }
        }
        copy->ownId = body->ownId;
        copy->hasColor = body->hasColor;
        copy->color = body->color;
        // The copy is released as the last step, so an exception before this point frees it and
        // out stays null.
        out = copy.release();
        return KernelResult::Success();
    });
    return r.ok() ? out : nullptr;
}

bool SatExportFile(const std::vector<const BodyData*>& bodies, const char* path, int16_t major,
                   int16_t minor, int16_t unitCode, bool binary, std::string& error) {
    if (!path) { error = "no path"; return false; }
    double scale = 1.0, units = 25.4;
    SatScaleForUnitCode(unitCode, &scale, &units);
    // This list owns the scaled copies, while the one below just points at bodies, scaled or the
    // caller's own. It has to stay alive until the bytes are made.
    std::vector<std::unique_ptr<BodyData>> copies;
    std::vector<const BodyData*> list;
    for (const BodyData* b : bodies) {
        // At scale 1 the caller's bodies are used directly and nothing is copied.
        if (scale == 1.0) { list.push_back(b); continue; }
        BodyData* c = SatScaledCopy(b, scale);
        if (!c) { error = "a body could not be scaled"; return false; }
        copies.emplace_back(c);
        list.push_back(c);
    }
    SatWriteOptions opt;
    opt.major = major;
    opt.minor = minor;
    opt.units = units;
    std::vector<uint8_t> bytes;
    // All bytes are made before the file is opened, so a failed conversion does not empty a file
    // that already exists at the path.
    if (!SatSaveBodies(list, opt, binary, bytes, error)) return false;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) { error = std::string("cannot create ") + path; return false; }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing can fail when buffered data cannot be written, so its result counts as well. It
    // stands on the left of the test so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    // A file written in part is removed, so that it is not taken for a complete one.
    if (!ok) { error = std::string("cannot write ") + path; std::remove(path); }
    return ok;
}

bool SatImportFile(const char* path, std::vector<SatReadBody>& out, std::string& error, SatHeader* header) {
    out.clear();
    std::vector<char> bytes;
    if (!SatReadFileBytes(path, bytes, error)) return false;
    SatHeader h;
    if (!SatLoadBodies(bytes.data(), bytes.size(), out, error, &h)) return false;
    if (header) *header = h;
    // The whole file is read in its own units first and scaled afterwards, since the units are
    // known from the header.
    double factor = SatImportFactor(h.units);
    // A factor of 0 stands for units that make no sense, and the bodies then keep the file's
    // numbers.
    if (factor > 0.0 && factor != 1.0) {
        for (SatReadBody& one : out) {
            if (!one.body) continue;
            BodyData* scaled = SatScaledCopy(one.body, factor);
            // The unscaled body is deleted even when scaling failed: a body of the wrong size is
            // not handed out, and the entry is left with a null body and a message.
            delete one.body;
            one.body = scaled;
            if (!scaled) one.message = "the body could not be scaled to the file's units";
        }
    }
    return true;
}
