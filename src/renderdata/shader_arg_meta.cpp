// Argument metadata of the shader wrapper: the renderer's parameter constraints read into
// ranges and value lists, and RenderFix.ini's argument sections read into sub-types and labels.
#include "renderdata/shader_arg_meta.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ds_line_font.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "math/pt3d.h"
#include "raytrace/li_shader.h"
#include "renderdata/shader.h"

using namespace rt;

namespace {

// The renderer's code of the 16-bit flags it hands out with limits.
constexpr uint32_t kTypeFlags = 17;
// Section names longer than 127 characters are cut by CopyBounded, and the cut name is then what
// the ini lookups use.
constexpr size_t kSectionLength = 128;

// The position in this table is the sub-type number less one, so entries can't be reordered
// without changing what callers receive. A name missing from the end would leave a null pointer
// that the search in SHADER_SubTypeFromName then dereferences.
const char* const kSubTypeNames[kArgSubTypeCount] = {
    "ShColor",  "ShRefl",       "ShTrans",      "ShDispl",     "ShTxSpace",
    "ShFG",     "ShBG",         "ShLight",      "StrImageFile", "StrEnum",
    "StrLightFile", "FloatNone", "FloatLength", "FloatArea",   "FloatVolume"};

// The loop stops at the end of the shorter text, so the last comparison is true only when both
// ended together: "shbg" equals "ShBG", but "ShB" does not. The casts to unsigned char are needed
// because std::tolower is undefined for negative values other than EOF.
bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Copies what fits and always terminates a usable buffer: "scale" into 4 bytes gives "sca". The
// zero length must be turned away first, since length - 1 would wrap round to a huge size.
void CopyBounded(const std::string& text, char* buffer, size_t length) {
    if (!buffer || length == 0)
        return;
    const size_t n = text.size() < length - 1 ? text.size() : length - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The argument handle of the wrapper's own prototype; 0 without a shader.
LiHandle ArgumentOf(const qenShader& shader, const char* name) {
    char prototype[64] = {};
    // GetClass gives both halves of the lookup, the class number as its result and the prototype
    // name through the buffer, so it has to run before the renderer can be asked for the
    // prototype.
    const int16_t cls = shader.GetClass(prototype, sizeof prototype);
    if (!name || cls == 0)
        return 0;
    // The renderer's class code is the wrapper's class number offset by kShaderClassCodeBase. An
    // unknown prototype gives 0, which ShaderArgConstraint::Enquire takes as "no constraint".
    const LiHandle proto = LiShaderPrototypeFindFromName(kShaderClassCodeBase + static_cast<uint32_t>(cls), prototype);
    return proto ? LiShaderArgFindFromName(proto, name) : 0;
}

// The wrapper's class name and prototype name (empty texts without a shader).
void Names(const qenShader& shader, std::string* cls, std::string* prototype) {
    char proto[64] = {};
    const int16_t number = shader.GetClass(proto, sizeof proto);
    // The class name can be null, and assigning a null pointer to a std::string is undefined,
    // hence the test below.
    const char* c = SHADER_ClassName(number);
    *cls = c ? c : "";
    *prototype = proto;
}

// One step of the shader's limit enquiries.
bool Step(const qenShader& shader, const char* name, uint32_t code, LiValue* value) {
    // The handle is tested first, so a wrapper without a shader fails here and the enquiry isn't
    // made.
    return shader.GetHandle() && LiShaderParameterEnquire(shader.GetHandle(), name, code, value) == kLiOk;
}

// Whatever isn't kLiDouble is read as float, so callers check SHADER_IsRealType before they come
// here.
double RealAt(const void* values, uint32_t type, int index) {
    return type == kLiDouble ? static_cast<const double*>(values)[index]
                             : static_cast<double>(static_cast<const float*>(values)[index]);
}

// The element width follows the type, which also decides the sign: the 16 bits 0xFFFF come out as
// -1 for kShaderTypeInt16 and as 65535 for kShaderTypeUInt16. Reading with the wrong width would
// also step to the wrong element.
int32_t IntAt(const void* values, uint32_t type, int index) {
    if (type == kShaderTypeInt16)
        return static_cast<const int16_t*>(values)[index];
    if (type == kShaderTypeUInt16)
        return static_cast<const uint16_t*>(values)[index];
    return static_cast<const int32_t*>(values)[index];
}

// RenderFix.ini's section of the wrapper's argument, in the caller's buffer.
std::string FixSection(const IniFile& ini, const qenShader& shader, const char* name) {
    std::string cls, prototype;
    Names(shader, &cls, &prototype);
    char section[kSectionLength] = {};
    // With emptyFlag false an argument without its own section ends up at "*.*.*". The empty
    // string is returned only when the finder gives null, which happens here for a null name.
    return SHADER_FindFixSection(ini, section, sizeof section, cls.c_str(), prototype.c_str(), name, false)
               ? std::string(section)
               : std::string();
}

}  // namespace

void ShaderArgConstraint::Enquire(LiHandle argumentHandle) {
    argument = argumentHandle;
    LiValue v;
    // All fields keep their initial values when this returns early, so HasRange is then false on a
    // fresh record.
    if (!argumentHandle || LiParameterEnquire(argumentHandle, enquiryCode, &v) != kLiOk || !v.h)
        return;
    // From here on the enquiries go to the constraint, not the argument. v is reused for each
    // reply, so every part must be stored before the next enquiry.
    constraint = v.h;
    if (LiParamConstraintEnquire(constraint, 1, &v) == kLiOk)
        kind = v.i;
    if (LiParamConstraintEnquire(constraint, 0, &v) == kLiOk && v.s)
        CopyBounded(v.s, name, sizeof name);
    if (LiParamConstraintEnquire(constraint, 6, &v) == kLiOk)
        valueCount = v.i;
    if (LiParamConstraintEnquire(constraint, 7, &v) == kLiOk)
        values = v.p;
    // Only kind 1 carries its own value type and limit flags; for the other known kinds the type
    // follows from the kind. The switch therefore has to come after kind was read.
    switch (kind) {
    case 1:
        if (LiParamConstraintEnquire(constraint, 8, &v) == kLiOk)
            valueType = static_cast<uint32_t>(v.i);
        if (LiParamConstraintEnquire(constraint, 9, &v) == kLiOk)
            limitFlags = static_cast<const int16_t*>(v.p);
        break;
    case 2:
    case 4: valueType = kLiEnum; break;
    case 3: valueType = kLiString; break;
    case 5: valueType = kLiUInt32; break;
    default: valueType = 0; break;
    }
}

int16_t SHADER_SubTypeFromName(const char* name) {
    if (!name)
        return 0;
    // The number is the index plus one, which keeps 0 free for "no such name": "floatlength"
    // matches index 12 and gives 13.
    for (int16_t i = 0; i < kArgSubTypeCount; ++i)
        if (EqualNoCase(kSubTypeNames[i], name))
            return static_cast<int16_t>(i + 1);
    return 0;
}

const char* SHADER_SubTypeName(int16_t subType) {
    return subType >= 1 && subType <= kArgSubTypeCount ? kSubTypeNames[subType - 1] : nullptr;
}

bool SHADER_IsRealType(uint32_t type) { return type == kLiFloat || type == kLiDouble; }

// These are the types IntAt can read; a type added here needs a matching element width there.
bool SHADER_IsIntType(uint32_t type) {
    return type == kLiInt32 || type == kLiUInt32 || type == kShaderTypeInt16 || type == kShaderTypeUInt16;
}

const char* SHADER_FindFixSection(const IniFile& ini, char* buffer, size_t length,
                                  const char* className, const char* prototype,
                                  const char* argument, bool emptyFlag) {
    if (!argument || !buffer || length == 0)
        return nullptr;
    const std::string c = className ? className : "";
    const std::string p = prototype ? prototype : "";
    std::string chosen;
    // The order is the precedence, from the exact name to the widest pattern, and the first
    // section present wins. The asterisks are literal characters of the section name; no pattern
    // matching takes place.
    for (const std::string& name : {c + "." + p + "." + argument, c + ".*." + argument,
                                    std::string("*.*.") + argument})
        if (ini.HasSection(name.c_str())) {
            chosen = name;
            break;
        }
    // The last resort is taken without checking that the ini has it; lookups in an absent section
    // then simply fall to the defaults they are given.
    if (chosen.empty())
        chosen = emptyFlag ? std::string() : std::string("*.*.*");
    if (!chosen.empty()) {
        char mapped[128] = {};
        // The mapped section is neither checked for existence nor asked for a "MapToSection" of
        // its own, so a chain or a loop of mappings ends after one step.
        ini.GetString(chosen.c_str(), "MapToSection", "", mapped, sizeof mapped);
        if (mapped[0])
            chosen = mapped;
    }
    // With emptyFlag set and nothing found, the result is a non-null pointer to an empty text, so
    // callers have to test the text and not just the pointer.
    CopyBounded(chosen, buffer, length);
    return buffer;
}

// ---- the wrapper's enquiries ----------------------------------------------------------------

int16_t qenShader::HasArgRange(const char* name, int16_t rangeFlag) const {
    ShaderArgConstraint c(rangeFlag != 0);
    c.Enquire(ArgumentOf(*this, name));
    return c.HasRange() ? 1 : 0;
}

int16_t qenShader::GetArgRealRange(const char* name, double* lower, int16_t* lowerOpen, double* upper,
                                   int16_t* upperOpen, int16_t rangeFlag) const {
    ShaderArgConstraint c(rangeFlag != 0);
    c.Enquire(ArgumentOf(*this, name));
    // Only a real constraint of kind 1 with exactly one lower/upper pair qualifies. The outputs
    // are written after this test, so a failed call leaves them untouched.
    if (!c.HasRange() || c.kind != 1 || !SHADER_IsRealType(c.valueType) || c.valueCount != 1)
        return 0;
    // The renderer marks closed ends, while callers get open ones, so the flag is inverted;
    // without flags both ends count as open. Values {0.0, 1.0} with flags {1, 0} give lower 0.0
    // with lowerOpen 0 and upper 1.0 with upperOpen 1.
    if (lowerOpen)
        *lowerOpen = c.limitFlags ? (c.limitFlags[0] ? 0 : 1) : 1;
    if (upperOpen)
        *upperOpen = c.limitFlags ? (c.limitFlags[1] ? 0 : 1) : 1;
    if (lower)
        *lower = RealAt(c.values, c.valueType, 0);
    if (upper)
        *upper = RealAt(c.values, c.valueType, 1);
    return 1;
}

int16_t qenShader::GetArgFloatRange(const char* name, float* lower, int16_t* lowerOpen, float* upper,
                                    int16_t* upperOpen, int16_t rangeFlag) const {
    double lo = 0.0, hi = 0.0;
    // The open flags are passed straight through, but the limits need locals because the caller's
    // are floats and may be null.
    if (!GetArgRealRange(name, &lo, lowerOpen, &hi, upperOpen, rangeFlag))
        return 0;
    if (lower)
        *lower = static_cast<float>(lo);
    if (upper)
        *upper = static_cast<float>(hi);
    return 1;
}

// Shared by the int, short and unsigned short versions. It asks the shader step by step and checks
// the type tag of each reply before using the value, and writes no output until all the replies
// have passed.
int16_t qenShader::EnquireIntRange(const char* name, int32_t* lower, int16_t* lowerOpen, int32_t* upper,
                                   int16_t* upperOpen) const {
    if (!HasArgRange(name, 0))
        return 0;
    LiValue v;
    // The reply must be 1 here, where GetArgComponentRanges insists on 2, so an argument is served
    // by one of the two methods and refused by the other.
    if (!Step(*this, name, kLiEnquireRangeCount, &v) || v.type != kLiEnum || v.i != 1)
        return 0;
    if (!Step(*this, name, kLiEnquireRangeType, &v) || v.type != kLiEnum ||
        !SHADER_IsIntType(static_cast<uint32_t>(v.i)))
        return 0;
    const uint32_t type = static_cast<uint32_t>(v.i);
    if (!Step(*this, name, kLiEnquireRangePairs, &v) || v.type != kLiUInt32 || v.u != 1)
        return 0;
    if (!Step(*this, name, kLiEnquireRangeFlags, &v) || v.type != kTypeFlags)
        return 0;
    // The pointer is saved now because the next step overwrites v. It may be null, in which case
    // both ends are reported open.
    const int16_t* flags = static_cast<const int16_t*>(v.p);
    if (!Step(*this, name, kLiEnquireRangeValues, &v) || v.type != kLiPointer || !v.p)
        return 0;
    if (lower)
        *lower = IntAt(v.p, type, 0);
    if (upper)
        *upper = IntAt(v.p, type, 1);
    if (lowerOpen)
        *lowerOpen = flags && flags[0] ? 0 : 1;
    if (upperOpen)
        *upperOpen = flags && flags[1] ? 0 : 1;
    return 1;
}

int16_t qenShader::GetArgIntRange(const char* name, int32_t* lower, int16_t* lowerOpen, int32_t* upper,
                                  int16_t* upperOpen) const {
    return EnquireIntRange(name, lower, lowerOpen, upper, upperOpen);
}

int16_t qenShader::GetArgShortRange(const char* name, int16_t* lower, int16_t* lowerOpen, int16_t* upper,
                                    int16_t* upperOpen) const {
    int32_t lo = 0, hi = 0;
    if (!EnquireIntRange(name, &lo, lowerOpen, &hi, upperOpen))
        return 0;
    // Masking and casting back keeps a negative limit that fits in 16 bits: -5 becomes 65531 and
    // then -5 again.
    if (lower)
        *lower = static_cast<int16_t>(lo & 0xFFFF);
    if (upper)
        *upper = static_cast<int16_t>(hi & 0xFFFF);
    return 1;
}

int16_t qenShader::GetArgUShortRange(const char* name, uint16_t* lower, int16_t* lowerOpen,
                                     uint16_t* upper, int16_t* upperOpen) const {
    int32_t lo = 0, hi = 0;
    if (!EnquireIntRange(name, &lo, lowerOpen, &hi, upperOpen))
        return 0;
    if (lower)
        *lower = static_cast<uint16_t>(lo & 0xFFFF);
    if (upper)
        *upper = static_cast<uint16_t>(hi & 0xFFFF);
    return 1;
}

int16_t qenShader::GetArgComponentRanges(const char* name, double* lower, int16_t* lowerOpen,
                                         double* upper, int16_t* upperOpen, int16_t count) const {
    // All four arrays are required and must hold at least count entries. The return value is the
    // number of components filled, 0 on failure.
    if (!lower || !lowerOpen || !upper || !upperOpen || count <= 0 || !HasArgRange(name, 0))
        return 0;
    LiValue v;
    if (!Step(*this, name, kLiEnquireRangeCount, &v) || v.type != kLiEnum || v.i != 2)
        return 0;
    if (!Step(*this, name, kLiEnquireRangeType, &v) || v.type != kLiEnum ||
        !SHADER_IsRealType(static_cast<uint32_t>(v.i)))
        return 0;
    const uint32_t type = static_cast<uint32_t>(v.i);
    // More components than the caller has room for is a refusal, not a shortened answer.
    if (!Step(*this, name, kLiEnquireRangePairs, &v) || v.type != kLiUInt32 || v.u == 0 ||
        v.u > static_cast<uint32_t>(count))
        return 0;
    const int components = static_cast<int>(v.u);
    if (!Step(*this, name, kLiEnquireRangeFlags, &v) || v.type != kTypeFlags || !v.p)
        return 0;
    const int16_t* flags = static_cast<const int16_t*>(v.p);
    if (!Step(*this, name, kLiEnquireRangeValues, &v) || v.type != kLiPointer || !v.p)
        return 0;
    // Limits and flags lie in lower/upper pairs, one pair per component: component 1 uses entries
    // 2 and 3.
    for (int i = 0; i < components; ++i) {
        lower[i] = RealAt(v.p, type, 2 * i);
        upper[i] = RealAt(v.p, type, 2 * i + 1);
        lowerOpen[i] = flags[2 * i] ? 0 : 1;
        upperOpen[i] = flags[2 * i + 1] ? 0 : 1;
    }
    return static_cast<int16_t>(components);
}

int16_t qenShader::GetArgColourRange(const char* name, RGB8* lower, int16_t* lowerOpen, RGB8* upper,
                                     int16_t* upperOpen) const {
    double lo[3] = {}, hi[3] = {};
    int16_t loOpen[3] = {}, hiOpen[3] = {};
    // Anything other than exactly three components is treated as no range at all.
    const bool ranged = GetArgComponentRanges(name, lo, loOpen, hi, hiOpen, 3) == 3;
    uint8_t low[3], high[3];
    for (int i = 0; i < 3; ++i) {
        if (ranged) {
            // An open end is widened to the end of the byte scale, and a closed one is scaled and
            // truncated: a closed limit of 0.5 gives 127, an open lower limit gives 0 whatever its
            // value.
            low[i] = loOpen[i] ? 0 : static_cast<uint8_t>(lo[i] * 255.0);
            high[i] = hiOpen[i] ? 255 : static_cast<uint8_t>(hi[i] * 255.0);
        } else {
            low[i] = 0, high[i] = 255;
            loOpen[i] = 0, hiOpen[i] = 1;
        }
        if (lowerOpen)
            lowerOpen[i] = loOpen[i];
        if (upperOpen)
            upperOpen[i] = hiOpen[i];
    }
    // A missing range is logged but isn't a failure: the caller still gets 0 to 255 and a result
    // of 1.
    if (!ranged) {
        std::string cls, prototype;
        Names(*this, &cls, &prototype);
        const std::string text = cls + "." + prototype + "." + (name ? name : "") + ":COLOR arg without range";
        LOGGER_Error(text.c_str(), __FILE__, __LINE__);
    }
    if (lower)
        *lower = RGB8(low[0], low[1], low[2]);
    if (upper)
        *upper = RGB8(high[0], high[1], high[2]);
    return 1;
}

int16_t qenShader::GetArgVectorRange(const char* name, Pt3D* lower, int16_t* lowerOpen, Pt3D* upper,
                                     int16_t* upperOpen) const {
    uint32_t type = 0;
    if (!GetArgType(name, &type))
        return 0;
    double lo[3] = {}, hi[3] = {};
    int16_t loOpen[3] = {}, hiOpen[3] = {};
    if (GetArgComponentRanges(name, lo, loOpen, hi, hiOpen, 3) != 3)
        return 0;
    // A kLiVector argument reports -1 to 1 with closed ends in place of the renderer's limits, yet
    // it must still have a three-component range to get this far. Other types keep the limits read
    // above.
    if (type == kLiVector) {
        for (int i = 0; i < 3; ++i) {
            lo[i] = -1.0, hi[i] = 1.0;
            loOpen[i] = hiOpen[i] = 0;
        }
    }
    if (lower)
        *lower = Pt3D(lo[0], lo[1], lo[2]);
    if (upper)
        *upper = Pt3D(hi[0], hi[1], hi[2]);
    for (int i = 0; i < 3; ++i) {
        if (lowerOpen)
            lowerOpen[i] = loOpen[i];
        if (upperOpen)
            upperOpen[i] = hiOpen[i];
    }
    return 1;
}

int32_t qenShader::GetArgValueList(const char* name, int16_t rangeFlag, int32_t* values, int32_t count) const {
    ShaderArgConstraint c(rangeFlag != 0);
    c.Enquire(ArgumentOf(*this, name));
    if (!c.HasRange())
        return 0;
    // A call without an array asks for the size, so a caller can allocate and call again.
    if (!values || count <= 0)
        return c.valueCount;
    if (c.kind != 2 && c.kind != 4 && c.kind != 5)
        return 0;
    const int32_t n = count < c.valueCount ? count : c.valueCount;
    const int32_t* from = static_cast<const int32_t*>(c.values);
    // Kind 5 entries keep just their low 16 bits, so 65537 is returned as 1; the enum kinds are
    // copied whole.
    for (int32_t i = 0; i < n; ++i)
        values[i] = c.kind == 5 ? (from[i] & 0xFFFF) : from[i];
    return n;
}

int16_t qenShader::GetArgSubType(const char* name, int16_t* subType, int16_t defaultSubType, char* buffer,
                                 size_t length) const {
    if (!name)
        return 0;
    const IniFile ini(SHADER_RenderFixPath(), false);
    const std::string section = FixSection(ini, *this, name);
    char text[64] = {};
    ini.GetString(section.c_str(), "ArgSubType", "", text, sizeof text);
    // A missing entry reads as an empty text, which matches no name, so it takes the same path to
    // the default as a misspelt one.
    const int16_t found = SHADER_SubTypeFromName(text);
    if (found) {
        if (subType)
            *subType = found;
        // The buffer gets the table's spelling, not the one in the ini. When the default is used
        // instead, the buffer is left as it was.
        CopyBounded(SHADER_SubTypeName(found), buffer, length);
        return 1;
    }
    if (subType)
        *subType = defaultSubType;
    return defaultSubType != 0 ? 1 : 0;
}

const char* qenShader::GetArgLabel(const char* name, uint32_t value, int16_t fallback, char* buffer,
                                   size_t length) const {
    // Callers without a buffer share this one, so their label lasts only until the next such call
    // and must be copied if it is needed longer.
    static char shared[64];
    if (!buffer || length == 0) {
        buffer = shared;
        length = sizeof shared;
    }
    if (!name)
        return nullptr;
    const IniFile ini(SHADER_RenderFixPath(), false);
    const std::string section = FixSection(ini, *this, name);
    char key[16];
    // Labels are stored under the plain decimal value, so the label of value 3 is the entry "3" of
    // the section.
    std::snprintf(key, sizeof key, "%lu", static_cast<unsigned long>(value));
    const std::string label = ini.GetString(section.c_str(), key, std::string());
    if (!label.empty()) {
        CopyBounded(label, buffer, length);
        return buffer;
    }
    if (!fallback)
        return nullptr;
    char number[32];
    // The substitute label is the section with the value padded to three digits: value 7 in
    // "*.*.*" gives "*.*.*(007)". Without fallback the caller gets null and can tell that no label
    // exists.
    std::snprintf(number, sizeof number, "(%03lu)", static_cast<unsigned long>(value));
    CopyBounded(section + number, buffer, length);
    return buffer;
}
