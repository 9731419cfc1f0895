// Render materials: the five shader slots and their renderer material, the .dsm sections, the
// document record, copies that keep the renderer material, the decal's colour stand-in, the
// default material file and the material library.
#include "renderdata/render_material.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include <type_traits>

#include "base/ds_line_font.h"
#include "base/folder_search.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "base/qen_folder.h"
#include "document/stream/document_stream.h"
#include "raytrace/li_primitive.h"
#include "raytrace/li_shader.h"
#include "renderdata/material_preview_params.h"
#include "renderdata/render_decal.h"
#include "renderdata/render_settings.h"
#include "renderdata/shader_ini.h"
#include "renderdata/shader_record.h"

using namespace rt;

namespace {

// The index is the only tie between a section and its parameter: entry i goes with edit_[i] in
// both ReadSpecFile and WriteSpecFile. The document record stores the same parameters by position
// without names, so a changed order here would give old files and old records different meanings.
constexpr const char* kEditSections[kMaterialEditParams] = {"EditReflectivity", "EditTransparency", "EditRoughness",
                                                            "EditScale", "EditTextureFile"};

void Assert(const std::string& text) { LOGGER_Assert(text.c_str(), __FILE__, __LINE__); }

// Text longer than the field is cut to size - 1 characters and still terminated; null is stored as
// an empty string.
void CopyText(char* into, size_t size, const char* text) { std::snprintf(into, size, "%s", text ? text : ""); }

// A value made only of spaces and tabs comes back empty, so the callers' tests for a missing name
// catch it too. Trailing blanks stay.
std::string TrimLeading(const std::string& s) {
    const size_t at = s.find_first_not_of(" \t");
    return at == std::string::npos ? std::string() : s.substr(at);
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// 0 lies outside the range on purpose of the callers' tests: ReadRecord stores it for a parameter
// without a class.
bool IsMaterialShaderClass(int16_t classNumber) { return classNumber >= 1 && classNumber <= 5; }

const char* MATERIAL_EditSection(int index) {
    return index >= 0 && index < kMaterialEditParams ? kEditSections[index] : nullptr;
}

// Reading stops at the first thing that is missing, and what was read so far stays. With ArgName
// but no ArgShClass, the name and label are kept and the class stays at its default. A class name
// that maps outside 1 to 5 instead resets the whole parameter.
void MATERIAL_ReadEditParam(const IniFile& ini, const char* section, MaterialEditParam* p) {
    *p = MaterialEditParam();
    // A missing key counts as enabled, which is why the writer puts the key down only for a
    // disabled parameter.
    p->enable = ini.GetBOOL(section, "Enable", true) ? 1 : 0;
    if (!p->enable)
        return;
    CopyText(p->argName, sizeof p->argName, TrimLeading(ini.GetString(section, "ArgName", std::string())).c_str());
    CopyText(p->label, sizeof p->label, ini.GetString(section, "Label", std::string()).c_str());
    if (!p->argName[0])
        return;
    const std::string cls = TrimLeading(ini.GetString(section, "ArgShClass", std::string()));
    if (cls.empty())
        return;
    CopyText(p->argShType, sizeof p->argShType, ini.GetString(section, "ArgShType", std::string()).c_str());
    p->argShClass = SHADER_ClassFromName(cls.c_str());
    // Name, label and type are already filled in here, so the whole parameter is reset rather than
    // left pointing at a class that does not exist.
    if (!IsMaterialShaderClass(static_cast<int16_t>(p->argShClass)))
        *p = MaterialEditParam();
}

// Three forms can result: a disabled parameter leaves a section with only Enable, one without an
// argument name leaves no section, and the others get their name, followed by class, type and
// label if the class is valid.
void MATERIAL_WriteEditParam(IniFile& ini, const char* section, const MaterialEditParam& p) {
    // Keys of an earlier parameter must not survive: an old Enable=0 would switch off the one
    // written now.
    ini.DeleteSection(section);
    if (!p.enable) {
        ini.SetBOOL(section, "Enable", 0);
        return;
    }
    if (!p.argName[0])
        return;
    ini.SetString(section, "ArgName", p.argName);
    if (IsMaterialShaderClass(static_cast<int16_t>(p.argShClass))) {
        ini.SetString(section, "ArgShClass", SHADER_ClassName(static_cast<int16_t>(p.argShClass)));
        ini.SetString(section, "ArgShType", p.argShType);
        ini.SetString(section, "Label", p.label);
    }
}

// ---- the material spec ---------------------------------------------------------------------

qenMaterialSpec::qenMaterialSpec(const char* path) : qenRenderSpec(kSpecKindMaterial, path, "Material") {}

qenMaterialSpec::qenMaterialSpec(const qenRenderSpec& other) : qenRenderSpec(kSpecKindMaterial, nullptr, "Material") {
    CopyValues(other);
}

// Without a path there is no file to take shaders from, so only the base part is written.
// Otherwise the whole material is loaded from path_, given this spec's flags and written to the
// target.
int16_t qenMaterialSpec::WriteSpecFile(const char* path, const char* category, const char* name) {
    if (path_.empty())
        return qenRenderSpec::WriteSpecFile(path, category, name);
    // The library lists light specs; the file's shaders come from the material it describes.
    qenRenderMaterial material(path_.c_str());
    // Init gives up the renderer material when the file cannot be read, so a failed load ends
    // here, before the target is touched.
    if (!material.GetMaterialHandle())
        return 0;
    // The loaded material carries the flags from its file; those of this spec, which may have been
    // changed since, have to win.
    material.SetSysDefined(sysDefined_);
    material.SetImgAllowed(imgAllowed_);
    if (!material.WriteSpecFile(path, category ? category : category_.c_str(), name ? name : name_.c_str()))
        return 0;
    // The spec takes its values back from the material, so it agrees with what has just been
    // written.
    CopyValues(material);
    return 1;
}

// The answer says only that there was a path to load. Whether loading worked shows in the
// material's handle, which is 0 after a failed Init.
int16_t qenMaterialSpec::InitRenderMaterial(qenRenderMaterial& material) {
    if (path_.empty())
        return 0;
    material.Init(path_.c_str());
    return 1;
}

// ---- the live material ---------------------------------------------------------------------

qenRenderMaterial::qenRenderMaterial(const char* path) : qenMaterialSpec(nullptr) { Init(path); }

// Only the path is taken from the spec: the values and shaders are read afresh from its file, so
// changes made to the spec in memory do not carry over.
qenRenderMaterial::qenRenderMaterial(const qenRenderSpec& spec) : qenMaterialSpec(nullptr) { Init(spec.GetPath()); }

// Assignment works on the existing slots, so they must already be null when the body runs;
// CopySlot would otherwise assign through or delete a wild pointer.
qenRenderMaterial::qenRenderMaterial(const qenRenderMaterial& other) : qenMaterialSpec(nullptr) { *this = other; }

qenRenderMaterial::~qenRenderMaterial() { Release(); }

// Only forgets the pointers and frees nothing, so it belongs after the shaders have been deleted.
void qenRenderMaterial::Empty() {
    refl_ = nullptr;
    trans_ = nullptr;
    displ_ = nullptr;
    color_ = nullptr;
    txSpace_ = nullptr;
}

// Frees everything the material owns and leaves a state that can be released again or filled by
// Init. The edit parameters and preview shape are reset as well, so nothing of one file leaks into
// the next.
void qenRenderMaterial::Release() {
    delete refl_;
    delete trans_;
    delete displ_;
    delete color_;
    delete txSpace_;
    Empty();
    if (material_)
        LiMaterialDestroy(material_);
    material_ = 0;
    for (MaterialEditParam& p : edit_)
        p = MaterialEditParam();
    previewShape_.clear();
}

// The path has three cases. Null gives a bare renderer material without shaders, an empty string
// gives one with the default shaders, and a file name gives the file's shaders with defaults in
// the slots it left open. If reading fails the handle ends at 0, and the other methods use that to
// refuse work.
void qenRenderMaterial::Init(const char* path) {
    Release();
    material_ = LiMaterialCreate();
    if (!material_) {
        Assert("qenRenderMaterialInit.LiMaterialCreate() failed");
        return;
    }
    if (path && *path && !ReadSpecFile(path)) {
        Assert("qenRenderMaterialInit.ReadSpecFile() failed");
        LiMaterialDestroy(material_);
        material_ = 0;
        return;
    }
    // The pointer alone is tested, so an empty path gets defaults too while null does not.
    if (path)
        CreateDefaultShaders();
}

// Only empty slots are filled, so shaders read from a file stay as they are. A shader that cannot
// be installed is deleted here, because ownership passes to the material only on success. Texture
// space gets no default and may stay null.
void qenRenderMaterial::CreateDefaultShaders() {
    if (!refl_) {
        auto* s = new qenShaderRefl("mirror");
        if (!SetShaderRefl(s)) {
            delete s;
        } else {
            s->SetArgValue("ambient factor", 1.0);
            s->SetArgValue("diffuse factor", 1.0);
            s->SetArgValue("specular factor", 1.0);
            s->SetArgValue("mirror factor", 0.0);
            s->SetArgValue("roughness", 0.0);
        }
    }
    if (!trans_) {
        auto* s = new qenShaderTrans("plain");
        if (!SetShaderTrans(s))
            delete s;
        else
            s->SetArgColourReal("colour", 0, 0, 0);  // this renderer's plain colour is how clear: opaque
    }
    if (!displ_) {
        auto* s = new qenShaderDispl("rough");
        if (!SetShaderDispl(s))
            delete s;
        else
            s->SetArgValue("amplitude", 0.0);
    }
    if (!color_) {
        auto* s = new qenShaderColor("plain");
        if (!SetShaderColor(s))
            delete s;
        else
            s->SetArgColourReal("colour", 0, 0, 0);  // this renderer's plain colour is how clear: opaque
    }
}

// Wires a shader into the renderer material and touches neither the slots nor ownership. That lets
// ApplyColourShader wire in a shader that belongs to a decal. Each refusal is logged and answers
// 0.
int16_t qenRenderMaterial::_SetShader(int16_t classNumber, qenShader* shader) {
    if (!material_) {
        Assert("_SetShader(_Material == NIL)");
        return 0;
    }
    if (!shader) {
        Assert("_SetShader(pShader == NIL)");
        return 0;
    }
    // The renderer call below is given only a handle and no class, so a shader meant for another
    // slot has to be stopped here.
    if (!shader->IsClass(classNumber)) {
        Assert("_SetShader.IsClassId() failed");
        return 0;
    }
    if (!shader->GetHandle()) {
        Assert("_SetShader.GetShPtr() failed");
        return 0;
    }
    if (LiMaterialSetShader(material_, shader->GetHandle()) != kLiOk) {
        Assert("_SetShader.LiMaterialSetShader() failed");
        return 0;
    }
    return 1;
}

// Common path of the five setters. On success the material owns the new shader, and the old one is
// deleted or, if previous is given, handed to the caller. On failure the slot is unchanged and the
// caller still owns the shader. Null is refused for the four renderer classes, but it clears the
// texture space slot.
template <typename T>
int16_t qenRenderMaterial::Install(int16_t classNumber, T*& slot, T* shader, T** previous) {
    // Texture space is not part of the renderer material; ApplyToPrimitive sets it on the
    // primitive. For the others the wiring comes first, so that a refusal leaves the old shader in
    // its slot.
    if (classNumber != kShaderClassTxSpace && !_SetShader(classNumber, shader))
        return 0;
    // Installing the shader that already sits in the slot must not delete it, hence the comparison
    // in the other branch.
    if (previous)
        *previous = slot;
    else if (slot && slot != shader)
        delete slot;
    slot = shader;
    return 1;
}

int16_t qenRenderMaterial::SetShaderRefl(qenShaderRefl* s, qenShaderRefl** prev) {
    return Install(kShaderClassRefl, refl_, s, prev);
}
int16_t qenRenderMaterial::SetShaderColor(qenShaderColor* s, qenShaderColor** prev) {
    return Install(kShaderClassColor, color_, s, prev);
}
int16_t qenRenderMaterial::SetShaderTrans(qenShaderTrans* s, qenShaderTrans** prev) {
    return Install(kShaderClassTrans, trans_, s, prev);
}
int16_t qenRenderMaterial::SetShaderDispl(qenShaderDispl* s, qenShaderDispl** prev) {
    return Install(kShaderClassDispl, displ_, s, prev);
}
int16_t qenRenderMaterial::SetShaderTxSpace(qenShaderTxSpace* s, qenShaderTxSpace** prev) {
    return Install(kShaderClassTxSpace, txSpace_, s, prev);
}

// The slot is chosen by the shader's own class, and the casts rely on GetClass matching the real
// type. A null shader or an unknown class answers 0 and leaves previous as it was.
int16_t qenRenderMaterial::ReplaceShader(qenShader* shader, qenShader** previous) {
    if (!shader)
        return 0;
    const auto put = [&](auto* typed, auto setter) -> int16_t {
        using T = std::remove_pointer_t<decltype(typed)>;
        // The typed setters want a T**, to which a qenShader** does not convert, so the old shader
        // passes through a local of the exact type.
        T* old = nullptr;
        const int16_t ok = (this->*setter)(typed, previous ? &old : nullptr);
        if (ok && previous)
            *previous = old;
        return ok;
    };
    switch (shader->GetClass()) {
    case kShaderClassColor: return put(static_cast<qenShaderColor*>(shader), &qenRenderMaterial::SetShaderColor);
    case kShaderClassRefl: return put(static_cast<qenShaderRefl*>(shader), &qenRenderMaterial::SetShaderRefl);
    case kShaderClassTrans: return put(static_cast<qenShaderTrans*>(shader), &qenRenderMaterial::SetShaderTrans);
    case kShaderClassDispl: return put(static_cast<qenShaderDispl*>(shader), &qenRenderMaterial::SetShaderDispl);
    case kShaderClassTxSpace: return put(static_cast<qenShaderTxSpace*>(shader), &qenRenderMaterial::SetShaderTxSpace);
    default: return 0;
    }
}

// The material keeps ownership of the shader it answers. An empty slot and an unknown class both
// give null.
qenShader* qenRenderMaterial::GetShader(int16_t classNumber) const {
    switch (classNumber) {
    case kShaderClassColor: return color_;
    case kShaderClassRefl: return refl_;
    case kShaderClassTrans: return trans_;
    case kShaderClassDispl: return displ_;
    case kShaderClassTxSpace: return txSpace_;
    default: return nullptr;
    }
}

// The caller owns the result. Whether the renderer accepted the prototype is not tested here; for
// the four renderer classes _SetShader finds out from the handle.
qenShader* qenRenderMaterial::CreateShader(int16_t classNumber, const char* prototype) {
    if (!prototype)
        return nullptr;
    switch (classNumber) {
    case kShaderClassColor: return new qenShaderColor(prototype);
    case kShaderClassRefl: return new qenShaderRefl(prototype);
    case kShaderClassTrans: return new qenShaderTrans(prototype);
    case kShaderClassDispl: return new qenShaderDispl(prototype);
    case kShaderClassTxSpace: return new qenShaderTxSpace(prototype);
    default: return nullptr;
    }
}

// A shader already in the slot is answered whatever its prototype, so the prototype counts only
// for an empty slot. The created flag has a meaning only when a shader is returned.
qenShader* qenRenderMaterial::GetOrCreateShader(int16_t classNumber, const char* prototype, bool* created) {
    if (created)
        *created = false;
    if (qenShader* present = GetShader(classNumber))
        return present;
    qenShader* made = CreateShader(classNumber, prototype);
    if (!made)
        return nullptr;
    if (created)
        *created = true;
    if (!ReplaceShader(made)) {
        delete made;
        return nullptr;
    }
    return made;
}

// Without previous the old shader is deleted once the new one is in place; with it, the caller
// takes the old one over. If the new one is refused, the old one stays.
int16_t qenRenderMaterial::CreateAndReplaceShader(int16_t classNumber, const char* prototype, qenShader** previous) {
    qenShader* made = CreateShader(classNumber, prototype);
    if (!made)
        return 0;
    const int16_t ok = ReplaceShader(made, previous);
    if (!ok)
        delete made;
    return ok;
}

// ---- the spec file -------------------------------------------------------------------------

namespace {

// Builds one shader from its section and gives it to the caller, or null. An empty type means the
// material does not use this slot and is not logged; a shader that cannot be created or read is.
template <typename T>
T* ReadSlot(const IniFile& ini, const char* section, const char* defaultType, const char* label,
            const std::string& full) {
    T* shader = new T();
    char type[64] = {};
    ini.GetString(section, "Type", defaultType, type, sizeof type);
    if (!type[0]) {
        delete shader;
        return nullptr;
    }
    if (!SHADER_CreateOrOpaque(*shader, T::kClass, type)) {
        LOGGER_Assert((std::string(label) + ".Create (" + full + ") failed").c_str(), __FILE__, __LINE__);
        delete shader;
        return nullptr;
    }
    if (!shader->ReadSection(ini, section)) {
        LOGGER_Assert((std::string(label) + ".LoadShaderArgsIni (" + full + ") failed").c_str(), __FILE__, __LINE__);
        delete shader;
        return nullptr;
    }
    return shader;
}

}  // namespace

// Answers 1 only if at least one shader reached the renderer material, so material_ must exist
// beforehand. A section without a type leaves its slot alone, which is why Init releases
// everything before reading.
int16_t qenRenderMaterial::ReadSpecFile(const char* path) {
    if (!path)
        return 0;
    if (!qenRenderSpec::ReadSpecFile(path))
        return 0;
    IniFile ini(path, false);
    const std::string full = GetFullName();
    int16_t filled = 0;
    // Takes over the shader from ReadSlot: the setter owns it on success, and it is deleted here
    // on failure. One bad section therefore does not stop the rest.
    const auto take = [&](auto* shader, auto setter, const char* installer) {
        if (!shader)
            return;
        if (!(this->*setter)(shader, nullptr)) {
            Assert(std::string(installer) + " (" + full + ") failed");
            delete shader;
            return;
        }
        // A texture space never reaches the renderer material, so a file that yields nothing else
        // does not count as read.
        if (!shader->IsClass(kShaderClassTxSpace))
            filled = 1;
    };
    take(ReadSlot<qenShaderRefl>(ini, "Reflectance", "", "Refl", full), &qenRenderMaterial::SetShaderRefl,
         "SetShaderRefl");
    take(ReadSlot<qenShaderTrans>(ini, "Transparency", "", "Trans", full), &qenRenderMaterial::SetShaderTrans,
         "SetShaderTrans");
    take(ReadSlot<qenShaderDispl>(ini, "Displacement", "", "Displ", full), &qenRenderMaterial::SetShaderDispl,
         "SetShaderDispl");
    // The only slot with a default type: a file without a colour type still gets "plain", which is
    // enough to count as filled.
    take(ReadSlot<qenShaderColor>(ini, "Color", "plain", "Color", full), &qenRenderMaterial::SetShaderColor,
         "SetShaderColor");
    take(ReadSlot<qenShaderTxSpace>(ini, "TextureSpace", "", "TxSpace", full), &qenRenderMaterial::SetShaderTxSpace,
         "SetShaderTxSpace");
    for (int i = 0; i < kMaterialEditParams; ++i)
        MATERIAL_ReadEditParam(ini, kEditSections[i], &edit_[i]);
    previewShape_ = ini.GetString("Preview", "Shape", std::string());
    return filled;
}

int16_t qenRenderMaterial::WriteSpecFile(const char* path, const char* category, const char* name) {
    if (!qenRenderSpec::WriteSpecFile(path, category, name))
        return 0;
    // Opened from path_ after the base class has written its part, and not from the argument;
    // category_ below is likewise the member.
    IniFile ini(path_);
    // Runs twice with different prefixes: "" writes "Reflectance", "Preview" writes
    // "PreviewReflectance". Empty slots write nothing.
    const auto shaders = [&](const char* prefix) {
        const std::string p = prefix;
        if (refl_)
            refl_->WriteSection(ini, (p + "Reflectance").c_str());
        if (color_)
            color_->WriteSection(ini, (p + "Color").c_str());
        if (trans_)
            trans_->WriteSection(ini, (p + "Transparency").c_str());
        if (displ_)
            displ_->WriteSection(ini, (p + "Displacement").c_str());
        if (txSpace_)
            txSpace_->WriteSection(ini, (p + "TextureSpace").c_str());
    };
    shaders("");
    // The preview scene of the category; a preview shader section below replaces its entries.
    CPreviewSectionInfo preview;
    preview.SetShape(previewShape_.c_str());
    InitPreviewParameters(preview, category_.c_str());
    std::string section, key, value;
    for (int32_t i = 0; preview.GetAt(i, &section, &key, &value); ++i)
        ini.SetString(section.c_str(), key.c_str(), value);
    shaders("Preview");
    for (int i = 0; i < kMaterialEditParams; ++i)
        MATERIAL_WriteEditParam(ini, kEditSections[i], edit_[i]);
    return 1;
}

// ---- the document record -------------------------------------------------------------------

int16_t qenRenderMaterial::WriteRecord(DocumentStream* s, uint8_t type, int32_t documentVersion) {
    // Document version 8 gives format 2 and version 9 gives format 4. The fields that follow are
    // the same for both, and ReadRecord treats the two alike; only format 3 carries extra data.
    STRM_WriteShort(s, type, documentVersion > 8 ? 4 : 2);
    // A presence flag precedes each shader, so an empty slot costs one value and the reader knows
    // whether a shader record follows.
    const auto slot = [&](qenShader* shader, bool colour) {
        STRM_WriteHex32(s, type, shader ? 1u : 0u);
        if (!shader)
            return;
        if (colour)
            SHADER_WriteColorRecord(*static_cast<qenShaderColor*>(shader), s, type);
        else
            SHADER_WriteWrapperRecord(*shader, s, type);
    };
    // The slots carry no names in the stream, so this order must match the one in ReadRecord.
    slot(refl_, false);
    slot(color_, true);
    slot(trans_, false);
    slot(displ_, false);
    slot(txSpace_, false);
    for (const MaterialEditParam& p : edit_) {
        STRM_WriteString(s, type, p.argName);
        STRM_WriteString(s, type, p.argShType);
        // The enable flag has no field of its own: -1 stands for disabled. A disabled parameter of
        // class 2 is written as -1 and read back as disabled with class 0.
        STRM_WriteLong(s, type, p.enable ? p.argShClass : -1);
        STRM_WriteString(s, type, p.label);
    }
    return 101;
}

// Answers 100 when the format is below 1 or the stream fails by the end of the shaders, 102 when
// no slot holds a shader afterwards, and 101 otherwise. Slots filled before the call count as
// held, since an absent shader leaves its slot alone.
int16_t qenRenderMaterial::ReadRecord(DocumentStream* s, uint8_t type) {
    const int16_t format = STRM_ReadShort(s, type);
    if (format < 1 || s->LastReadFailed())
        return 100;
    // Reads into the shader already held, or into a new one if the slot is empty. The failure test
    // after the flag keeps a broken stream from creating shaders.
    const auto slot = [&](auto*& held, bool install) {
        using T = std::remove_reference_t<decltype(*held)>;
        const uint32_t present = STRM_ReadHex32(s, type);
        if (!present || s->LastReadFailed())
            return;
        if (!held)
            held = new T();
        // The colour shader has its own record form, paired with the one WriteRecord uses for it;
        // the other four share the wrapper form.
        if constexpr (std::is_same_v<T, qenShaderColor>)
            SHADER_ReadColorRecord(*held, s, type);
        else
            SHADER_ReadWrapperRecord(*held, s, type);
        // A shader without a handle stays in its slot but is not wired, as _SetShader would only
        // refuse it and log.
        if (install && held->GetHandle())
            _SetShader(T::kClass, held);
    };
    slot(refl_, true);
    slot(color_, true);
    slot(trans_, true);
    slot(displ_, true);
    slot(txSpace_, false);
    // The second reflectance must be read although it is dropped: the flag and the edit parameters
    // behind it would otherwise be read from the wrong place.
    if (format == 3) {
        qenShaderRefl* old = nullptr;
        slot(old, false);
        delete old;  // kept by old documents, used by nothing
        oldFormat_ = STRM_ReadBool(s, type) != 0;
    }
    if (s->LastReadFailed())
        return 100;
    const bool any = refl_ || color_ || trans_ || displ_ || txSpace_;
    if (!any)
        return 102;
    // Format 1 ends after the shaders, so the edit parameters keep the values they had.
    if (format >= 2) {
        for (MaterialEditParam& p : edit_) {
            p = MaterialEditParam();
            STRM_ReadString(s, type, p.argName, sizeof p.argName);
            STRM_ReadString(s, type, p.argShType, sizeof p.argShType);
            const int32_t cls = STRM_ReadLong(s, type);
            STRM_ReadString(s, type, p.label, sizeof p.label);
            p.enable = cls != -1 ? 1 : 0;
            p.argShClass = cls == -1 ? 0 : cls;
        }
    }
    return 101;
}

// ---- copies --------------------------------------------------------------------------------

template <typename T>
void qenRenderMaterial::CopySlot(T*& mine, const T* theirs) {
    // With a shader on both sides the values are assigned into the existing object, so pointers
    // got from GetShader stay valid. Null on both sides needs no work.
    if (mine && theirs) {
        *mine = *theirs;
    } else if (mine) {
        // The renderer material keeps its hold on the old shader until it is given another.
        delete mine;
        // InstallSlots goes by these pointers, so a deleted shader has to leave null behind.
        mine = nullptr;
    } else if (theirs) {
        mine = new T(*theirs);
    }
}

// Needed after each copy, since a copied shader may have a new handle and a new renderer material
// has no shaders yet. Refusals are logged by _SetShader and not passed on. Texture space is left
// out, as in Install.
void qenRenderMaterial::InstallSlots() {
    if (refl_)
        _SetShader(kShaderClassRefl, refl_);
    if (trans_)
        _SetShader(kShaderClassTrans, trans_);
    if (displ_)
        _SetShader(kShaderClassDispl, displ_);
    if (color_)
        _SetShader(kShaderClassColor, color_);
}

// Always replaces the renderer material, even if the other one has none, so a handle fetched
// earlier is no longer valid. CopySettings is the way to keep it.
qenRenderMaterial& qenRenderMaterial::operator=(const qenRenderMaterial& other) {
    if (this == &other)
        return *this;
    CopyValues(other);
    for (int i = 0; i < kMaterialEditParams; ++i)
        edit_[i] = other.edit_[i];
    previewShape_ = other.previewShape_;
    if (material_)
        LiMaterialDestroy(material_);
    material_ = LiMaterialCreate();
    if (!material_) {
        Assert("qenRenderMaterial.operator=.LiMaterialCreate() failed");
        // Without a renderer material the shaders could not be wired, so they are dropped; the
        // spec values and edit parameters copied above remain.
        delete refl_;
        delete trans_;
        delete displ_;
        delete color_;
        delete txSpace_;
        Empty();
        return *this;
    }
    CopySlot(refl_, other.refl_);
    CopySlot(trans_, other.trans_);
    CopySlot(displ_, other.displ_);
    CopySlot(color_, other.color_);
    CopySlot(txSpace_, other.txSpace_);
    InstallSlots();
    return *this;
}

// Copies into the existing renderer material, so its handle stays the same and primitives that
// already use it keep their material. Without a renderer material only the spec values, edit
// parameters and preview shape are copied.
void qenRenderMaterial::CopySettings(const qenRenderMaterial& other) {
    if (this == &other)
        return;
    CopyValues(other);
    for (int i = 0; i < kMaterialEditParams; ++i)
        edit_[i] = other.edit_[i];
    previewShape_ = other.previewShape_;
    if (!material_)
        return;
    CopySlot(refl_, other.refl_);
    CopySlot(trans_, other.trans_);
    CopySlot(displ_, other.displ_);
    CopySlot(color_, other.color_);
    CopySlot(txSpace_, other.txSpace_);
    InstallSlots();
}

// ---- colour --------------------------------------------------------------------------------

int16_t qenRenderMaterial::ApplyColourShader(qenRenderDecal* decal) {
    // Null undoes a decal: the material's own colour shader, still in color_, is wired back in. An
    // empty slot answers 0.
    if (!decal)
        return _SetShader(kShaderClassColor, color_);
    // The renderer is asked for its current shader instead of color_, so decals stack: with A
    // applied first and then B, B is drawn over A's outer shader, which is drawn over the
    // material's colour.
    const LiHandle current = material_ ? LiMaterialGetShader(material_, kShaderClassCodeBase + kShaderClassColor) : 0;
    if (!current)
        return 0;
    qenShaderColor& outer = decal->OuterShader();
    if (current == outer.GetHandle())
        return 1;  // already drawn over this material: wiring it onto itself would loop
    // A temporary wrapper around a shader that belongs to someone else. It is marked as not owned
    // so that its end at the close of this function does not free the handle.
    qenShaderColor base;
    base.SetHandle(current, 0);
    base.SetOwned(0);
    if (!decal->SetBaseColour(base))
        return 0;
    // Only the wiring changes. color_ keeps the material's own shader, and the outer one stays
    // with the decal.
    return _SetShader(kShaderClassColor, &outer);
}

// 0 means off, but also that there is no renderer material or colour shader to ask.
int16_t qenRenderMaterial::UsesEntityColour() const { return material_ && color_ ? color_->GetUseEntityColor() : 0; }

int16_t qenRenderMaterial::SetUseEntityColour(int16_t on) {
    return material_ && color_ ? color_->SetUseEntityColor(on) : 0;
}

int16_t qenRenderMaterial::SetEntityColour(const RGB8& colour, int16_t force) {
    return material_ && color_ ? color_->SetColor(colour, force) : 0;
}

int16_t qenRenderMaterial::SetEntityColourValue(double r, double g, double b, int16_t force) {
    return material_ && color_ ? color_->SetColorReal(r, g, b, force) : 0;
}

void qenRenderMaterial::DumpShaders(const char* title) const {
    LOGGER_Trace(title, __FILE__, __LINE__);
    for (const qenShader* s : {static_cast<const qenShader*>(refl_), static_cast<const qenShader*>(color_),
                               static_cast<const qenShader*>(trans_), static_cast<const qenShader*>(displ_),
                               static_cast<const qenShader*>(txSpace_)})
        if (s)
            s->DumpArgs();
}

// The answer depends on the material alone; the result of setting the texture space is not
// checked. Without a texture space here, the primitive's own is left as it is.
int16_t qenRenderMaterial::ApplyToPrimitive(LiHandle primitive) const {
    if (!primitive || !material_)
        return 0;
    if (LiPrimitiveSetMaterial(primitive, material_) != kLiOk)
        return 0;
    if (txSpace_ && txSpace_->GetHandle())
        LiPrimitiveSetTextureSpace(primitive, txSpace_->GetHandle());
    return 1;
}

// ---- the default material and the library --------------------------------------------------

std::string RENU_DefaultMaterialFile() {
    IniFile ini(RENDER_IniPath(), false);
    const std::string value = ini.GetString("PhotoRealRenderSettings", "DefaultDSMFile", std::string("None.dsm"));
    // A value with a separator is tried as a path first: "mats\oak.dsm" is tested as
    // "mats/oak.dsm". If no such file exists, the search in the materials folder follows, as for a
    // plain name.
    if (value.find_first_of("\\/") != std::string::npos) {
        std::string path = value;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        if (IsFile(path))
            return path;
    }
    const std::string leaf = SPEC_ConfinedFileName(value, 255);
    FolderDesc desc;
    desc.folderId = kSpecKindMaterial;
    qenFolder folder(desc);
    std::string found;
    // A failed search is logged and gives an empty string, so callers have to test for that before
    // using it as a path.
    if (leaf.empty() || !folder.GetFullName(leaf, found)) {
        Assert("RENU_DefaultMaterialFile, !folder.GetFullName(IniVal, fullname");
        return std::string();
    }
    return found;
}

// Loading waits for this body because a virtual call made from the base constructor would not yet
// reach this class's CreateSpec.
qenRenderMaterialDB::qenRenderMaterialDB(int16_t load) : qenRenderSpecDB(kSpecKindMaterial, "Materials", 3, 0) {
    if (load)
        Load(1);
}

// The library holds light specs, so listing many materials creates no renderer materials; the
// shaders are read from the file once InitRenderMaterial or WriteSpecFile needs them.
std::unique_ptr<qenRenderSpec> qenRenderMaterialDB::CreateSpec(const char* path) {
    return std::make_unique<qenMaterialSpec>(path);
}
