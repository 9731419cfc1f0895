// The shader wrapper: creation, copies and release over the renderer's shader database, the
// class and type names, the enumerations with RenderFix.ini's exclusions, path resolution with
// its "AttributeMap", and the typed setters and getters.
#include "renderdata/shader.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/app_folders.h"
#include "base/ds_line_font.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "math/pt3d.h"
#include "raytrace/li_shader.h"

using namespace rt;

namespace {

// Indexed by class number minus one, so the order has to follow the kShaderClass constants of
// shader.h. The texts also serve as key prefixes in RenderFix.ini and as the "Class" entry of a
// spec section, so renaming one breaks the lookup of existing entries.
const char* const kClassNames[] = {"Color",      "Reflectance", "Transparency", "Displacement",
                                   "TextureSpace", "Foreground", "Background",  "Light"};

// Indexed by type code minus one: kShaderTypeInt16 (33) finds "INT16" at index 32 and
// kShaderTypeBounds (44) finds "BOUNDS" at index 43. A name inserted in the middle would shift
// every later code.
const char* const kTypeNames[] = {
    "INT32",    "UINT32",   "SFLOAT",   "DFLOAT",   "ENUM",     "BOOLEAN",  "COLOR",
    "VECTOR",   "POINT",    "STRING",   "POINTER",  "pINT32",   "pUINT32",  "pSFLOAT",
    "pDFLOAT",  "pENUM",    "pBOOLEAN", "pCOLOR",   "pVECTOR",  "pPOINT",   "STATUS",
    "FUNCTION", "INT32[]",  "UINT32[]", "SFLOAT[]", "DFLOAT[]", "ENUM[]",   "DATA",
    "pDATA",    "DATA[]",   "HPOINT",   "POINTER[]", "INT16",   "UINT16",   "pINT16",
    "pUINT16",  "INT16[]",  "UINT16[]", "BITFIELD", "pBITFIELD", "BITFIELD[]", "DPOINT",
    "DVECTOR",  "BOUNDS",   "UINT8",    "pUINT8",   "UINT8[]",  "COMPLEX",  "COLOR4",
    "pCOMPLEX", "pCOLOR4",  "SHADER"};
// SHADER_TypeName repeats this count as its upper bound, so the two numbers change together.
static_assert(sizeof kTypeNames / sizeof kTypeNames[0] == 52);

// Copies text into a buffer of length characters (at most length - 1, terminated).
const char* CopyBounded(const char* text, char* buffer, size_t length) {
    if (!buffer || length == 0)
        return nullptr;
    // The text goes through "%s" rather than being the format itself, so a percent sign in a name
    // is copied as it stands. Null text gives an empty string.
    std::snprintf(buffer, length, "%s", text ? text : "");
    return buffer;
}

// Needed because class names and TRUE/FALSE values come from hand-editable settings files.
bool EqualNoCase(const char* a, const char* b) {
    // The casts keep a byte above 127 from reaching std::tolower as a negative number, which it
    // does not accept.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // Equal only when both texts end together: "Color" against "Colors" stops at the terminator
    // and 's', which gives false.
    return *a == *b;
}

// Class 8 becomes 0x50008. SHADER_GetClass and NextArg go the other way by keeping the low 16
// bits.
uint32_t ClassCode(int16_t classNumber) { return kShaderClassCodeBase + static_cast<uint32_t>(classNumber); }

// Sets only the type tag; the caller must then fill the value member that belongs to that type.
LiValue Typed(uint32_t type) {
    LiValue v;
    v.type = type;
    return v;
}

LiValue Colour(double r, double g, double b) {
    return LiValue::Triple(kLiColour, static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}

// The boolean entry of RenderFix.ini when it holds "TRUE" or "FALSE"; -1 otherwise.
int FixFlag(const IniFile& ini, const char* section, const std::string& key) {
    bool missing = false;
    // An absent entry and one with another text both end as -1, which lets SHADER_IsArgExcluded go
    // on to its next, more general key.
    const std::string v = ini.GetString(section, key.c_str(), std::string(), &missing);
    if (missing)
        return -1;
    if (EqualNoCase(v.c_str(), "TRUE"))
        return 1;
    if (EqualNoCase(v.c_str(), "FALSE"))
        return 0;
    return -1;
}

}  // namespace

std::string SHADER_RenderFixPath() {
    std::string path;
    FILE_GetIniFilePath(path, 2, 8);
    return path;
}

// ---- names ---------------------------------------------------------------------------------

const char* SHADER_ClassName(int16_t classNumber, char* buffer, size_t length) {
    // Classes 9 to 12 can be created but have no name, so they get null here just like a number
    // out of range.
    if (classNumber < 1 || classNumber > 8)
        return nullptr;
    const char* name = kClassNames[classNumber - 1];
    // With a buffer the result is the buffer, possibly cut to fit; without one it points into the
    // constant table and stays valid for the whole run.
    if (buffer && length > 0)
        return CopyBounded(name, buffer, length);
    return name;
}

// Ignores case. 0 means no match and is not a class number, so the spec-file constructor can use
// it as its test for an unknown class.
int16_t SHADER_ClassFromName(const char* text) {
    if (!text)
        return 0;
    for (int16_t n = 1; n <= 8; ++n)
        if (EqualNoCase(kClassNames[n - 1], text))
            return n;
    return 0;
}

// Codes start at 1, which leaves 0 free to mean "no type" in ArgumentType and SHADER_ResolveArg.
const char* SHADER_TypeName(uint32_t code, char* buffer, size_t length) {
    if (code < 1 || code > 52)
        return nullptr;
    const char* name = kTypeNames[code - 1];
    if (buffer && length > 0)
        return CopyBounded(name, buffer, length);
    return name;
}

int16_t SHADER_GetClass(LiHandle handle, char* buffer, size_t length) {
    if (handle == 0)
        return 0;
    uint32_t code = 0;
    const char* prototype = nullptr;
    if (LiShaderEnquire(handle, &code, &prototype, nullptr, nullptr) != kLiOk)
        return 0;
    // Without a buffer only the class number is delivered; the prototype name is then dropped.
    if (buffer && length > 0)
        CopyBounded(prototype, buffer, length);
    // The class base sits entirely above the low 16 bits, so 0x50008 gives 8.
    return static_cast<int16_t>(code & 0xFFFF);
}

// ---- exclusions ----------------------------------------------------------------------------

bool SHADER_IsShaderExcluded(int16_t classNumber, const char* prototype) {
    // A class without a name cannot form a key, so its prototypes are never excluded.
    const char* cls = SHADER_ClassName(classNumber);
    if (!cls || !prototype)
        return false;
    IniFile ini(SHADER_RenderFixPath(), false);
    // The key has the form "Class.prototype", for example "Light." followed by the prototype name.
    const std::string key = std::string(cls) + "." + prototype;
    return ini.GetBOOL("Excluded Shaders", key.c_str(), false);
}

bool SHADER_IsArgExcluded(int16_t classNumber, const char* prototype, const char* argument) {
    const char* cls = SHADER_ClassName(classNumber);
    if (!argument)
        return false;
    IniFile ini(SHADER_RenderFixPath(), false);
    // A missing class or prototype becomes empty text instead of ending the search, so the "*.*."
    // entry still applies to the argument.
    const std::string c = cls ? cls : "";
    const std::string p = prototype ? prototype : "";
    // Goes from the most specific key to the most general, and the order decides the result. The
    // asterisks are literal characters of the key, not patterns matched here.
    for (const std::string& key : {c + "." + p + "." + argument, c + ".*." + argument,
                                   std::string("*.*.") + argument}) {
        const int flag = FixFlag(ini, "Excluded Attributes", key);
        // The first key holding TRUE or FALSE settles it. With "*.*.x" set to TRUE and "Light.p.x"
        // set to FALSE, argument x of prototype p stays visible while other shaders lose it.
        if (flag >= 0)
            return flag == 1;
    }
    return false;
}

// ---- enumerations --------------------------------------------------------------------------

int16_t SHADER_FirstPrototype(int16_t classNumber, char* buffer, size_t length, int32_t* index) {
    // The index is the only memory of the enumeration, so it is required. It starts at -1 because
    // SHADER_NextPrototype advances before it reads.
    if (!index)
        return 0;
    *index = -1;
    return SHADER_NextPrototype(classNumber, buffer, length, index);
}

int16_t SHADER_NextPrototype(int16_t classNumber, char* buffer, size_t length, int32_t* index) {
    // These early exits leave the index as it was, unlike the end of the list, which resets it.
    if (classNumber == 0 || !buffer || length == 0 || !index)
        return 0;
    int32_t count = 0;
    const char* const* names = nullptr;
    if (LiShaderGetPrototypes(ClassCode(classNumber), &count, &names) != kLiOk) {
        char text[80];
        std::snprintf(text, sizeof text, "NextType.LiShaderGetPrototypes(%ld) failed",
                      static_cast<long>(ClassCode(classNumber)));
        LOGGER_Assert(text, __FILE__, __LINE__);
        return 0;
    }
    if (count <= 0) {
        *index = -1;
        return 0;
    }
    // Steps past the entry delivered last, then past excluded ones. From -1 with names[0] excluded
    // and names[1] allowed it stops at 1. The count test comes first so that names is not read
    // beyond its end.
    do
        ++*index;
    while (*index < count && SHADER_IsShaderExcluded(classNumber, names[*index]));
    // The reset to -1 means another call starts again from the first prototype, so a caller has to
    // stop at the first 0.
    if (*index >= count) {
        *index = -1;
        return 0;
    }
    CopyBounded(names[*index], buffer, length);
    return 1;
}

// ---- resolution ----------------------------------------------------------------------------

LiHandle SHADER_GetSubShader(LiHandle handle, const char* name) {
    LiValue v;
    // A missing name or an argument the renderer does not return gives 0, which ends the path walk
    // in SHADER_ResolveArg.
    if (!name || LiShaderGetArg(handle, name, &v) != kLiOk)
        return 0;
    // A plain pointer can refer to other things than a shader, so it counts as one only when the
    // argument name contains "shader" in lower case. GetArgShader applies the same test.
    if (v.type == kLiShader || (v.type == kLiPointer && std::strstr(name, "shader")))
        return v.h;
    return 0;
}

namespace {

// The data type of an argument of a shader; 0 when the shader has no such argument. (The
// renderer answers an argument's type to enquiry code 1.)
uint32_t ArgumentType(LiHandle shader, const char* name) {
    LiValue v;
    // 0 can stand for "no such argument" because type codes begin at 1.
    if (LiShaderParameterEnquire(shader, name, kLiEnquireType, &v) != kLiOk)
        return 0;
    return v.u;
}

}  // namespace

// The setters through Send, the converting setters and the getters through Fetch all pass here.
// Every part of the path but the last must name a shader-valued argument; the last is the argument
// itself, which is looked up but not read.
LiHandle SHADER_ResolveArg(LiHandle handle, const char* path, char* last, size_t length,
                           uint32_t* type) {
    *type = 0;
    if (handle == 0 || !path)
        return 0;
    const char* part = path;
    // For "a.b.c" the loop enters the shader held in a, then the one held in b, and leaves part at
    // "c". A path without a dot skips the loop and stays on the given shader. The walk ends as
    // soon as one step yields no shader.
    for (const char* dot = std::strchr(part, '.'); dot && handle != 0; dot = std::strchr(part, '.')) {
        const std::string name(part, dot);
        handle = SHADER_GetSubShader(handle, name.c_str());
        part = dot + 1;
    }
    if (handle == 0)
        return 0;
    // The last name is cut to the buffer, so with the 64 characters used by the callers a name
    // keeps at most 63.
    CopyBounded(part, last, length);
    // An empty path or one ending in a dot, such as "a.", has no argument name and does not
    // resolve.
    if (!*last)
        return 0;
    uint32_t found = ArgumentType(handle, last);
    if (found == 0) {
        // RenderFix.ini may map a name the renderer does not know to one it knows.
        char prototype[64] = {};
        // Class and prototype are those of the shader reached by the path, not of the one the path
        // started from.
        const char* cls = SHADER_ClassName(SHADER_GetClass(handle, prototype, sizeof prototype));
        if (cls) {
            IniFile ini(SHADER_RenderFixPath(), false);
            // The key has three parts, "Class.prototype.argument", with the unknown name last.
            const std::string key = std::string(cls) + "." + prototype + "." + last;
            const std::string mapped = ini.GetString("AttributeMap", key.c_str(), std::string());
            if (!mapped.empty()) {
                // Replaces the caller's name in the buffer, so callers must address the renderer
                // with this buffer and not with their own path. The mapped name is looked up once
                // as a plain argument; it is neither split at dots nor mapped again.
                CopyBounded(mapped.c_str(), last, length);
                found = ArgumentType(handle, last);
            }
        }
    }
    *type = found;
    // Handle and type agree on every exit: both are zero, or both are set. That is why callers
    // test the type alone.
    return found ? handle : 0;
}

// ---- the wrapper ---------------------------------------------------------------------------

qenShader::qenShader(int16_t classNumber, const char* prototype) {
    // Class 0 or a null prototype makes an empty wrapper on purpose, for use with SetHandle,
    // Create or an assignment later.
    if (classNumber != 0 && prototype)
        Create(classNumber, prototype);
}

qenShader::qenShader(const IniFile& ini, const char* section) {
    char cls[64] = {};
    char type[64] = {};
    ini.GetString(section, "Class", "", cls, sizeof cls);
    ini.GetString(section, "Type", "", type, sizeof type);
    const int16_t n = SHADER_ClassFromName(cls);
    // A missing entry or an unknown class leaves the wrapper empty. Only the shader is created
    // here; the argument entries of the section are not read.
    if (cls[0] && type[0] && n != 0)
        Create(n, type);
}

qenShader::qenShader(const qenShader& other) {
    std::memcpy(name_, other.name_, sizeof name_);
    // The new wrapper holds a renderer copy of its own, so both can be destroyed separately. The
    // ownership flag and the enumeration indexes are not taken over: they start at their defaults,
    // 1 and -1.
    handle_ = other.handle_ ? LiShaderCopy(other.handle_) : 0;
}

void qenShader::CopyFrom(const qenShader& other) {
    // Without this test a self-assignment would destroy the shader and then try to copy from it.
    if (this == &other)
        return;
    prototypeIndex_ = other.prototypeIndex_;
    argIndex_ = other.argIndex_;
    std::memcpy(name_, other.name_, sizeof name_);
    if (handle_) {
        LiShaderDestroy(handle_);
        handle_ = 0;
    }
    // An empty source leaves this wrapper empty too, since the old handle was already cleared
    // above.
    if (other.handle_)
        handle_ = LiShaderCopy(other.handle_);
}

void qenShader::Release() {
    // The flag starts at 1, so a wrapper that merely borrows a handle needs SetOwned(0) before it
    // goes out of scope; otherwise the destructor takes the shader with it.
    if (handle_ && owned_)
        LiShaderDestroy(handle_);
}

int16_t qenShader::Create(int16_t classNumber, const char* prototype) {
    // Checked before the old shader is touched, so a refused call leaves the wrapper as it was.
    if (classNumber <= 0 || classNumber > kShaderClassMax || !prototype)
        return 0;
    // A failed destroy is logged but does not stop the creation.
    if (handle_ && LiShaderDestroy(handle_) != kLiOk)
        LOGGER_Error("Create.LiShaderDestroy() failed", __FILE__, __LINE__);
    // The member is overwritten even when creation fails, so a failed Create leaves the wrapper
    // empty rather than holding the destroyed handle.
    handle_ = LiShaderCreate(ClassCode(classNumber), prototype);
    if (handle_ == 0) {
        LOGGER_Assert("Create.LiShaderCreate() failed", __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

void qenShader::SetHandle(LiHandle handle, int16_t destroy) {
    // The caller's flag alone decides whether the previous shader goes; the ownership flag is
    // neither read nor changed, so it must be set separately to suit the new handle.
    if (destroy && handle_)
        LiShaderDestroy(handle_);
    handle_ = handle;
}

// The name field has 32 characters, so a longer text keeps its first 31. Null clears the name.
void qenShader::SetName(const char* text) { CopyBounded(text ? text : "", name_, sizeof name_); }

const char* qenShader::GetName(char* buffer, size_t length) const {
    // One buffer for all wrappers: the next call without a buffer overwrites the earlier result,
    // so copy it before asking another wrapper.
    static char shared[32];
    if (!buffer || length == 0)
        return CopyBounded(name_, shared, sizeof shared);
    return CopyBounded(name_, buffer, length);
}

int16_t qenShader::GetClass(char* buffer, size_t length) const { return SHADER_GetClass(handle_, buffer, length); }

const char* qenShader::GetClassName(char* buffer, size_t length) const {
    return SHADER_ClassName(GetClass(), buffer, length);
}

const char* qenShader::GetShaderName(char* buffer, size_t length) const {
    // Separate from the buffer of GetName, so a name and a prototype name can be held together,
    // but still shared between wrappers.
    static char shared[32];
    if (!buffer || length == 0) {
        buffer = shared;
        length = sizeof shared;
    }
    // Null means an empty wrapper or a failed enquiry; the buffer content is then not to be used.
    return GetClass(buffer, length) == 0 ? nullptr : buffer;
}

int32_t qenShader::GetTypeChecksum(const char* name) const {
    char own[64] = {};
    if (!name)
        name = GetShaderName(own, sizeof own);
    if (!name)
        return 0;
    int32_t sum = 0;
    // The explicit signed cast gives the same sum on platforms where char is unsigned: byte 0xE9
    // counts as -23. The order of characters does not matter, so "AB" and "BA" both give 131.
    for (const char* c = name; *c; ++c)
        sum += static_cast<signed char>(*c);
    return sum;
}

int16_t qenShader::FirstArg(char* buffer, size_t length, int32_t* index) {
    // Two enumerations running at once on the same wrapper need an index of their own, as the
    // wrapper keeps only one.
    int32_t* at = index ? index : &argIndex_;
    *at = -1;
    return NextArg(buffer, length, at);
}

int16_t qenShader::NextArg(char* buffer, size_t length, int32_t* index) {
    int32_t* at = index ? index : &argIndex_;
    if (!buffer || length == 0 || handle_ == 0)
        return 0;
    uint32_t code = 0;
    const char* prototype = nullptr;
    int32_t count = 0;
    const char* const* names = nullptr;
    if (LiShaderEnquire(handle_, &code, &prototype, &count, &names) != kLiOk) {
        LOGGER_Assert("NextArg.LiShaderEnquire() failed", __FILE__, __LINE__);
        return 0;
    }
    if (count <= 0) {
        *at = -1;
        return 0;
    }
    // The class number and the renderer's prototype name form the keys for the exclusion test
    // below.
    const int16_t cls = static_cast<int16_t>(code & 0xFFFF);
    // Same stepping as SHADER_NextPrototype: advance first, then skip what RenderFix.ini excludes,
    // with the bound tested before the name is read.
    do
        ++*at;
    while (*at < count && SHADER_IsArgExcluded(cls, prototype, names[*at]));
    // Back to -1, so a further call begins the list again.
    if (*at >= count) {
        *at = -1;
        return 0;
    }
    CopyBounded(names[*at], buffer, length);
    return 1;
}

int16_t qenShader::GetArgType(const char* name, uint32_t* type, char* buffer, size_t length) const {
    char prototype[64] = {};
    const int16_t cls = GetClass(prototype, sizeof prototype);
    if (!name || cls == 0)
        return 0;
    // Asks the prototype, not the shader itself, so the name must be a plain argument name: dotted
    // paths and the "AttributeMap" do not work here, unlike in the setters and getters.
    const LiHandle proto = LiShaderPrototypeFindFromName(ClassCode(cls), prototype);
    const LiHandle arg = proto ? LiShaderArgFindFromName(proto, name) : 0;
    LiValue v;
    if (!arg || LiParameterEnquire(arg, kLiEnquireType, &v) != kLiOk)
        return 0;
    if (type)
        *type = v.u;
    // A code beyond the name table gives null, which CopyBounded turns into empty text; the type
    // code is still delivered.
    if (buffer && length > 0)
        CopyBounded(SHADER_TypeName(v.u), buffer, length);
    return 1;
}

int16_t qenShader::IsArgType(const char* name, uint32_t type) const {
    uint32_t found = 0;
    // An argument that is not found gives 0 for every type asked.
    return GetArgType(name, &found) && found == type ? 1 : 0;
}

// ---- setters -------------------------------------------------------------------------------

int16_t qenShader::Send(const char* name, const LiValue& value) {
    if (handle_ == 0 || !name)
        return 0;
    char last[64];
    uint32_t type = 0;
    // The argument's own type serves only to show that the path resolved. The value goes out with
    // the type the setter gave it, without conversion.
    const LiHandle target = SHADER_ResolveArg(handle_, name, last, sizeof last, &type);
    if (type == 0)
        return 0;
    return LiShaderSetArg(target, last, value) == kLiOk ? 1 : 0;
}

int16_t qenShader::SetArgFlag(const char* name, int16_t value) {
    LiValue v = Typed(kLiBoolean);
    v.b = value;
    return Send(name, v);
}

int16_t qenShader::SetArgLong(const char* name, int32_t value) {
    // Long stands for an enumeration value here and in GetArgLong; a 32-bit integer argument is
    // served by SetArgInt and GetArgInt.
    LiValue v = Typed(kLiEnum);
    v.i = value;
    return Send(name, v);
}

int16_t qenShader::SetArgBitfield(const char* name, uint32_t value) { return Send(name, LiValue::Flags(value)); }

int16_t qenShader::SetArgPoint(const char* name, const Pt3D& p) {
    return Send(name, LiValue::Triple(kLiPoint, static_cast<float>(p.x), static_cast<float>(p.y),
                                      static_cast<float>(p.z)));
}

int16_t qenShader::SetArgVector(const char* name, const Pt3D& p) {
    return Send(name, LiValue::Triple(kLiVector, static_cast<float>(p.x), static_cast<float>(p.y),
                                      static_cast<float>(p.z)));
}

int16_t qenShader::SetArgColour(const char* name, const RGB8& c) {
    // Bytes become channels from 0 to 1, so 255 gives 1.0 and 51 gives 0.2.
    return Send(name, Colour(c.red / 255.0, c.green / 255.0, c.blue / 255.0));
}

int16_t qenShader::SetArgColourReal(const char* name, double r, double g, double b) {
    // The channels are not limited to 0 to 1, so brighter values pass through.
    return Send(name, Colour(r, g, b));
}

int16_t qenShader::SetArgString(const char* name, const char* value) { return Send(name, LiValue::Text(value)); }

int16_t qenShader::SetArgPointer(const char* name, void* value) { return Send(name, LiValue::Pointer(value)); }

int16_t qenShader::SetArgVectorPair(const char* name, const Pt3D& a, const Pt3D& b) {
    LiValue v = Typed(kShaderTypeBounds);
    // The two corners may come in any order, since each axis is sorted on its own.
    const double lo[3] = {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    const double hi[3] = {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    for (int i = 0; i < 3; ++i) {
        // Lower and upper bounds alternate by axis. Corners (3,0,5) and (1,2,4) give 1, 3, 0, 2,
        // 4, 5; GetArgVectorPair relies on this layout.
        v.box[2 * i] = static_cast<float>(lo[i]);
        v.box[2 * i + 1] = static_cast<float>(hi[i]);
    }
    return Send(name, v);
}

int16_t qenShader::SetArgShader(const char* name, const qenShader& other) {
    if (handle_ == 0 || !name)
        return 0;
    LiValue v = Typed(kLiShader);
    v.h = other.handle_;
    // Goes straight to the renderer without SHADER_ResolveArg, so the name has to be a plain
    // argument of this shader: no dotted path and no mapped name.
    return LiShaderSetArg(handle_, name, v) == kLiOk ? 1 : 0;
}

namespace {

// A real number as a whole one of the integer type, cut towards zero; false for not a number and
// for a real outside the type's range (a damaged file's 3.9e252), which no value of it holds.
template <typename Int>
bool WholeOf(double real, Int* out) {
    // Not a number is the one value unequal to itself. It has to go first, because both range
    // comparisons below would be false for it and let it through to the cast.
    if (!(real == real))
        return false;
    // Cutting before the range test lets 2147483647.9 into a 32-bit integer and -0.5 into an
    // unsigned one, as 0.
    const double cut = std::trunc(real);
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    // The type's largest value plus one is exact in a double; the largest itself may not be.
    constexpr double beyond = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
    // The upper test excludes the bound itself. For int32_t it is (1073741823 + 1) * 2 =
    // 2147483648, so 2147483647 passes and 2147483648 does not. A cast outside the range would be
    // undefined.
    if (cut < lowest || cut >= beyond)
        return false;
    *out = static_cast<Int>(cut);
    return true;
}

// A real number for a float argument: false beyond a float's range (infinities stay).
bool FloatOf(double real, float* out) {
    // Only finite values are tested, so infinities and not a number pass on to the float unchanged
    // in kind.
    if (std::isfinite(real) && std::fabs(real) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    *out = static_cast<float>(real);
    return true;
}

// The typed value of a converting setter for an argument type, from a whole number (integral)
// or a real; false when the type does not take a number or the value lies outside its range.
bool Convert(uint32_t type, double real, bool integral, int64_t whole, LiValue* out) {
    *out = Typed(type);
    // The integral setters take at most 32 bits, so this conversion to double is exact.
    const double value = integral ? static_cast<double>(whole) : real;
    switch (type) {
    case kLiFloat: return FloatOf(value, &out->f);
    case kLiDouble: out->d = value; return true;
    // A whole number keeps its low bits; a real is cut towards zero and must fit the type (the
    // 16-bit types keep the low bits of the cut, which must fit 64 bits).
    case kLiInt32:
        if (integral) {
            // A large unsigned value wraps: SetArgUInt with 4294967295 sends -1 to an INT32
            // argument.
            out->i = static_cast<int32_t>(whole);
            return true;
        }
        return WholeOf<int32_t>(real, &out->i);
    case kLiUInt32: {
        uint32_t u = 0;
        if (!integral && !WholeOf<uint32_t>(real, &u))
            return false;
        out->i = static_cast<int32_t>(integral ? static_cast<uint32_t>(whole) : u);
        return true;
    }
    case kShaderTypeInt16:
    case kShaderTypeUInt16: {
        int64_t cut = whole;
        if (!integral && !WholeOf<int64_t>(real, &cut))
            return false;
        // Both 16-bit types share one signed member, so only the bit pattern matters: 70000 keeps
        // 4464, and 65535 is stored as -1, which GetArgUShort casts back.
        out->b = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(cut) & 0xFFFFu));
        return true;
    }
    case kLiColour: {
        float grey = 0.0f;
        // Whole numbers count on the byte scale and reals on the unit scale: SetArgInt with 255
        // and SetArgFloat with 1.0 both give white. The one value fills all three channels.
        if (!FloatOf(integral ? static_cast<double>(whole) / 255.0 : real, &grey))
            return false;
        *out = LiValue::Triple(kLiColour, grey, grey, grey);
        return true;
    }
    // Enumerations, booleans, bit fields, points and the like are refused, so they need the
    // setters with a fixed type.
    default: return false;
    }
}

}  // namespace

// Follows the same path as Send but has to resolve first, because the argument's type decides how
// the number is converted. Nothing is sent when the path does not resolve or the value does not
// fit.
#define ZD_CONVERTING_SETTER(Name, Type, Integral)                                              \
    int16_t qenShader::Name(const char* name, Type value) {                                      \
        if (handle_ == 0 || !name)                                                               \
            return 0;                                                                            \
        char last[64];                                                                           \
        uint32_t type = 0;                                                                       \
        const LiHandle target = SHADER_ResolveArg(handle_, name, last, sizeof last, &type);      \
        LiValue v;                                                                               \
        /* Only a whole number is taken as one: a real's cut is Convert's, within range. */      \
        const int64_t whole = Integral ? static_cast<int64_t>(value) : 0;                        \
        if (type == 0 || !Convert(type, static_cast<double>(value), Integral, whole, &v))        \
            return 0;                                                                            \
        return LiShaderSetArg(target, last, v) == kLiOk ? 1 : 0;                                  \
    }
// The last column selects the integral route of Convert. Widening to 64 bits keeps an unsigned
// 4294967295 positive, so a DFLOAT argument receives exactly that number.
ZD_CONVERTING_SETTER(SetArgInt, int32_t, true)
ZD_CONVERTING_SETTER(SetArgUInt, uint32_t, true)
ZD_CONVERTING_SETTER(SetArgShort, int16_t, true)
ZD_CONVERTING_SETTER(SetArgUShort, uint16_t, true)
ZD_CONVERTING_SETTER(SetArgFloat, float, false)
ZD_CONVERTING_SETTER(SetArgValue, double, false)
#undef ZD_CONVERTING_SETTER

// ---- getters -------------------------------------------------------------------------------

int16_t qenShader::Fetch(const char* name, LiValue* value, char* lastOut) const {
    if (handle_ == 0 || !name)
        return 0;
    char last[64];
    uint32_t type = 0;
    const LiHandle target = SHADER_ResolveArg(handle_, name, last, sizeof last, &type);
    // Reads through the resolved shader and the possibly mapped name; the type check is left to
    // the getter.
    if (type == 0 || LiShaderGetArg(target, last, value) != kLiOk)
        return 0;
    // The size is fixed at 64, so a caller that asks for the last name must supply a buffer that
    // large.
    if (lastOut)
        CopyBounded(last, lastOut, 64);
    return 1;
}

namespace {
// The common end of the simple getters: an exact type match is required and nothing is converted,
// so GetArgShort on an INT32 argument gives 0. The value is passed by reference, so it shows what
// Fetch wrote.
template <typename T, typename F>
int16_t GetTyped(int16_t ok, const LiValue& v, uint32_t type, T* out, F take) {
    if (!ok || v.type != type || !out)
        return 0;
    *out = take(v);
    return 1;
}
}  // namespace

int16_t qenShader::GetArgInt(const char* name, int32_t* value) const {
    LiValue v;
    return GetTyped(Fetch(name, &v), v, kLiInt32, value, [](const LiValue& x) { return x.i; });
}
int16_t qenShader::GetArgUnsigned(const char* name, uint32_t* value) const {
    LiValue v;
    return GetTyped(Fetch(name, &v), v, kLiUInt32, value, [](const LiValue& x) { return x.u; });
}
int16_t qenShader::GetArgShort(const char* name, int16_t* value) const {
    LiValue v;
    return GetTyped(Fetch(name, &v), v, kShaderTypeInt16, value, [](const LiValue& x) { return x.b; });
}
int16_t qenShader::GetArgUShort(const char* name, uint16_t* value) const {
    LiValue v;
    return GetTyped(Fetch(name, &v), v, kShaderTypeUInt16, value,
                    [](const LiValue& x) { return static_cast<uint16_t>(x.b); });
}
int16_t qenShader::GetArgLong(const char* name, int32_t* value) const {
    LiValue v;
    // Reads the enumeration type, the counterpart of SetArgLong.
    return GetTyped(Fetch(name, &v), v, kLiEnum, value, [](const LiValue& x) { return x.i; });
}
int16_t qenShader::GetArgBitfield(const char* name, uint32_t* value) const {
    LiValue v;
    return GetTyped(Fetch(name, &v), v, kLiBitField, value, [](const LiValue& x) { return x.u; });
}
int16_t qenShader::GetArgFlag(const char* name, int16_t* value) const {
    LiValue v;
    return GetTyped(Fetch(name, &v), v, kLiBoolean, value, [](const LiValue& x) { return x.b; });
}
int16_t qenShader::GetArgPoint(const char* name, Pt3D* value) const {
    LiValue v;
    return GetTyped(Fetch(name, &v), v, kLiPoint, value,
                    [](const LiValue& x) { return Pt3D(x.v[0], x.v[1], x.v[2]); });
}
int16_t qenShader::GetArgVector(const char* name, Pt3D* value) const {
    LiValue v;
    return GetTyped(Fetch(name, &v), v, kLiVector, value,
                    [](const LiValue& x) { return Pt3D(x.v[0], x.v[1], x.v[2]); });
}
int16_t qenShader::GetArgColour(const char* name, RGB8* value) const {
    LiValue v;
    return GetTyped(Fetch(name, &v), v, kLiColour, value, [](const LiValue& x) {
        // A channel outside 0 to 1 (or not a number) is held at the nearer end.
        const auto byte = [](float c) {
            // The negated comparison also catches not a number, which becomes 0. The test against
            // 1 comes before the cast, so the product stays below 255. The fraction is dropped:
            // 0.5 gives 127.
            return static_cast<uint8_t>(!(c > 0.0f) ? 0 : c >= 1.0f ? 255 : static_cast<int>(c * 255.0f));
        };
        return RGB8(byte(x.v[0]), byte(x.v[1]), byte(x.v[2]));
    });
}
int16_t qenShader::GetArgColourReal(const char* name, double* r, double* g, double* b) const {
    LiValue v;
    // Unlike GetArgColour, this delivers the channels as held, including values above 1.
    if (!Fetch(name, &v) || v.type != kLiColour || !r || !g || !b)
        return 0;
    *r = v.v[0];
    *g = v.v[1];
    *b = v.v[2];
    return 1;
}
int16_t qenShader::GetArgString(const char* name, char* buffer, size_t length) const {
    LiValue v;
    // A string argument holding a null pointer counts as a failure, not as empty text.
    if (!buffer || length == 0 || !Fetch(name, &v) || v.type != kLiString || !v.s)
        return 0;
    CopyBounded(v.s, buffer, length);
    return 1;
}
int16_t qenShader::GetArgShader(const char* name, qenShader* into) const {
    LiValue v;
    char last[64] = {};
    if (!into || !Fetch(name, &v, last))
        return 0;
    // Tests the name after path and mapping, not the caller's text, so a path that merely passes
    // through a part containing "shader" does not qualify a pointer.
    if (v.type != kLiShader && !(v.type == kLiPointer && std::strstr(last, "shader")))
        return 0;
    into->handle_ = v.h;
    return 1;
}
int16_t qenShader::GetArgVectorPair(const char* name, Pt3D* low, Pt3D* high) const {
    LiValue v;
    if (!low || !high || !Fetch(name, &v) || v.type != kShaderTypeBounds)
        return 0;
    // Even positions hold the lower bounds and odd ones the upper, as SetArgVectorPair packs them.
    low->Set(v.box[0], v.box[2], v.box[4]);
    high->Set(v.box[1], v.box[3], v.box[5]);
    return 1;
}
int16_t qenShader::GetArgAsDouble(const char* name, double* value) const {
    LiValue v;
    if (!value || !Fetch(name, &v))
        return 0;
    switch (v.type) {
    case kLiInt32: *value = v.i; return 1;
    case kLiUInt32: *value = v.u; return 1;
    case kShaderTypeInt16: *value = v.b; return 1;
    // The shared 16-bit member is signed, so without the cast 65535 would come out as -1.
    case kShaderTypeUInt16: *value = static_cast<uint16_t>(v.b); return 1;
    case kLiFloat: *value = v.f; return 1;
    case kLiDouble: *value = v.d; return 1;
    // A colour reads as the mean of its channels: (0.2, 0.4, 0.9) gives 0.5. A grey set through
    // SetArgValue therefore comes back as the same number, within float precision.
    case kLiColour: *value = (static_cast<double>(v.v[0]) + v.v[1] + v.v[2]) / 3.0; return 1;
    default: return 0;
    }
}
int16_t qenShader::GetArgReal(const char* name, float* value) const {
    LiValue v;
    if (!value || !Fetch(name, &v))
        return 0;
    switch (v.type) {
    case kLiFloat: *value = v.f; break;
    case kLiDouble: *value = static_cast<float>(v.d); break;
    case kLiColour: *value = (v.v[0] + v.v[1] + v.v[2]) / 3.0f; break;
    default: break;
    }
    return 1;
}

// ---- diagnostics ---------------------------------------------------------------------------

void qenShader::DumpArgs(const char* text) const {
    uint32_t code = 0;
    const char* prototype = nullptr;
    int32_t count = 0;
    const char* const* names = nullptr;
    // Lists every argument the renderer reports, including those RenderFix.ini excludes from
    // FirstArg and NextArg.
    if (handle_ == 0 || LiShaderEnquire(handle_, &code, &prototype, &count, &names) != kLiOk || count <= 0)
        return;
    char line[256];
    if (text)
        LOGGER_Trace(text, __FILE__, __LINE__);
    std::snprintf(line, sizeof line, "BEG_DUMP: %s", prototype);
    LOGGER_Trace(line, __FILE__, __LINE__);
    for (int32_t i = 0; i < count; ++i) {
        LiValue v;
        const char* n = names[i];
        // An argument that cannot be read is left out and the dump goes on with the next.
        if (LiShaderGetArg(handle_, n, &v) != kLiOk)
            continue;
        switch (v.type) {
        case kLiInt32: std::snprintf(line, sizeof line, "  %s INT32 %ld", n, static_cast<long>(v.i)); break;
        case kLiUInt32: std::snprintf(line, sizeof line, "  %s UINT32 %lu", n, static_cast<unsigned long>(v.u)); break;
        case kLiFloat: std::snprintf(line, sizeof line, "  %s SFLOAT %f", n, v.f); break;
        case kLiDouble: std::snprintf(line, sizeof line, " %s DFLOAT %lf", n, v.d); break;
        case kLiEnum: std::snprintf(line, sizeof line, "  %s ENUM %lu", n, static_cast<unsigned long>(v.u)); break;
        case kLiBoolean: std::snprintf(line, sizeof line, "  %s BOOL %s", n, v.b ? "TRUE" : "FALSE"); break;
        case kLiColour:
            // Channels are shown on the byte scale without a limit, so 1.5 appears as 382.
            std::snprintf(line, sizeof line, "  %s RGB(%d, %d, %d)", n, static_cast<int>(v.v[0] * 255),
                          static_cast<int>(v.v[1] * 255), static_cast<int>(v.v[2] * 255));
            break;
        case kLiVector: std::snprintf(line, sizeof line, "  %s VECTOR(%lf,%lf,%lf)", n, v.v[0], v.v[1], v.v[2]); break;
        case kLiPoint: std::snprintf(line, sizeof line, "  %s POINT(%lf,%lf,%lf)", n, v.v[0], v.v[1], v.v[2]); break;
        // A null string is printed as empty text, since "%s" must not receive a null pointer.
        case kLiString: std::snprintf(line, sizeof line, "  %s STRING '%s'", n, v.s ? v.s : ""); break;
        case kLiPointer: std::snprintf(line, sizeof line, "  %s POINTER", n); break;
        case kLiBitField: std::snprintf(line, sizeof line, "  %s BITFIELD 0x%08lX", n, static_cast<unsigned long>(v.u)); break;
        case kLiShader: std::snprintf(line, sizeof line, "  %s SHADER", n); break;
        default: std::snprintf(line, sizeof line, "%s UNKNOWN %lu", n, static_cast<unsigned long>(v.type)); break;
        }
        LOGGER_Trace(line, __FILE__, __LINE__);
    }
    LOGGER_Trace("END_DUMP", __FILE__, __LINE__);
}

void SHADER_DumpArgs(const qenShader* shader, const char* text) {
    // Accepts a null shader and then writes nothing, so callers need no test of their own.
    if (shader)
        shader->DumpArgs(text);
}
