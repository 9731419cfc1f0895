// Shaders stored in the records of the native document: the class, the prototype name and one
// record per argument, held shaders nested as records of their own; and the class wrappers'
// records (a version, the colour wrapper's entity-colour settings, then the shader record).
#include "renderdata/shader_record.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "base/log.h"
#include "document/stream/document_stream.h"
#include "math/pt3d.h"
#include "raytrace/li_shader.h"
#include "renderdata/shader.h"
#include "renderdata/shader_classes.h"
#include "renderdata/shader_ini.h"

using namespace rt;

namespace {

// Each shader record starts with this number, held ones included. The reader goes no further into
// a record with another number.
constexpr int16_t kRecordVersion = 1;
constexpr uint32_t kTypeBounds = kShaderTypeBounds;

// The text is stored as a short length and then length + 1 characters, the closing zero included:
// "matte" gives 5 and six characters. An empty or null text is the length 0 alone. The limit must
// not exceed 32767, or the length would not fit the short.
void WriteText(DocumentStream* s, uint8_t type, const char* text, size_t most) {
    const size_t n = text ? std::min(std::strlen(text), most) : 0;
    STRM_WriteShort(s, type, static_cast<int16_t>(n));
    if (n > 0) {
        // The copy supplies a closing zero at the cut. In a 70-character text limited to 63, the
        // character at that place would be part of the text, and it would be written instead of
        // the zero.
        const std::string cut(text, n);
        STRM_WriteChars(s, type, cut.c_str(), static_cast<int32_t>(n + 1));
    }
}

void Report(const char* what, const qenShader& shader, const char* argument) {
    char prototype[64] = {};
    const int16_t cls = shader.GetClass(prototype, sizeof prototype);
    const char* className = SHADER_ClassName(cls);
    char text[256];
    std::snprintf(text, sizeof text, "%s: %s.%s.%s", what, className ? className : "", prototype,
                  argument ? argument : "");
    LOGGER_Assert(text, __FILE__, __LINE__);
}

int16_t WriteShaderRecord(qenShader& shader, DocumentStream* s, uint8_t type, int depth);
int16_t ReadShaderRecord(qenShader& shader, DocumentStream* s, uint8_t type, int depth, bool* damaged);

// One argument record; nothing for an argument whose value cannot be fetched.
void WriteArgRecord(qenShader& shader, DocumentStream* s, uint8_t type, const char* name, int depth) {
    const uint32_t t = SHADER_ArgTypeOf(shader, name);
    // An argument record is its type, its name and then its value. The head is written only after
    // the value has been fetched; a head without a value would make the reader take the next
    // record's bytes for it.
    const auto head = [&] {
        STRM_WriteLong(s, type, static_cast<int32_t>(t));
        WriteText(s, type, name, 63);
    };
    switch (t) {
    case kLiInt32: {
        int32_t v = 0;
        if (shader.GetArgInt(name, &v)) { head(); STRM_WriteLong(s, type, v); }
        return;
    }
    case kLiUInt32: {
        uint32_t v = 0;
        // The cast keeps the 32 bits, so 4000000000 is stored as -294967296. Bit fields go the
        // same way.
        if (shader.GetArgUnsigned(name, &v)) { head(); STRM_WriteLong(s, type, static_cast<int32_t>(v)); }
        return;
    }
    case kLiFloat: {
        float v = 0;
        if (shader.GetArgReal(name, &v)) { head(); STRM_WriteFloat(s, type, v); }
        return;
    }
    case kLiDouble: {
        double v = 0;
        if (shader.GetArgAsDouble(name, &v)) { head(); STRM_WriteDouble(s, type, v); }
        return;
    }
    case kLiEnum: {
        int32_t v = 0;
        if (shader.GetArgLong(name, &v)) { head(); STRM_WriteLong(s, type, v); }
        return;
    }
    case kLiBoolean: {
        int16_t v = 0;
        // The flag is reduced to 0 or 1 before it becomes a byte; a value such as 256 would
        // otherwise be cut to 0 and read back as false.
        if (shader.GetArgFlag(name, &v)) { head(); STRM_WriteByte(s, type, v ? 1 : 0); }
        return;
    }
    case kLiColour: {
        RGB8 c;
        if (shader.GetArgColour(name, &c)) { head(); c.Write(s, type); }
        return;
    }
    case kLiVector:
    case kLiPoint: {
        Pt3D p;
        if (t == kLiVector ? shader.GetArgVector(name, &p) : shader.GetArgPoint(name, &p)) { head(); p.Write(s, type); }
        return;
    }
    case kLiString: {
        char text[512] = {};
        if (!shader.GetArgString(name, text, sizeof text))
            return;
        head();
        // The folder is left out of the document, so "C:\maps\oak.tif" is stored as "oak.tif".
        // Reading looks the name up in the textures folder of the machine it runs on.
        const std::string value = SHADER_IsFileNameArg(name) ? SHADER_StripTextureFolder(text) : std::string(text);
        // The reader takes the value into 512 characters, so 511 and the closing zero just fit.
        WriteText(s, type, value.c_str(), 511);
        return;
    }
    case kLiBitField: {
        uint32_t v = 0;
        if (shader.GetArgBitfield(name, &v)) { head(); STRM_WriteLong(s, type, static_cast<int32_t>(v)); }
        return;
    }
    case kTypeBounds: {
        Pt3D low, high;
        if (shader.GetArgVectorPair(name, &low, &high)) { head(); low.Write(s, type); high.Write(s, type); }
        return;
    }
    case kLiShader: {
        // The wrapper borrows the shader from its parent. Ownership is switched off before the
        // fetch so that the parent's shader outlives this wrapper.
        qenShader held(0, nullptr);
        held.SetOwned(0);
        if (!shader.GetArgShader(name, &held))
            return;
        head();
        // The value of a shader argument is a complete record, with its own version, class and end
        // mark. The parent's next argument follows directly after it.
        WriteShaderRecord(held, s, type, depth + 1);
        return;
    }
    default:
        // Nothing has been written for this argument yet, so leaving it out keeps the stream
        // readable.
        Report("Could Not Write Arg", shader, name);
        return;
    }
}

int16_t WriteShaderRecord(qenShader& shader, DocumentStream* s, uint8_t type, int depth) {
    STRM_WriteShort(s, type, kRecordVersion);
    char prototype[64] = {};
    int16_t cls = shader.GetHandle() ? shader.GetClass(prototype, sizeof prototype) : 0;
    if (depth > kShaderNestingLimit) {
        LOGGER_Error("Shaders nested too deep to store; the deepest are left out", __FILE__, __LINE__);
        cls = 0;
    }
    STRM_WriteLong(s, type, cls);
    // A class of 0 ends the record at once, with no prototype, arguments or end mark after it.
    // ReadShaderRecord stops at the same place.
    if (cls == 0)
        return 100;
    WriteText(s, type, prototype, 63);
    char name[64];
    int32_t index = -1;
    if (shader.FirstArg(name, sizeof name, &index)) {
        do
            WriteArgRecord(shader, s, type, name, depth);
        while (shader.NextArg(name, sizeof name, &index));
    }
    // A type of 0 marks the end of the arguments. It can't be mistaken for an argument, because
    // one without a type falls to the default case of WriteArgRecord and gets no head.
    STRM_WriteLong(s, type, 0);
    return 101;
}

// Sets a value read from a record: through the wrapper's setters, or straight into an opaque
// shader, which takes any argument.
void SetRead(qenShader& shader, const char* name, const LiValue& value, bool opaque, int16_t (*set)(qenShader&, const char*, const LiValue&)) {
    if (opaque)
        LiShaderSetArg(shader.GetHandle(), name, value);
    else if (shader.GetHandle())
        set(shader, name, value);
}

// The result is true only when the end mark was reached. Each known value is taken from the stream
// before the shader's handle matters, so the same loop can also read past the arguments of a
// shader that could not be made.
bool ReadArgRecords(qenShader& shader, DocumentStream* s, uint8_t type, int depth, bool* damaged) {
    const bool opaque = shader.GetHandle() && LiShaderIsOpaque(shader.GetHandle());
    for (;;) {
        const int32_t t = STRM_ReadLong(s, type);
        // The failure test must come before the test for 0: a failed read may also give 0, and a
        // broken stream would then pass for a proper end.
        if (s->LastReadFailed()) {
            *damaged = true;
            return false;
        }
        if (t == 0)
            return true;
        char name[64];
        SHADER_ReadString(s, type, name, sizeof name);
        LiValue v;
        switch (static_cast<uint32_t>(t)) {
        case kLiInt32:
        case kLiUInt32:
        case kLiEnum:
        case kLiBitField: {
            // Four types share one 32-bit value in the stream, so the type travels in the value
            // and the setter below picks its call from it. The lambda can't capture the type
            // instead, because SetRead takes a plain function pointer.
            v.type = static_cast<uint32_t>(t);
            v.i = STRM_ReadLong(s, type);
            SetRead(shader, name, v, opaque, [](qenShader& sh, const char* n, const LiValue& x) -> int16_t {
                switch (x.type) {
                case kLiInt32: return sh.SetArgInt(n, x.i);
                case kLiUInt32: return sh.SetArgUInt(n, x.u);
                case kLiEnum: return sh.SetArgLong(n, x.i);
                default: return sh.SetArgBitfield(n, x.u);
                }
            });
            break;
        }
        case kLiFloat:
            v = LiValue::Float(STRM_ReadFloat(s, type));
            SetRead(shader, name, v, opaque,
                    [](qenShader& sh, const char* n, const LiValue& x) { return sh.SetArgFloat(n, x.f); });
            break;
        case kLiDouble:
            v = LiValue::Double(STRM_ReadDouble(s, type));
            SetRead(shader, name, v, opaque,
                    [](qenShader& sh, const char* n, const LiValue& x) { return sh.SetArgValue(n, x.d); });
            break;
        case kLiBoolean:
            v = LiValue::Bool(STRM_ReadByte(s, type) != 0);
            SetRead(shader, name, v, opaque,
                    [](qenShader& sh, const char* n, const LiValue& x) { return sh.SetArgFlag(n, x.b ? 1 : 0); });
            break;
        case kLiColour: {
            RGB8 c;
            c.Read(s, type);
            // An opaque shader holds a colour as fractions, so the stored bytes are divided by
            // 255: 51 becomes 0.2. A known shader gets the bytes themselves through SetArgColour.
            v = LiValue::Triple(kLiColour, c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f);
            if (opaque)
                LiShaderSetArg(shader.GetHandle(), name, v);
            else if (shader.GetHandle())
                shader.SetArgColour(name, c);
            break;
        }
        case kLiVector:
        case kLiPoint: {
            Pt3D p;
            p.Read(s, type);
            // The triple is for opaque shaders, which hold single precision. The wrapper's setters
            // are given the point as it was read.
            v = LiValue::Triple(static_cast<uint32_t>(t), static_cast<float>(p.x), static_cast<float>(p.y),
                                static_cast<float>(p.z));
            if (opaque)
                LiShaderSetArg(shader.GetHandle(), name, v);
            else if (t == static_cast<int32_t>(kLiVector))
                shader.SetArgVector(name, p);
            else
                shader.SetArgPoint(name, p);
            break;
        }
        case kLiString: {
            char text[512];
            SHADER_ReadString(s, type, text, sizeof text);
            std::string value = text;
            // A stored texture name becomes a full path again. One that can't be resolved is
            // logged and cleared, while an empty one passes on without a message.
            if (SHADER_IsFileNameArg(name)) {
                std::string path;
                if (SHADER_ResolveTextureFile(text, &path))
                    value = path;
                else if (text[0]) {
                    LOGGER_Error(("A texture name refused: " + value).c_str(), __FILE__, __LINE__);
                    value.clear();
                }
            }
            // A refused name such as ".." reaches an opaque shader as an empty text, but in a
            // known shader the argument keeps the value it had. The test on the stored text
            // separates this from a name that was stored empty, which does clear the argument.
            if (opaque)
                LiShaderSetArg(shader.GetHandle(), name, LiValue::Text(value.c_str()));
            else if (shader.GetHandle() && !(SHADER_IsFileNameArg(name) && value.empty() && text[0]))
                shader.SetArgString(name, value.c_str());
            break;
        }
        case kTypeBounds: {
            Pt3D low, high;
            low.Read(s, type);
            high.Read(s, type);
            // Both corners have been read by now, whether or not there is a shader to take them,
            // so the next record starts at the right place.
            if (shader.GetHandle())
                shader.SetArgVectorPair(name, low, high);
            break;
        }
        case kLiShader: {
            if (depth + 1 > kShaderNestingLimit) {
                LOGGER_Error("Shader records nested too deep; the record is not read further", __FILE__, __LINE__);
                *damaged = true;
                return false;
            }
            qenShader held(0, nullptr);
            ReadShaderRecord(held, s, type, depth + 1, damaged);
            // Damage inside a held shader ends the outer loops as well, since the position in the
            // stream can no longer be relied on.
            if (*damaged)
                return false;
            // Ownership passes to the parent only if it accepted the shader. Otherwise the
            // temporary wrapper remains the owner.
            if (held.GetHandle() && shader.GetHandle() && shader.SetArgShader(name, held))
                held.SetOwned(0);
            break;
        }
        default:
            Report("Could Not Read Arg", shader, name);
            break;
        }
        // This second test catches a stream that ended within the name or value. The last value
        // may already have been set by then, but the damage mark makes ReadRecord answer 100.
        if (s->LastReadFailed()) {
            *damaged = true;
            return false;
        }
    }
}

// The result tells whether a shader was stored, 101 for yes and 100 for no. A failing stream is
// reported separately through the damage mark, which is only ever set here and never cleared, so
// the outermost caller has to start it as false.
int16_t ReadShaderRecord(qenShader& shader, DocumentStream* s, uint8_t type, int depth, bool* damaged) {
    const int16_t version = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        *damaged = true;
    if (version != kRecordVersion)
        return 100;
    const int32_t cls = STRM_ReadLong(s, type);
    if (s->LastReadFailed())
        *damaged = true;
    if (cls == 0 || *damaged)
        return 100;
    char prototype[64];
    SHADER_ReadString(s, type, prototype, sizeof prototype);
    if (cls < 1 || cls > kShaderClassMax || !SHADER_CreateOrOpaque(shader, static_cast<int16_t>(cls), prototype)) {
        // The stream stays in step: the arguments are read and change nothing.
        LOGGER_Error(("A stored shader could not be made: " + std::string(prototype)).c_str(), __FILE__, __LINE__);
        shader.Release();
        shader.SetHandle(0, 0);
    }
    ReadArgRecords(shader, s, type, depth, damaged);
    return 101;
}

}  // namespace

// 32767 is the largest length that the leading short can hold; longer texts are cut there.
void SHADER_WriteString(DocumentStream* s, uint8_t type, const char* text) { WriteText(s, type, text, 32767); }

void SHADER_ReadString(DocumentStream* s, uint8_t type, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return;
    // The buffer is emptied first, so a stored length of 0 or a failed read leaves an empty string
    // and not old content.
    buffer[0] = 0;
    const int16_t n = STRM_ReadShort(s, type);
    if (n <= 0 || s->LastReadFailed())
        return;
    // The whole stored text is read whatever the buffer's size, so the stream stays in step. A
    // text of 100 characters read into 64 takes 101 characters from the stream and keeps the first
    // 63.
    std::vector<char> all(static_cast<size_t>(n) + 2, 0);
    if (STRM_ReadChars(s, type, all.data(), n + 1) < 0)
        return;
    const size_t keep = std::min(static_cast<size_t>(n), size - 1);
    std::memcpy(buffer, all.data(), keep);
    buffer[keep] = 0;
    buffer[std::strlen(buffer)] = 0;
}

int16_t qenShader::WriteRecord(DocumentStream* s, uint8_t type) { return WriteShaderRecord(*this, s, type, 0); }

int16_t qenShader::ReadRecord(DocumentStream* s, uint8_t type) {
    bool damaged = false;
    const int16_t result = ReadShaderRecord(*this, s, type, 0, &damaged);
    // A damaged stream overrides the inner result. ReadShaderRecord still answers 101 when the
    // arguments broke off halfway, and the caller must not take that for a complete shader.
    return damaged ? 100 : result;
}

// ---- the class wrappers' records -----------------------------------------------------------

int16_t SHADER_WriteWrapperRecord(qenShader& shader, DocumentStream* s, uint8_t type) {
    // This number belongs to the wrapper and is separate from the version that the shader record
    // itself starts with, so two versions follow each other in the stream.
    STRM_WriteShort(s, type, 1);
    return shader.WriteRecord(s, type);
}

int16_t SHADER_ReadWrapperRecord(qenShader& shader, DocumentStream* s, uint8_t type) {
    // The wrapper's version is read only to move past it; its value changes nothing here.
    STRM_ReadShort(s, type);
    return shader.ReadRecord(s, type);
}

int16_t SHADER_WriteColorRecord(qenShaderColor& shader, DocumentStream* s, uint8_t type) {
    STRM_WriteShort(s, type, 1);
    // The flag byte tells the reader whether the two slots follow, so the same reduced value must
    // decide both the byte and the loop below.
    const int16_t use = shader.GetUseEntityColor() ? 1 : 0;
    STRM_WriteByte(s, type, static_cast<uint8_t>(use));
    if (use) {
        for (int slot = 1; slot <= 2; ++slot) {
            // The reader takes the name into 32 characters, which leaves 31 besides the closing
            // zero.
            WriteText(s, type, shader.GetObjColorArg(slot), 31);
            STRM_WriteDouble(s, type, shader.GetObjColorMult(slot));
        }
    }
    return shader.WriteRecord(s, type);
}

int16_t SHADER_ReadColorRecord(qenShaderColor& shader, DocumentStream* s, uint8_t type) {
    const int16_t version = STRM_ReadShort(s, type);
    if (version == 1) {
        const uint8_t use = STRM_ReadByte(s, type);
        shader.SetUseEntityColor(use ? 1 : 0);
        // With the flag off no slots were stored and the shader record comes next. The wrapper's
        // argument names and factors then stay as they were.
        if (use) {
            for (int slot = 1; slot <= 2; ++slot) {
                char name[32];
                SHADER_ReadString(s, type, name, sizeof name);
                const double mult = STRM_ReadDouble(s, type);
                shader.SetObjColorArg(slot, name, mult);
            }
        }
    }
    return shader.ReadRecord(s, type);
}
