// Benchmarks of the render command's scene build and render: 60 wavy facet meshes of about
// 12,000 facets each (some 730,000 in all) added to the render world and ray traced at
// 1280 x 800, first with every primitive built anew, then with the primitives the entities
// kept from the render before; and 30 frames of a flight along a line over them at 640 x 400
// into a movie.
#include "curves/line_class.h"
#include "document/lw_primitive.h"
#include "files/movie_writer.h"
#include "facets/facet_cache.h"
#include "math/pt3d.h"
#include "model/mesh_class.h"
#include "render/render_animation.h"
#include "render/render_scene.h"
#include "renderdata/lw_image.h"
#include "renderdata/render_world.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kMeshes = 60;
constexpr int kSide = 79;  // vertices along each side: 2 x 78 x 78 triangles

MeshClass* WavyMesh(double x0, double y0) {
    std::vector<Pt3D> points, normals;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            const double u = i / double(kSide - 1), v = j / double(kSide - 1);
            const double z = 0.2 * std::sin(6.0 * u) * std::cos(6.0 * v);
            points.emplace_back(x0 + u, y0 + v, z);
            normals.emplace_back(0, 0, 1);
        }
    std::vector<MeshFace> faces;
    for (int j = 0; j + 1 < kSide; ++j)
        for (int i = 0; i + 1 < kSide; ++i) {
            const int a = j * kSide + i, b = a + 1, c = a + kSide + 1, d = a + kSide;
            const int triangles[2][3] = {{a, b, c}, {a, c, d}};
            for (const auto& t : triangles) {
                MeshFace f;
                for (int k = 0; k < 3; ++k)
                    f.vertex[k] = f.normal[k] = t[k];
                faces.push_back(f);
            }
        }
    auto* mesh = new MeshClass();
    mesh->SetVertices(points.data(), static_cast<int32_t>(points.size()));
    mesh->SetNormals(normals.data(), static_cast<int32_t>(normals.size()));
    mesh->AssignFaces(faces.data(), static_cast<int32_t>(faces.size()));
    return mesh;
}

struct Scene {
    Scene() {
        world = std::make_unique<RenderWorld>();
        for (int k = 0; k < kMeshes; ++k)
            meshes.push_back(WavyMesh(1.2 * (k % 10), 1.2 * (k / 10)));
        world->SetViewPoints(DPt3D{6, 3.5f, 20}, DPt3D{6, 3.5f, 0}, DPt3D{0, 1, 0});
        world->SetViewKind(2);
        world->SetParallelSize(13.0);
        world->renderMode = 3;  // ray traced with shadows
    }
    ~Scene() {
        for (MeshClass* m : meshes)
            delete m;
        image.Release();
        world.reset();
    }
    void BuildAndRender() {
        world->ResetWorld();
        for (MeshClass* m : meshes)
            RENDER_AddObject(*world, m);
        world->RenderToImage(image);
    }
    std::unique_ptr<RenderWorld> world;
    std::vector<MeshClass*> meshes;
    LwImage image{1280, 800};
};

// Every render builds every primitive anew (the entities changed).
void BM_SceneBuildAndRenderFirst(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        for (MeshClass* m : scene.meshes)
            LwPrimitive_Release(&m->Primitive);
        state.ResumeTiming();
        scene.BuildAndRender();
    }
    state.SetItemsProcessed(state.iterations() * kMeshes);
}
BENCHMARK(BM_SceneBuildAndRenderFirst)->Unit(benchmark::kMillisecond)->Iterations(3);

// Renders after the first: the entities' primitives are reused.
void BM_SceneBuildAndRenderAgain(benchmark::State& state) {
    Scene scene;
    scene.BuildAndRender();
    for (auto _ : state)
        scene.BuildAndRender();
    state.SetItemsProcessed(state.iterations() * kMeshes);
}
BENCHMARK(BM_SceneBuildAndRenderAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

// The frame loop of the along-path animation: 30 frames looking ahead along a line over the
// meshes, each ray traced at 640 x 400 and added to a Motion-JPEG movie.
void BM_AlongPathAnimation30Frames(benchmark::State& state) {
    Scene scene;
    scene.world->SetViewKind(1);
    scene.world->SetFieldOfView(60.0);
    scene.world->outputWidth = 640;
    scene.world->outputHeight = 400;
    for (MeshClass* m : scene.meshes)
        RENDER_AddObject(*scene.world, m);
    LineClass line(Pt3D(-2, 3.5, 2.5), Pt3D(14, 3.5, 1.5));
    const CameraPath path = RENDER_AlongPathCamera({&line}, 29);
    const std::string movie = (std::filesystem::temp_directory_path() / "bench_along_path.mov").string();
    int32_t frames = 0;
    for (auto _ : state) {
        if (!QtMovie_BeginFile(movie, 640, 400, 0, 1)) {
            state.SkipWithError("the movie could not be begun");
            break;
        }
        frames = RENDER_RecordFrames(*scene.world, path);
        QtMovie_Finish();
    }
    std::filesystem::remove(movie);
    state.counters["frames"] = frames;
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_AlongPathAnimation30Frames)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
