// Benchmarks of the renderer: compiling the render scene of a 750,000-triangle model (300
// generated spheres and tori of 2,500 triangles each on a floor), a 1280 x 800 simple-shaded
// frame of it, and primary-ray (coherent, in tiles) and shadow-ray (incoherent, towards two
// lights) throughput on the same model, on one thread and on every core; a photorealistic
// frame (two shadowed lights, one mirror bounce, adaptive oversampling 3) with its rays per
// second, and an IIR re-render after a camera turn with its coarse pass; the same frame textured
// (a 2048 x 2048 wrapped image on every primitive, trilinear) under a latlong environment, and
// the vector pass alone over the model's edges.
#include <benchmark/benchmark.h>

#include "raytrace/li_driver.h"
#include "raytrace/li_environment.h"
#include "raytrace/li_image.h"
#include "raytrace/li_primitive.h"
#include "raytrace/li_render.h"
#include "raytrace/li_scene.h"
#include "raytrace/li_shade.h"
#include "raytrace/li_shader.h"
#include "raytrace/li_state.h"
#include "raytrace/li_system.h"
#include "raytrace/li_vector.h"
#include "raytrace/li_view.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using namespace rt;

// One model, built on first use, serves every benchmark here, and so do the renderer's global
// lights, view, materials and driver. The frame benchmarks go through the public calls: set the
// thread count, make a target image, create a style, execute it repeatedly. The scene and ray
// benchmarks reach below them, compiling the model's primitives into a scene of their own and
// shooting rays at it. Because global state carries over, order matters: the photorealistic setup
// replaces the model's lights and materials, and the textured setup replaces those materials
// again.
constexpr double kPi = 3.14159265358979323846;
constexpr int kWidth = 1280, kHeight = 800;

// A closed grid mesh of 50 x 25 quads (2,500 triangles) from a parametric surface.
template <class Surface>
LiHandle GridMesh(Surface surface) {
    // 50 x 25 quads of two triangles each give the 2,500 triangles.
    constexpr int nu = 50, nv = 25;
    std::vector<float> pos, nrm;
    // Inclusive bounds make 26 rows of 51 vertices, 1,326 in all. The last column lies on the
    // first (u = 2 pi against 0) but has vertices of its own, so the surface closes by position
    // and not by shared indices.
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            float p[3], n[3];
            // The callback receives u as an angle from 0 to 2 pi and v as a fraction from 0 to 1,
            // and fills in a position and a unit normal.
            surface(2 * kPi * i / nu, static_cast<double>(j) / nv, p, n);
            pos.insert(pos.end(), p, p + 3);
            nrm.insert(nrm.end(), n, n + 3);
        }
    std::vector<int32_t> faces;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // Vertices are numbered row by row, 51 to a row. For i = 2, j = 1, a is 53 and the
            // quad is 53, 54, 105, 104, which runs round its edge.
            const int a = j * (nu + 1) + i;
            faces.insert(faces.end(), {a, a + 1, a + nu + 2, a + nu + 1});
        }
    // The sets hold raw pointers into pos and nrm, so both vectors must be complete first; a later
    // insert could move their storage.
    LiVertexData sets[] = {{kLiVertexPositions, kLiDataFloatTriples, pos.data()},
                           {kLiVertexNormals, kLiDataFloatTriples, nrm.data()}};
    return LiPrimitiveCreateMesh(static_cast<int32_t>(pos.size() / 3), nu * nv, 4, faces.data(), 2, sets);
}

// The floor is the last primitive; the material setups rely on that to tell it from the objects.
struct Model {
    std::vector<LiHandle> primitives;
    LiHandle list = 0;
};

// Starts the renderer and builds the model once.
const Model& TheModel() {
    // The static initialiser runs once, at the first call, so the renderer is started a single
    // time however many benchmarks ask for the model.
    static Model model = [] {
        Model m;
        LiSystemInitialise();
        LiSystemStart();
        for (int k = 0; k < 300; ++k) {
            // Twenty objects a row in 15 rows, 3 apart: centres run from -28.5 to 28.5 in x and
            // from -21 to 21 in y. The widest object, a torus of outer radius 1.35, spans 2.7, so
            // neighbours do not touch.
            const float cx = static_cast<float>((k % 20) * 3.0 - 28.5);
            const float cy = static_cast<float>((k / 20) * 3.0 - 21.0);
            if (k % 2 == 0) {
                m.primitives.push_back(GridMesh([&](double u, double v, float* p, float* n) {
                    // v runs from pole to pole, so the first and last rows of vertices each shrink
                    // to one point.
                    const double th = v * kPi;
                    n[0] = static_cast<float>(std::sin(th) * std::cos(u));
                    n[1] = static_cast<float>(std::sin(th) * std::sin(u));
                    n[2] = static_cast<float>(std::cos(th));
                    // On a unit sphere the normal is also the offset from the centre; the centre
                    // at height 1 rests the sphere on the floor at z = 0.
                    p[0] = cx + n[0], p[1] = cy + n[1], p[2] = 1.0f + n[2];
                }));
            } else {
                m.primitives.push_back(GridMesh([&](double u, double v, float* p, float* n) {
                    const double w = v * 2 * kPi;
                    n[0] = static_cast<float>(std::cos(w) * std::cos(u));
                    n[1] = static_cast<float>(std::cos(w) * std::sin(u));
                    n[2] = static_cast<float>(std::sin(w));
                    // Ring radius 1 and tube radius 0.35: the torus reaches from 0.65 to 1.35
                    // outwards and, centred at height 0.5, from 0.15 to 0.85 in z, clear of the
                    // floor.
                    const double ring = 1.0 + 0.35 * std::cos(w);
                    p[0] = static_cast<float>(cx + ring * std::cos(u));
                    p[1] = static_cast<float>(cy + ring * std::sin(u));
                    p[2] = static_cast<float>(0.5 + 0.35 * std::sin(w));
                }));
            }
        }
        const float floor[] = {-40, -30, 0, 40, -30, 0, 40, 30, 0, -40, 30, 0};
        LiVertexData set{kLiVertexPositions, kLiDataFloatTriples, floor};
        // Must stay the last primitive added.
        m.primitives.push_back(LiPrimitiveCreatePolygon(4, 1, &set));
        m.list = LiPrimitiveListCreate(static_cast<int32_t>(m.primitives.size()), m.primitives.data());
        LiPrimitiveListSet(m.list);
        LiHandle ambient = LiShaderCreate(kLiClassLight, "ambient");
        LiShaderSetArg(ambient, "intensity", LiValue::Float(0.2f));
        LiHandle sun = LiShaderCreate(kLiClassLight, "distant");
        LiShaderSetArg(sun, "location", LiValue::Triple(kLiPoint, 9, 5, 9));
        LiLightListSet(LiShaderReferenceAppend(LiShaderReferenceCreate(ambient), LiShaderReferenceCreate(sun)));
        // The Camera struct below repeats this eye, target and 65 degree angle by hand; change
        // them together, or the ray benchmarks will look at another picture than the frames.
        LiViewSetPinhole(0, {0, -45, 35}, {0, 0, 0}, {0, 0, 1}, kLiProjectionPerspective, 65);
        LiViewSetResolution(0, kWidth, kHeight, 1.0);
        return m;
    }();
    return model;
}

// Gets the primitive objects behind the list handle, so that a scene can be compiled without
// rendering. The returned vector is a copy whose shared pointers keep the objects alive.
std::vector<std::shared_ptr<detail::PrimitiveObject>> Snapshot() {
    const Model& m = TheModel();
    auto list = detail::Sys().handles.Get<detail::PrimitiveListObject>(m.list, detail::Kind::PrimitiveList);
    return list->primitives;
}

// An argument of 0 means every core. hardware_concurrency may return 0 when the count is unknown,
// so the result is raised to at least 1.
int Threads(const benchmark::State& state) {
    return state.range(0) > 0 ? static_cast<int>(state.range(0))
                              : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void BM_SceneCompile(benchmark::State& state) {
    auto primitives = Snapshot();
    for (auto _ : state) {
        // A new scene each time makes every compile start from nothing; destroying it falls inside
        // the timing too.
        detail::Scene scene;
        benchmark::DoNotOptimize(scene.Compile(primitives, {}, true));
    }
    // The 2 stands for the floor, a quad of two triangles.
    state.counters["triangles"] = 300 * 2500 + 2;
}
BENCHMARK(BM_SceneCompile)->Unit(benchmark::kMillisecond);

void BM_SimpleShadedFrame(benchmark::State& state) {
    // Called for its effect: the renderer must be started, and the model, lights and view set,
    // before the calls below.
    TheModel();
    LiControlSet(kLiControlThreads, LiValue::Int(Threads(state)));
    LiHandle image = LiImageCreate(kWidth, kHeight, 24);
    LiImageAllocateData(image);
    LiHandle driver = 0;
    LiDriverFindFromName("lidrvimg", &driver);
    LiDriverSet(driver);
    LiDriverSetControl(driver, kLiControlTargetImage, LiValue::Handle(image));
    LiHandle style = LiInterfaceCreate(kLiClassInterface, "simple shaded");
    for (auto _ : state)
        benchmark::DoNotOptimize(LiRenderStyleExecute(style));
    LiShaderDestroy(style);
    LiImageDestroy(image);
    state.counters["threads"] = Threads(state);
}
// Runs once on one thread and once on every core. Real time is used because CPU time, by default
// that of the main thread, would miss the work of the others.
BENCHMARK(BM_SimpleShadedFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The primary rays of the frame, tile by tile (coherent), on the given threads; each thread
// keeps the hit points of its rays for the shadow benchmark.
struct Camera {
    double eye[3] = {0, -45, 35}, f[3], r[3], u[3], pixel;
    Camera() {
        // The target is the origin, so the view direction is simply the negated eye.
        double d[3] = {-eye[0], -eye[1], -eye[2]};
        const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int k = 0; k < 3; ++k)
            f[k] = d[k] / l;
        // The zero z leaves r horizontal. The view must not point straight up or down, since r
        // would then have no length to divide by.
        r[0] = f[1], r[1] = -f[0], r[2] = 0;  // f x (0, 0, 1)
        const double rl = std::sqrt(r[0] * r[0] + r[1] * r[1]);
        r[0] /= rl, r[1] /= rl;
        // u is r x f. Here f is about (0, 0.789, -0.614) and r is (1, 0, 0), so u is about (0,
        // 0.614, 0.789), tilted upwards.
        u[0] = r[1] * f[2] - r[2] * f[1], u[1] = r[2] * f[0] - r[0] * f[2], u[2] = r[0] * f[1] - r[1] * f[0];
        // The width of a pixel on a plane at distance 1: the 65 degrees span the image width, so
        // half of it is tan(32.5 degrees), about 0.637, and a pixel is about 0.000995.
        pixel = 2 * std::tan(32.5 * kPi / 180) / kWidth;
    }
    void Ray(int x, int y, double* d) const {
        // Rays pass through pixel centres, and y grows downwards: pixel (0, 0) lies 639.5 pixels
        // left of the centre and 399.5 above it.
        const double sx = (x + 0.5 - kWidth / 2.0) * pixel, sy = (kHeight / 2.0 - y - 0.5) * pixel;
        double l = 0;
        for (int k = 0; k < 3; ++k) {
            d[k] = f[k] + sx * r[k] + sy * u[k];
            l += d[k] * d[k];
        }
        // With a unit direction, distances along the ray are true lengths.
        l = std::sqrt(l);
        for (int k = 0; k < 3; ++k)
            d[k] /= l;
    }
};

// Starts the threads and waits for them all, so work may capture the caller's locals by reference.
// Creating and joining the threads is part of each timed iteration.
template <class PerThread>
void RunThreads(int threads, PerThread work) {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work, t);
    for (auto& th : pool)
        th.join();
}

// The second static exists for its initialiser, which compiles the scene once, at the first call.
// The two ray benchmarks share the result, and their threads only read it.
detail::Scene& CompiledScene() {
    static detail::Scene scene;
    static bool done = scene.Compile(Snapshot(), {}, true);
    (void)done;
    return scene;
}

void BM_PrimaryRays(benchmark::State& state) {
    const detail::Scene& scene = CompiledScene();
    const Camera cam;
    const int threads = Threads(state);
    // Rounds up to whole 32-pixel tiles: 40 across and 25 down, 1,000 in all.
    const int tilesX = (kWidth + 31) / 32, tiles = tilesX * ((kHeight + 31) / 32);
    std::atomic<long> hits{0};
    for (auto _ : state) {
        // Starts again at 0 in each iteration, or later iterations would find no tiles left.
        std::atomic<int> next{0};
        RunThreads(threads, [&](int) {
            long mine = 0;
            // fetch_add hands each tile to exactly one thread, so a thread that meets cheap tiles
            // simply takes more of them; a number past the last tile ends the loop.
            for (int i; (i = next.fetch_add(1)) < tiles;) {
                // Tile 41 is column 1 of row 1 and starts at pixel (32, 32).
                const int x0 = (i % tilesX) * 32, y0 = (i / tilesX) * 32;
                // The limits cut off tiles that would reach past the image, should its size stop
                // being a multiple of 32.
                for (int y = y0; y < std::min(y0 + 32, kHeight); ++y)
                    for (int x = x0; x < std::min(x0 + 32, kWidth); ++x) {
                        double d[3];
                        cam.Ray(x, y, d);
                        mine += scene.Intersect(cam.eye, d, 0, INFINITY, true).hit;
                    }
            }
            // Each thread counts privately and touches the shared atomic once, so the threads do
            // not contend for it on every ray.
            hits += mine;
        });
    }
    // The value is the rays of one iteration, 1,024,000; the flag makes the library multiply it by
    // the iterations and divide by the time.
    state.counters["rays_per_s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight,
                                                      benchmark::Counter::kIsIterationInvariantRate);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_PrimaryRays)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShadowRays(benchmark::State& state) {
    const detail::Scene& scene = CompiledScene();
    const Camera cam;
    // The hit points of the frame, shuffled so that neighbouring rays leave far-apart points.
    static std::vector<float> points = [&] {
        std::vector<float> p;
        // Every second pixel both ways gives at most 640 x 400 = 256,000 points. They are gathered
        // once and reused by the run with the other thread count.
        for (int y = 0; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2) {
                double d[3];
                cam.Ray(x, y, d);
                detail::Hit h = scene.Intersect(cam.eye, d, 0, INFINITY);
                // Rays that miss leave no point. A hit is moved 0.001 along its normal, so that
                // the shadow ray does not start by meeting the surface it leaves.
                if (h.hit)
                    for (int k = 0; k < 3; ++k)
                        p.push_back(static_cast<float>(h.point[k] + h.normal[k] * 1e-3));
            }
        const size_t n = p.size() / 3;
        // A fixed seed gives the same order in every run, which keeps timings comparable.
        uint32_t seed = 12345;
        // A Fisher-Yates shuffle from the end: each point changes places with one at or before it,
        // its three coordinates moving together.
        for (size_t i = n - 1; i > 0; --i) {
            seed = seed * 1664525u + 1013904223u;
            const size_t j = seed % (i + 1);
            for (int k = 0; k < 3; ++k)
                std::swap(p[i * 3 + k], p[j * 3 + k]);
        }
        return p;
    }();
    const double lights[2][3] = {{30, -20, 40}, {-25, 25, 30}};
    const size_t n = points.size() / 3;
    const int threads = Threads(state);
    for (auto _ : state) {
        std::atomic<long> blocked{0};
        RunThreads(threads, [&](int t) {
            long mine = 0;
            // Points are dealt out in turn: of 4 threads, thread 1 takes points 1, 5, 9 and so on.
            // No shared counter is needed, and each point is handled once.
            for (size_t i = t; i < n; i += threads)
                for (const auto& l : lights) {
                    const double o[3] = {points[i * 3], points[i * 3 + 1], points[i * 3 + 2]};
                    double d[3] = {l[0] - o[0], l[1] - o[1], l[2] - o[2]};
                    // The length is kept as the far limit of the ray, so that geometry beyond the
                    // light does not count as blocking it.
                    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                    for (double& v : d)
                        v /= len;
                    mine += scene.Occluded(o, d, 0, len);
                }
            blocked += mine;
        });
        benchmark::DoNotOptimize(blocked.load());
    }
    // Two rays for each point, one to each light.
    state.counters["rays_per_s"] = benchmark::Counter(2.0 * n, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_ShadowRays)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Materials and lights of the photorealistic frames: plastic objects on a floor that mirrors a
// little, a distant and a point light with shadows.
void PhotorealisticWorld() {
    // Runs once. It replaces the light list and materials that the simple frame used, and nothing
    // puts them back.
    static bool done = [] {
        const Model& m = TheModel();
        const auto material = [](const char* reflectance, float r, float g, float b, float mirror) {
            LiHandle colour = LiShaderCreate(kLiClassColour, "plain");
            LiShaderSetArg(colour, "colour", LiValue::Triple(kLiColour, r, g, b));
            LiHandle refl = LiShaderCreate(kLiClassReflectance, reflectance);
            // The plastic material passes 0 and so keeps its shader's own defaults.
            if (mirror > 0) {
                LiShaderSetArg(refl, "mirror factor", LiValue::Float(mirror));
                LiShaderSetArg(refl, "diffuse factor", LiValue::Float(0.7f));
                LiShaderSetArg(refl, "ambient factor", LiValue::Float(1));
            }
            LiHandle mat = LiMaterialCreate();
            LiMaterialSetShader(mat, colour);
            LiMaterialSetShader(mat, refl);
            return mat;
        };
        LiHandle plastic = material("plastic", 0.8f, 0.3f, 0.2f, 0);
        LiHandle floor = material("mirror", 0.8f, 0.8f, 0.8f, 0.3f);
        // Stops one short of the end: the last primitive is the floor and gets its own material
        // below.
        for (size_t i = 0; i + 1 < m.primitives.size(); ++i)
            LiPrimitiveSetMaterial(m.primitives[i], plastic);
        LiPrimitiveSetMaterial(m.primitives.back(), floor);
        LiHandle ambient = LiShaderCreate(kLiClassLight, "ambient");
        LiShaderSetArg(ambient, "intensity", LiValue::Float(0.2f));
        LiHandle sun = LiShaderCreate(kLiClassLight, "distant");
        LiShaderSetArg(sun, "location", LiValue::Triple(kLiPoint, 9, 5, 9));
        LiShaderSetArg(sun, "intensity", LiValue::Float(0.6f));
        LiShaderSetArg(sun, "shadows", LiValue::Bool(true));
        LiHandle lamp = LiShaderCreate(kLiClassLight, "point");
        LiShaderSetArg(lamp, "location", LiValue::Triple(kLiPoint, -25, 25, 30));
        LiShaderSetArg(lamp, "intensity", LiValue::Float(0.5f));
        LiShaderSetArg(lamp, "shadows", LiValue::Bool(true));
        LiHandle list = LiShaderReferenceAppend(LiShaderReferenceCreate(ambient), LiShaderReferenceCreate(sun));
        // The list now holds ambient, sun and lamp, in place of the two lights set by TheModel.
        LiLightListSet(LiShaderReferenceAppend(list, LiShaderReferenceCreate(lamp)));
        return true;
    }();
    (void)done;
}

// Shared settings of the ray-traced styles, so that their timings differ by the renderer and the
// scene and not by bounces or sampling. The caller destroys the returned style.
LiHandle PhotorealisticStyle(const char* name) {
    LiHandle style = LiInterfaceCreate(kLiClassInterface, name);
    LiShaderSetArg(style, "override global bounces", LiValue::Bool(true));
    LiShaderSetArg(style, "max reflections", LiValue::Int(1));
    LiShaderSetArg(style, "max refractions", LiValue::Int(0));
    LiShaderSetArg(style, "anti aliasing", LiValue::Bool(true));
    LiShaderSetArg(style, "oversampling level", LiValue::Int(3));
    return style;
}

// Makes an image and points the image driver at it. Each benchmark needs a new one, since it
// destroys its image at the end while the driver's target setting stays. The caller destroys the
// result.
LiHandle FrameImage() {
    LiHandle image = LiImageCreate(kWidth, kHeight, 24);
    LiImageAllocateData(image);
    LiHandle driver = 0;
    LiDriverFindFromName("lidrvimg", &driver);
    LiDriverSet(driver);
    LiDriverSetControl(driver, kLiControlTargetImage, LiValue::Handle(image));
    return image;
}

void BM_PhotorealisticFrame(benchmark::State& state) {
    PhotorealisticWorld();
    LiControlSet(kLiControlThreads, LiValue::Int(Threads(state)));
    LiViewSetPinhole(0, {0, -45, 35}, {0, 0, 0}, {0, 0, 1}, kLiProjectionPerspective, 65);
    LiHandle image = FrameImage();
    LiHandle style = PhotorealisticStyle("photorealistic");
    double rays = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LiRenderStyleExecute(style));
        // The count covers the last render only, so it is added up after every frame.
        rays += static_cast<double>(detail::LastRenderRayCount());
    }
    LiShaderDestroy(style);
    LiImageDestroy(image);
    state.counters["rays_per_s"] = benchmark::Counter(rays, benchmark::Counter::kIsRate);
    state.counters["rays_per_frame"] = rays / static_cast<double>(state.iterations());
    state.counters["threads"] = Threads(state);
}
BENCHMARK(BM_PhotorealisticFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// An IIR re-render after the camera turns about the model: the scene stays compiled; the
// coarse pass's time is taken at its end report.
void BM_IIRRerender(benchmark::State& state) {
    PhotorealisticWorld();
    LiControlSet(kLiControlThreads, LiValue::Int(Threads(state)));
    LiHandle image = FrameImage();
    LiHandle iir = LiIIRObjectCreate();
    LiIIRObjectSet(iir);
    LiHandle style = PhotorealisticStyle("IIR");
    LiRenderStyleExecute(style);  // compiles the scene into the IIR object
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    double coarse = 0;
    int ends = 0;
    LiCallback progress;
    // Runs during the render and captures locals by reference. Only the first end report of a
    // frame is timed; ends is raised for end reports alone, since && skips it for other words.
    progress.report = [&](uint32_t word, const LiValue&) -> uint32_t {
        if ((word & kLiReportEnd) && ends++ == 0)
            coarse += std::chrono::duration<double>(Clock::now() - start).count();
        return 0;
    };
    // Set after the compiling render above, so that its end reports add nothing to the coarse
    // time.
    LiCallBackSet(kLiCallbackProgress, progress);
    int turn = 0;
    for (auto _ : state) {
        // The eye moves 0.1 radian a frame on a circle of radius 45 at height 35. The first step
        // is already taken here: about (4.49, -44.78, 35), so no timed frame repeats the compiled
        // view.
        const double a = 0.1 * ++turn;
        LiViewSetPinhole(0, {static_cast<float>(45 * std::sin(a)), static_cast<float>(-45 * std::cos(a)), 35},
                         {0, 0, 0}, {0, 0, 1}, kLiProjectionPerspective, 65);
        // Reset for each frame, or only the first frame's coarse pass would be counted.
        ends = 0;
        start = Clock::now();
        benchmark::DoNotOptimize(LiRenderStyleExecute(style));
    }
    // The callback refers to locals of this function, so it must be replaced before they go out of
    // scope.
    LiCallBackSet(kLiCallbackProgress, LiCallback{});
    // The object is taken out of use before it is destroyed.
    LiIIRObjectSet(0);
    LiIIRObjectDestroy(iir);
    LiShaderDestroy(style);
    LiImageDestroy(image);
    state.counters["coarse_pass_s"] = coarse / static_cast<double>(state.iterations());
    state.counters["threads"] = Threads(state);
}
BENCHMARK(BM_IIRRerender)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The model textured: every primitive shows a 2048 x 2048 picture (trilinear mip-mapped), the
// floor mirrors a latlong environment that is also the background. Registered after the frames
// above, whose materials it replaces.
void BM_TexturedFrame(benchmark::State& state) {
    PhotorealisticWorld();
    // The pictures and materials are made once and shared by the runs with one thread and with
    // every core.
    static bool textured = [] {
        const Model& m = TheModel();
        const int side = 2048;
        LiHandle picture = LiImageCreate(side, side, 24);
        LiImageAllocateData(picture);
        uint8_t* px = LiImageData(picture);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                uint8_t* p = px + (static_cast<size_t>(y) * side + x) * 3;
                const bool line = x % 64 < 4 || y % 64 < 4;
                // Dividing by 8 fits the side into a byte: 2047 / 8 = 255.
                p[0] = line ? 30 : static_cast<uint8_t>(x / 8);
                p[1] = line ? 30 : static_cast<uint8_t>(y / 8);
                p[2] = line ? 30 : 140;
            }
        LiHandle sky = LiImageCreate(2048, 1024, 24);
        LiImageAllocateData(sky);
        uint8_t* sp = LiImageData(sky);
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 2048; ++x) {
                uint8_t* p = sp + (static_cast<size_t>(y) * 2048 + x) * 3;
                // The upper 512 rows shade from (80, 120, 230) to (143, 183, 230), a sky; the
                // lower half is a flat brown.
                p[0] = static_cast<uint8_t>(y < 512 ? 80 + y / 8 : 110);
                p[1] = static_cast<uint8_t>(y < 512 ? 120 + y / 8 : 80);
                p[2] = static_cast<uint8_t>(y < 512 ? 230 : 50);
            }
        LiHandle env = LiEnvironmentCreate(sky, kLiMapLatLong);
        LiEnvironmentSet(env);
        LiHandle background = LiShaderCreate(kLiClassBackground, "environment");
        LiBackgroundSet(background);
        LiHandle colour = LiShaderCreate(kLiClassColour, "wrapped image");
        LiShaderSetArg(colour, "image", LiValue::Handle(picture));
        LiShaderSetArg(colour, "s scale", LiValue::Float(2));
        LiShaderSetArg(colour, "t scale", LiValue::Float(2));
        // Both materials share the one textured colour shader and differ only in reflectance.
        const auto material = [&](const char* reflectance, float mirror) {
            LiHandle refl = LiShaderCreate(kLiClassReflectance, reflectance);
            if (mirror > 0)
                LiShaderSetArg(refl, "mirror factor", LiValue::Float(mirror));
            LiHandle mat = LiMaterialCreate();
            LiMaterialSetShader(mat, colour);
            LiMaterialSetShader(mat, refl);
            return mat;
        };
        LiHandle plastic = material("plastic", 0);
        LiHandle floor = material("mirror", 0.3f);
        for (size_t i = 0; i + 1 < m.primitives.size(); ++i)
            LiPrimitiveSetMaterial(m.primitives[i], plastic);
        LiPrimitiveSetMaterial(m.primitives.back(), floor);
        return true;
    }();
    (void)textured;
    LiControlSet(kLiControlThreads, LiValue::Int(Threads(state)));
    // The IIR benchmark leaves the camera turned, so the view is set back to the common one.
    LiViewSetPinhole(0, {0, -45, 35}, {0, 0, 0}, {0, 0, 1}, kLiProjectionPerspective, 65);
    LiHandle image = FrameImage();
    LiHandle style = PhotorealisticStyle("photorealistic");
    // Set on this style alone; PhotorealisticStyle leaves it out.
    LiShaderSetArg(style, "texture quality", LiValue::Int(1));
    double rays = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LiRenderStyleExecute(style));
        rays += static_cast<double>(detail::LastRenderRayCount());
    }
    LiShaderDestroy(style);
    LiImageDestroy(image);
    state.counters["rays_per_s"] = benchmark::Counter(rays, benchmark::Counter::kIsRate);
    state.counters["threads"] = Threads(state);
}
BENCHMARK(BM_TexturedFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The vector pass alone over the model's edges (creases, boundaries and silhouettes of 750K
// triangles), after one shaded frame whose scene it tests against.
void BM_VectorPass(benchmark::State& state) {
    // Ensures the renderer and model exist even when this benchmark is run alone.
    TheModel();
    LiControlSet(kLiControlThreads, LiValue::Int(Threads(state)));
    LiViewSetPinhole(0, {0, -45, 35}, {0, 0, 0}, {0, 0, 1}, kLiProjectionPerspective, 65);
    LiHandle image = FrameImage();
    LiHandle shaded = LiInterfaceCreate(kLiClassInterface, "simple shaded");
    LiRenderStyleExecute(shaded);
    LiHandle vector = LiInterfaceCreate(kLiClassInterface, "vector");
    LiShaderSetArg(vector, "visible edges", LiValue::Flags(8 | 4));
    for (auto _ : state)
        benchmark::DoNotOptimize(LiRenderStyleExecute(vector));
    // Read after the loop, so it describes the last pass.
    state.counters["edges_drawn"] = static_cast<double>(detail::LastVectorResult().edges);
    state.counters["threads"] = Threads(state);
    LiShaderDestroy(vector);
    LiShaderDestroy(shaded);
    LiImageDestroy(image);
}
BENCHMARK(BM_VectorPass)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
