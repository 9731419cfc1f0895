// Kernel bodies of the primitive solids: OCCT primitives placed by a frame, ruled sections for
// elliptic, polygonal and drafted shapes, and the two-face ellipsoid. The makers that build
// them from a solid's definition are in solids/primitives/solid_bodies.h.
#include "kernel/prim_bodies.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS_Iterator.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GProp_GProps.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_startup.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// The smallest length the block, cylinder, pyramid, torus and slab builders accept, and the
// difference below which two radii count as equal. The ellipsoid does not use it, because its
// semi-axes are rounded to six decimals first and then compared with zero.
constexpr double kSizeTol = kKernelRestingResAbs;

bool Finite(double v) {
    return std::isfinite(v);
}

// The placing transform of a frame: the kernel's origin to the frame's origin, its x axis to
// X, its y axis to Y made square to X. False for a frame without two independent axes, or with
// values the kernel cannot hold (a damaged document can store any). The axes are made unit
// vectors first, so that nothing overflows or vanishes in the products; runs inside the
// caller's guard, as the axis constructors throw on what slips through.
bool FrameTrsf(const PrimFrame& frame, gp_Trsf* trsf) {
    if (!KernelUsablePoint(frame.origin) || !KernelUsablePoint(frame.xAxis) ||
        !KernelUsablePoint(frame.yAxis))
        return false;
    const gp_Vec x = ToVec(frame.xAxis), y = ToVec(frame.yAxis);
    const double lx = x.Magnitude(), ly = y.Magnitude();
    // The test is written as "not greater" so that a NaN length is refused as well; with "less or
    // equal" a NaN would pass.
    if (!(lx > 1e-12) || !(ly > 1e-12))
        return false;
    const gp_Vec ux = x / lx;
    // With unit vectors the cross product's length is the sine of the angle between the axes, so
    // the test below judges the angle alone, whatever lengths were stored. Axes (2,0,0) and
    // (3,3,0) give ux = (1,0,0), a unit y of (0.707,0.707,0) and n = (0,0,0.707).
    const gp_Vec n = ux.Crossed(y / ly);
    if (!(n.Magnitude() > 1e-12))
        return false;
    // The normal comes first and the x direction second. The system derives its y direction from
    // these two, which drops the part of yAxis that runs along x. It is right-handed, so the
    // placement can turn and move a body but not mirror it.
    const gp_Ax3 target(ToPnt(frame.origin), gp_Dir(n), gp_Dir(ux));
    // The transform carries the first system onto the second. Swapping the arguments would give
    // the inverse placement.
    trsf->SetDisplacement(gp_Ax3(), target);
    return true;
}

KernelResult BadFrame() {
    return KernelResult::Failure(KERR_BAD_ARGUMENT, "the solid's axes do not form a frame");
}

// Places the shape by the transform and hands it out as a new body.
KernelResult EmitPlaced(const TopoDS_Shape& shape, const gp_Trsf& trsf, BodyData** out) {
    if (shape.IsNull())
        return KernelResult::Failure(KERR_MAKE_SHAPE);
    // Moved leaves the geometry as it was built and adds the transform as a location on the shape.
    // The caller's pointer is written only once the body exists, so it stays null on the failures
    // above.
    BodyData* body = NewBodyData(shape.Moved(TopLoc_Location(trsf)));
    if (body == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    *out = body;
    return KernelResult::Success();
}

// The sign tells which way the faces look: positive when their normals point outward, negative
// when the shape is inside out. The last argument limits the sum to faces of closed shells, so a
// shape without one measures 0.
double SignedVolume(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, Standard_True);
    return props.Mass();
}

// The solid of a closed shell, outside out.
TopoDS_Shape SolidOfShell(const TopoDS_Shape& shell) {
    // Sewing can also answer a face, a compound or nothing. Only a single shell can become a
    // solid, so the rest end as a null shape, which the ellipsoid builder reports as a stitch
    // failure.
    if (shell.IsNull() || shell.ShapeType() != TopAbs_SHELL)
        return TopoDS_Shape();
    BRepBuilderAPI_MakeSolid make(TopoDS::Shell(shell));
    if (!make.IsDone())
        return TopoDS_Shape();
    TopoDS_Solid solid = make.Solid();
    // MakeSolid takes the shell with the orientation it has, and sewing does not settle which side
    // is out. Without this step the solid could stand for the space around the shape instead of
    // its inside.
    BRepLib::OrientClosedSolid(solid);
    return solid;
}

// A closed polygon wire through the points.
TopoDS_Wire PolygonWire(const std::vector<gp_Pnt>& points) {
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& p : points)
        polygon.Add(p);
    // Close adds the edge from the last point back to the first, so the points must not repeat the
    // first one at the end. KernelMakeSlab drops such a closing copy before it calls this.
    polygon.Close();
    if (!polygon.IsDone())
        return TopoDS_Wire();
    return polygon.Wire();
}

// A ruled solid between a bottom section and a top section or apex.
TopoDS_Shape RuledSolid(const TopoDS_Wire& bottom, const TopoDS_Wire* top, const gp_Pnt* apex) {
    // The first flag asks for a solid with end caps, the second for straight rulings between the
    // sections instead of a smoothed surface.
    BRepOffsetAPI_ThruSections sections(Standard_True, Standard_True);
    // The compatibility step may move a wire's start or recut its edges to match the other
    // section. With it off, the wires are joined as given, so both must start at matching places
    // and run the same way round. The polygon sections do: corner i has the same angle in both.
    sections.CheckCompatibility(Standard_False);
    sections.AddWire(bottom);
    // One of top and apex must be given. The apex is read only when top is null.
    if (top != nullptr)
        sections.AddWire(*top);
    else
        sections.AddVertex(BRepBuilderAPI_MakeVertex(*apex).Vertex());
    sections.Build();
    if (!sections.IsDone())
        return TopoDS_Shape();
    TopoDS_Shape shape = sections.Shape();
    if (!shape.IsNull() && SignedVolume(shape) < 0.0)
        shape.Reverse();
    return shape;
}

// The elliptic cylinder or cone with the faces, edges and vertices in the order of the round
// ones: side, top, bottom; the side face's wire starting at its top edge (the top section or
// the apex). Ids are carried by place, so they stay on their faces and edges when a ratio edit
// turns a round solid into an elliptic one or back.
TopoDS_Shape InRoundOrder(const TopoDS_Shape& solid, const gp_Pnt& base, const gp_Dir& axis) {
    std::vector<TopoDS_Face> faces;
    for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next())
        faces.push_back(TopoDS::Face(ex.Current()));
    // A side and one cap make an elliptic cone with an apex, a side and two caps a cylinder or a
    // cut cone. Another number of faces has no round counterpart to follow, so the solid is handed
    // back as it came.
    if (faces.size() != 2 && faces.size() != 3)
        return solid;
    auto height = [&](const gp_Pnt& p) { return gp_Vec(base, p).Dot(gp_Vec(axis)); };
    // The height of an edge's lowest vertex: the top section or apex is highest.
    auto edgeHeight = [&](const TopoDS_Edge& e) {
        // Taking the lowest vertex separates the top edge from the seam, which also reaches the
        // top. On a solid of height 10 the top edge gives 10, while the seam and the bottom edge
        // give 0.
        double h = 1e300;
        for (TopExp_Explorer v(e, TopAbs_VERTEX); v.More(); v.Next())
            h = std::min(h, height(BRep_Tool::Pnt(TopoDS::Vertex(v.Current()))));
        return h;
    };
    // The side is the face that is not planar; the caps are ordered top first.
    size_t side = faces.size();
    std::vector<size_t> caps;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (BRepAdaptor_Surface(faces[i]).GetType() == GeomAbs_Plane)
            caps.push_back(i);
        else
            side = i;
    }
    // Just one face may be curved. Three faces of which two are curved leave one cap, and 1 + 1 is
    // not 3, so the solid is returned unchanged.
    if (side == faces.size() || caps.size() + 1 != faces.size())
        return solid;
    auto capHeight = [&](size_t i) {
        double h = -1e300;
        for (TopExp_Explorer v(faces[i], TopAbs_VERTEX); v.More(); v.Next())
            h = std::max(h, height(BRep_Tool::Pnt(TopoDS::Vertex(v.Current()))));
        return h;
    };
    std::sort(caps.begin(), caps.end(), [&](size_t a, size_t b) { return capHeight(a) > capHeight(b); });

    BRep_Builder builder;
    // The empty copy keeps the surface, tolerance, location and orientation but has no wires, so
    // they can be added again in the new order. Since the surface is the same one, the edges'
    // parameter curves on it still apply. The original solid is not altered.
    TopoDS_Face newSide = TopoDS::Face(faces[side].EmptyCopied());
    for (TopoDS_Iterator w(faces[side]); w.More(); w.Next()) {
        if (w.Value().ShapeType() != TopAbs_WIRE)
            continue;
        std::vector<TopoDS_Shape> edges;
        for (TopoDS_Iterator e(w.Value()); e.More(); e.Next())
            edges.push_back(e.Value());
        size_t first = 0;
        // The margin of 1e-9 keeps rounding noise from moving the start between edges at the same
        // height; on a tie the earliest edge stays first.
        for (size_t k = 1; k < edges.size(); ++k)
            if (edgeHeight(TopoDS::Edge(edges[k])) > edgeHeight(TopoDS::Edge(edges[first])) + 1e-9)
                first = k;
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        // The edges are rotated, not sorted, so neighbours stay neighbours and the wire stays
        // connected. For bottom, seam, top, seam the start is 2 and the new order is top, seam,
        // bottom, seam.
        for (size_t k = 0; k < edges.size(); ++k)
            builder.Add(wire, edges[(first + k) % edges.size()]);
        // The builder does not set the closed flag by itself, so it is set here on the wire and
        // further down on the shell.
        wire.Closed(Standard_True);
        wire.Orientation(w.Value().Orientation());
        builder.Add(newSide, wire);
    }
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    // The order of these Add calls is the order in which an explorer later meets the faces, which
    // is what carrying ids by place relies on: the side first, then the caps as sorted above.
    builder.Add(shell, newSide);
    for (size_t cap : caps)
        builder.Add(shell, faces[cap]);
    shell.Closed(Standard_True);
    TopoDS_Solid result;
    builder.MakeSolid(result);
    builder.Add(result, shell);
    return result;
}

// An elliptic section: the major radius along xDir, the minor across it; an ellipse whose
// minor radius is the larger is made about the swapped axes (it is the same curve).
TopoDS_Wire EllipseWire(const gp_Pnt& centre, const gp_Dir& axis, const gp_Dir& xDir,
                        double major, double minor) {
    gp_Ax2 frame(centre, axis, xDir);
    TopoDS_Edge edge;
    if (std::fabs(major - minor) <= kSizeTol) {
        edge = BRepBuilderAPI_MakeEdge(gp_Circ(frame, major)).Edge();
    } else if (major > minor) {
        edge = BRepBuilderAPI_MakeEdge(gp_Elips(frame, major, minor)).Edge();
    } else {
        // gp_Elips refuses a minor radius larger than the major one, hence the swap. With major 2
        // and minor 5 the ellipse gets 5 along the old y direction and 2 along xDir. The axis is
        // unchanged, so the curve runs the same way round, but it now starts on the old y
        // direction.
        frame.SetXDirection(frame.YDirection());
        edge = BRepBuilderAPI_MakeEdge(gp_Elips(frame, minor, major)).Edge();
    }
    return BRepBuilderAPI_MakeWire(edge).Wire();
}

// The corners lie on the ellipse, so the polygon's sides run inside it. They start on +x and go
// counter-clockwise seen from +z: rx 2, ry 1 and four sides give (2,0), (0,1), (-2,0), (0,-1). The
// caller must have checked that sides is positive.
std::vector<gp_Pnt> PolygonCorners(double rx, double ry, int32_t sides, double z) {
    std::vector<gp_Pnt> corners;
    corners.reserve(static_cast<size_t>(sides));
    for (int32_t i = 0; i < sides; ++i) {
        const double t = 2.0 * kPi * i / sides;
        corners.emplace_back(rx * std::cos(t), ry * std::sin(t), z);
    }
    return corners;
}

}  // namespace

// Rounding by printing and reading back gives the very number that a text with six decimals would
// carry. 0.1234567 becomes 0.123457 and 0.0000004 becomes 0. Infinite and NaN values pass through
// unchanged, so callers still have to test for them.
double PrimLawValue(double value) {
    if (!Finite(value))
        return value;
    // The longest fixed text of a double has a sign, 309 digits, the point and six decimals, 317
    // characters in all, so it fits.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    if (written.ec != std::errc())
        return value;
    double back = value;
    std::from_chars(text, written.ptr, back);
    // A small negative value such as -0.0000001 prints as -0.000000 and reads back as negative
    // zero, which compares equal to 0.0 and is replaced here.
    return back == 0.0 ? 0.0 : back;  // no negative zero
}

KernelResult KernelMakePrimBlock(const PrimFrame& frame, double sizeX, double sizeY,
                                 double height, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    const double dx = std::fabs(sizeX), dy = std::fabs(sizeY), dz = std::fabs(height);
    // The separate tests and the finite sum have to come before fmin and fmax, because those two
    // pass over a NaN when the other argument is a number. The smallest size then goes to the
    // placement check and the largest to the length check.
    if (!(dx > kSizeTol) || !(dy > kSizeTol) || !(dz > kSizeTol) || !Finite(dx + dy + dz) ||
        !KernelUsablePlacement(frame.origin, std::fmin(dx, std::fmin(dy, dz))) ||
        !KernelUsableLength(std::fmax(dx, std::fmax(dy, dz))))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "block size");
    return KernelGuard("KernelMakePrimBlock", KERR_MAKE_SHAPE, [&]() {
        gp_Trsf trsf;
        if (!FrameTrsf(frame, &trsf))
            return BadFrame();
        // The box spans half its size to either side of the origin, so a height of 10 runs from z
        // = -5 to 5. That is what makes the frame's origin the block's centre once the transform
        // is applied.
        BRepPrimAPI_MakeBox box(gp_Pnt(-dx / 2.0, -dy / 2.0, -dz / 2.0), dx, dy, dz);
        box.Build();
        if (!box.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return EmitPlaced(box.Solid(), trsf, out);
    });
}

KernelResult KernelMakePrimEllipsoid(const PrimFrame& frame, double a, double b, double c,
                                     BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    // The value is rounded first and its sign dropped afterwards: -2.5 counts as 2.5, while
    // -0.0000004 rounds to 0 and is refused below. After rounding, the smallest semi-axis that can
    // pass is 0.000001.
    a = std::fabs(PrimLawValue(a));
    b = std::fabs(PrimLawValue(b));
    c = std::fabs(PrimLawValue(c));
    if (!(a > 0.0) || !(b > 0.0) || !(c > 0.0) || !Finite(a + b + c) ||
        !KernelUsablePlacement(frame.origin, std::fmin(a, std::fmin(b, c))) ||
        !KernelUsableLength(std::fmax(a, std::fmax(b, c))))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "ellipsoid semi-axis");
    return KernelGuard("KernelMakePrimEllipsoid", KERR_MAKE_SHAPE, [&]() {
        gp_Trsf trsf;
        if (!FrameTrsf(frame, &trsf))
            return BadFrame();
        // Each half is the southern half of a unit sphere whose axis points away from that
        // half's pole (u = 0 on +y), made an exact rational spline and stretched pole by pole,
        // which maps a rational surface exactly. Both halves run from their pole to the
        // equator in v: a northern patch stretched the same way fails the body check's
        // self-intersection test near its pole.
        BRepBuilderAPI_Sewing sewing(1e-6);
        // The pole at v = -pi/2 lies opposite to the axis, so the axis along -x puts it at +x and
        // yields that half.
        for (const gp_Dir& axis : {-gp::DX(), gp::DX()}) {  // the half at x > 0 first
            Handle(Geom_SphericalSurface) sphere =
                new Geom_SphericalSurface(gp_Ax3(gp::Origin(), axis, gp::DY()), 1.0);
            Handle(Geom_RectangularTrimmedSurface) half =
                new Geom_RectangularTrimmedSurface(sphere, 0.0, 2.0 * kPi, -kPi / 2.0, 0.0);
            Handle(Geom_BSplineSurface) spline = GeomConvert::SurfaceToBSplineSurface(half);
            if (spline.IsNull())
                return KernelResult::Failure(KERR_MAKE_SHAPE, "ellipsoid face");
            // Only the poles are scaled; the spline's weights must stay as they are for the
            // stretched surface to be an exact ellipsoid. With a = 3, b = 2, c = 1 a pole at
            // (1,1,0) moves to (3,2,0). OCCT numbers poles from 1.
            for (int32_t i = 1; i <= spline->NbUPoles(); ++i)
                for (int32_t j = 1; j <= spline->NbVPoles(); ++j) {
                    const gp_Pnt p = spline->Pole(i, j);
                    spline->SetPole(i, j, gp_Pnt(a * p.X(), b * p.Y(), c * p.Z()));
                }
            // At the half's pole a whole row of control points falls on one point. The tolerance
            // lets MakeFace recognise that side as a degenerated edge.
            BRepBuilderAPI_MakeFace face(spline, Precision::Confusion());
            if (!face.IsDone())
                return KernelResult::Failure(KERR_MAKE_SHAPE, "ellipsoid face");
            sewing.Add(face.Face());
        }
        // Until now each half has its own copy of the equator at x = 0. Sewing replaces the two
        // with shared edges, without which the shell would not be closed.
        sewing.Perform();
        const TopoDS_Shape solid = SolidOfShell(sewing.SewedShape());
        if (solid.IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "ellipsoid stitch");
        return EmitPlaced(solid, trsf, out);
    });
}

KernelResult KernelMakePrimCylinderCone(const Pt3D& base, const Pt3D& top, double majorRadius,
                                        double minorRadius, double topRadius,
                                        const Pt3D& majorPoint, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (!KernelUsablePoint(base) || !KernelUsablePoint(top) || !KernelUsablePoint(majorPoint))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "cylinder or cone position");
    const gp_Vec axis(ToPnt(base), ToPnt(top));
    const double height = axis.Magnitude();
    if (!(height > kSizeTol))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "cylinder or cone height");
    // The top radius may be 0, which means an apex, so it is tested apart from the base radii. For
    // the same reason it is left out of the smallest size taken below.
    if (!(majorRadius > kSizeTol) || !(minorRadius > kSizeTol) || !(topRadius >= 0.0) ||
        !Finite(majorRadius + minorRadius + topRadius) ||
        !KernelUsableLength(std::fmax(majorRadius, std::fmax(minorRadius, topRadius))))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "cylinder or cone radius");
    const double least = std::fmin(height, std::fmin(majorRadius, minorRadius));
    if (!KernelUsablePlacement(base, least) || !KernelUsablePlacement(top, least))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "cylinder or cone position");
    return KernelGuard("KernelMakePrimCylinderCone", KERR_MAKE_SHAPE, [&]() {
        const gp_Dir dir(axis);
        gp_Vec toMajor(ToPnt(base), ToPnt(majorPoint));
        // Removes the part of the direction that runs along the axis. With the axis on z, an
        // offset of (3,0,4) becomes (3,0,0).
        toMajor -= gp_Vec(dir) * toMajor.Dot(gp_Vec(dir));
        // A major point on the axis gives no direction, and gp_Dir throws on a null vector. In
        // that case OCCT picks an x direction square to the axis by itself.
        const gp_Ax2 frame = toMajor.Magnitude() > 1e-9
                                 ? gp_Ax2(ToPnt(base), dir, gp_Dir(toMajor))
                                 : gp_Ax2(ToPnt(base), dir);
        TopoDS_Shape shape;
        if (std::fabs(majorRadius - minorRadius) <= kSizeTol) {
            // Nearly equal radii must go to the cylinder, because OCCT's cone builder refuses two
            // identical radii.
            if (std::fabs(topRadius - majorRadius) <= kSizeTol) {
                BRepPrimAPI_MakeCylinder cyl(frame, majorRadius, height);
                cyl.Build();
                if (cyl.IsDone())
                    shape = cyl.Solid();
            } else {
                BRepPrimAPI_MakeCone cone(frame, majorRadius, topRadius, height);
                cone.Build();
                if (cone.IsDone())
                    shape = cone.Solid();
            }
        } else {
            const TopoDS_Wire bottom =
                EllipseWire(frame.Location(), dir, frame.XDirection(), majorRadius, minorRadius);
            const gp_Pnt apex = ToPnt(top);
            // A top this small is treated as a point, as an ellipse of no size cannot serve as a
            // section.
            if (topRadius <= kSizeTol) {
                shape = RuledSolid(bottom, nullptr, &apex);
            } else {
                // The minor radius of the top follows the base's ratio: a base of 4 by 2 with a
                // top radius of 1 gets a top of 1 by 0.5.
                const TopoDS_Wire upper = EllipseWire(apex, dir, frame.XDirection(), topRadius,
                                                      topRadius * minorRadius / majorRadius);
                shape = RuledSolid(bottom, &upper, nullptr);
            }
            if (!shape.IsNull())
                shape = InRoundOrder(shape, frame.Location(), dir);
        }
        if (shape.IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        // The frame was built from the given points themselves, so the shape already stands in its
        // place and the transform is the identity.
        return EmitPlaced(shape, gp_Trsf(), out);
    });
}

KernelResult KernelMakePrimPyramid(const PrimFrame& frame, double height, double radius,
                                   double secondRadius, double top, int32_t sides,
                                   BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    const double h = std::fabs(height);
    if (sides < 3 || sides > kPrimMaxSides)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "number of sides");
    if (!(h > kSizeTol) || !(radius > kSizeTol) || !(secondRadius > kSizeTol) ||
        !(top >= 0.0) || !Finite(h + radius + secondRadius + top) ||
        !KernelUsablePlacement(frame.origin, std::fmin(h, std::fmin(radius, secondRadius))) ||
        !KernelUsableLength(std::fmax(h, std::fmax(radius, std::fmax(secondRadius, top)))))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "pyramid or prism size");
    return KernelGuard("KernelMakePrimPyramid", KERR_MAKE_SHAPE, [&]() {
        gp_Trsf trsf;
        if (!FrameTrsf(frame, &trsf))
            return BadFrame();
        const TopoDS_Wire bottom = PolygonWire(PolygonCorners(radius, secondRadius, sides, -h / 2));
        TopoDS_Shape shape;
        if (top <= kSizeTol) {
            const gp_Pnt apex(0.0, 0.0, h / 2.0);
            shape = RuledSolid(bottom, nullptr, &apex);
        } else {
            // One factor scales both radii, so the top keeps the base's proportions. With radius
            // 4, second radius 2 and top 1, s is 0.25 and the top polygon lies on an ellipse of 1
            // by 0.5. A top larger than the radius widens the solid upward.
            const double s = top / radius;
            const TopoDS_Wire upper =
                PolygonWire(PolygonCorners(radius * s, secondRadius * s, sides, h / 2));
            shape = RuledSolid(bottom, &upper, nullptr);
        }
        if (shape.IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return EmitPlaced(shape, trsf, out);
    });
}

KernelResult KernelMakePrimPrism(const PrimFrame& frame, double height, double radius,
                                 double secondRadius, int32_t sides, BodyData** out) {
    // With the radius passed as the top, the scale comes out as exactly 1. The apex branch cannot
    // be reached, since a radius small enough for it is refused first.
    return KernelMakePrimPyramid(frame, height, radius, secondRadius, radius, sides, out);
}

KernelResult KernelMakePrimTorus(const PrimFrame& frame, double majorRadius,
                                 double minorRadius, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    const double r = std::fabs(minorRadius);
    if (!(r > kSizeTol) || !Finite(majorRadius + r) || !KernelUsablePlacement(frame.origin, r) ||
        !KernelUsableLength(majorRadius))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "torus minor radius");
    // The major radius keeps its sign, unlike the minor one, so a negative value cannot pass.
    // Radii 3 and -1 give a torus of 3 and 1; radii 1 and 1 are refused, as that torus would touch
    // itself in the middle.
    if (!(majorRadius > r))
        return KernelResult::Failure(KERR_BAD_ARGUMENT,
                                     "the torus's major radius is not greater than its minor radius");
    return KernelGuard("KernelMakePrimTorus", KERR_MAKE_SHAPE, [&]() {
        gp_Trsf trsf;
        if (!FrameTrsf(frame, &trsf))
            return BadFrame();
        BRepPrimAPI_MakeTorus torus(gp_Ax2(), majorRadius, r);
        torus.Build();
        if (!torus.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return EmitPlaced(torus.Solid(), trsf, out);
    });
}

KernelResult KernelMakeSlab(const Pt3D* points, int32_t count, const Pt3D& sweep,
                            double draftDegrees, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (points == nullptr || count < 3)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "slab profile");
    std::vector<gp_Pnt> corners;
    corners.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        if (!KernelUsablePoint(points[i]))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "slab profile");
        const gp_Pnt p = ToPnt(points[i]);
        // The distance is taken to the last corner kept, not to the last point read, so a run of
        // tiny steps is not swallowed whole: once the steps add up to more than the tolerance, a
        // corner is kept. Coinciding points would otherwise give edges of no length.
        if (corners.empty() || corners.back().Distance(p) > kSizeTol)
            corners.push_back(p);
    }
    if (corners.size() > 1 && corners.front().Distance(corners.back()) <= 0.001)
        corners.pop_back();  // the closing copy of the first point
    gp_Vec area(0.0, 0.0, 0.0);  // twice the polygon's vector area (Newell)
    // The modulus pairs the last corner with the first. A unit square sums to a vector of length
    // 2, while corners on one line sum to nearly nothing and are refused below.
    for (size_t i = 0; i < corners.size(); ++i)
        area += gp_Vec(corners[i].XYZ()).Crossed(gp_Vec(corners[(i + 1) % corners.size()].XYZ()));
    if (corners.size() < 3 || !(area.Magnitude() > kSizeTol))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "slab profile");
    const gp_Vec vec = ToVec(sweep);
    // The tangent grows without bound towards 90 degrees; at the limit of 89 the offset is already
    // about 57 times the sweep's length.
    if (!KernelUsablePoint(sweep) || !KernelUsableSize(vec.Magnitude()) || !Finite(draftDegrees) ||
        !(std::fabs(draftDegrees) < 89.0))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "slab thickness or draft");
    return KernelGuard("KernelMakeSlab", KERR_MAKE_SHAPE, [&]() {
        const TopoDS_Wire wire = PolygonWire(corners);
        if (wire.IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "slab profile");
        // The second argument accepts only a planar wire, so a warped profile fails here instead
        // of getting a curved face.
        BRepBuilderAPI_MakeFace makeFace(wire, Standard_True);
        if (!makeFace.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the slab profile is not planar");
        TopoDS_Face face = makeFace.Face();
        TopoDS_Shape shape;
        if (std::fabs(draftDegrees) <= 1e-12) {
            BRepPrimAPI_MakePrism prism(face, vec);
            prism.Build();
            if (prism.IsDone())
                shape = prism.Shape();
        } else {
            // The drafted sides: the profile offset in its plane by the sweep's length times
            // the draft's tangent (a positive draft widens the slab along the sweep), moved by
            // the sweep, ruled to the profile.
            const double distance = vec.Magnitude() * std::tan(draftDegrees * kPi / 180.0);
            // Intersection joins extend the offset sides until they meet, so corners stay sharp
            // instead of being rounded by arcs. A sweep of length 10 with a draft of 10 degrees
            // offsets by 1.763; a negative draft offsets inward.
            BRepOffsetAPI_MakeOffset offset(face, GeomAbs_Intersection);
            offset.Perform(distance);
            if (!offset.IsDone())
                return KernelResult::Failure(KERR_MAKE_SHAPE, "slab draft");
            TopoDS_Wire top;
            int32_t wires = 0;
            // An inward offset can split a narrow profile into several loops or leave none. The
            // ruled solid takes one top section, so only a count of exactly one goes on.
            for (TopExp_Explorer ex(offset.Shape(), TopAbs_WIRE); ex.More(); ex.Next(), ++wires)
                top = TopoDS::Wire(ex.Current());
            if (wires != 1)
                return KernelResult::Failure(KERR_MAKE_SHAPE, "slab draft");
            gp_Trsf move;
            // The offset wire still lies in the profile's plane. It is moved by the full sweep
            // vector, so a sweep that leans over the plane gives a leaning slab.
            move.SetTranslation(vec);
            top = TopoDS::Wire(top.Moved(TopLoc_Location(move)));
            shape = RuledSolid(wire, &top, nullptr);
        }
        if (shape.IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        // The winding of the caller's points decides whether the sweep comes out with its faces
        // inward, and a volume that is not positive reveals it.
        if (SignedVolume(shape) < 1e-14)
            shape.Reverse();
        return EmitPlaced(shape, gp_Trsf(), out);
    });
}
