// Inside the renderer: what a ray that meets nothing sees. The background shader of a render
// compiled with the current environment ("plain", "graduated", "scaled image", "environment",
// "ray cube"), read-only for the workers.
#pragma once

#include "raytrace/li_texture.h"

#include <array>
#include <memory>

namespace rt::detail {

struct EnvironmentObject : Object {
    enum Layout { Cube, Cross, Sphere, Angular, LatLong } layout = Cube;
    std::array<std::shared_ptr<const Texture>, 6> faces;  // the cube's, or one picture in [0]
    bool fixed = false;
    Vec centre;
    double size = 0;
    // The colour seen from o along the unit direction d.
    Vec At(const Vec& o, const Vec& d) const;
};

enum class RayKind { Primary, Reflected, Refracted };

class Backdrop {
public:
    // A background shader (null: black) with the environment to show.
    Backdrop(const ShaderObject* shader, std::shared_ptr<const EnvironmentObject> environment, int depth = 0);
    // The colour of a ray of a kind from o along d of a sample at (fx, fy) of the picture (0 to 1
    // from the top left).
    Vec At(RayKind kind, const Vec& o, const Vec& d, double fx, double fy) const;

private:
    enum Type { Colour, Graduated, Picture, Environment, RayCube } type_ = Colour;
    Vec colour_, top_, bottom_;
    std::shared_ptr<const Texture> picture_;
    std::shared_ptr<const EnvironmentObject> environment_;
    std::array<std::unique_ptr<Backdrop>, 4> cube_;  // primary, secondary, reflected, refracted
};

}  // namespace rt::detail
