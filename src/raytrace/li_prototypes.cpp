// The renderer's compiled-in shader prototypes: every class's prototypes with their arguments,
// defaults and constraints (limits, per-component limits, lists of allowed values).
#include "raytrace/li_shader.h"

#include "raytrace/li_state.h"

#include <limits>

namespace rt::detail {

namespace {

// Registers the built-in shader prototypes, each made of a class code, a name and a list of
// argument specifications. Small builders turn a name, a default and bounds into a specification
// with the right type and range rule, and two list builders assemble the arguments that several
// prototypes share. EnsurePrototypes hands the results to AddPrototype class by class, but only
// while the table in Sys() is empty, so repeated calls cost one test. An infinite bound means that
// side has no limit.
constexpr float kInf = std::numeric_limits<float>::infinity();

// A number with a range. The default sits in the first of the three value slots, as for every
// single-valued argument here.
ArgumentSpec Real(const char* name, float value, float lo, float hi, bool strictLower = false) {
    ArgumentSpec a{name, kLiFloat, {value, 0, 0}};
    a.range = Range::Limits;
    a.lo = lo;
    a.hi = hi;
    // With an infinite upper limit the end is open, so infinity itself is outside the range while
    // any finite value above lo is inside.
    a.hiClosed = hi != kInf;
    if (strictLower) {  // a scale: the lower limit itself is refused
        a.loClosed = false;
        a.strict = true;
    }
    return a;
}
// The default and limits travel as floats, which hold whole numbers exactly up to 16,777,216; the
// largest limit used here is 100000.
ArgumentSpec Whole(const char* name, float value, float lo, float hi) {
    ArgumentSpec a{name, kLiUInt32, {value, 0, 0}};
    a.range = Range::Limits;
    a.lo = lo;
    a.hi = hi;
    return a;
}
// Only the listed values are allowed, with no range between them, so the default has to be one of
// the list.
ArgumentSpec Choice(const char* name, float value, std::vector<int32_t> choices) {
    ArgumentSpec a{name, kLiEnum, {value, 0, 0}};
    a.range = Range::Choices;
    a.choices = std::move(choices);
    return a;
}
// The limits apply to each component by itself, so (1, 1, 1) is within them and (0.2, 0.2, 1.5) is
// not.
ArgumentSpec Colour(const char* name, float r, float g, float b) {
    ArgumentSpec a{name, kLiColour, {r, g, b}};
    a.range = Range::PerComponent;
    a.lo = 0;
    a.hi = 1;
    return a;
}
// A flag's default is held as 1 or 0 in the first slot and has no range.
ArgumentSpec Flag(const char* name, bool on) { return {name, kLiBoolean, {on ? 1.0f : 0.0f, 0, 0}}; }
// A point: any coordinates (open at both ends, per component), so the material dialog edits it.
ArgumentSpec Place(const char* name, float x, float y, float z) {
    ArgumentSpec a{name, kLiPoint, {x, y, z}};
    a.range = Range::PerComponent;
    a.lo = -kInf;
    a.hi = kInf;
    a.loClosed = a.hiClosed = false;
    return a;
}
// A direction: each component from -1 to 1.
ArgumentSpec Direction(const char* name, float x, float y, float z) {
    ArgumentSpec a{name, kLiVector, {x, y, z}};
    a.range = Range::PerComponent;
    a.lo = -1;
    a.hi = 1;
    return a;
}
// Strings, held pointers and sub-shaders have no numeric default, so their value slots are zero
// and no range is set.
ArgumentSpec Text(const char* name) { return {name, kLiString, {0, 0, 0}}; }
ArgumentSpec Held(const char* name) { return {name, kLiPointer, {0, 0, 0}}; }
ArgumentSpec Sub(const char* name) { return {name, kLiShader, {0, 0, 0}}; }

// A texture scale: any value but 0.
ArgumentSpec Scale(const char* name) {
    // Unlike the strict lower limit of Real, this lets negative values through: -2 is allowed and
    // 0 is not.
    ArgumentSpec a{name, kLiFloat, {1, 0, 0}};
    a.nonZero = true;
    return a;
}
// A number without limits, for values that may lie on either side of 0 or beyond 1.
ArgumentSpec Free(const char* name, float value) { return {name, kLiFloat, {value, 0, 0}}; }

// The arguments every light but the ambient one has.
std::vector<ArgumentSpec> LightArgs(std::vector<ArgumentSpec> own) {
    // These twelve come first and the light's own follow, so a spot light ends up with fifteen
    // arguments. A change of default or limit here reaches every light built through this
    // function.
    std::vector<ArgumentSpec> args = {
        Real("intensity", 1, 0, kInf),
        Colour("colour", 1, 1, 1),
        Place("location", 0, 0, 1),
        Place("to", 0, 0, 0),
        Choice("fall off", 1, {1, 2, 3, 4, 5}),
        Flag("shadows", false),
        Choice("shadow type", 2, {1, 2}),
        Whole("shadow resolution", 512, 0, 8192),
        Real("shadow softness", 4, 0, 100),
        Whole("shadow quality", 15, 1, 64),
        Real("shadow tolerance", 0, 0, 1),
        Flag("scattering", false),
    };
    args.insert(args.end(), own.begin(), own.end());
    return args;
}

// Called once for each style that uses it, so the two styles start from equal but separate lists.
std::vector<ArgumentSpec> StyleArgs() {
    return {
        Flag("transparency", true),
        Flag("reflections", true),
        Whole("max ray bounces", 6, 0, 64),
        Real("min ray contribution", 5, 0, 100),
        Flag("override global bounces", false),
        Whole("max reflections", 3, 0, 64),
        Whole("max refractions", 3, 0, 64),
        Flag("anti aliasing", false),
        Flag("anti alias edges", false),
        Flag("anti alias reflections", false),
        Flag("anti alias shadows", false),
        Choice("texture quality", 0, {0, 1, 2}),
        Whole("oversampling level", 1, 1, 8),
    };
}

}  // namespace

void EnsurePrototypes() {
    // The table itself is the mark that the work is done. Registering anything before this call
    // would make it return early and leave the built-in prototypes out.
    if (!Sys().prototypes.empty())
        return;
    // Colour and transparency.
    AddPrototype(kLiClassColour, "plain", {Colour("colour", 1, 1, 1)});
    // A name is unique only within its class: "plain" is registered for colour, transparency and
    // background, so a lookup needs the class code as well.
    AddPrototype(kLiClassTransparency, "plain", {Colour("colour", 1, 1, 1)});

    // Pictures, decals and patterns (li_texture.h).
    const std::vector<ArgumentSpec> crop = {Free("s min", 0), Free("s max", 1), Free("t min", 0), Free("t max", 1),
                                            Real("s fuzz", 0, 0, kInf), Real("t fuzz", 0, 0, kInf)};
    AddPrototype(kLiClassColour, "wrapped image", {Text("file name"), Held("image"), Scale("s scale"), Scale("t scale")});
    std::vector<ArgumentSpec> decal = {Sub("base colour"), Sub("decal colour"), Sub("decal transparency"),
                                       Sub("decal texture space")};
    // The four sub-shaders come first and the six crop arguments after them, ten in all. The same
    // crop list alone makes up "wrapped square" below, so the two stay in step.
    decal.insert(decal.end(), crop.begin(), crop.end());
    AddPrototype(kLiClassColour, "decal", decal);
    AddPrototype(kLiClassColour, "grid", {Colour("background colour", 0.5f, 0.5f, 0.5f), Colour("grid colour", 0, 0, 0),
                                          Scale("scale"), Real("grid size", 0.1f, 0, 1)});
    AddPrototype(kLiClassColour, "checker", {Colour("colour", 1, 1, 1), Colour("check colour", 0, 0, 0), Scale("scale")});
    AddPrototype(kLiClassColour, "wood", {Colour("colour", 0.8f, 0.55f, 0.3f), Colour("grain colour", 0.45f, 0.25f, 0.1f),
                                          Scale("scale")});
    AddPrototype(kLiClassColour, "marble", {Colour("colour", 0.95f, 0.93f, 0.9f), Colour("vein colour", 0.3f, 0.3f, 0.35f),
                                            Scale("scale")});
    AddPrototype(kLiClassColour, "granite", {Colour("colour", 0.6f, 0.58f, 0.55f), Colour("fleck colour", 0.15f, 0.15f, 0.15f),
                                             Scale("scale")});
    AddPrototype(kLiClassTransparency, "wrapped square", crop);
    AddPrototype(kLiClassTransparency, "wrapped mask", {Text("file name"), Held("image"), Scale("s scale"), Scale("t scale")});

    // Texture spaces.
    AddPrototype(kLiClassTextureSpace, "spherical",
                 {Place("origin", 1, 0, 0), Place("centre point", 0, 0, 0), Direction("axis direction", 0, 0, 1),
                  Scale("longitude scale"), Scale("latitude scale")});
    AddPrototype(kLiClassTextureSpace, "cylindrical",
                 {Place("origin", 1, 0, 0), Place("centre point", 0, 0, 0), Direction("axis direction", 0, 0, 1),
                  Scale("scale along axis"), Scale("scale around axis")});
    // The default normal (0, 0, 1) and up (0, 1, 0) are perpendicular, which leaves a definite
    // horizontal direction in the plane.
    AddPrototype(kLiClassTextureSpace, "arbitrary plane",
                 {Place("origin", 0, 0, 0), Direction("normal vector", 0, 0, 1), Direction("up", 0, 1, 0), Scale("scale"),
                  Scale("aspect ratio")});
    AddPrototype(kLiClassTextureSpace, "auto axis", {Scale("scale")});
    AddPrototype(kLiClassTextureSpace, "uv", {Scale("u scale"), Scale("v scale")});
    for (const char* name : {"x plane", "y plane", "z plane"})
        AddPrototype(kLiClassTextureSpace, name, {Scale("scale")});

    // Reflectance.
    const auto ambient = [](float v) { return Real("ambient factor", v, 0, kInf); };
    const auto diffuse = [](float v) { return Real("diffuse factor", v, 0, kInf); };
    const auto specular = [](float v) { return Real("specular factor", v, 0, kInf); };
    const auto mirror = [](float v) { return Real("mirror factor", v, 0, kInf); };
    // The lower limit of 0.01 keeps the roughness above zero, so a perfectly sharp highlight
    // cannot be asked for.
    const auto roughness = [](float v) { return Real("roughness", v, 0.01f, 1); };
    AddPrototype(kLiClassReflectance, "constant", {ambient(1)});
    AddPrototype(kLiClassReflectance, "matte", {ambient(1), diffuse(1)});
    AddPrototype(kLiClassReflectance, "plastic",
                 {ambient(1), diffuse(0.75f), specular(0.25f), roughness(0.1f),
                  Colour("specular colour", 1, 1, 1)});
    AddPrototype(kLiClassReflectance, "metal", {ambient(1), diffuse(0.1f), specular(1), roughness(0.1f)});
    // This model and "environment" below have the same five arguments and differ only in their
    // defaults: mirror factor 1 with no ambient or diffuse part here, against 0.5 with both.
    AddPrototype(kLiClassReflectance, "mirror",
                 {ambient(0), diffuse(0), specular(0), mirror(1), roughness(0.1f)});
    AddPrototype(kLiClassReflectance, "glass",
                 {ambient(0), diffuse(0), specular(1), mirror(1), roughness(0.05f),
                  Real("transmission factor", 1, 0, 1), Real("refractive index", 1.5f, 1, 3)});
    AddPrototype(kLiClassReflectance, "environment",
                 {ambient(1), diffuse(0.5f), specular(0), mirror(0.5f), roughness(0.1f)});

    // Displacement: bumps of the normal by noise.
    for (const char* name : {"rough", "casting", "dented"})
        AddPrototype(kLiClassDisplacement, name,
                     {Real("amplitude", 0.1f, 0, kInf), Real("scale", 1, 0, kInf, true)});

    // Background and foreground.
    AddPrototype(kLiClassBackground, "none", {});
    AddPrototype(kLiClassBackground, "plain", {Colour("colour", 0, 0, 0)});
    AddPrototype(kLiClassBackground, "graduated", {Colour("top colour", 0, 0, 0), Colour("bottom colour", 1, 1, 1)});
    AddPrototype(kLiClassBackground, "scaled image", {Text("file name"), Held("image")});
    AddPrototype(kLiClassBackground, "environment", {});
    AddPrototype(kLiClassBackground, "ray cube", {Sub("primary shader"), Sub("secondary shader"),
                                                  Sub("reflected shader"), Sub("refracted shader")});
    AddPrototype(kLiClassForeground, "none", {});
    AddPrototype(kLiClassForeground, "fog", {Colour("colour", 1, 1, 1), Real("density", 0.1f, 0, kInf)});

    // Lights.
    AddPrototype(kLiClassLight, "ambient", {Real("intensity", 1, 0, kInf), Colour("colour", 1, 1, 1)});
    // "distant" and "point" take exactly the shared arguments, so only the prototype's name tells
    // them apart.
    AddPrototype(kLiClassLight, "distant", LightArgs({}));
    AddPrototype(kLiClassLight, "point", LightArgs({}));
    AddPrototype(kLiClassLight, "spot", LightArgs({Real("cone angle", 45, 0, 180),
                                                   Real("cone delta angle", 5, 0, 180),
                                                   Real("beam distribution", 0, 0, 10)}));
    AddPrototype(kLiClassLight, "projector",
                 LightArgs({Text("file name"), Direction("up", 0, 1, 0), Real("angle", 45, 0, 180)}));
    AddPrototype(kLiClassLight, "goniometric", LightArgs({Held("data")}));
    AddPrototype(kLiClassLight, "line goniometric", LightArgs({Sub("goniometric shader"), Held("primitive")}));
    AddPrototype(kLiClassLight, "area goniometric", LightArgs({Sub("area shader"), Sub("goniometric shader")}));
    AddPrototype(kLiClassLight, "area", LightArgs({Held("primitive")}));
    // Nine arguments of its own bring the sun to twenty-one.
    AddPrototype(kLiClassLight, "sun",
                 LightArgs({Real("longitude", 0, -360, 360), Real("latitude", 0, -90, 90), Direction("north", 0, 1, 0),
                            Direction("up", 0, 0, 1), Held("time"), Whole("intensity units", 0, 0, 16),
                            Real("altitude", 45, -90, 90), Real("azimuth", 180, -360, 360),
                            Whole("colour temperature", 5800, 0, 100000)}));

    // Render styles.
    AddPrototype(kLiClassInterface, "simple shaded",
                 {Flag("use smoothing", true), Choice("smoothing effect", 1, {0, 1})});
    AddPrototype(kLiClassInterface, "photorealistic", StyleArgs());
    AddPrototype(kLiClassInterface, "IIR", StyleArgs());
    // Built by hand because Colour would set the upper limit to 1.
    ArgumentSpec lineColour{"line colour", kLiColour, {0, 0, 0}};
    lineColour.range = Range::PerComponent;
    lineColour.lo = 0;
    lineColour.hi = 255;  // components from 0 to 1, or bytes
    AddPrototype(kLiClassInterface, "vector",
                 {lineColour, Flag("show all edges", false), {"visible edges", kLiBitField, {8, 0, 0}},
                  {"ignore edges", kLiBitField, {16, 0, 0}}});
}

}  // namespace rt::detail
