// Inside the renderer: the immutable render scene compiled from a snapshot of primitives (one
// Embree scene, coordinates relative to the scene box's centre), with closest-hit and
// occlusion queries that any number of threads may run at once.
#pragma once

#include "raytrace/li_state.h"

#include <memory>
#include <vector>

namespace rt::detail {

// What a surface needs for shading, copied from its primitive at compile time.
struct Surface {
    uint32_t id = 0;  // the index in the scene
    PrimitiveKind kind = PrimitiveKind::Mesh;
    std::shared_ptr<MaterialObject> material;  // the primitive's material at compile time
    float colour[3] = {1, 1, 1};
    int32_t sidedness = 1;
    bool casts = true;
    bool receives = true;
    bool backdrop = false;
    bool hasNormals = false;
    bool hasUvs = false;
    std::shared_ptr<ShaderObject> textureSpace;  // the primitive's own (LiPrimitiveSetTextureSpace)
    // Analytic shapes in scene coordinates: a = centre or base, b = unit axis or top.
    double a[3] = {0, 0, 0};
    double b[3] = {0, 0, 1};
    double axis[3] = {0, 0, 1};
    double height = 0;
    double r0 = 0, r1 = 0;
    void* geometry = nullptr;  // the Embree geometry (RTCGeometry)
    // A mesh's vertices (relative to the scene centre) and triangles, as Embree holds them.
    const float* vertices = nullptr;
    const uint32_t* triangles = nullptr;
};

struct Hit {
    bool hit = false;
    double t = 0;         // distance along the unit direction
    double point[3] = {0, 0, 0};   // in model coordinates
    double normal[3] = {0, 0, 1};  // unit geometric or interpolated normal, not yet turned
    double geometric[3] = {0, 0, 1};  // the unit normal of the surface hit itself (a facet's own)
    const Surface* surface = nullptr;
    double uv[2] = {0, 0};  // the mesh's interpolated uv coordinates (Surface::hasUvs)
};

// Line widths: a pixel at distance d from the eye measures pixelAt0 + pixelPerDistance * d.
struct LineScale {
    double eye[3] = {0, 0, 0};
    double pixelAt0 = 0.0;
    double pixelPerDistance = 0.0;
};

class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Compiles the primitives; false when the device is missing or refuses a geometry.
    bool Compile(const std::vector<std::shared_ptr<PrimitiveObject>>& primitives,
                 const LineScale& lines, bool smooth);
    // The closest hit of the ray o + t d (d of unit length) with tnear <= t <= tfar.
    Hit Intersect(const double o[3], const double d[3], double tnear, double tfar,
                  bool coherent = false) const;
    // Whether a shadow caster lies on the ray between tnear and tfar.
    bool Occluded(const double o[3], const double d[3], double tnear, double tfar) const;

    bool Empty() const { return surfaces_.empty(); }
    size_t Count() const { return surfaces_.size(); }
    const Surface& SurfaceAt(size_t i) const { return *surfaces_[i]; }
    // The scene box (model coordinates); its centre and its diagonal.
    const double* Lower() const { return lower_; }
    const double* Upper() const { return upper_; }
    const double* Centre() const { return centre_; }
    double Size() const;
    // How far a shadow ray leaving a hit point starts off the surface: the given offset, or more
    // in a scene whose coordinates are large enough for single precision to lose it.
    double SurfaceOffset(double offset) const;

private:
    void* scene_ = nullptr;  // RTCScene
    std::vector<std::unique_ptr<Surface>> surfaces_;
    double lower_[3] = {0, 0, 0};
    double upper_[3] = {0, 0, 0};
    double centre_[3] = {0, 0, 0};
    bool smooth_ = true;
};

}  // namespace rt::detail
