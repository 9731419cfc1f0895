// Render materials: the material spec that a library lists, the live material that owns a
// renderer material and its five shader slots (colour, reflectance, transparency, displacement,
// texture space), read from .dsm files and stored in document records, and the material library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "raytrace/li_types.h"
#include "renderdata/render_spec.h"
#include "renderdata/render_spec_db.h"
#include "renderdata/shader_classes.h"

class CPreviewSectionInfo;
class qenRenderDecal;
class DocumentStream;
struct RGB8;

// One of the five simple edit parameters (reflectivity, transparency, roughness, scale,
// texture file): which argument of which shader holds the value.
struct MaterialEditParam {
    int16_t enable = 0;
    char argName[32] = {};
    char argShType[32] = {};
    int32_t argShClass = 0;
    char label[32] = {};
};
constexpr int kMaterialEditParams = 5;
// The spec-file sections of the edit parameters, in their order.
const char* MATERIAL_EditSection(int index);
void MATERIAL_ReadEditParam(const IniFile& ini, const char* section, MaterialEditParam* param);
void MATERIAL_WriteEditParam(IniFile& ini, const char* section, const MaterialEditParam& param);

// True for the classes a material holds (1 to 5).
bool IsMaterialShaderClass(int16_t classNumber);

class qenRenderMaterial;

class qenMaterialSpec : public qenRenderSpec {
public:
    explicit qenMaterialSpec(const char* path = nullptr);
    explicit qenMaterialSpec(const qenRenderSpec& other);
    // Rewrites the whole material (its shaders and edit sections too), not only the common keys.
    int16_t WriteSpecFile(const char* path = nullptr, const char* category = nullptr,
                          const char* name = nullptr) override;
    // Init of the given material from this spec's file; 1 when the spec has a file name.
    virtual int16_t InitRenderMaterial(qenRenderMaterial& material);
    // A solid always, another entity the spec's types take while highlighted, gets a material
    // of this spec (with undo); 1 when it did.
    int16_t ApplyToEntity(EntData* entity) override;
    int16_t ApplyToSelection(SelectSet* selection, qenRenderSpec* spec = nullptr) {
        return ApplyToList(selection, spec);
    }
};

class qenRenderMaterial : public qenMaterialSpec {
public:
    // A null name gives a material without shaders (a holder to read a record into); a name,
    // also an empty one, gets the default shaders for the slots the file leaves empty.
    explicit qenRenderMaterial(const char* path = nullptr);
    explicit qenRenderMaterial(const qenRenderSpec& spec);
    qenRenderMaterial(const qenRenderMaterial& other);
    qenRenderMaterial& operator=(const qenRenderMaterial& other);
    ~qenRenderMaterial() override;

    void Init(const char* path);
    void Release();
    void CreateDefaultShaders();
    // The settings of another material (not its renderer material): shaders assigned, copied or
    // released slot by slot and installed in this material's renderer material.
    void CopySettings(const qenRenderMaterial& other);

    int16_t ReadSpecFile(const char* path) override;
    int16_t WriteSpecFile(const char* path = nullptr, const char* category = nullptr,
                          const char* name = nullptr) override;
    // Format 4 above document version 8, else 2.
    int16_t WriteRecord(DocumentStream* s, uint8_t type, int32_t documentVersion);
    // 101 with a shader, 102 without, 100 for a record not read.
    int16_t ReadRecord(DocumentStream* s, uint8_t type);

    // ---- slots ----
    int16_t _SetShader(int16_t classNumber, qenShader* shader);
    int16_t SetShaderRefl(qenShaderRefl* shader, qenShaderRefl** previous = nullptr);
    int16_t SetShaderColor(qenShaderColor* shader, qenShaderColor** previous = nullptr);
    int16_t SetShaderTrans(qenShaderTrans* shader, qenShaderTrans** previous = nullptr);
    int16_t SetShaderDispl(qenShaderDispl* shader, qenShaderDispl** previous = nullptr);
    // Takes the shader into the slot; the renderer material never holds a texture space.
    int16_t SetShaderTxSpace(qenShaderTxSpace* shader, qenShaderTxSpace** previous = nullptr);
    int16_t ReplaceShader(qenShader* shader, qenShader** previous = nullptr);
    qenShader* GetShader(int16_t classNumber) const;
    static qenShader* CreateShader(int16_t classNumber, const char* prototype);
    qenShader* GetOrCreateShader(int16_t classNumber, const char* prototype, bool* created);
    int16_t CreateAndReplaceShader(int16_t classNumber, const char* prototype, qenShader** previous = nullptr);

    rt::LiHandle GetMaterialHandle() const { return material_; }
    rt::LiHandle GetReflHandle() const { return refl_ ? refl_->GetHandle() : 0; }
    rt::LiHandle GetColorHandle() const { return color_ ? color_->GetHandle() : 0; }
    rt::LiHandle GetTransHandle() const { return trans_ ? trans_->GetHandle() : 0; }
    rt::LiHandle GetDisplHandle() const { return displ_ ? displ_->GetHandle() : 0; }
    rt::LiHandle GetTxSpaceHandle() const { return txSpace_ ? txSpace_->GetHandle() : 0; }

    // A decal drawn over the colour shader the renderer material wears now (its "base colour"
    // takes that shader, so decals applied one after another stack) stands in as the renderer
    // material's colour; the colour slot itself is not changed. 0 when the renderer material
    // has no colour shader. Without a decal the material's own colour shader is installed
    // again.
    int16_t ApplyColourShader(qenRenderDecal* decal);
    int16_t UsesEntityColour() const;
    int16_t SetUseEntityColour(int16_t on);
    // The "Use Object Color" switch of the colour shader, as the material dialog's box shows
    // it: on while the shader takes the entity's colour. One flag with UsesEntityColour.
    int16_t HasColourTexture() const { return UsesEntityColour(); }
    int16_t SetColourTexture(int16_t on) { return SetUseEntityColour(on); }
    int16_t SetEntityColour(const RGB8& colour, int16_t force);
    int16_t SetEntityColourValue(double r, double g, double b, int16_t force);
    void DumpShaders(const char* title) const;

    // The primitive's material and texture space, as the scene build attaches them.
    int16_t ApplyToPrimitive(rt::LiHandle primitive) const;

    // ---- the five simple values (material_simple_params.cpp) ----
    // Getters answer non-zero when the value is available; a disabled parameter leaves the out
    // value untouched. Setters answer non-zero when the value was stored.
    int16_t GetReflectivity(double* value) const;
    int16_t SetReflectivity(double value);
    // 0 opaque to 1 clear.
    int16_t GetTransparency(double* value) const;
    int16_t SetTransparency(double value);
    int16_t GetRoughness(double* value) const;
    int16_t SetRoughness(double value);
    int16_t GetScale(double* value) const;
    int16_t SetScale(double value);
    // The texture file's name without its folder.
    int16_t GetTextureFile(char* buffer, size_t length) const;
    // A name without a folder is looked up in the textures folder; null means the cobble texture.
    int16_t SetTextureFile(const char* name);
    // The parameter's own label, else the language text of its built-in label.
    const char* GetReflectivityLabel() const;
    const char* GetTransparencyLabel() const;
    const char* GetRoughnessLabel() const;
    const char* GetScaleLabel() const;
    const char* GetTextureFileLabel() const;

    // The preview scene written with a spec file, chosen by its shape and a material category
    // (material_preview_params.cpp).
    static void InitPreviewParameters(CPreviewSectionInfo& set, const char* category);
    // The shape the material's preview is shown on ("Sphere", ...), written with its spec file.
    void SetPreviewShape(const char* shape) { previewShape_ = shape ? shape : ""; }
    const std::string& GetPreviewShape() const { return previewShape_; }

    const MaterialEditParam& EditParam(int index) const { return edit_[index]; }
    MaterialEditParam& EditParam(int index) { return edit_[index]; }

private:
    void Empty();
    template <typename T>
    int16_t Install(int16_t classNumber, T*& slot, T* shader, T** previous);
    template <typename T>
    void CopySlot(T*& mine, const T* theirs);
    void InstallSlots();
    template <typename WriteDefault>
    int16_t SetSimple(int index, double value, const char* text, WriteDefault writeDefault);
    const char* SimpleLabel(int index) const;

    MaterialEditParam edit_[kMaterialEditParams];
    qenShaderRefl* refl_ = nullptr;
    qenShaderTrans* trans_ = nullptr;
    qenShaderDispl* displ_ = nullptr;
    qenShaderColor* color_ = nullptr;
    qenShaderTxSpace* txSpace_ = nullptr;
    rt::LiHandle material_ = 0;
    bool oldFormat_ = false;
    // The spec file's preview shape, written back with the preview scene.
    std::string previewShape_;
};

// The full path of the default material: Render.ini's "DefaultDSMFile" ("None.dsm" without it)
// found in the materials folder by its last component; "" when it is not there.
std::string RENU_DefaultMaterialFile();

// The library of material specs (folder 11, "Materials", apply flags 3).
class qenRenderMaterialDB : public qenRenderSpecDB {
public:
    explicit qenRenderMaterialDB(int16_t load = 1);
    std::unique_ptr<qenRenderSpec> CreateSpec(const char* path) override;
};
