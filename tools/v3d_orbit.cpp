// The comparison of the orbit check (tools/orbit_real_check.sh): Open CASCADE's own viewer
// (V3d with its OpenGL driver, one shaded AIS shape per solid) turning the bodies of the
// program's document (the BREP file zd_bench_model writes beside it, with the program's own
// triangles; bodies without triangles are meshed with the deflection and angle given), in a
// window of the same size on the same X server. Prints the triangles shown and the least and
// the median frames per second of the seconds of turning. With "remesh" every body drops the
// triangles it came with and is meshed with the deflection and angle given (as the program
// meshes the coarse triangles of its moving frames), so that both draw as many triangles.
//   zd_v3d_orbit BODIES.brep DEFLECTION ANGLE WIDTH HEIGHT SECONDS [remesh]
#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS_Iterator.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Poly_Triangulation.hxx>
#include <Prs3d_Drawer.hxx>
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

int main(int argc, char** argv) {
    const bool remesh = argc == 8 && std::strcmp(argv[7], "remesh") == 0;
    if (argc != 7 && !remesh) {
        std::fprintf(stderr, "usage: zd_v3d_orbit BODIES.brep DEFLECTION ANGLE WIDTH HEIGHT "
                             "SECONDS [remesh]\n");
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
        Handle(AIS_Shape) ais = new AIS_Shape(shape);
        context->Display(ais, AIS_Shaded, 0, Standard_False);
    }
    view->SetProj(V3d_XposYnegZpos);
    view->FitAll(0.05, Standard_False);
    view->Redraw();

    // Turns the view as a mouse drag does, a step a frame, and counts the frames of each second.
    std::vector<double> perSecond;
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto windowStart = start;
    int frames = 0, x = width / 2, step = 6;
    view->StartRotation(x, height / 2);
    for (;;) {
        x += step;
        if (x > width * 3 / 4 || x < width / 4)
            step = -step;
        view->Rotation(x, height / 2 + (x % 7));
        ++frames;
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
    std::printf("v3d triangles %lld fps_min %.2f fps_median %.2f\n", triangles, least, median);
    return 0;
}
