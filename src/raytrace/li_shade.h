// Inside the renderer: the photorealistic shading model, a Whitted ray tree over the compiled
// scene. Lights and materials are compiled once per render on the calling thread; tracing is
// read-only and runs on any number of workers.
#pragma once

#include "raytrace/li_backdrop.h"
#include "raytrace/li_scene.h"
#include "raytrace/li_vec.h"

#include <memory>
#include <vector>

namespace rt::detail {

// One stratum of a line or area light: a piece of the line (p to p + e1) or a small triangle
// (p, p + e1, p + e2); each shading point takes one point in it at random.
struct LightPoint {
    Vec p, e1, e2;
    Vec normal;     // the facet's normal of an area light, or the line's direction
    double weight;  // its share of the light
    bool triangle;
};

struct ShadeLight {
    enum Type { Ambient, Distant, Point, Spot, Projector, Goniometric, Line, Area } type = Ambient;
    Vec colour{1, 1, 1};  // intensity times colour
    Vec location;
    Vec direction{0, 0, -1};  // unit, the way the light travels
    int fallOff = 1;
    double cosInner = 1, cosOuter = 1, halfAngle = 0, delta = 0, beam = 0;
    bool shadows = false;
    bool soft = false;
    int quality = 1;
    double softRadius = 0;  // radians
    // Projector: its frame and image.
    Vec right, up;
    double tanHalf = 0;
    std::shared_ptr<ImageObject> image;
    // Goniometric table and the points of line and area lights.
    std::shared_ptr<EmissionSetObject> emission;
    std::vector<LightPoint> points;
};

// The unit direction toward a "sun" light's sun from its altitude and azimuth (degrees, from
// "north" through east about "up"); false while the sun is not above the horizon.
bool SunDirection(const ShaderObject& sun, double toSun[3]);

// The fall-off factor of a code at a distance (li_light.h).
double FallOff(int code, double distance);
// The lights of the scene's light list, compiled (a line or area light reads its own sub-shaders,
// one level down; the shader database refuses cycles).
std::vector<ShadeLight> CompileLights(const std::vector<std::shared_ptr<ShaderObject>>& shaders);

struct ShadeSettings {
    bool reflections = true;
    bool transparency = true;
    int maxBounces = 6;
    bool overrideBounces = false;
    int maxReflections = 3;
    int maxRefractions = 3;
    int reflectionCap = -1;  // control 0xC0013, -1 when not set
    double minContribution = 0.05;
    bool transparentShadows = false;
    double offset = 1e-4;  // secondary ray start, model units
    int textureQuality = 0;   // the style's "texture quality"
    double pixelAt0 = 0, pixelPerDistance = 0;  // a pixel's size at a distance from the eye
};

// What a primary sample found: its colour and the keys that anti-aliasing compares.
struct SampleResult {
    float rgb[3] = {0, 0, 0};
    uint32_t object = 0;     // surface id + 1, 0 for the background
    uint32_t shadow = 0;     // a key of the shadowed light samples
    uint32_t secondary = 0;  // a key of the surfaces secondary rays met
    bool hit = false;
};

class PhotoShader {
public:
    PhotoShader(std::shared_ptr<const Scene> scene, std::vector<ShadeLight> lights,
                const ShadeSettings& settings, std::shared_ptr<const Backdrop> backdrop,
                const ShaderObject* foreground);
    ~PhotoShader();
    // Traces the ray o + t d (d of unit length), tnear <= t <= tfar, the eye at t = eyeAt (a
    // parallel view's rays start behind it); seed varies the sample patterns; rays counts every
    // ray cast; (fx, fy) is the sample's place in the picture (0 to 1 from the top left).
    SampleResult Primary(const double o[3], const double d[3], double tnear, double tfar,
                         double eyeAt, uint64_t seed, uint64_t& rays, double fx = 0.5,
                         double fy = 0.5) const;

    struct Material;

private:
    struct Context;
    Vec Trace(const Vec& o, const Vec& d, double tnear, double tfar, int reflections,
              int refractions, double weight, bool inside, Context& ctx, int level, RayKind kind) const;
    Vec Shade(const Hit& hit, const Vec& d, int reflections, int refractions, double weight,
              bool inside, Context& ctx, int level) const;
    double Visibility(const Vec& p, const Vec& toLight, double distance, const Surface& self,
                      Context& ctx, Vec& transmission) const;

    std::shared_ptr<const Scene> scene_;
    std::vector<ShadeLight> lights_;
    std::vector<Material> materials_;
    ShadeSettings settings_;
    std::shared_ptr<const Backdrop> backdrop_;
    Vec ambient_;
    bool fog_ = false;
    Vec fogColour_;
    double fogDensity_ = 0;
    bool transparentCasters_ = false;
};

// The rays (primary, shadow and secondary) the last render cast.
uint64_t LastRenderRayCount();

// A hash of integers: the seed of a sample, stable across threads and runs.
uint64_t SampleSeed(uint64_t x, uint64_t y, uint64_t sample);
// A number in [0, 1) from a seed and a stream.
double Random01(uint64_t seed, uint64_t stream);

}  // namespace rt::detail
