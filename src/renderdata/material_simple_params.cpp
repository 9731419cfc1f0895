// The five simple values of a render material (reflectivity, transparency, roughness, scale,
// texture file): read from and written to the shader argument each edit parameter names, or to
// the parameter's built-in shader and argument when it names none.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/folder_search.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/qen_folder.h"
#include "renderdata/render_material.h"

namespace {

constexpr int kReflectivity = 0;
constexpr int kTransparency = 1;
constexpr int kRoughness = 2;
constexpr int kScale = 3;
constexpr int kTextureFile = 4;

constexpr int16_t kTexturesFolder = 12;
constexpr const char* kDefaultTexture = "MasonryCobble.tga";

// The built-in shader of each parameter: the class read, the prototype made when writing, and
// the language text of the label.
struct SimpleDefault {
    int16_t classNumber;
    const char* prototype;
    uint32_t labelText;
};
constexpr SimpleDefault kDefaults[kMaterialEditParams] = {
    {kShaderClassRefl, "mirror", 2427},
    {kShaderClassTrans, "plain", 2428},
    {kShaderClassDispl, "rough", 2429},
    {kShaderClassTxSpace, "auto axis", 873},
    {kShaderClassColor, "wrapped image", 2430},
};

// The shader a getter reads: the parameter's own class when it names an argument of a
// material class, else the built-in one.
const qenShader* ReadShader(const qenRenderMaterial& m, int index) {
    const MaterialEditParam& p = m.EditParam(index);
    const int16_t cls = p.argName[0] && IsMaterialShaderClass(static_cast<int16_t>(p.argShClass))
                            ? static_cast<int16_t>(p.argShClass)
                            : kDefaults[index].classNumber;
    return m.GetShader(cls);
}

// The common frame of the number getters: the preset stands when there is no shader; the named
// argument wins over the built-in reading.
template <typename FromArg, typename ReadDefault>
int16_t GetNumber(const qenRenderMaterial& m, int index, double preset, double* value, FromArg fromArg,
                  ReadDefault readDefault) {
    const MaterialEditParam& p = m.EditParam(index);
    if (!p.enable || !value)
        return 0;
    *value = preset;
    const qenShader* shader = ReadShader(m, index);
    if (!shader)
        return 1;
    double v = 0.0;
    if (p.argName[0] && shader->GetArgAsDouble(p.argName, &v)) {
        *value = fromArg(v);
        return 1;
    }
    return readDefault(*shader, value);
}

double Same(double v) { return v; }

// The mean of two arguments when both can be read.
int16_t Mean(const qenShader& s, const char* a, const char* b, double* value) {
    double x = 0.0, y = 0.0;
    if (!s.GetArgAsDouble(a, &x) || !s.GetArgAsDouble(b, &y))
        return 0;
    *value = (x + y) / 2.0;
    return 1;
}

}  // namespace

template <typename WriteDefault>
int16_t qenRenderMaterial::SetSimple(int index, double value, const char* text, WriteDefault writeDefault) {
    const MaterialEditParam& p = edit_[index];
    const int16_t cls = static_cast<int16_t>(p.argShClass);
    bool created = false;
    qenShader* shader = p.argShType[0] ? GetOrCreateShader(cls, p.argShType, &created) : GetShader(cls);
    if (!shader && p.argName[0])
        shader = GetShader(kDefaults[index].classNumber);
    int16_t stored = 0;
    if (shader && p.argName[0])
        stored = text ? shader->SetArgString(p.argName, text) : shader->SetArgValue(p.argName, value);
    if (!stored)
        shader = writeDefault();
    if (!shader)
        return 0;
    // Installed again so that the renderer material sees the change. A wrapper made above is
    // already in its slot (GetOrCreateShader installs it), so a failure here leaves it owned
    // by the material.
    return ReplaceShader(shader);
}

const char* qenRenderMaterial::SimpleLabel(int index) const {
    if (edit_[index].label[0])
        return edit_[index].label;
    return gIString ? gIString->GetString(kDefaults[index].labelText) : "";
}

// ---- reflectivity --------------------------------------------------------------------------

int16_t qenRenderMaterial::GetReflectivity(double* value) const {
    return GetNumber(*this, kReflectivity, 0.0, value, Same,
                     [](const qenShader& s, double* v) { return s.GetArgAsDouble("mirror factor", v); });
}

int16_t qenRenderMaterial::SetReflectivity(double value) {
    return SetSimple(kReflectivity, value, nullptr, [&]() -> qenShader* {
        // From now on the parameter names the mirror's factor.
        MaterialEditParam& p = edit_[kReflectivity];
        p.argShClass = kShaderClassRefl;
        std::snprintf(p.argShType, sizeof p.argShType, "%s", "mirror");
        std::snprintf(p.argName, sizeof p.argName, "%s", "mirror factor");
        qenShader* shader = GetOrCreateShader(kShaderClassRefl, "mirror", nullptr);
        if (shader) {
            // Another reflectance keeps its place and takes whichever factors it has.
            shader->SetArgValue("ambient factor", 1.0);
            shader->SetArgValue("diffuse factor", 1.0);
            shader->SetArgValue("specular factor", 1.0);
            shader->SetArgValue("mirror factor", value);
        }
        return shader;
    });
}

// ---- transparency --------------------------------------------------------------------------

int16_t qenRenderMaterial::GetTransparency(double* value) const {
    // The renderer's transparency colour says how clear a surface is (black opaque, white
    // clear), so the value is its mean as it stands, labelled or not.
    return GetNumber(*this, kTransparency, 0.0, value, Same, [](const qenShader& s, double* v) -> int16_t {
        double r = 0.0, g = 0.0, b = 0.0;
        if (!s.GetArgColourReal("colour", &r, &g, &b))
            return 0;
        *v = (r + g + b) / 3.0;
        return 1;
    });
}

int16_t qenRenderMaterial::SetTransparency(double value) {
    if (!edit_[kTransparency].label[0])
        value = value > 1.0 ? 1.0 : value < 0.0 ? 0.0 : value;
    return SetSimple(kTransparency, value, nullptr, [&]() -> qenShader* {
        qenShader* shader = GetOrCreateShader(kShaderClassTrans, "plain", nullptr);
        if (shader)
            shader->SetArgColourReal("colour", value, value, value);
        return shader;
    });
}

// ---- roughness -----------------------------------------------------------------------------

int16_t qenRenderMaterial::GetRoughness(double* value) const {
    return GetNumber(*this, kRoughness, 0.0, value, Same, [](const qenShader& s, double* v) -> int16_t {
        if (s.GetArgAsDouble("amplitude", v))
            return 1;
        return Mean(s, "casting amplitude", "dented amplitude", v);
    });
}

int16_t qenRenderMaterial::SetRoughness(double value) {
    return SetSimple(kRoughness, value, nullptr, [&]() -> qenShader* {
        qenShader* shader = GetOrCreateShader(kShaderClassDispl, "rough", nullptr);
        if (shader)
            shader->SetArgValue("amplitude", value);
        return shader;
    });
}

// ---- scale ---------------------------------------------------------------------------------

int16_t qenRenderMaterial::GetScale(double* value) const {
    return GetNumber(*this, kScale, 1.0, value, Same, [](const qenShader& s, double* v) -> int16_t {
        if (s.GetArgAsDouble("scale", v))
            return 1;
        if (Mean(s, "scale around axis", "scale along axis", v))
            return 1;
        return Mean(s, "latitude scale", "longitude scale", v);
    });
}

int16_t qenRenderMaterial::SetScale(double value) {
    return SetSimple(kScale, value, nullptr, [&]() -> qenShader* {
        qenShader* shader = GetOrCreateShader(kShaderClassTxSpace, "auto axis", nullptr);
        if (shader)
            shader->SetArgValue("scale", value);
        return shader;
    });
}

// ---- texture file --------------------------------------------------------------------------

int16_t qenRenderMaterial::GetTextureFile(char* buffer, size_t length) const {
    const MaterialEditParam& p = edit_[kTextureFile];
    if (!p.enable || !buffer || length == 0)
        return 0;
    buffer[0] = 0;
    const qenShader* shader = ReadShader(*this, kTextureFile);
    if (!shader)
        return 1;
    // The whole path is read first, so that a short buffer still gets the start of the name.
    char path[1024] = {};
    if (!(p.argName[0] && shader->GetArgString(p.argName, path, sizeof path)) &&
        !shader->GetArgString("file name", path, sizeof path))
        return 0;
    // Only the name: stored paths may carry either separator.
    const char* last = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/')
            last = c + 1;
    std::snprintf(buffer, length, "%s", last);
    return 1;
}

int16_t qenRenderMaterial::SetTextureFile(const char* name) {
    const char* wanted = name ? name : kDefaultTexture;
    std::string path;
    if (std::strchr(wanted, '\\') || std::strchr(wanted, '/')) {
        path = wanted;
    } else {
        FolderDesc desc;
        desc.folderId = kTexturesFolder;
        qenFolder folder(desc);
        if (!*wanted || !folder.GetFullName(wanted, path)) {
            // A name the textures folder does not hold changes nothing.
            LOGGER_Assert("qenRenderMaterial::folder.GetFullName(Txt, s)", __FILE__, __LINE__);
            return 0;
        }
    }
    return SetSimple(kTextureFile, 0.0, path.c_str(), [&]() -> qenShader* {
        // An existing colour shader takes the name only when it has a file name.
        qenShader* shader = GetOrCreateShader(kShaderClassColor, "wrapped image", nullptr);
        if (shader)
            shader->SetArgString("file name", path.c_str());
        return shader;
    });
}

// ---- labels --------------------------------------------------------------------------------

const char* qenRenderMaterial::GetReflectivityLabel() const { return SimpleLabel(kReflectivity); }
const char* qenRenderMaterial::GetTransparencyLabel() const { return SimpleLabel(kTransparency); }
const char* qenRenderMaterial::GetRoughnessLabel() const { return SimpleLabel(kRoughness); }
const char* qenRenderMaterial::GetScaleLabel() const { return SimpleLabel(kScale); }
const char* qenRenderMaterial::GetTextureFileLabel() const { return SimpleLabel(kTextureFile); }
