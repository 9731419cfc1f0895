// Inside the renderer: the objects behind the handles, the generation-checked handle table and
// the one system state. Only the renderer's own sources include this header.
#pragma once

#include "raytrace/li_types.h"

#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rt::detail {

enum class Kind : uint8_t { File = 1, Image, Driver, Primitive, PrimitiveList, Shader, ShaderList,
                            Material, Prototype, Argument, Constraint, EmissionSet, IIRObject, Environment,
                            Sun };  // Sun: time-and-date and sky objects (four bits of kind in a handle)

struct Object {
    virtual ~Object() = default;
};

// The table: handle = kind << 28 | generation << 20 | slot + 1. A destroyed slot's generation
// moves on, so its old handle is refused; holders keep the object alive by their own count.
class HandleTable {
public:
    LiHandle Add(Kind kind, std::shared_ptr<Object> object);
    std::shared_ptr<Object> Find(LiHandle handle, Kind kind) const;
    bool Remove(LiHandle handle, Kind kind);
    template <class T>
    std::shared_ptr<T> Get(LiHandle handle, Kind kind) const {
        return std::static_pointer_cast<T>(Find(handle, kind));
    }
    // The handle of a live object, or 0 when its handle was destroyed.
    LiHandle HandleOf(const Object* object) const;
    // A handle lent to an object that others hold (a shader held by an argument): the table
    // does not keep the object alive, and the handle goes stale when the last holder lets go.
    LiHandle Lend(Kind kind, const std::shared_ptr<Object>& object);
    void Clear();
    size_t Count() const;

private:
    struct Slot {
        Kind kind{};
        uint8_t generation = 0;
        std::shared_ptr<Object> object;
        std::weak_ptr<Object> lent;  // a lent handle's object (object is then empty)
    };
    // The slot's object, owned or lent; null when it has none.
    std::shared_ptr<Object> Held(const Slot& s) const { return s.object ? s.object : s.lent.lock(); }
    static constexpr size_t kReuseDelay = 4096;
    std::vector<Slot> slots_;
    std::deque<uint32_t> free_;
};

// ---- objects -------------------------------------------------------------------------------

struct FileObject : Object {
    std::string name;
    uint32_t mode = 0;
    FILE* stream = nullptr;
    ~FileObject() override {
        if (stream)
            std::fclose(stream);
    }
};

struct ImageObject : Object {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 24;
    std::vector<uint8_t> data;  // rows top down, no padding; empty until allocated
    int32_t Channels() const { return bitsPerPixel / 8; }
};

struct ShaderObject;
struct Prototype;

// One argument value of a shader: the typed value, the text it points at, and the shader or
// object it holds.
struct ArgumentValue {
    LiValue value;
    std::string text;
    std::shared_ptr<ShaderObject> shader;
    std::shared_ptr<Object> held;
};

struct ShaderObject : Object {
    uint32_t classCode = 0;
    const Prototype* prototype = nullptr;
    std::vector<ArgumentValue> args;
    // An opaque shader (a prototype this renderer does not have) owns its prototype: the
    // arguments it was given, in the order given.
    std::shared_ptr<Prototype> own;
    bool shadowMade = false;  // a light's soft shadow was asked for (LiLightCreateShadow)
};

struct ShaderListObject : Object {
    std::vector<std::shared_ptr<ShaderObject>> shaders;
};

struct MaterialObject : Object {
    std::array<std::shared_ptr<ShaderObject>, 5> slots;  // colour .. texture space
};

enum class PrimitiveKind : uint8_t { Mesh, Polygon, PolyLine, Sphere, Cone, Cylinder, Disk, Torus };

struct PrimitiveObject : Object {
    PrimitiveKind kind = PrimitiveKind::Mesh;
    std::vector<float> positions;   // xyz triples
    std::vector<float> normals;     // xyz triples, one per position, or empty
    std::vector<float> uvs;         // uv pairs, one per position, or empty
    std::vector<uint32_t> triangles;  // index triples (meshes and polygons)
    // Analytic shapes: centre or base, axis or top, radii.
    float a[3] = {0, 0, 0};
    float b[3] = {0, 0, 1};
    float r0 = 0, r1 = 0;
    bool shadowCast = true;
    bool shadowReceive = true;
    int32_t sidedness = 1;
    bool backdrop = false;
    std::shared_ptr<MaterialObject> material;
    std::map<uint32_t, ArgumentValue> properties;
    std::shared_ptr<ShaderObject> textureSpace;
};

struct PrimitiveListObject : Object {
    std::vector<std::shared_ptr<PrimitiveObject>> primitives;
};

// A prototype of the shader database: its class, name and arguments with their defaults and
// constraints.
enum class Range : uint8_t { None, Limits, PerComponent, Choices };
struct ArgumentSpec {
    const char* name;
    uint32_t type;
    float value[3];
    Range range = Range::None;
    float lo = 0, hi = 0;            // the limits (Limits, PerComponent: each component)
    bool loClosed = true, hiClosed = true;
    bool strict = false;             // the setter refuses a value outside the limits
    bool nonZero = false;            // the setter refuses 0 (a texture scale)
    std::vector<int32_t> choices;    // the allowed values (Choices)
};
struct ConstraintObject;
struct Prototype : Object {
    uint32_t classCode = 0;
    std::string name;
    std::vector<ArgumentSpec> args;
    std::vector<const char*> argNames;
    std::deque<std::string> ownNames;  // the names of an opaque shader's arguments
    std::vector<std::shared_ptr<ConstraintObject>> constraints;  // one per argument, made on demand
    int FindArg(const std::string& argName) const;
};
// A parameter constraint as the enquiries hand it out: kind 1 limits, 2 a list of ENUM values;
// the values (floats, 32-bit integers or, for the 16-bit types, 16-bit ones, in pairs for
// limits) and the limit flags (16-bit, one per limit, 1 for a closed end).
struct ConstraintObject : Object {
    std::string name;
    uint32_t kind = 0;
    uint32_t count = 0;      // pairs of limits, or values of a list
    uint32_t valueType = 0;
    std::vector<float> floats;
    std::vector<int32_t> ints;
    std::vector<int16_t> shorts;  // the limits of the 16-bit integer types (33, 34), as they are held
    std::vector<int16_t> flags;
    const void* Values() const {
        if (!floats.empty())
            return floats.data();
        return shorts.empty() ? static_cast<const void*>(ints.data()) : shorts.data();
    }
};
// A table of emission of a goniometric light: intensities over horizontal (0..360) and
// vertical (0..180) angles, row by vertical angle.
struct EmissionSetObject : Object {
    std::vector<float> horizontal, vertical, intensity;
    double At(double horizontalDeg, double verticalDeg) const;
};
struct ArgumentObject : Object {
    const Prototype* prototype = nullptr;
    int index = -1;
};

// ---- the system ----------------------------------------------------------------------------

struct Driver;

struct View {
    float eye[3] = {0, 0, 10};
    float target[3] = {0, 0, 0};
    float up[3] = {0, 1, 0};
    int32_t projection = 1;  // 1 parallel (value = size), 2 perspective (value = field of view)
    double value = 12.0;
    int32_t width = 640;
    int32_t height = 480;
    double aspect = 1.0;
    bool subImage = false;
    int32_t sub[4] = {0, 0, 0, 0};  // left, right, top, bottom (inclusive pixels)
    bool autoClip = true;
    double clipNear = 0.0;
    double clipFar = 0.0;
};

struct ControlEntry {
    LiValue value;
    std::string text;
};

struct System {
    bool initialised = false;
    bool started = false;
    bool executing = false;
    std::vector<std::string> modules;
    std::map<uint32_t, ControlEntry> controls;
    std::set<uint32_t> unknownLogged;
    std::map<uint32_t, LiCallback> callbacks;
    HandleTable handles;
    std::vector<std::unique_ptr<Driver>> drivers;
    Driver* current = nullptr;
    std::shared_ptr<PrimitiveListObject> primitives;
    std::shared_ptr<ShaderListObject> lights;
    std::shared_ptr<ShaderObject> background;
    std::shared_ptr<ShaderObject> foreground;
    View view;
    std::vector<std::shared_ptr<Prototype>> prototypes;
    float lineThickness = 1.0f;
    std::shared_ptr<Object> iir;  // the current IIR object (LiIIRObjectSet), or null
    std::shared_ptr<Object> lastScene;    // the compiled scene of the last shaded render (the vector pass's)
    std::shared_ptr<Object> environment;  // the current environment (LiEnvironmentSet), or null
    std::shared_ptr<ShaderListObject> tones;  // the tone list (LiToneListSet), kept as given
};

System& Sys();
// Resets everything (LiSystemTerminate and the test resets).
void ResetSystem();

// Control access inside the renderer.
const ControlEntry* Control(uint32_t id);
int32_t ControlInt(uint32_t id, int32_t fallback);
float ControlFloat(uint32_t id, float fallback);
LiHandle ControlHandle(uint32_t id);
void* ControlPointer(uint32_t id);

// Diagnostics to the installed handler (and the application log).
void Diagnose(uint32_t flags, uint32_t code, uint32_t module);
// One journal line when the journal is on.
void Journal(const std::string& line);

// Copies a typed value into an argument, keeping the text it points at and the shader or object
// it names. Answers a status.
LiStatus StoreValue(ArgumentValue& into, const LiValue& value);

// The shader database, built on first use.
void EnsurePrototypes();
// Adds a prototype to the database (the tables of li_prototypes.cpp).
void AddPrototype(uint32_t classCode, const char* name, std::vector<ArgumentSpec> args);
// The typed default of an argument.
LiValue DefaultValue(const ArgumentSpec& spec);
// The constraint of a prototype's argument, or null when it has none.
std::shared_ptr<ConstraintObject> ConstraintOf(const Prototype& prototype, int index);
const Prototype* FindPrototype(uint32_t classCode, const std::string& name);
std::shared_ptr<ShaderObject> NewShader(const Prototype* prototype);
// A shader's argument by name, or null.
const ArgumentValue* ShaderArg(const ShaderObject& shader, const char* name);

}  // namespace rt::detail
