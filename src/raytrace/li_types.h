// The renderer's shared vocabulary: 32-bit handles, status codes and their severity bits, the
// typed value record of controls and shader arguments, and the callback signatures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace rt {

// Handles are 32-bit and generation-checked: a handle of a destroyed object, or of another
// kind of object, is refused by every call. 0 is never a handle.
using LiHandle = uint32_t;
using LiStatus = uint32_t;

// Severity bits of a status and of a diagnostics flag word.
constexpr uint32_t kLiSeverityError = 0x40000000u;
constexpr uint32_t kLiSeverityWarning = 0x20000000u;
constexpr uint32_t kLiSeverityInfo = 0x10000000u;

// Status results: 0 is success, everything else a failure.
constexpr LiStatus kLiOk = 0;
constexpr LiStatus kLiBadHandle = kLiSeverityError | 0x01;     // stale, destroyed or wrong kind
constexpr LiStatus kLiBadArgument = kLiSeverityError | 0x02;   // a value out of range or null
constexpr LiStatus kLiWrongType = kLiSeverityError | 0x03;     // a typed value of another type
constexpr LiStatus kLiNoMemory = kLiSeverityError | 0x04;      // a size refused before allocation
constexpr LiStatus kLiNestedExecute = kLiSeverityWarning | 0x05;  // a render while one runs
constexpr LiStatus kLiNotFound = kLiSeverityWarning | 0x06;    // no such name (driver, prototype)
constexpr LiStatus kLiFileError = kLiSeverityError | 0x07;     // a file that cannot be used
constexpr LiStatus kLiNotStarted = kLiSeverityError | 0x08;    // the system is not started
constexpr LiStatus kLiNoScene = kLiSeverityWarning | 0x09;     // nothing to render with
constexpr LiStatus kLiStopped = 64;                             // a callback asked to stop

// Data type codes of typed values.
enum LiType : uint32_t {
    kLiInt32 = 1,
    kLiUInt32 = 2,
    kLiFloat = 3,
    kLiDouble = 4,
    kLiEnum = 5,
    kLiBoolean = 6,
    kLiColour = 7,
    kLiVector = 8,
    kLiPoint = 9,
    kLiString = 10,
    kLiPointer = 11,
    kLiPUInt32 = 13,
    kLiBitField = 39,
    kLiShader = 52,
};

// A typed value: a 32-bit type code and, at the next 8-byte boundary, the value.
struct LiValue {
    uint32_t type = 0;
    union {
        int32_t i;
        uint32_t u;
        int16_t b;       // BOOLEAN: 16 bits are written and read
        float f;
        double d;
        float v[3];      // COLOR, VECTOR, POINT
        float box[6];    // BOUNDS (44): x min, x max, y min, y max, z min, z max
        const char* s;   // STRING: a zero-ended text, copied by the receiver
        void* p;         // POINTER
        LiHandle h;      // a handle (POINTER of a file, image or shader; SHADER)
        const uint32_t* pu;  // pUINT32
    };
    LiValue() : d(0.0) {}
    static LiValue Int(int32_t value) { LiValue v; v.type = kLiUInt32; v.i = value; return v; }
    static LiValue Float(float value) { LiValue v; v.type = kLiFloat; v.f = value; return v; }
    static LiValue Double(double value) { LiValue v; v.type = kLiDouble; v.d = value; return v; }
    static LiValue Bool(bool value) { LiValue v; v.type = kLiBoolean; v.b = value ? 1 : 0; return v; }
    static LiValue Flags(uint32_t value) { LiValue v; v.type = kLiBitField; v.u = value; return v; }
    static LiValue Text(const char* value) { LiValue v; v.type = kLiString; v.s = value; return v; }
    static LiValue Handle(LiHandle value) { LiValue v; v.type = kLiPointer; v.h = value; return v; }
    static LiValue Pointer(void* value) { LiValue v; v.type = kLiPointer; v.p = value; return v; }
    static LiValue Triple(uint32_t type, float x, float y, float z) {
        LiValue v;
        v.type = type;
        v.v[0] = x;
        v.v[1] = y;
        v.v[2] = z;
        return v;
    }
};
static_assert(offsetof(LiValue, d) == 8, "the value sits at the next 8-byte boundary");

// Callbacks. Diagnostics (0x10000) receive a flag word, a message code and a module number.
// Reports (progress 0x1000C, frame 0x1A001A) receive a report word and a value and answer 0 to
// go on or kLiStopped to stop. Both run on the thread that called into the renderer.
using LiDiagHandler = std::function<void(uint32_t flags, uint32_t code, uint32_t module)>;
using LiReportHandler = std::function<uint32_t(uint32_t word, const LiValue& value)>;
struct LiCallback {
    LiDiagHandler diag;
    LiReportHandler report;
};

// Callback numbers.
constexpr uint32_t kLiCallbackDiagnostics = 0x10000;
constexpr uint32_t kLiCallbackProgress = 0x1000C;
constexpr uint32_t kLiCallbackFrame = 0x1A001A;

// Report word of the progress callback: module << 16 | process << 8 | kind (word & 0xFE) |
// bit 0 for a main process. A progress report carries the percentage as a DFLOAT value.
constexpr uint32_t kLiReportMain = 0x01;
constexpr uint32_t kLiReportStart = 0x02;
constexpr uint32_t kLiReportProgress = 0x04;
constexpr uint32_t kLiReportEnd = 0x08;
constexpr uint32_t kLiModuleRenderer = 0x1A;  // the module that reports a render's progress
constexpr uint32_t kLiProcessRender = 0x01;

}  // namespace rt
