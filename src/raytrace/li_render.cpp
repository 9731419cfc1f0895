// The render: a snapshot of the scene compiled into an Embree scene, 32 x 32 tiles shaded on
// a TBB pool, finished tiles handed to the driver and the callbacks called on the calling
// thread; the "simple shaded" style, and the "photorealistic" and "IIR" styles with their
// adaptive anti-aliasing, the IIR's coarse pass and the IIR object that keeps the scene.
#include "raytrace/li_render.h"

#include "raytrace/li_parallel.h"
#include "raytrace/li_render_device.h"
#include "raytrace/li_scene.h"
#include "raytrace/li_shade.h"
#include "raytrace/li_vector.h"
#include "raytrace/li_shader.h"
#include "raytrace/li_system.h"
#include "raytrace/li_view.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <set>

namespace rt {
using namespace detail;

namespace {

// Tiles on the right and bottom edges are cut to the window, so a window 100 pixels wide gives
// tile widths 32, 32, 32 and 4.
constexpr int kTile = 32;
constexpr double kPi = 3.14159265358979323846;

struct Light {
    enum Type { Ambient, Distant, Point, Spot } type = Ambient;
    double colour[3] = {1, 1, 1};  // intensity times colour
    double location[3] = {0, 0, 0};
    double direction[3] = {0, 0, -1};  // unit, the way the light travels
    // Cosines of half angles, set for spot lights only. The inner angle is the smaller one, so
    // cosInner is at least cosOuter.
    double cosInner = 1, cosOuter = 1;
};

struct Camera {
    bool perspective = false;
    double eye[3], forward[3], right[3], up[3];
    double pixel = 1;      // parallel: model units per pixel; perspective: per pixel at distance 1
    // Divides the vertical step in PrimaryRay: with an aspect of 2, a row covers half the model
    // height that a column covers in width.
    double aspect = 1;
    int32_t width = 1, height = 1;
    // Distances from the eye along the view direction. CameraRay turns them into distances along
    // one ray, so they must not be handed to the scene as they stand.
    double tnear = 0, tfar = 0;
    double back = 0;       // parallel rays start this far behind the eye
};

// Everything the workers read; built on the calling thread before they start.
struct Snapshot {
    // Shared with the last-scene record and, for the IIR style, with the IIR object, so it can
    // outlive this snapshot.
    std::shared_ptr<Scene> scene;
    std::unique_ptr<PhotoShader> photo;  // the photorealistic styles
    bool antiAlias = false;
    int oversampling = 1;
    // The largest difference in one colour channel, on a 0 to 1 scale, that two neighbouring
    // pixels may have before the pixel is refined.
    double cutoff = 0.1;
    bool aaEdges = false, aaShadows = false, aaReflections = false;
    // Filled by one phase and read by the next; it stays empty unless antiAlias is set.
    // WindowIndex gives the position of a pixel.
    std::vector<SampleResult> first;  // the centre samples of the window, row by row
    Camera camera;
    std::vector<Light> lights;
    std::shared_ptr<const Backdrop> backdrop;
    int32_t window[4] = {0, 0, 0, 0};  // left, right, top, bottom (inclusive)
    int channels = 3;
    // Workers write here and never into the driver's image, so a callback may replace or resize
    // that image while tiles are still being shaded.
    std::vector<uint8_t> frame;        // the render's own pixels, width x height x channels
};

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void Cross(const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
// A zero vector is left as it is, which avoids a division by zero.
void Normalise(double* v) {
    const double l = std::sqrt(Dot(v, v));
    if (l > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= l;
}

// Leaves out untouched when ShaderArg finds nothing, so whatever the caller put there first is the
// default.
void ReadTriple(const ShaderObject& s, const char* name, double* out) {
    if (const ArgumentValue* a = ShaderArg(s, name))
        for (int i = 0; i < 3; ++i)
            out[i] = a->value.v[i];
}

double ReadFloat(const ShaderObject& s, const char* name, double fallback) {
    const ArgumentValue* a = ShaderArg(s, name);
    return a ? a->value.f : fallback;
}

// Copies the lights into plain values on the calling thread, so ShadePixel reads no shader objects
// while callbacks may be changing them. Without a light list the result is empty.
std::vector<Light> TakeLights() {
    std::vector<Light> lights;
    if (!Sys().lights)
        return lights;
    for (const auto& s : Sys().lights->shaders) {
        if (!s || s->classCode != kLiClassLight || s->own)
            continue;  // an opaque light gives no light
        Light l;
        const std::string& name = s->prototype->name;
        // A sun is handled as a distant light. A name that matches none of these becomes ambient,
        // which adds its colour whatever way the surface faces.
        l.type = name == "distant" || name == "sun" ? Light::Distant : name == "point" ? Light::Point
                 : name == "spot" ? Light::Spot : Light::Ambient;
        double colour[3] = {1, 1, 1};
        ReadTriple(*s, "colour", colour);
        const double intensity = ReadFloat(*s, "intensity", 1.0);
        for (int i = 0; i < 3; ++i)
            l.colour[i] = intensity * colour[i];
        ReadTriple(*s, "location", l.location);
        double to[3] = {0, 0, 0};
        ReadTriple(*s, "to", to);
        for (int i = 0; i < 3; ++i)
            l.direction[i] = to[i] - l.location[i];
        Normalise(l.direction);
        // A sun ignores the location and target read above. SunDirection gives the way towards the
        // sun, so it is negated to match the convention that direction is the way the light
        // travels.
        if (name == "sun") {
            double toSun[3];
            if (!SunDirection(*s, toSun))
                continue;  // below the horizon
            for (int k = 0; k < 3; ++k)
                l.direction[k] = -toSun[k];
        }
        if (l.type == Light::Spot) {
            // The cone angle is the full angle; the light fades out over the delta inside its edge.
            const double half = std::clamp(0.5 * ReadFloat(*s, "cone angle", 45.0) * kPi / 180.0, 0.0, kPi);
            // Capped at the half angle, so half - delta cannot go below zero.
            const double delta = std::clamp(ReadFloat(*s, "cone delta angle", 5.0) * kPi / 180.0, 0.0, half);
            // With the defaults of 45 and 5 degrees the half angle is 22.5: full strength reaches
            // out to 17.5 degrees (cosine about 0.954) and the light ends at 22.5 degrees (about
            // 0.924).
            l.cosInner = std::cos(half - delta);
            l.cosOuter = std::cos(half);
        }
        lights.push_back(l);
    }
    return lights;
}

// The primary ray through the point (fx, fy) of the picture (pixel (x, y) spans x to x + 1).
void PrimaryRay(const Camera& c, double fx, double fy, double o[3], double d[3]) {
    // Offset from the picture's centre. With a width of 100 and a pixel of 0.1, the centre of
    // column 50 (fx 50.5) lies 0.05 to the right.
    const double sx = (fx - 0.5 * c.width) * c.pixel;
    // The sign is turned round because rows count downwards while the camera's up axis points
    // upwards.
    const double sy = (0.5 * c.height - fy) * c.pixel / c.aspect;
    // A perspective ray starts at the eye and passes through a plane at distance 1, which is why
    // pixel is a size at that distance. It is normalised so that distances along it are true
    // lengths.
    if (c.perspective) {
        for (int k = 0; k < 3; ++k) {
            o[k] = c.eye[k];
            d[k] = c.forward[k] + sx * c.right[k] + sy * c.up[k];
        }
        Normalise(d);
    } else {
        for (int k = 0; k < 3; ++k) {
            // Parallel rays share one direction and differ in origin. Moving the origin back lets
            // them reach geometry that lies behind the eye's plane.
            o[k] = c.eye[k] + sx * c.right[k] + sy * c.up[k] - c.back * c.forward[k];
            d[k] = c.forward[k];
        }
    }
}

// The primary ray and its clipped span.
void CameraRay(const Camera& cam, double fx, double fy, double o[3], double d[3], double* tnear,
               double* tfar) {
    PrimaryRay(cam, fx, fy, o, d);
    *tnear = cam.tnear;
    *tfar = cam.tfar;
    // A perspective ray off the axis travels further to reach the same clipping plane: at 60
    // degrees from the axis along is 0.5, so a near distance of 10 becomes 20 on the ray. A
    // parallel ray starts back units behind the eye, so that length is added instead. An infinite
    // far distance stays infinite either way.
    if (cam.perspective) {
        // Clipping distances are along the view direction.
        const double along = Dot(d, cam.forward);
        *tnear /= along;
        *tfar /= along;
    } else {
        *tnear += cam.back;
        *tfar += cam.back;
    }
}

// Clamps before the cast, so overbright values become 255 instead of wrapping, and rounds to
// nearest: 0.5 gives 128.
uint8_t Byte(double v) { return static_cast<uint8_t>(std::floor(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5)); }

// The workers see the snapshot as const, yet the pixels are theirs to write. This needs no lock
// because tiles do not overlap and a worker writes only inside its own tile. The cast to size_t
// comes before the multiplication, so large pictures do not overflow 32 bits.
uint8_t* PixelOf(const Snapshot& snap, int32_t x, int32_t y) {
    return const_cast<uint8_t*>(snap.frame.data()) +
           (static_cast<size_t>(y) * snap.camera.width + x) * snap.channels;
}

// The hit flag matters only with four channels: a pixel that shows the backdrop keeps its colour
// but gets alpha 0.
void PutSample(const Snapshot& snap, int32_t x, int32_t y, const float rgb[3], bool hit) {
    uint8_t* out = PixelOf(snap, x, y);
    for (int k = 0; k < 3; ++k)
        out[k] = Byte(rgb[k]);
    if (snap.channels == 4)
        out[3] = hit ? 255 : 0;
}

// The centre sample of a pixel with the photorealistic shader.
SampleResult CentreSample(const Snapshot& snap, int32_t x, int32_t y, uint64_t& rays) {
    // Uses sample number 0 for its seed; RefinePixel counts from 1, so its samples get other
    // numbers. The last two arguments of Primary are the position in the picture as fractions of
    // width and height.
    double o[3], d[3], tnear, tfar;
    CameraRay(snap.camera, x + 0.5, y + 0.5, o, d, &tnear, &tfar);
    return snap.photo->Primary(o, d, tnear, tfar, snap.camera.perspective ? 0.0 : snap.camera.back,
                               SampleSeed(x, y, 0), rays, (x + 0.5) / snap.camera.width,
                               (y + 0.5) / snap.camera.height);
}

// Counts from the window's corner, not the picture's, so the pixel must lie inside the window. For
// a window with left 10, right 19 and top 5, pixel (12, 6) is at 1 * 10 + 2 = 12.
size_t WindowIndex(const Snapshot& snap, int32_t x, int32_t y) {
    return static_cast<size_t>(y - snap.window[2]) * (snap.window[1] - snap.window[0] + 1) +
           (x - snap.window[0]);
}

// Whether a pixel's centre sample differs from a neighbour's by what anti-aliasing counts.
bool Differs(const Snapshot& snap, const SampleResult& a, const SampleResult& b) {
    // Compares the colours as they will be shown: samples of 3.0 and 5.0 both clamp to 1 and count
    // as equal, so an overbright area is not refined for nothing.
    for (int k = 0; k < 3; ++k)
        if (std::fabs(std::clamp(a.rgb[k], 0.0f, 1.0f) - std::clamp(b.rgb[k], 0.0f, 1.0f)) > snap.cutoff)
            return true;
    // These tests work without any colour difference: two objects of the same colour still get a
    // refined border when aaEdges is on.
    return (snap.aaEdges && a.object != b.object) || (snap.aaShadows && a.shadow != b.shadow) ||
           (snap.aaReflections && a.secondary != b.secondary);
}

// The anti-aliased pixel: n x n jittered samples, box-filtered, where its neighbourhood
// differs; else its centre sample.
void RefinePixel(const Snapshot& snap, int32_t x, int32_t y, uint64_t& rays) {
    const int32_t* w = snap.window;
    const SampleResult& c = snap.first[WindowIndex(snap, x, y)];
    bool refine = false;
    // Only the four direct neighbours are looked at, not the diagonal ones. The search ends at the
    // first that differs.
    const int32_t dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
    for (int k = 0; k < 4 && !refine; ++k) {
        const int32_t nx = x + dx[k], ny = y + dy[k];
        // Pixels outside the window have no stored centre sample, and WindowIndex would give a
        // wrong position for them.
        if (nx < w[0] || nx > w[1] || ny < w[2] || ny > w[3])
            continue;
        // The neighbour may belong to another worker's tile, so the centre samples of the whole
        // window must be complete before this phase starts.
        refine = Differs(snap, c, snap.first[WindowIndex(snap, nx, ny)]);
    }
    if (!refine) {
        PutSample(snap, x, y, c.rgb, c.hit);
        return;
    }
    const int n = snap.oversampling;
    double sum[3] = {0, 0, 0};
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Built from the pixel and the sample number, not from the worker or the tile, so the
            // samples do not depend on how the tiles were shared out. Sample numbers run from 1 to
            // n * n.
            const uint64_t seed = SampleSeed(x, y, 1 + j * n + i);
            double o[3], d[3], tnear, tfar;
            // Splits the pixel into n x n cells and places one sample in each, shifted by the
            // random numbers. With n = 2 and i = 1 the cell starts at x + 0.5.
            const double fx = x + (i + Random01(seed, 1)) / n, fy = y + (j + Random01(seed, 2)) / n;
            CameraRay(snap.camera, fx, fy, o, d, &tnear, &tfar);
            const SampleResult r = snap.photo->Primary(o, d, tnear, tfar,
                                                       snap.camera.perspective ? 0.0 : snap.camera.back, seed, rays,
                                                       fx / snap.camera.width, fy / snap.camera.height);
            // Clamped before summing, so one very bright sample cannot take over the pixel: with n
            // = 2, a 9.0 and three zeros average to 0.25, not 2.25.
            for (int k = 0; k < 3; ++k)
                sum[k] += std::clamp(r.rgb[k], 0.0f, 1.0f);
        }
    const float rgb[3] = {static_cast<float>(sum[0] / (n * n)), static_cast<float>(sum[1] / (n * n)),
                          static_cast<float>(sum[2] / (n * n))};
    // Alpha follows the centre sample, not the average, so it stays either 0 or 255 along refined
    // edges too.
    PutSample(snap, x, y, rgb, c.hit);
}

// "simple shaded": the material's plain colour lit by the lights, without shadows.
void ShadePixel(const Snapshot& snap, int x, int y, uint8_t* out) {
    const Camera& cam = snap.camera;
    double o[3], d[3], tnear, tfar;
    CameraRay(cam, x + 0.5, y + 0.5, o, d, &tnear, &tfar);
    // Looked up before the intersection test; it is the final colour when the ray hits nothing.
    const Vec b = snap.backdrop->At(RayKind::Primary, {o[0], o[1], o[2]}, {d[0], d[1], d[2]},
                                    (x + 0.5) / cam.width, (y + 0.5) / cam.height);
    double rgb[3] = {b.x, b.y, b.z};
    const Hit hit = snap.scene->Intersect(o, d, tnear, tfar, true);
    if (hit.hit) {
        const Surface& s = *hit.surface;
        double n[3] = {hit.normal[0], hit.normal[1], hit.normal[2]};
        bool lit = true;
        // A normal that points along the ray means the surface is seen from behind. Unless the
        // surface is one-sided the normal is flipped, so the back is lit like a front.
        if (Dot(n, d) > 0) {
            if (s.sidedness != 0)
                for (double& v : n)
                    v = -v;
            else
                lit = false;  // a back face of a one-sided surface
        }
        // Stays zero for an unlit back face or an empty light list, so the surface comes out black
        // but still counts as a hit for alpha.
        double sum[3] = {0, 0, 0};
        if (lit) {
            for (const Light& l : snap.lights) {
                double factor = 1.0;
                // Ambient light keeps the factor 1; the others are weighted by the cosine between
                // the normal and the way to the light.
                if (l.type != Light::Ambient) {
                    double toLight[3];
                    if (l.type == Light::Distant) {
                        for (int k = 0; k < 3; ++k)
                            toLight[k] = -l.direction[k];
                    } else {
                        for (int k = 0; k < 3; ++k)
                            toLight[k] = l.location[k] - hit.point[k];
                        // Only the direction is kept and the distance is dropped, so point and
                        // spot lights do not get weaker further away.
                        Normalise(toLight);
                    }
                    factor = std::max(0.0, Dot(n, toLight));
                    if (l.type == Light::Spot && factor > 0) {
                        // The cosine of the angle between the spot's axis and the line from the
                        // light to the point; a larger value is nearer the axis.
                        const double c = -Dot(toLight, l.direction);
                        if (c < l.cosOuter)
                            factor = 0;
                        else if (c < l.cosInner && l.cosInner > l.cosOuter) {
                            // Runs from 0 at the outer edge to 1 at the inner one and is then
                            // smoothed, so the fade has no visible crease at either end. An f of
                            // 0.5 gives 0.5, and 0.25 gives about 0.16.
                            const double f = (c - l.cosOuter) / (l.cosInner - l.cosOuter);
                            factor *= f * f * (3 - 2 * f);
                        }
                    }
                }
                for (int k = 0; k < 3; ++k)
                    sum[k] += factor * l.colour[k];
            }
        }
        // Replaces the backdrop colour completely; this style does not blend surfaces with what
        // lies behind them.
        for (int k = 0; k < 3; ++k)
            rgb[k] = s.colour[k] * sum[k];
    }
    for (int k = 0; k < 3; ++k)
        out[k] = Byte(rgb[k]);
    if (snap.channels == 4)
        out[3] = hit.hit ? 255 : 0;
}

// The ray total of the last tiled render. Vector passes do not touch it.
std::atomic<uint64_t> gLastRays{0};
// What DrawEdges returned for the last vector pass; shaded renders leave it alone.
VectorResult gLastVector;

struct TileRect {
    int32_t x0, y0, x1, y1;  // exclusive ends
};

// The shared state of one render between the calling thread and the workers.
struct Job {
    std::shared_ptr<const Snapshot> snapshot;
    // Empty for the simple shaded style, in which case Work runs ShadePixel over the tile itself.
    std::function<void(const TileRect&, uint64_t& rays)> shade;  // one tile of this phase
    std::atomic<uint64_t> rays{0};
    std::vector<TileRect> tiles;
    // Workers take tiles by adding one atomically, so no two get the same tile and faster workers
    // simply take more.
    std::atomic<size_t> next{0};
    // Read between tiles only: a tile that has been started is finished and still reported.
    std::atomic<bool> cancel{false};
    // Guards finished, settled and running, the fields the calling thread and the workers both
    // change.
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<size_t> finished;  // tiles done since the calling thread last looked
    size_t settled = 0;            // tiles done or given up
    // Set before the first worker starts. When it reaches 0 no further tile can be added to
    // finished.
    int running = 0;               // workers still inside the job
};

// One worker's share of a job. The worker holds no reference of its own: the calling thread
// keeps the job until every worker has left it, so the job, its snapshot and the scene always
// end on the calling thread, never on a worker after the render has returned.
void Work(Job* job) {
    const Snapshot& snap = *job->snapshot;
    for (;;) {
        if (job->cancel.load())
            break;
        // Goes past the end once per worker when the tiles run out; the check below turns that
        // into leaving the loop.
        const size_t i = job->next.fetch_add(1);
        if (i >= job->tiles.size())
            break;
        const TileRect& t = job->tiles[i];
        uint64_t rays = 0;
        if (job->shade) {
            job->shade(t, rays);
        } else {
            for (int32_t y = t.y0; y < t.y1; ++y)
                for (int32_t x = t.x0; x < t.x1; ++x)
                    ShadePixel(snap, x, y, PixelOf(snap, x, y));
            // ShadePixel shoots one camera ray per pixel and no others, so the count is the tile's
            // area.
            rays = static_cast<uint64_t>(t.x1 - t.x0) * (t.y1 - t.y0);
        }
        job->rays += rays;
        // Taken after the tile's pixels are written. The calling thread takes the same mutex to
        // fetch the index, and this is what makes the pixels visible to it before it copies them.
        std::lock_guard<std::mutex> lock(job->mutex);
        job->finished.push_back(i);
        ++job->settled;
        job->wake.notify_one();
    }
    // The worker notifies while still holding the lock, so the calling thread cannot see running
    // at 0 and move on before the call has been made.
    std::lock_guard<std::mutex> lock(job->mutex);
    --job->running;
    job->wake.notify_one();
}

// Keeps one arena between renders and builds a new one when the thread count changes, so a
// returned reference holds only until a call with another count. No slot is reserved for the
// calling thread, which leaves all of them open to the pool's workers.
tbb::task_arena& Arena(int threads) {
    // The pool may grow to one worker per core: the calling thread only waits.
    static tbb::global_control workers(tbb::global_control::max_allowed_parallelism,
                                       static_cast<size_t>(tbb::info::default_concurrency()) + 1);
    static std::unique_ptr<tbb::task_arena> arena;
    static int count = 0;
    if (!arena || count != threads) {
        arena = std::make_unique<tbb::task_arena>(threads, 0);
        count = threads;
    }
    return *arena;
}

// Packs the module, the process and the kind of report into one word and passes it to the handler.
// Callers run on the thread that started the render, never on a worker. The result is 0 when no
// handler is set.
uint32_t Report(uint32_t callback, uint32_t kind, const LiValue& value) {
    LiCallback handler = LiCallBackGet(callback);  // a copy: the callback may replace itself
    if (!handler.report)
        return 0;
    const uint32_t word = (kLiModuleRenderer << 16) | (kLiProcessRender << 8) | kind | kLiReportMain;
    return handler.report(word, value);
}

// Copies a finished tile from the render's pixels into the driver's image, when that image
// still has the render's size (a callback may have changed it).
void Deliver(Driver& driver, const Snapshot& snap, const TileRect& t,
             const std::shared_ptr<ImageObject>& image) {
    // Tested anew for each tile, because a callback may run between two deliveries. On a mismatch
    // the tile is dropped and the driver is not told of it.
    if (!image || image->width != snap.camera.width || image->height != snap.camera.height ||
        image->data.size() != static_cast<size_t>(image->width) * image->height * image->Channels())
        return;
    const int ch = image->Channels();
    for (int32_t y = t.y0; y < t.y1; ++y)
        for (int32_t x = t.x0; x < t.x1; ++x) {
            const uint8_t* from = snap.frame.data() + (static_cast<size_t>(y) * snap.camera.width + x) * snap.channels;
            uint8_t* to = image->data.data() + (static_cast<size_t>(y) * image->width + x) * ch;
            if (ch == 1) {
                // Weighted grey in whole numbers. The weights add up to 1000 and the 500 rounds to
                // nearest: white stays 255, and pure red gives 76745 / 1000 = 76.
                to[0] = static_cast<uint8_t>((from[0] * 299 + from[1] * 587 + from[2] * 114 + 500) / 1000);
            } else {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
                if (ch == 4)
                    to[3] = snap.channels == 4 ? from[3] : 255;
            }
        }
    // Comes after the copy, so the image already holds the tile when the driver is told.
    driver.Tile(t.x0, t.y0, t.x1, t.y1);
}

}  // namespace

namespace detail {

// The compiled scene of the last shaded render and what it holds.
struct LastScene : Object {
    std::shared_ptr<Scene> scene;
    // Addresses used as keys by Holds; they are compared here, never followed.
    std::set<const PrimitiveObject*> primitives;
    // The scene may contain more than the list asks for; it only has to cover it. An empty list is
    // covered by any scene.
    bool Holds(const std::vector<std::shared_ptr<PrimitiveObject>>& list) const {
        return std::all_of(list.begin(), list.end(), [&](const auto& p) { return primitives.count(p.get()) != 0; });
    }
};

// The vector pass: the edges drawn over the driver's picture (a cleared one when it has none of
// this size), handed over as one pass.
LiStatus DrawVectors(Driver& driver, const ShaderObject& style, Snapshot& snap,
                     const std::vector<std::shared_ptr<PrimitiveObject>>& primitives) {
    const Camera& cam = snap.camera;
    // An image that fits the camera is reused, so the edges go on top of the earlier render. Begin
    // is called only when there is none or its size differs.
    std::shared_ptr<ImageObject> image = driver.image;
    if (!image || image->width != cam.width || image->height != cam.height ||
        image->data.size() != static_cast<size_t>(cam.width) * cam.height * image->Channels())
        image = driver.Begin(cam.width, cam.height);
    if (!image)
        return kLiNoScene;
    const int ch = image->Channels();
    snap.channels = ch == 4 ? 4 : 3;
    snap.frame.assign(static_cast<size_t>(cam.width) * cam.height * snap.channels, 0);
    // Copies the existing picture into the render's own pixels. A grey value is repeated in all
    // three channels, and Deliver's weights turn it back into the same value.
    for (size_t i = 0; i < static_cast<size_t>(cam.width) * cam.height; ++i)
        for (int k = 0; k < snap.channels; ++k)
            snap.frame[i * snap.channels + k] = image->data[i * ch + (ch == 1 ? 0 : k)];
    VectorView view;
    view.perspective = cam.perspective;
    view.eye = {cam.eye[0], cam.eye[1], cam.eye[2]};
    view.forward = {cam.forward[0], cam.forward[1], cam.forward[2]};
    view.right = {cam.right[0], cam.right[1], cam.right[2]};
    view.up = {cam.up[0], cam.up[1], cam.up[2]};
    view.pixel = cam.pixel;
    view.aspect = cam.aspect;
    view.back = cam.back;
    view.width = cam.width;
    view.height = cam.height;
    VectorSettings settings;
    // An argument the style does not have leaves the default of VectorSettings in place; the same
    // holds for those below.
    if (const ArgumentValue* a = ShaderArg(style, "visible edges"))
        settings.visible = a->value.u;
    if (const ArgumentValue* a = ShaderArg(style, "ignore edges"))
        settings.ignore = a->value.u;
    if (const ArgumentValue* a = ShaderArg(style, "show all edges"))
        settings.all = a->value.b != 0;
    if (const ArgumentValue* a = ShaderArg(style, "line colour")) {
        // One channel above 1 marks the whole colour as bytes: (255, 128, 0) becomes about (1,
        // 0.5, 0), while (1, 1, 1) is read as white.
        double c[3] = {a->value.v[0], a->value.v[1], a->value.v[2]};
        if (std::max({c[0], c[1], c[2]}) > 1)
            for (double& v : c)
                v /= 255.0;  // given as bytes
        settings.colour = {c[0], c[1], c[2]};
    }
    settings.thickness = driver.lineThickness > 0 ? driver.lineThickness : 1.0;
    // Set before the first callback, so a callback that tries to start another render is refused
    // by Execute.
    Sys().executing = true;
    Report(kLiCallbackProgress, kLiReportStart, LiValue());
    int threads = ControlInt(kLiControlThreads, 0);
    const int cores = std::max(1, tbb::info::default_concurrency());
    if (threads <= 0 || threads > cores * 4)
        threads = cores;
    // Run inside the arena so that parallel work in DrawEdges keeps to the chosen number of
    // threads.
    Arena(threads).execute([&] { gLastVector = DrawEdges(primitives, *snap.scene, view, settings, snap.frame, snap.channels); });
    // The whole picture is handed over as a single tile once all edges are drawn.
    Deliver(driver, snap, {0, 0, cam.width, cam.height}, image);
    Report(kLiCallbackProgress, kLiReportProgress, LiValue::Double(100.0));
    Report(kLiCallbackProgress, kLiReportEnd, LiValue());
    const LiStatus result = driver.End();
    Sys().executing = false;
    return result;
}

// Holding the primitives keeps them alive, so an equal pointer in a later list is truly the same
// primitive and not a new one at a reused address.
struct IIRObject : Object {
    std::shared_ptr<Scene> scene;
    std::vector<std::shared_ptr<PrimitiveObject>> primitives;
    bool smooth = true;
};

uint64_t LastRenderRayCount() { return gLastRays.load(); }
VectorResult LastVectorResult() { return gLastVector; }

}  // namespace detail

// The new object is empty. It gets its scene from the first IIR render that succeeds in compiling
// one while the object is current. Returns 0 before the system is initialised.
LiHandle LiIIRObjectCreate() {
    if (!Sys().initialised)
        return 0;
    return Sys().handles.Add(Kind::IIRObject, std::make_shared<IIRObject>());
}

// A handle of 0 clears the current object; an unknown handle leaves the current one unchanged.
LiStatus LiIIRObjectSet(LiHandle object) {
    if (object == 0) {
        Sys().iir.reset();
        return kLiOk;
    }
    auto o = Sys().handles.Get<IIRObject>(object, Kind::IIRObject);
    if (!o)
        return kLiBadHandle;
    Sys().iir = o;
    return kLiOk;
}

// The current reference is dropped too; otherwise the system would keep the object, and the
// compiled scene in it, after its handle is gone.
LiStatus LiIIRObjectDestroy(LiHandle object) {
    auto o = Sys().handles.Get<IIRObject>(object, Kind::IIRObject);
    if (!o)
        return kLiBadHandle;
    if (Sys().iir == o)
        Sys().iir.reset();
    Sys().handles.Remove(object, Kind::IIRObject);
    return kLiOk;
}

LiHandle LiInterfaceCreate(uint32_t classCode, const char* name) {
    if (classCode != kLiClassInterface || !name)
        return 0;
    return LiShaderCreate(classCode, name);
}

// Stores a reference to the list, not a copy. TakeLights reads it when a render starts, so shaders
// added to it in the meantime take part. A handle of 0 removes the lights.
LiStatus LiLightListSet(LiHandle list) {
    if (list == 0) {
        Sys().lights.reset();
        return kLiOk;
    }
    auto l = Sys().handles.Get<ShaderListObject>(list, Kind::ShaderList);
    if (!l)
        return kLiBadHandle;
    Sys().lights = l;
    Journal("LiLightListSet(" + std::to_string(list) + ")");
    return kLiOk;
}

// The class is checked here, before the shader is stored; a shader of another class leaves the
// current background in place.
LiStatus LiBackgroundSet(LiHandle shader) {
    if (shader == 0) {
        Sys().background.reset();
        return kLiOk;
    }
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return kLiBadHandle;
    if (s->classCode != kLiClassBackground)
        return kLiWrongType;
    Sys().background = s;
    return kLiOk;
}

LiStatus LiToneListSet(LiHandle list) {
    if (list == 0) {
        Sys().tones.reset();
        return kLiOk;
    }
    auto l = Sys().handles.Get<ShaderListObject>(list, Kind::ShaderList);
    if (!l)
        return kLiBadHandle;
    Sys().tones = l;
    return kLiOk;
}

// Looks the handle up from the stored object and returns 0 when no tone list is set.
LiHandle LiToneListGet() { return Sys().tones ? Sys().handles.HandleOf(Sys().tones.get()) : 0; }

LiStatus LiForegroundSet(LiHandle shader) {
    if (shader == 0) {
        Sys().foreground.reset();
        return kLiOk;
    }
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return kLiBadHandle;
    if (s->classCode != kLiClassForeground)
        return kLiWrongType;
    Sys().foreground = s;
    return kLiOk;
}

namespace {
// Declared ahead because the public function below calls it before its definition.
LiStatus Execute(LiHandle interface);
}  // namespace

// A failed render is also told to the diagnostics handler (flag word, code, module).
LiStatus LiRenderStyleExecute(LiHandle interface) {
    const LiStatus result = Execute(interface);
    // A render stopped by a callback is not treated as a failure, so it brings no diagnostic. The
    // flag word is the top four bits of the result.
    if (result != kLiOk && result != kLiStopped)
        Diagnose(result & 0xF0000000u, result, kLiModuleRenderer);
    return result;
}

namespace {

// Works in order: check the state, build the camera, get a compiled scene, collect the shading
// settings, clip, then either draw the vector pass or run the tile phases. Everything the workers
// read is complete before the first of them starts.
LiStatus Execute(LiHandle interface) {
    System& sys = Sys();
    // Tested first, so a render started from a callback is refused before it can change anything
    // the running one uses.
    if (sys.executing)
        return kLiNestedExecute;
    if (!sys.started)
        return kLiNotStarted;
    auto style = sys.handles.Get<ShaderObject>(interface, Kind::Shader);
    if (!style || style->classCode != kLiClassInterface)
        return kLiBadHandle;
    Driver* driver = sys.current;
    if (!driver)
        return kLiNoScene;
    Journal("LiRenderStyleExecute(" + std::to_string(interface) + ")");

    const View& view = sys.view;
    auto snap = std::make_shared<Snapshot>();
    Camera& cam = snap->camera;
    cam.width = view.width;
    cam.height = view.height;
    cam.aspect = view.aspect;
    cam.perspective = view.projection == kLiProjectionPerspective;
    for (int k = 0; k < 3; ++k) {
        cam.eye[k] = view.eye[k];
        cam.forward[k] = view.target[k] - view.eye[k];
    }
    Normalise(cam.forward);
    const double up[3] = {view.up[0], view.up[1], view.up[2]};
    // For a view along (0, 0, -1) with up (0, 1, 0) this gives (1, 0, 0).
    Cross(cam.forward, up, cam.right);
    Normalise(cam.right);
    // The view's up vector need not be at right angles to the view; computing it again here makes
    // the three axes perpendicular.
    Cross(cam.right, cam.forward, cam.up);
    // In perspective the value is the full horizontal angle: 90 degrees over 1000 pixels gives 2 *
    // tan(45) / 1000 = 0.002. In a parallel view it is the width of the picture in model units, so
    // 50 over 1000 pixels gives 0.05.
    cam.pixel = cam.perspective ? 2.0 * std::tan(0.5 * view.value * kPi / 180.0) / cam.width
                                : view.value / cam.width;

    // Tells the scene how large a pixel is: in perspective the size grows with the distance from
    // the eye, in a parallel view it is the same everywhere.
    LineScale lines;
    for (int k = 0; k < 3; ++k)
        lines.eye[k] = cam.eye[k];
    if (cam.perspective)
        lines.pixelPerDistance = cam.pixel;
    else
        lines.pixelAt0 = cam.pixel;
    const std::string& styleName = style->prototype->name;
    const bool photoStyle = styleName == "photorealistic" || styleName == "IIR";
    const bool iirStyle = styleName == "IIR";
    const bool vectorStyle = styleName == "vector";
    const ArgumentValue* smoothing = ShaderArg(*style, "smoothing effect");
    const ArgumentValue* useSmoothing = ShaderArg(*style, "use smoothing");
    // The photorealistic styles smooth regardless of the arguments. For the other styles smoothing
    // is on unless one of the two arguments is present and turns it off.
    const bool smooth = photoStyle || ((!smoothing || smoothing->value.i != 0) &&
                                       (!useSmoothing || useSmoothing->value.b != 0));
    std::vector<std::shared_ptr<PrimitiveObject>> primitives;
    if (sys.primitives)
        primitives = sys.primitives->primitives;
    // The current IIR object keeps the compiled scene while the primitives stay the same.
    auto iir = iirStyle ? std::static_pointer_cast<IIRObject>(sys.iir) : nullptr;
    // The vector pass sees its edges against the scene of the render before it, when that scene
    // holds them all.
    auto last = std::static_pointer_cast<LastScene>(sys.lastScene);
    if (vectorStyle && last && last->scene && last->Holds(primitives)) {
        snap->scene = last->scene;
    } else if (iir && iir->scene && iir->primitives == primitives && iir->smooth == smooth) {
        // The list comparison is by pointer and order, so the same primitives in another order
        // lead to a new compile.
        snap->scene = iir->scene;
    } else {
        snap->scene = std::make_shared<Scene>();
        if (!snap->scene->Compile(primitives, lines, smooth))
            return kLiNoScene;
        // Stored only after the compile has succeeded, so a failure leaves the object with its
        // former scene and matching list.
        if (iir) {
            iir->scene = snap->scene;
            iir->primitives = primitives;
            iir->smooth = smooth;
        }
    }
    // A vector pass does not replace the record, so several in a row can use the scene of the same
    // shaded render.
    if (!vectorStyle) {
        auto keep = std::make_shared<LastScene>();
        keep->scene = snap->scene;
        for (const auto& p : primitives)
            keep->primitives.insert(p.get());
        sys.lastScene = keep;
    }
    snap->lights = TakeLights();
    snap->backdrop = std::make_shared<Backdrop>(sys.background.get(),
                                                std::static_pointer_cast<const EnvironmentObject>(sys.environment));
    if (photoStyle) {
        const auto flag = [&](const char* name, bool fallback) {
            const ArgumentValue* a = ShaderArg(*style, name);
            return a ? a->value.b != 0 : fallback;
        };
        const auto whole = [&](const char* name, int fallback) {
            const ArgumentValue* a = ShaderArg(*style, name);
            return a ? a->value.i : fallback;
        };
        ShadeSettings settings;
        settings.reflections = flag("reflections", true);
        settings.transparency = flag("transparency", true);
        settings.maxBounces = std::max(0, whole("max ray bounces", 6));
        settings.overrideBounces = flag("override global bounces", false);
        settings.maxReflections = std::max(0, whole("max reflections", 3));
        settings.maxRefractions = std::max(0, whole("max refractions", 3));
        // -1 means the control is not set, which differs from a cap of 0.
        settings.reflectionCap = Control(0xC0013) ? std::max(0, ControlInt(0xC0013, 0)) : -1;
        const ArgumentValue* contribution = ShaderArg(*style, "min ray contribution");
        // Given in percent and kept as a fraction: the default 5 becomes 0.05.
        settings.minContribution = std::clamp(contribution ? contribution->value.f : 5.0f, 0.0f, 100.0f) / 100.0;
        settings.transparentShadows = ControlInt(0x50007, 0) != 0;
        settings.textureQuality = std::max(0, whole("texture quality", 0));
        settings.pixelAt0 = lines.pixelAt0;
        settings.pixelPerDistance = lines.pixelPerDistance;
        // The lower limit keeps the offset above zero for an empty or point-sized scene.
        const double size = std::max(snap->scene->Size(), 1e-6);
        const double offset = ControlFloat(kLiControlRayOffset, 1e-4f);
        // The offset grows with the scene: a size of 200 and a factor of 1e-4 give 0.02. A factor
        // of zero or less falls back to 1e-4, and the clamp bounds the rest.
        settings.offset = size * std::clamp(offset > 0 ? offset : 1e-4, 1e-7, 1e-2);
        std::vector<std::shared_ptr<ShaderObject>> lightShaders;
        if (sys.lights)
            lightShaders = sys.lights->shaders;
        snap->photo = std::make_unique<PhotoShader>(snap->scene, CompileLights(lightShaders), settings,
                                                    snap->backdrop, sys.foreground.get());
        snap->oversampling = std::clamp(whole("oversampling level", 1), 1, 8);
        // Needs a level of at least 2, since one sample per pixel has nothing to average. The
        // limit of 8 above means at most 64 samples in a refined pixel.
        snap->antiAlias = flag("anti aliasing", false) && snap->oversampling > 1;
        snap->aaEdges = flag("anti alias edges", false);
        snap->aaShadows = flag("anti alias shadows", false);
        snap->aaReflections = flag("anti alias reflections", false);
        snap->cutoff = std::max(0.0f, ControlFloat(0x890002, 0.1f));
    }

    // Clipping: automatic clipping takes the whole scene box.
    const double* c = snap->scene->Centre();
    const double radius = 0.5 * snap->scene->Size() + 1e-6;
    double toCentre[3] = {c[0] - cam.eye[0], c[1] - cam.eye[1], c[2] - cam.eye[2]};
    const double along = Dot(toCentre, cam.forward);
    if (view.autoClip) {
        if (cam.perspective) {
            cam.tnear = 0.0;
            cam.tfar = std::numeric_limits<double>::infinity();
        } else {
            // Moves the start of the rays in front of the scene. With a radius of 10 and the
            // centre 4 ahead of the eye, back is 6 + 0.01; tnear is then -6.01, and CameraRay adds
            // back again to start at 0. An eye far enough away needs only the small margin.
            cam.back = std::max(0.0, radius - along) + radius * 1e-3;
            cam.tnear = -cam.back;
            cam.tfar = std::numeric_limits<double>::infinity();
        }
    } else {
        cam.tnear = view.clipNear;
        cam.tfar = view.clipFar;
    }

    // The window of pixels to render.
    int32_t* w = snap->window;
    // Starts with the whole picture and narrows it to the sub-image. If the two do not overlap,
    // left ends up beyond right or top beyond bottom and no tiles are made.
    w[0] = 0, w[1] = cam.width - 1, w[2] = 0, w[3] = cam.height - 1;
    if (view.subImage) {
        w[0] = std::max(w[0], view.sub[0]);
        w[1] = std::min(w[1], view.sub[1]);
        w[2] = std::max(w[2], view.sub[2]);
        w[3] = std::min(w[3], view.sub[3]);
    }
    // Branches off here because the vector pass needs the camera, the clipping and the scene, but
    // no tiles.
    if (vectorStyle)
        return DrawVectors(*driver, *style, *snap, primitives);
    std::shared_ptr<ImageObject> image = driver->Begin(cam.width, cam.height);
    if (!image)
        return kLiNoScene;
    // The render works in three or four channels even for a grey image; Deliver does the
    // conversion.
    snap->channels = image->Channels() == 4 ? 4 : 3;
    snap->frame.assign(static_cast<size_t>(cam.width) * cam.height * snap->channels, 0);

    std::vector<TileRect> tiles;
    // The window's ends are inclusive and a tile's are exclusive, hence the + 1: columns 0 to 39
    // give tiles 0 to 32 and 32 to 40.
    for (int32_t y = w[2]; y <= w[3]; y += kTile)
        for (int32_t x = w[0]; x <= w[1]; x += kTile)
            tiles.push_back({x, y, std::min(x + kTile, w[1] + 1), std::min(y + kTile, w[3] + 1)});

    // The phases of the render: each a tile function, whether its tiles go to the driver, and
    // whether it ends a pass (a start and an end report around its progress).
    struct Phase {
        std::function<void(const TileRect&, uint64_t&)> shade;
        bool deliver;
        bool endsPass;
    };
    std::vector<Phase> phases;
    if (!snap->photo) {
        phases.push_back({nullptr, true, true});
    } else {
        // A plain pointer is enough for the phase functions: snap lives until Execute returns, and
        // no worker is left by then.
        const Snapshot* sp = snap.get();
        if (iirStyle) {
            // The coarse pass: one sample per 8 x 8 block of the window, filling the block.
            phases.push_back({[sp](const TileRect& t, uint64_t& rays) {
                                  // Blocks are counted from the tile's corner and cut at its edge,
                                  // so no block reaches into another worker's tile.
                                  for (int32_t by = t.y0; by < t.y1; by += 8)
                                      for (int32_t bx = t.x0; bx < t.x1; bx += 8) {
                                          const int32_t ex = std::min(bx + 8, t.x1), ey = std::min(by + 8, t.y1);
                                          // Takes the pixel in the middle of the block, so a block
                                          // over columns 0 to 7 samples column 3.
                                          const SampleResult r = CentreSample(*sp, (bx + ex - 1) / 2, (by + ey - 1) / 2, rays);
                                          for (int32_t y = by; y < ey; ++y)
                                              for (int32_t x = bx; x < ex; ++x)
                                                  PutSample(*sp, x, y, r.rgb, r.hit);
                                      }
                              },
                              true, true});
        }
        if (snap->antiAlias) {
            // Sized on the calling thread before any worker runs; growing it while workers write
            // would move the samples under them.
            snap->first.resize(static_cast<size_t>(w[1] - w[0] + 1) * (w[3] - w[2] + 1));
            // Only stores samples. Nothing is delivered, because no final pixel exists until the
            // refining phase has compared the neighbours.
            phases.push_back({[sp](const TileRect& t, uint64_t& rays) {
                                  auto& first = const_cast<std::vector<SampleResult>&>(sp->first);
                                  for (int32_t y = t.y0; y < t.y1; ++y)
                                      for (int32_t x = t.x0; x < t.x1; ++x)
                                          first[WindowIndex(*sp, x, y)] = CentreSample(*sp, x, y, rays);
                              },
                              false, false});
            phases.push_back({[sp](const TileRect& t, uint64_t& rays) {
                                  for (int32_t y = t.y0; y < t.y1; ++y)
                                      for (int32_t x = t.x0; x < t.x1; ++x)
                                          RefinePixel(*sp, x, y, rays);
                              },
                              true, true});
        } else {
            phases.push_back({[sp](const TileRect& t, uint64_t& rays) {
                                  for (int32_t y = t.y0; y < t.y1; ++y)
                                      for (int32_t x = t.x0; x < t.x1; ++x) {
                                          const SampleResult r = CentreSample(*sp, x, y, rays);
                                          PutSample(*sp, x, y, r.rgb, r.hit);
                                      }
                              },
                              true, true});
        }
    }

    // No return stands between here and the end of the function, so the flag is cleared on each
    // way out, including a stop.
    sys.executing = true;
    LiStatus result = kLiOk;
    std::shared_ptr<Job> job;
    // Takes a callback's answer. The first stop fixes the result and cancels the running job;
    // later ones change nothing. The job is captured by reference, so this acts on the current
    // phase, or on none before the first.
    auto stop = [&](uint32_t answer) {
        if (answer == kLiStopped && result == kLiOk) {
            result = kLiStopped;
            if (job)
                job->cancel = true;
        }
    };
    int threads = ControlInt(kLiControlThreads, 0);
    const int cores = std::max(1, tbb::info::default_concurrency());
    if (threads <= 0 || threads > cores * 4)
        threads = cores;
    // More workers than tiles would find nothing to do. One is kept for an empty window, where no
    // worker is started anyway.
    threads = std::max(1, std::min<int>(threads, static_cast<int>(tiles.size())));
    uint64_t rays = 0;
    bool passOpen = false;
    // Progress runs over the phases of a pass: the first phase of a pass starts at 0.
    size_t phasesInPass = 0, phaseInPass = 0;
    bool allDelivered = true;
    // A phase starts only after all workers of the one before have left, which the refining phase
    // relies on. A stop ends the loop.
    for (size_t pi = 0; pi < phases.size() && result == kLiOk; ++pi) {
        const Phase& phase = phases[pi];
        if (!passOpen) {
            passOpen = true;
            phaseInPass = 0;
            phasesInPass = 1;
            // Counts the phases up to the one that ends the pass. An IIR render with anti-aliasing
            // has a coarse pass of one phase, then a pass of two: storing the centre samples and
            // refining.
            for (size_t k = pi; k < phases.size() && !phases[k].endsPass; ++k)
                ++phasesInPass;
            stop(Report(kLiCallbackProgress, kLiReportStart, LiValue()));
        }
        job = std::make_shared<Job>();
        job->snapshot = snap;
        job->shade = phase.shade;
        job->tiles = tiles;
        // A stop answered to the start report came before this job existed, so it has to be
        // carried over.
        if (result != kLiOk)
            job->cancel = true;
        // Must come before the workers start: each takes one off when it leaves, and the loop
        // below ends at 0.
        job->running = threads;
        LiRuns runs;  // ends after the loop below has seen every worker leave
        if (!job->tiles.empty() && !job->cancel) {
            tbb::task_arena& arena = Arena(threads);
            for (int i = 0; i < threads; ++i)
                runs.Start(arena, [worker = job.get()] { Work(worker); });
        } else {
            // No worker will ever count down here, so the loop below is let through at once.
            job->running = 0;
        }
        size_t settled = 0;
        double lastPercent = -1;
        for (;;) {
            std::vector<size_t> ready;
            bool done;
            {
                std::unique_lock<std::mutex> lock(job->mutex);
                // The timeout wakes the thread even when no tile is ready, so the frame callback
                // is called regularly and a stop is noticed during slow tiles.
                job->wake.wait_for(lock, std::chrono::milliseconds(50), [&] {
                    return !job->finished.empty() || job->running == 0;
                });
                // Takes the list under the lock and handles it outside, so a slow driver or
                // callback does not hold up the workers.
                ready.swap(job->finished);
                // Read under the same lock as the swap: once running is 0 nothing more can be
                // added, so ready then holds the last tiles and none is missed.
                done = job->running == 0;
            }
            if (phase.deliver)
                for (size_t i : ready)
                    Deliver(*driver, *snap, job->tiles[i], image);
            settled += ready.size();
            // An empty window counts as finished, which avoids dividing by zero and still reports
            // 100.
            const double part = job->tiles.empty() ? 1.0 : static_cast<double>(settled) / job->tiles.size();
            // With two phases in the pass, half the tiles of the first give 25 percent and half of
            // the second give 75.
            const double percent = 100.0 * (phaseInPass + part) / phasesInPass;
            // Skips repeated values, and after a cancel it makes no last report for a phase that
            // was not completed.
            if (percent != lastPercent && (!done || settled == job->tiles.size())) {
                lastPercent = percent;
                stop(Report(kLiCallbackProgress, kLiReportProgress, LiValue::Double(percent)));
            }
            if (!done)
                stop(Report(kLiCallbackFrame, kLiReportProgress, LiValue::Double(percent)));
            if (done)
                break;
        }
        // Read after all workers have left, so the phase's total is final.
        rays += job->rays.load();
        if (settled != job->tiles.size())
            allDelivered = false;
        ++phaseInPass;
        if (phase.endsPass) {
            passOpen = false;
            Report(kLiCallbackProgress, kLiReportEnd, LiValue());
        }
    }
    // A stop in the first phase of a two-phase pass leaves the pass open; this gives its start
    // report the matching end.
    if (passOpen)
        Report(kLiCallbackProgress, kLiReportEnd, LiValue());
    gLastRays = rays;
    // The driver finishes the picture only when no tile was left out and nobody asked to stop. Its
    // status then becomes the result of the render.
    if (result == kLiOk && allDelivered)
        result = driver->End();
    sys.executing = false;
    return result;
}

}  // namespace

}  // namespace rt
