// The render: a snapshot of the scene compiled into an Embree scene, 32 x 32 tiles shaded on
// a TBB pool, finished tiles handed to the driver and the callbacks called on the calling
// thread; the "simple shaded" style.
#include "raytrace/li_render.h"

#include "raytrace/li_render_device.h"
#include "raytrace/li_scene.h"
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
#include <limits>
#include <mutex>

namespace rt {
using namespace detail;

namespace {

constexpr int kTile = 32;
constexpr double kPi = 3.14159265358979323846;

struct Light {
    enum Type { Ambient, Distant, Point, Spot } type = Ambient;
    double colour[3] = {1, 1, 1};  // intensity times colour
    double location[3] = {0, 0, 0};
    double direction[3] = {0, 0, -1};  // unit, the way the light travels
    double cosInner = 1, cosOuter = 1;
};

struct Camera {
    bool perspective = false;
    double eye[3], forward[3], right[3], up[3];
    double pixel = 1;      // parallel: model units per pixel; perspective: per pixel at distance 1
    double aspect = 1;
    int32_t width = 1, height = 1;
    double tnear = 0, tfar = 0;
    double back = 0;       // parallel rays start this far behind the eye
};

// Everything the workers read; built on the calling thread before they start.
struct Snapshot {
    Scene scene;
    Camera camera;
    std::vector<Light> lights;
    double background[3] = {0, 0, 0};
    int32_t window[4] = {0, 0, 0, 0};  // left, right, top, bottom (inclusive)
    int channels = 3;
    std::vector<uint8_t> frame;        // the render's own pixels, width x height x channels
};

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void Cross(const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
void Normalise(double* v) {
    const double l = std::sqrt(Dot(v, v));
    if (l > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= l;
}

void ReadTriple(const ShaderObject& s, const char* name, double* out) {
    if (const ArgumentValue* a = ShaderArg(s, name))
        for (int i = 0; i < 3; ++i)
            out[i] = a->value.v[i];
}

double ReadFloat(const ShaderObject& s, const char* name, double fallback) {
    const ArgumentValue* a = ShaderArg(s, name);
    return a ? a->value.f : fallback;
}

std::vector<Light> TakeLights() {
    std::vector<Light> lights;
    if (!Sys().lights)
        return lights;
    for (const auto& s : Sys().lights->shaders) {
        if (!s || s->classCode != kLiClassLight)
            continue;
        Light l;
        const std::string& name = s->prototype->name;
        l.type = name == "distant" ? Light::Distant : name == "point" ? Light::Point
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
        if (l.type == Light::Spot) {
            const double half = 0.5 * ReadFloat(*s, "cone angle", 45.0) * kPi / 180.0;
            const double delta = ReadFloat(*s, "cone delta angle", 5.0) * kPi / 180.0;
            l.cosInner = std::cos(std::clamp(half, 0.0, kPi));
            l.cosOuter = std::cos(std::clamp(half + std::max(0.0, delta), 0.0, kPi));
        }
        lights.push_back(l);
    }
    return lights;
}

// The primary ray of pixel (x, y), through its centre.
void PrimaryRay(const Camera& c, int x, int y, double o[3], double d[3]) {
    const double sx = (x + 0.5 - 0.5 * c.width) * c.pixel;
    const double sy = (0.5 * c.height - y - 0.5) * c.pixel / c.aspect;
    if (c.perspective) {
        for (int k = 0; k < 3; ++k) {
            o[k] = c.eye[k];
            d[k] = c.forward[k] + sx * c.right[k] + sy * c.up[k];
        }
        Normalise(d);
    } else {
        for (int k = 0; k < 3; ++k) {
            o[k] = c.eye[k] + sx * c.right[k] + sy * c.up[k] - c.back * c.forward[k];
            d[k] = c.forward[k];
        }
    }
}

// "simple shaded": the material's plain colour lit by the lights, without shadows.
void ShadePixel(const Snapshot& snap, int x, int y, uint8_t* out) {
    const Camera& cam = snap.camera;
    double o[3], d[3];
    PrimaryRay(cam, x, y, o, d);
    double rgb[3] = {snap.background[0], snap.background[1], snap.background[2]};
    double tnear = cam.tnear, tfar = cam.tfar;
    if (cam.perspective) {
        // Clipping distances are along the view direction.
        const double along = Dot(d, cam.forward);
        tnear /= along;
        tfar /= along;
    } else {
        tnear += cam.back;
        tfar += cam.back;
    }
    const Hit hit = snap.scene.Intersect(o, d, tnear, tfar, true);
    if (hit.hit) {
        const Surface& s = *hit.surface;
        double n[3] = {hit.normal[0], hit.normal[1], hit.normal[2]};
        bool lit = true;
        if (Dot(n, d) > 0) {
            if (s.sidedness != 0)
                for (double& v : n)
                    v = -v;
            else
                lit = false;  // a back face of a one-sided surface
        }
        double sum[3] = {0, 0, 0};
        if (lit) {
            for (const Light& l : snap.lights) {
                double factor = 1.0;
                if (l.type != Light::Ambient) {
                    double toLight[3];
                    if (l.type == Light::Distant) {
                        for (int k = 0; k < 3; ++k)
                            toLight[k] = -l.direction[k];
                    } else {
                        for (int k = 0; k < 3; ++k)
                            toLight[k] = l.location[k] - hit.point[k];
                        Normalise(toLight);
                    }
                    factor = std::max(0.0, Dot(n, toLight));
                    if (l.type == Light::Spot && factor > 0) {
                        const double c = -Dot(toLight, l.direction);
                        if (c < l.cosOuter)
                            factor = 0;
                        else if (c < l.cosInner && l.cosInner > l.cosOuter) {
                            const double f = (c - l.cosOuter) / (l.cosInner - l.cosOuter);
                            factor *= f * f * (3 - 2 * f);
                        }
                    }
                }
                for (int k = 0; k < 3; ++k)
                    sum[k] += factor * l.colour[k];
            }
        }
        for (int k = 0; k < 3; ++k)
            rgb[k] = s.colour[k] * sum[k];
    }
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<uint8_t>(std::floor(std::clamp(rgb[k], 0.0, 1.0) * 255.0 + 0.5));
    if (snap.channels == 4)
        out[3] = hit.hit ? 255 : 0;
}

struct TileRect {
    int32_t x0, y0, x1, y1;  // exclusive ends
};

// The shared state of one render between the calling thread and the workers.
struct Job {
    std::shared_ptr<const Snapshot> snapshot;
    std::vector<TileRect> tiles;
    std::atomic<size_t> next{0};
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<size_t> finished;  // tiles done since the calling thread last looked
    size_t settled = 0;            // tiles done or given up
    int running = 0;               // workers still inside the job
};

void Work(const std::shared_ptr<Job>& job) {
    const Snapshot& snap = *job->snapshot;
    for (;;) {
        if (job->cancel.load())
            break;
        const size_t i = job->next.fetch_add(1);
        if (i >= job->tiles.size())
            break;
        const TileRect& t = job->tiles[i];
        for (int32_t y = t.y0; y < t.y1; ++y)
            for (int32_t x = t.x0; x < t.x1; ++x)
                ShadePixel(snap, x, y,
                           const_cast<uint8_t*>(snap.frame.data()) +
                               (static_cast<size_t>(y) * snap.camera.width + x) * snap.channels);
        std::lock_guard<std::mutex> lock(job->mutex);
        job->finished.push_back(i);
        ++job->settled;
        job->wake.notify_one();
    }
    std::lock_guard<std::mutex> lock(job->mutex);
    --job->running;
    job->wake.notify_one();
}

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
    if (!image || image->width != snap.camera.width || image->height != snap.camera.height ||
        image->data.size() != static_cast<size_t>(image->width) * image->height * image->Channels())
        return;
    const int ch = image->Channels();
    for (int32_t y = t.y0; y < t.y1; ++y)
        for (int32_t x = t.x0; x < t.x1; ++x) {
            const uint8_t* from = snap.frame.data() + (static_cast<size_t>(y) * snap.camera.width + x) * snap.channels;
            uint8_t* to = image->data.data() + (static_cast<size_t>(y) * image->width + x) * ch;
            if (ch == 1) {
                to[0] = static_cast<uint8_t>((from[0] * 299 + from[1] * 587 + from[2] * 114 + 500) / 1000);
            } else {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
                if (ch == 4)
                    to[3] = snap.channels == 4 ? from[3] : 255;
            }
        }
    driver.Tile(t.x0, t.y0, t.x1, t.y1);
}

}  // namespace

LiHandle LiInterfaceCreate(uint32_t classCode, const char* name) {
    if (classCode != kLiClassInterface || !name)
        return 0;
    return LiShaderCreate(classCode, name);
}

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
LiStatus Execute(LiHandle interface);
}  // namespace

// A failed render is also told to the diagnostics handler (flag word, code, module).
LiStatus LiRenderStyleExecute(LiHandle interface) {
    const LiStatus result = Execute(interface);
    if (result != kLiOk && result != kLiStopped)
        Diagnose(result & 0xF0000000u, result, kLiModuleRenderer);
    return result;
}

namespace {

LiStatus Execute(LiHandle interface) {
    System& sys = Sys();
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
    Cross(cam.forward, up, cam.right);
    Normalise(cam.right);
    Cross(cam.right, cam.forward, cam.up);
    cam.pixel = cam.perspective ? 2.0 * std::tan(0.5 * view.value * kPi / 180.0) / cam.width
                                : view.value / cam.width;

    LineScale lines;
    for (int k = 0; k < 3; ++k)
        lines.eye[k] = cam.eye[k];
    if (cam.perspective)
        lines.pixelPerDistance = cam.pixel;
    else
        lines.pixelAt0 = cam.pixel;
    const ArgumentValue* smoothing = ShaderArg(*style, "smoothing effect");
    const bool smooth = !smoothing || smoothing->value.i != 0;
    std::vector<std::shared_ptr<PrimitiveObject>> primitives;
    if (sys.primitives)
        primitives = sys.primitives->primitives;
    if (!snap->scene.Compile(primitives, lines, smooth))
        return kLiNoScene;
    snap->lights = TakeLights();
    if (sys.background && sys.background->prototype->name == "plain")
        ReadTriple(*sys.background, "colour", snap->background);

    // Clipping: automatic clipping takes the whole scene box.
    const double* c = snap->scene.Centre();
    const double radius = 0.5 * snap->scene.Size() + 1e-6;
    double toCentre[3] = {c[0] - cam.eye[0], c[1] - cam.eye[1], c[2] - cam.eye[2]};
    const double along = Dot(toCentre, cam.forward);
    if (view.autoClip) {
        if (cam.perspective) {
            cam.tnear = 0.0;
            cam.tfar = std::numeric_limits<double>::infinity();
        } else {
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
    w[0] = 0, w[1] = cam.width - 1, w[2] = 0, w[3] = cam.height - 1;
    if (view.subImage) {
        w[0] = std::max(w[0], view.sub[0]);
        w[1] = std::min(w[1], view.sub[1]);
        w[2] = std::max(w[2], view.sub[2]);
        w[3] = std::min(w[3], view.sub[3]);
    }
    std::shared_ptr<ImageObject> image = driver->Begin(cam.width, cam.height);
    if (!image)
        return kLiNoScene;
    snap->channels = image->Channels() == 4 ? 4 : 3;
    snap->frame.assign(static_cast<size_t>(cam.width) * cam.height * snap->channels, 0);

    auto job = std::make_shared<Job>();
    for (int32_t y = w[2]; y <= w[3]; y += kTile)
        for (int32_t x = w[0]; x <= w[1]; x += kTile)
            job->tiles.push_back({x, y, std::min(x + kTile, w[1] + 1), std::min(y + kTile, w[3] + 1)});
    job->snapshot = snap;

    sys.executing = true;
    LiStatus result = kLiOk;
    auto stop = [&](uint32_t answer) {
        if (answer == kLiStopped && result == kLiOk) {
            result = kLiStopped;
            job->cancel = true;
        }
    };
    stop(Report(kLiCallbackProgress, kLiReportStart, LiValue()));
    int threads = ControlInt(kLiControlThreads, 0);
    const int cores = std::max(1, tbb::info::default_concurrency());
    if (threads <= 0 || threads > cores * 4)
        threads = cores;
    threads = std::max(1, std::min<int>(threads, static_cast<int>(job->tiles.size())));
    job->running = threads;
    if (!job->tiles.empty() && !job->cancel) {
        tbb::task_arena& arena = Arena(threads);
        for (int i = 0; i < threads; ++i)
            arena.enqueue([job] { Work(job); });
    } else {
        job->running = 0;
    }
    size_t delivered = 0;
    double lastPercent = -1;
    for (;;) {
        std::vector<size_t> ready;
        bool done;
        {
            std::unique_lock<std::mutex> lock(job->mutex);
            job->wake.wait_for(lock, std::chrono::milliseconds(50), [&] {
                return !job->finished.empty() || job->running == 0;
            });
            ready.swap(job->finished);
            done = job->running == 0;
        }
        for (size_t i : ready)
            Deliver(*driver, *snap, job->tiles[i], image);
        delivered += ready.size();
        const double percent = job->tiles.empty() ? 100.0
                               : 100.0 * static_cast<double>(delivered) / job->tiles.size();
        if (percent != lastPercent && (!done || delivered == job->tiles.size())) {
            lastPercent = percent;
            stop(Report(kLiCallbackProgress, kLiReportProgress, LiValue::Double(percent)));
        }
        if (!done)
            stop(Report(kLiCallbackFrame, kLiReportProgress, LiValue::Double(percent)));
        if (done)
            break;
    }
    if (result == kLiOk && delivered == job->tiles.size())
        result = driver->End();
    Report(kLiCallbackProgress, kLiReportEnd, LiValue());
    sys.executing = false;
    return result;
}

}  // namespace

}  // namespace rt
