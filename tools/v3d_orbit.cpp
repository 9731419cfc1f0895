// The comparison of the orbit check (tools/orbit_real_check.sh): Open CASCADE's own viewer
// (V3d with its OpenGL driver, one shaded AIS shape per solid) turning the bodies of the
// program's document (the BREP file zd_bench_model writes beside it, with the program's own
// triangles; bodies without triangles are meshed with the deflection and angle given), in a
// window of the same size on the same X server. Prints the triangles shown and the least and
// the median frames per second of the seconds of turning. With "remesh" every body drops the
// triangles it came with and is meshed with the deflection and angle given (as the program
// meshes the coarse triangles of its moving frames), so that both draw as many triangles. With
// "lines" the viewer also draws what the program's moving frames draw beside the triangles:
// every face's boundary (its own face-boundary presentation, on the same triangulation's edge
// polygons) and the outline of the curved triangles seen from the view it starts in (one
// segment per triangle whose corner normals face both ways, as the program's moving outline is
// made), handed to it as one set of segments; the segments it draws and the frames it drew are
// printed too.
//   zd_v3d_orbit BODIES.brep DEFLECTION ANGLE WIDTH HEIGHT SECONDS [remesh] [lines]
#include <AIS_InteractiveContext.hxx>
#include <AIS_InteractiveObject.hxx>
#include <AIS_Shape.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Graphic3d_ArrayOfSegments.hxx>
#include <Graphic3d_AspectLine3d.hxx>
#include <Graphic3d_Group.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <Prs3d_Drawer.hxx>
#include <Prs3d_LineAspect.hxx>
#include <StdPrs_ToolTriangulatedShape.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A set of line segments shown as it is (the outline handed over), in the face boundaries' pen.
class Segments : public AIS_InteractiveObject {
public:
    explicit Segments(const std::vector<float>& ends) : ends_(ends) {}
    void Compute(const Handle(PrsMgr_PresentationManager)&, const Handle(Prs3d_Presentation)& prs,
                 const Standard_Integer) override {
        const int count = static_cast<int>(ends_.size() / 6);
        if (count == 0)
            return;
        Handle(Graphic3d_ArrayOfSegments) array = new Graphic3d_ArrayOfSegments(2 * count);
        for (size_t i = 0; i + 2 < ends_.size(); i += 3)
            array->AddVertex(ends_[i], ends_[i + 1], ends_[i + 2]);
        Handle(Graphic3d_Group) group = prs->NewGroup();
        group->SetGroupPrimitivesAspect(
            new Graphic3d_AspectLine3d(Quantity_NOC_BLACK, Aspect_TOL_SOLID, 1.0));
        group->AddPrimitiveArray(array);
    }
    void ComputeSelection(const Handle(SelectMgr_Selection)&, const Standard_Integer) override {}

private:
    std::vector<float> ends_;
};

// Appends the outline of the face's curved triangles seen along `sight` (towards the viewer):
// inside each triangle whose corner normals face both ways, the segment between the points of
// two of its sides where the facing interpolated between their corners is zero.
void AppendOutline(const TopoDS_Face& face, const gp_Dir& sight, std::vector<float>& ends) {
    TopLoc_Location loc;
    Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(face, loc);
    if (t.IsNull() || t->NbTriangles() == 0)
        return;
    if (!t->HasNormals())
        StdPrs_ToolTriangulatedShape::ComputeNormals(face, t);
    const gp_Trsf move = loc.Transformation();
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int i = 1; i <= t->NbTriangles(); ++i) {
        int n[3];
        t->Triangle(i).Get(n[0], n[1], n[2]);
        gp_Pnt p[3];
        double f[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = t->Node(n[k]).Transformed(move);
            gp_Dir d = t->Normal(n[k]);
            d.Transform(move);
            f[k] = (reversed ? -1.0 : 1.0) * d.Dot(sight);
        }
        if ((f[0] > 0) == (f[1] > 0) && (f[1] > 0) == (f[2] > 0))
            continue;
        int made = 0;
        for (int k = 0; k < 3 && made < 2; ++k) {
            const int j = (k + 1) % 3;
            if ((f[k] > 0) == (f[j] > 0))
                continue;
            const double s = f[k] / (f[k] - f[j]);
            const gp_XYZ q = p[k].XYZ() + s * (p[j].XYZ() - p[k].XYZ());
            ends.insert(ends.end(), {float(q.X()), float(q.Y()), float(q.Z())});
            ++made;
        }
        if (made == 1)
            ends.resize(ends.size() - 3);
    }
}

// The segments of the face boundaries V3d draws: each edge's polygon on the triangulation of a
// face it bounds, once an edge.
long long BoundarySegments(const TopoDS_Shape& shape) {
    long long segments = 0;
    TopTools_IndexedMapOfShape edges;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        TopLoc_Location loc;
        Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(face, loc);
        if (t.IsNull())
            continue;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            if (edges.Contains(e.Current()))
                continue;
            edges.Add(e.Current());
            if (BRep_Tool::Degenerated(TopoDS::Edge(e.Current())))
                continue;
            Handle(Poly_PolygonOnTriangulation) p =
                BRep_Tool::PolygonOnTriangulation(TopoDS::Edge(e.Current()), t, loc);
            if (!p.IsNull())
                segments += p->NbNodes() - 1;
        }
    }
    return segments;
}

}  // namespace

int main(int argc, char** argv) {
    bool remesh = false, lines = false, known = argc >= 7;
    for (int i = 7; i < argc; ++i) {
        remesh = remesh || std::strcmp(argv[i], "remesh") == 0;
        lines = lines || std::strcmp(argv[i], "lines") == 0;
        known = known && (std::strcmp(argv[i], "remesh") == 0 || std::strcmp(argv[i], "lines") == 0);
    }
    if (!known) {
        std::fprintf(stderr, "usage: zd_v3d_orbit BODIES.brep DEFLECTION ANGLE WIDTH HEIGHT "
                             "SECONDS [remesh] [lines]\n");
        return 2;
    }
    const double deflection = std::atof(argv[2]);
    const double angle = std::atof(argv[3]);
    const int width = std::atoi(argv[4]);
    const int height = std::atoi(argv[5]);
    const double seconds = std::atof(argv[6]);
    TopoDS_Shape bodies;
    BRep_Builder reader;
    if (!BRepTools::Read(bodies, argv[1], reader) || deflection <= 0 || angle <= 0 || width < 16 || height < 16 || seconds <= 0)
        return 2;

    Handle(Aspect_DisplayConnection) display = new Aspect_DisplayConnection();
    Handle(OpenGl_GraphicDriver) driver = new OpenGl_GraphicDriver(display, false);
    Handle(V3d_Viewer) viewer = new V3d_Viewer(driver);
    viewer->SetDefaultLights();
    viewer->SetLightOn();
    Handle(AIS_InteractiveContext) context = new AIS_InteractiveContext(viewer);
    Handle(V3d_View) view = viewer->CreateView();
    Handle(Xw_Window) window = new Xw_Window(display, "V3d orbit", 0, 0, width, height);
    view->SetWindow(window);
    window->Map();
    context->DefaultDrawer()->SetAutoTriangulation(false);  // the meshes made here are shown
    if (lines) {
        context->DefaultDrawer()->SetFaceBoundaryDraw(Standard_True);
        context->DefaultDrawer()->SetFaceBoundaryAspect(
            new Prs3d_LineAspect(Quantity_NOC_BLACK, Aspect_TOL_SOLID, 1.0));
    }
    // The view the turning starts in, as the outline handed over is seen (towards the viewer).
    const gp_Dir sight(1.0, -1.0, 1.0);
    std::vector<float> outline;
    long long boundarySegments = 0;

    // Each body of the document a shape of its own, shown with the triangles it came with (the
    // program's own, stored in the file); a body stored without them is meshed with the values
    // given.
    long long triangles = 0;
    for (TopoDS_Iterator it(bodies); it.More(); it.Next()) {
        const TopoDS_Shape& shape = it.Value();
        if (remesh)
            BRepTools::Clean(shape);
        bool meshed = true;
        for (TopExp_Explorer f(shape, TopAbs_FACE); meshed && f.More(); f.Next()) {
            TopLoc_Location loc;
            meshed = !BRep_Tool::Triangulation(TopoDS::Face(f.Current()), loc).IsNull();
        }
        if (!meshed)
            BRepMesh_IncrementalMesh(shape, deflection, Standard_False, angle, Standard_False);
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
            TopLoc_Location loc;
            Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(f.Current()), loc);
            if (!t.IsNull())
                triangles += t->NbTriangles();
        }
        if (lines) {
            boundarySegments += BoundarySegments(shape);
            for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
                AppendOutline(TopoDS::Face(f.Current()), sight, outline);
        }
        Handle(AIS_Shape) ais = new AIS_Shape(shape);
        context->Display(ais, AIS_Shaded, 0, Standard_False);
    }
    if (lines && !outline.empty())
        context->Display(new Segments(outline), 0, -1, Standard_False);
    view->SetProj(V3d_XposYnegZpos);
    view->FitAll(0.05, Standard_False);
    view->Redraw();

    // Turns the view as a mouse drag does, a step a frame, and counts the frames of each second.
    std::vector<double> perSecond;
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto windowStart = start;
    int frames = 0, x = width / 2, step = 6;
    long long allFrames = 0;
    view->StartRotation(x, height / 2);
    for (;;) {
        x += step;
        if (x > width * 3 / 4 || x < width / 4)
            step = -step;
        view->Rotation(x, height / 2 + (x % 7));
        ++frames;
        ++allFrames;
        const auto now = clock::now();
        const double inWindow = std::chrono::duration<double>(now - windowStart).count();
        if (inWindow >= 1.0) {
            perSecond.push_back(frames / inWindow);
            frames = 0;
            windowStart = now;
        }
        if (std::chrono::duration<double>(now - start).count() >= seconds)
            break;
    }
    std::sort(perSecond.begin(), perSecond.end());
    const double least = perSecond.empty() ? 0.0 : perSecond.front();
    const double median = perSecond.empty() ? 0.0 : perSecond[perSecond.size() / 2];
    const long long segments = boundarySegments + static_cast<long long>(outline.size() / 6);
    std::printf("v3d triangles %lld fps_min %.2f fps_median %.2f segments %lld frames %lld\n",
                triangles, least, median, segments, allFrames);
    return 0;
}
