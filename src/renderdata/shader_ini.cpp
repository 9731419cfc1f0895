// Shaders written into and read from sections of spec files: "Class", "Type" and one entry per
// argument, held shaders in sections of their own, and the extra entries of the colour,
// reflectance and light wrappers.
#include "renderdata/shader_ini.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "base/folder_search.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "base/qen_folder.h"
#include "math/pt3d.h"
#include "raytrace/li_shader.h"
#include "renderdata/shader.h"
#include "renderdata/shader_classes.h"

using namespace rt;

namespace {

constexpr int16_t kTexturesFolder = 12;
constexpr size_t kMaxTextureName = 63;

// A null text gives an empty string. The cast to unsigned char is needed because tolower is
// undefined for negative char values, which accented letters have where char is signed.
std::string Lower(const char* text) {
    std::string s(text ? text : "");
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::set<std::string>& ReportedPrototypes() {
    static std::set<std::string> reported;
    return reported;
}

void ReportUnknown(const char* text) {
    LOGGER_Error(text, __FILE__, __LINE__);
}

// Some held shaders are typed as plain pointers, so for those the argument's name decides: "bump
// shader" counts. The match is case-sensitive, so "Bump Shader" would not. Writing and reading
// both ask here, and so agree on which arguments get a section of their own.
bool IsShaderValued(uint32_t type, const char* name) {
    return type == kLiShader || (type == kLiPointer && std::strstr(name, "shader"));
}

int16_t WriteShaderSection(qenShader& shader, IniFile& ini, const char* section, int depth);
int16_t ReadShaderSection(qenShader& shader, const IniFile& ini, const char* section, int depth,
                          std::set<std::string>& visited);

// Each case writes its entry only after the getter has succeeded. An argument whose value can't be
// fetched therefore leaves no entry, and reading the section back leaves that argument as it was.
void WriteArg(qenShader& shader, IniFile& ini, const char* section, const char* name, int depth) {
    const uint32_t type = SHADER_ArgTypeOf(shader, name);
    switch (type) {
    case kLiInt32: {
        int32_t v = 0;
        if (shader.GetArgInt(name, &v))
            ini.SetINT32(section, name, v);
        return;
    }
    case kLiUInt32: {
        uint32_t v = 0;
        if (shader.GetArgUnsigned(name, &v))
            ini.SetUINT32(section, name, v);
        return;
    }
    case kLiFloat: {
        float v = 0;
        if (shader.GetArgReal(name, &v))
            ini.SetFLOAT(section, name, v);
        return;
    }
    case kLiDouble: {
        double v = 0;
        if (shader.GetArgAsDouble(name, &v))
            ini.SetDFLOAT(section, name, v);
        return;
    }
    case kLiEnum: {
        int32_t v = 0;
        // An enum goes out as its unsigned bit pattern: -1 becomes 4294967295, and ReadArg casts
        // it back to -1. The two casts must stay a pair.
        if (shader.GetArgLong(name, &v))
            ini.SetUINT32(section, name, static_cast<uint32_t>(v));
        return;
    }
    case kLiBitField: {
        uint32_t v = 0;
        if (shader.GetArgBitfield(name, &v))
            ini.SetUINT32(section, name, v);
        return;
    }
    case kLiBoolean: {
        int16_t v = 0;
        if (shader.GetArgFlag(name, &v))
            ini.SetBOOL(section, name, v);
        return;
    }
    case kLiColour: {
        RGB8 c;
        if (shader.GetArgColour(name, &c))
            ini.SetRGB(section, name, c.red, c.green, c.blue);
        return;
    }
    case kLiVector:
    case kLiPoint: {
        Pt3D p;
        if (type == kLiVector ? shader.GetArgVector(name, &p) : shader.GetArgPoint(name, &p))
            ini.SetDFLOAT3(section, name, p.x, p.y, p.z);
        return;
    }
    case kLiString: {
        char text[512] = {};
        if (!shader.GetArgString(name, text, sizeof text))
            return;
        // Only the last part of a texture path is stored, so the section does not depend on where
        // the textures folder lies. ReadArg puts the folder back through
        // SHADER_ResolveTextureFile.
        if (SHADER_IsFileNameArg(name))
            ini.SetString(section, name, SHADER_StripTextureFolder(text));
        else
            ini.SetString(section, name, text);
        return;
    }
    default:
        break;
    }
    if (IsShaderValued(type, name)) {
        // This wrapper only borrows the parent's shader. With ownership off, it leaves the handle
        // alive when it goes out of scope.
        qenShader held(0, nullptr);
        held.SetOwned(0);
        if (shader.GetArgShader(name, &held) && held.GetHandle()) {
            char sub[256];
            // The parent section was emptied before its arguments were written, so an old redirect
            // does not steer this. The held shader normally goes to "parent.argument", for example
            // "reflectance.base" for the argument "base" of "reflectance".
            qenShader::GetSubShaderSection(ini, name, section, sub, sizeof sub);
            WriteShaderSection(held, ini, sub, depth + 1);
        }
        return;
    }
    char text[160];
    std::snprintf(text, sizeof text, "%s UNKNOWN %lu", name, static_cast<unsigned long>(type));
    LOGGER_Error(text, __FILE__, __LINE__);
}

int16_t WriteShaderSection(qenShader& shader, IniFile& ini, const char* section, int depth) {
    if (!section || !*section)
        return 0;
    // The old section goes first, before the checks on the shader. Entries of a former prototype
    // can't mix with the new ones, and a shader that can't be written leaves no stale section
    // behind.
    ini.DeleteSection(section);
    // The outermost shader has depth 0, so depth 16 is still written and 17 is not. The limit also
    // ends the recursion if shaders hold each other in a ring.
    if (depth > kShaderNestingLimit) {
        LOGGER_Error(("Shaders nested too deep to write: " + std::string(section)).c_str(), __FILE__, __LINE__);
        return 0;
    }
    char prototype[32] = {};
    const int16_t cls = shader.GetClass(prototype, sizeof prototype);
    const char* className = SHADER_ClassName(cls);
    if (shader.GetHandle() == 0 || cls < 1 || cls > kShaderClassMax || !className)
        return 0;
    char name[64];
    int32_t index = -1;
    if (!shader.FirstArg(name, sizeof name, &index))
        return 0;
    ini.SetString(section, "Class", className);
    ini.SetString(section, "Type", prototype);
    // The index carries the position from FirstArg through the NextArg calls, while the name
    // buffer is overwritten on each round. WriteArg has to be done with the name before the next
    // call.
    do
        WriteArg(shader, ini, section, name, depth);
    while (shader.NextArg(name, sizeof name, &index));
    return 1;
}

void ReadArg(qenShader& shader, const IniFile& ini, const char* section, const char* name, int depth,
             std::set<std::string>& visited) {
    const uint32_t type = SHADER_ArgTypeOf(shader, name);
    // The two flags have opposite senses: the integer getters report that a value was parsed, the
    // float, double and boolean getters that it was missing. Each starts at the value that means
    // "nothing read". In both cases an absent entry leaves the argument as the prototype set it.
    bool parsed = false;
    bool missing = true;
    switch (type) {
    case kLiInt32: {
        const int32_t v = ini.GetINT32(section, name, 0, &parsed);
        if (parsed)
            shader.SetArgInt(name, v);
        return;
    }
    case kLiUInt32:
    case kLiEnum:
    case kLiBitField: {
        const uint32_t v = ini.GetUINT32(section, name, 0, &parsed);
        if (!parsed)
            return;
        if (type == kLiUInt32)
            shader.SetArgUInt(name, v);
        else if (type == kLiEnum)
            shader.SetArgLong(name, static_cast<int32_t>(v));
        else
            shader.SetArgBitfield(name, v);
        return;
    }
    case kLiFloat: {
        const float v = ini.GetFLOAT(section, name, 0.0f, &missing);
        if (!missing)
            shader.SetArgFloat(name, v);
        return;
    }
    case kLiDouble: {
        const double v = ini.GetDFLOAT(section, name, 0.0, &missing);
        if (!missing)
            shader.SetArgValue(name, v);
        return;
    }
    case kLiBoolean: {
        const bool v = ini.GetBOOL(section, name, false, &missing);
        if (!missing)
            shader.SetArgFlag(name, v ? 1 : 0);
        return;
    }
    case kLiColour: {
        float r = 0, g = 0, b = 0;
        if (ini.GetRGB(section, name, &r, &g, &b))
            shader.SetArgColourReal(name, r, g, b);
        return;
    }
    case kLiVector:
    case kLiPoint: {
        double x = 0, y = 0, z = 0;
        if (!ini.GetDFLOAT3(section, name, &x, &y, &z))
            return;
        if (type == kLiVector)
            shader.SetArgVector(name, Pt3D(x, y, z));
        else
            shader.SetArgPoint(name, Pt3D(x, y, z));
        return;
    }
    case kLiString: {
        char text[512] = {};
        ini.GetString(section, name, "", text, sizeof text);
        // An empty entry counts as absent, so a string argument can't be cleared from a section;
        // it keeps the value it had.
        if (!text[0])
            return;
        if (SHADER_IsFileNameArg(name)) {
            std::string path;
            // A refused name is logged and the argument stays unchanged. On success the argument
            // receives the full path, not the short name that the section stores.
            if (!SHADER_ResolveTextureFile(text, &path)) {
                LOGGER_Error(("A texture name refused: " + std::string(text)).c_str(), __FILE__, __LINE__);
                return;
            }
            shader.SetArgString(name, path.c_str());
        } else {
            shader.SetArgString(name, text);
        }
        return;
    }
    default:
        break;
    }
    if (IsShaderValued(type, name)) {
        char sub[256];
        qenShader::GetSubShaderSection(ini, name, section, sub, sizeof sub);
        // The visited set holds the sections open on the way down to this one, in lower case so
        // that "Oak" and "oak" count as the same. If section "oak" has the entry "base" pointing
        // to "Oak", the key is already there and reading stops instead of recursing.
        const std::string key = Lower(sub);
        if (depth + 1 > kShaderNestingLimit || visited.count(key)) {
            LOGGER_Error(("A shader section nested too deep or in a cycle: " + std::string(sub)).c_str(), __FILE__,
                         __LINE__);
            return;
        }
        char cls[64] = {};
        char proto[64] = {};
        ini.GetString(sub, "Class", "", cls, sizeof cls);
        ini.GetString(sub, "Type", "", proto, sizeof proto);
        const int16_t n = SHADER_ClassFromName(cls);
        qenShader held(0, nullptr);
        // A held shader needs both a known class name and a type. Without them the argument keeps
        // whatever shader it already had, and no error is logged here.
        if (!cls[0] || !proto[0] || n == 0 || !SHADER_CreateOrOpaque(held, n, proto))
            return;
        // The key is taken out again once the section is read, so the set describes one chain and
        // not everything seen so far. Two arguments may then share a section, and each gets a
        // shader of its own built from it.
        visited.insert(key);
        const bool ok = ReadShaderSection(held, ini, sub, depth + 1, visited) && shader.SetArgShader(name, held);
        visited.erase(key);
        // The parent holds the shader now; the temporary wrapper leaves its handle alive.
        if (ok)
            held.SetOwned(0);
        return;
    }
    char text[160];
    std::snprintf(text, sizeof text, "%s UNKNOWN %lu", name, static_cast<unsigned long>(type));
    LOGGER_Error(text, __FILE__, __LINE__);
}

// These keys belong to the section's frame or to the colour wrapper, not to the shader. The
// comparison ignores case.
bool IsWrapperEntry(const std::string& key) {
    for (const char* k : {"Class", "Type", "UseEntityColor", "ObjColorArg1", "ObjColorArg1Mult", "ObjColorArg2",
                          "ObjColorArg2Mult"})
        if (Lower(k) == Lower(key.c_str()))
            return true;
    return false;
}

int16_t ReadShaderSection(qenShader& shader, const IniFile& ini, const char* section, int depth,
                          std::set<std::string>& visited) {
    // A shader must already exist, since its own argument list decides which entries are looked
    // up. A missing section is no failure: the answer is 1 and the shader keeps its values.
    if (shader.GetHandle() == 0 || !section)
        return 0;
    if (!ini.HasSection(section))
        return 1;
    if (LiShaderIsOpaque(shader.GetHandle())) {
        // A prototype this renderer lacks: every entry is kept as its text, so that writing the
        // shader again gives the same section.
        std::vector<std::string> keys;
        ini.GetSectionEntries(section, keys);
        for (const std::string& key : keys) {
            // WriteShaderSection writes "Class" and "Type" itself, and the colour wrapper writes
            // its own entries. If they were also kept as arguments, the next write would put them
            // out a second time, possibly with old values.
            if (IsWrapperEntry(key))
                continue;
            const std::string value = ini.GetString(section, key.c_str(), std::string());
            LiShaderSetArg(shader.GetHandle(), key.c_str(), LiValue::Text(value.c_str()));
        }
        return 1;
    }
    char name[64];
    int32_t index = -1;
    // For a known prototype the shader's arguments drive the loop, not the section's entries. An
    // entry that names no argument is simply never looked at.
    if (shader.FirstArg(name, sizeof name, &index)) {
        do
            ReadArg(shader, ini, section, name, depth, visited);
        while (shader.NextArg(name, sizeof name, &index));
    }
    return 1;
}

}  // namespace

// ---- texture names -------------------------------------------------------------------------

std::string SHADER_StripTextureFolder(const char* value) {
    const std::string s(value ? value : "");
    // Both separators count whatever the platform: "maps/wood\oak.tif" gives "oak.tif". A value
    // ending in a separator gives an empty string.
    const size_t cut = s.find_last_of("\\/");
    return cut == std::string::npos ? s : s.substr(cut + 1);
}

bool SHADER_ResolveTextureFile(const char* value, std::string* path) {
    std::string name = SHADER_StripTextureFolder(value);
    const size_t first = name.find_first_not_of(" \t");
    const size_t last = name.find_last_not_of(" \t\r\n");
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxTextureName)
        return false;
    FolderDesc desc;
    desc.folderId = kTexturesFolder;
    qenFolder folder(desc);
    std::string found;
    // An existing file is looked for first; otherwise the path it would have is built, so a
    // texture that is not there yet keeps its name. The caller's path is written only on success.
    if (!folder.GetFullName(name, found) && !folder.MakeFullPath(name, found))
        return false;
    *path = found;
    return true;
}

bool SHADER_IsFileNameArg(const char* name) { return name && Lower(name) == "file name"; }

// ---- creation ------------------------------------------------------------------------------

int16_t SHADER_CreateOrOpaque(qenShader& shader, int16_t classNumber, const char* prototype) {
    if (!prototype || !*prototype || classNumber < 1 || classNumber > 8)
        return 0;
    const uint32_t code = kShaderClassCodeBase + static_cast<uint32_t>(classNumber);
    // The lookup comes first because an opaque shader is only for prototypes the renderer can't
    // find. A known prototype goes through the normal Create, and its result is passed on.
    if (LiShaderPrototypeFindFromName(code, prototype))
        return shader.Create(classNumber, prototype);
    const LiHandle opaque = LiShaderCreateOpaque(code, prototype);
    if (!opaque)
        return 0;
    shader.SetHandle(opaque, 1);
    shader.SetOwned(1);
    // The class number is part of the key, so the same prototype name missing from two classes is
    // reported twice, once for each. The insertion tells whether the key is new; a repeated one
    // stays silent.
    const std::string key = std::to_string(classNumber) + "." + prototype;
    if (ReportedPrototypes().insert(key).second) {
        const std::string text = std::string("A shader this renderer does not have is kept unchanged: ") +
                                 SHADER_ClassName(classNumber) + " \"" + prototype + "\"";
        ReportUnknown(text.c_str());
    }
    return 1;
}

void SHADER_ForgetUnknownPrototypes() { ReportedPrototypes().clear(); }

uint32_t SHADER_ArgTypeOf(const qenShader& shader, const char* name) {
    uint32_t type = 0;
    if (shader.GetArgType(name, &type))
        return type;
    // An opaque shader's arguments may be unknown to the wrapper's own type query, so the stored
    // value itself is asked for its type. Without this step such arguments would look untyped, and
    // both the section and the record writer would leave them out.
    LiValue v;
    if (shader.GetHandle() && name && LiShaderGetArg(shader.GetHandle(), name, &v) == kLiOk)
        return v.type;
    return 0;
}

// ---- the wrapper's sections ----------------------------------------------------------------

int16_t qenShader::WriteSection(IniFile& ini, const char* section) { return WriteShaderSection(*this, ini, section, 0); }

int16_t qenShader::ReadSection(const IniFile& ini, const char* section) {
    // The starting section is entered too, so a held shader that points back to the outermost
    // section is caught as a cycle at once.
    std::set<std::string> visited;
    if (section)
        visited.insert(Lower(section));
    return ReadShaderSection(*this, ini, section, 0, visited);
}

const char* qenShader::GetSubShaderSection(const IniFile& ini, const char* argument, const char* parent,
                                           char* buffer, size_t length) {
    // Without a caller's buffer the answer lies in this shared array and holds only until the next
    // such call. The recursive reader and writer pass buffers of their own, because deeper calls
    // would overwrite it.
    static char shared[128];
    if (!buffer || length == 0) {
        buffer = shared;
        length = sizeof shared;
    }
    buffer[0] = 0;
    if (!argument || !parent)
        return buffer;
    // An entry named after the argument in the parent section redirects to another section. With
    // "base" set to "Oak" in "reflectance" the answer is "Oak"; without that entry it is
    // "reflectance.base".
    char redirect[256] = {};
    if (ini.HasSection(parent))
        ini.GetString(parent, argument, "", redirect, sizeof redirect);
    if (redirect[0])
        std::snprintf(buffer, length, "%s", redirect);
    else
        std::snprintf(buffer, length, "%s.%s", parent, argument);
    return buffer;
}

// ---- colour and light ----------------------------------------------------------------------

int16_t qenShaderColor::WriteSection(IniFile& ini, const char* section) {
    if (!section)
        section = SHADER_ClassName(kShaderClassColor);
    // The base call must come first, since it deletes the whole section; entity-colour entries
    // written before it would be lost.
    if (!qenShader::WriteSection(ini, section))
        return 0;
    const int16_t flag = GetUseEntityColor();
    // A flag of 1 is the default and is written as an empty entry, 0 as "FALSE" and other values
    // as "TRUE". ReadSection turns off only for "false" in any case, so an absent or empty entry
    // gives 1.
    ini.SetString(section, "UseEntityColor", flag == 1 ? "" : flag == 0 ? "FALSE" : "TRUE");
    if (flag == 0)
        return 1;
    for (int slot = 1; slot <= 2; ++slot) {
        const std::string key = "ObjColorArg" + std::to_string(slot);
        const char* name = GetObjColorArg(slot);
        ini.SetString(section, key.c_str(), name);
        if (name[0])
            ini.SetDFLOAT(section, (key + "Mult").c_str(), GetObjColorMult(slot));
        else
            ini.SetString(section, (key + "Mult").c_str(), "");
    }
    return 1;
}

int16_t qenShaderColor::ReadSection(const IniFile& ini, const char* section) {
    if (!section)
        section = SHADER_ClassName(kShaderClassColor);
    const std::string use = ini.GetString(section, "UseEntityColor", std::string());
    SetUseEntityColor(Lower(use.c_str()) == "false" ? 0 : 1);
    if (GetUseEntityColor()) {
        for (int slot = 1; slot <= 2; ++slot) {
            const std::string key = "ObjColorArg" + std::to_string(slot);
            char name[32] = {};
            // The current argument name is the fallback, so a section without this key keeps the
            // wrapper's setting.
            ini.GetString(section, key.c_str(), GetObjColorArg(slot), name, sizeof name);
            double mult = GetObjColorMult(slot);
            if (name[0]) {
                bool missing = true;
                mult = ini.GetDFLOAT(section, (key + "Mult").c_str(), 1.0, &missing);
                if (missing)
                    mult = 1.0;
                // The factor is kept within 0 to 1: 1.7 becomes 1, and -0.5 or a NaN becomes 0.
                // The NaN needs its own test because it compares false with everything and would
                // pass both limits.
                if (std::isnan(mult) || mult < 0)
                    mult = 0;
                if (mult > 1)
                    mult = 1;
            }
            SetObjColorArg(slot, name, mult);
        }
    }
    return qenShader::ReadSection(ini, section);
}

int16_t qenShaderLight::ReadSection(const IniFile& ini, const char* section) {
    if (!section)
        section = SHADER_ClassName(kShaderClassLight);
    // The arguments have to be read first, since the flag below is taken from the shader and not
    // from the section.
    const int16_t result = qenShader::ReadSection(ini, section);
    int16_t flag = 0;
    // This keeps the wrapper's flag equal to the shader's "shadows" argument, including a value
    // that came from the prototype and not from the section. A light without that argument gets 0.
    shadows_ = GetArgFlag("shadows", &flag) ? flag : 0;
    return result;
}
