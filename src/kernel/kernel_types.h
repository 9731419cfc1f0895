// Public types of the kernel adapter: the opaque body handle, references to the faces, edges
// and vertices of a body, the result of a kernel call and the facet parameter record.
#pragma once

#include <cstdint>
#include <string>

// A kernel body: its shape, the persistent ids of its faces and edges, its colours and its
// faceting refinement. Defined inside the adapter only; the rest of the program holds it
// through this pointer.
struct BodyData;

// What a kernel reference names.
enum class KernelKind : int16_t {
    None = 0,
    Body = 1,
    Face = 2,
    Edge = 3,
    Vertex = 4,
};

// A face, edge or vertex of a body (by its 1-based place in the body's kernel order), or the
// body itself (index 0). Valid while the body exists and keeps its shape.
struct KernelRef {
    BodyData* body = nullptr;
    KernelKind kind = KernelKind::None;
    int32_t index = 0;

    bool IsNull() const { return body == nullptr || kind == KernelKind::None; }
    static KernelRef Of(BodyData* b) { return KernelRef{b, b ? KernelKind::Body : KernelKind::None, 0}; }
    bool operator==(const KernelRef& o) const {
        return body == o.body && kind == o.kind && index == o.index;
    }
};

// Error codes of the adapter. Each has a fixed text id and message (KernelErrorText).
enum KernelError : int32_t {
    KERR_NONE = 0,
    KERR_NOT_STARTED = 1,   // the modeller is not running
    KERR_NO_BODY = 2,       // an argument has no body
    KERR_BAD_ARGUMENT = 3,  // a value out of range
    KERR_EXCEPTION = 4,     // the kernel raised an exception
    KERR_OUT_OF_MEMORY = 5,
    KERR_NOT_DONE = 6,      // the algorithm reported that it could not finish
    KERR_BOOLEAN = 7,
    KERR_TRANSFORM = 8,
    KERR_COPY = 9,
    KERR_MAKE_SHAPE = 10,   // a primitive, edge, wire or sheet could not be made
    KERR_MESH = 11,
    KERR_CHECK = 12,        // the result is not a valid body
    KERR_PROPERTIES = 13,   // areas and mass properties
    KERR_CLASSIFY = 14,
    KERR_DISTANCE = 15,
    KERR_NOT_FOUND = 16,    // no face, edge or vertex of that id or position
    KERR_HIDDEN_LINE = 17,
    KERR_NO_FACES = 18,
    KERR_COUNT_ = 19
};

// The outcome of a kernel call: success, or an error code with its text id, what the kernel
// said, and the sub-shape the kernel blamed (null when it named none).
struct KernelResult {
    int32_t code = KERR_NONE;
    std::string detail;
    KernelRef blamed;

    bool ok() const { return code == KERR_NONE; }
    // The stable id of the error's text ("" for success).
    const char* TextId() const;
    // The message shown to the user: the error's text, then ": " and the detail when present.
    std::string Message() const;

    static KernelResult Success() { return KernelResult{}; }
    static KernelResult Failure(int32_t code, std::string detail = std::string()) {
        KernelResult r;
        r.code = code == KERR_NONE ? KERR_NOT_DONE : code;
        r.detail = std::move(detail);
        return r;
    }
};

const char* KernelErrorTextId(int32_t code);
const char* KernelErrorText(int32_t code);

// The faceting parameters of an entity (filled by GetFacetParams): grid aspect ratio (0 none),
// surface tolerance (distance, 0 none), normal tolerance (degrees), maximum edge length
// (model units, 0 none) and a spare value.
struct FacetParams {
    double gridAspect = 0.0;
    double surfaceTolerance = 0.0;
    double normalTolerance = 20.0;
    double maxEdgeLength = 0.0;
    double spare = 0.0;
};

// A colour as the kernel keeps it: three channels in 0..1.
struct KernelRgb {
    double r = 0.0, g = 0.0, b = 0.0;
};
