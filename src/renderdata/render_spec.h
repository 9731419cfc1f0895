// Render spec files: the base of every spec (material, background, foreground, decal,
// environment map) with its file, category and name, the file names derived from it, and the
// 64 x 64 preview scene that the spec file describes and that is rendered into its "dsi" folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "raytrace/li_types.h"
#include "renderdata/shader_classes.h"

class EntData;
class EnvMapSettings;
class IniFile;
class SelectSet;
class RenderWorld;
class qenRenderMaterial;

// Spec kinds: the application folder that holds specs of the kind.
constexpr int32_t kSpecKindPlain = -1;
constexpr int32_t kSpecKindMaterial = 11;
constexpr int32_t kSpecKindBackground = 13;
constexpr int32_t kSpecKindForeground = 14;
constexpr int32_t kSpecKindDecal = 15;
constexpr int32_t kSpecKindEnvMap = 30;

// The preview picture in memory: a renderer image read from a picture file.
class SpecPreviewImage {
public:
    SpecPreviewImage() = default;
    SpecPreviewImage(const SpecPreviewImage&) = delete;
    SpecPreviewImage& operator=(const SpecPreviewImage&) = delete;
    ~SpecPreviewImage() { Release(); }
    // Reads the file; false (and the old picture kept) when it is no picture.
    bool Load(const std::string& path);
    void Assign(const SpecPreviewImage& other);
    void Release();
    bool IsValid() const { return image_ != 0; }
    rt::LiHandle Handle() const { return image_; }
    int32_t Width() const;
    int32_t Height() const;

private:
    rt::LiHandle image_ = 0;
};

// Renders the world's scene (camera, primitives, lights; the background and foreground set
// before) at its output size into a BMP file and into the picture; 1 on success. The one place
// where a preview meets the renderer's drivers.
int16_t SPEC_RenderWorldToBmp(RenderWorld& world, const std::string& path, SpecPreviewImage* picture);

class qenRenderSpec {
public:
    static constexpr const char* kNone = "<None>";
    static constexpr const char* kNilFile = "@@NILFILE@@";

    qenRenderSpec(int32_t kind, const char* path, const char* infoSection = nullptr);
    qenRenderSpec(const qenRenderSpec& other);
    qenRenderSpec& operator=(const qenRenderSpec&) = delete;
    virtual ~qenRenderSpec();
    void CopyValues(const qenRenderSpec& other);

    // Reads the common keys: 1 when "Category" and "Name" are there and fit their fields.
    virtual int16_t ReadSpecFile(const char* path);
    // Empties the file and writes the common keys (the own path without one); 0 without a
    // path, category or name.
    virtual int16_t WriteSpecFile(const char* path = nullptr, const char* category = nullptr,
                                  const char* name = nullptr);
    // The header of a new or rewritten spec file: the file emptied, then "Info"'s category and
    // name (and the SysDefined and ImgAllowed keys as the spec has them); 0 as WriteSpecFile.
    int16_t SaveHeader(const char* path, const char* category, const char* name) {
        return WriteSpecFile(path, category, name);
    }
    // The picture, read or rendered (the given spec's scene, this one's without).
    virtual const SpecPreviewImage& GetPreviewImage(qenRenderSpec* spec = nullptr, int16_t render = 0);
    // 0 when the picture file was deleted.
    virtual int16_t DeletePreviewImage();
    virtual int16_t IsValid() const;
    // Plane surfaces (2), meshes (3), solids (4), kernel surfaces (15) and groups (22).
    virtual int16_t CanApplyToType(int16_t type, int16_t subtype) const;
    // Applies the spec to one entity: 1 when it took it. The base applies nothing.
    virtual int16_t ApplyToEntity(EntData* /*entity*/) { return 0; }
    // ApplyToEntity of the given spec (this one without) for every entity of the selection;
    // the number that took it.
    virtual int16_t ApplyToList(SelectSet* selection, qenRenderSpec* spec = nullptr);

    // The steps of the preview render.
    virtual int16_t _InitPrevMaterial(const IniFile& ini, qenRenderMaterial& material);
    virtual int16_t _InitFloorMaterial(const IniFile& ini, qenRenderMaterial& material);
    virtual int16_t InitPreviewGeometry(const IniFile& ini, RenderWorld& world, qenRenderMaterial& material,
                                        qenRenderMaterial& floor);
    virtual int16_t InitPreviewForeground(const IniFile& ini, qenShaderForeground& shader);
    virtual int16_t InitPreviewBackground(const IniFile& ini, qenShaderBackground& shader);
    // The preview's environment map: the spec file's "EnvironmentMap" section, else RenderFix.ini's;
    // 1 when either was read. Asked only of specs whose preview shows an environment.
    virtual int16_t InitPreviewEnvironment(const IniFile& ini, EnvMapSettings& settings);
    virtual int16_t InitPreviewLights(const IniFile& ini, RenderWorld& world);
    // Called once the preview was rendered (or given up), while its materials and world still
    // stand; the base does nothing.
    virtual void PreviewRendered(const IniFile& /*ini*/, qenRenderMaterial& /*material*/, RenderWorld& /*world*/) {}

    // Renders the preview of the given spec (this one without) into this spec's picture file;
    // non-zero on success.
    int16_t RenderPreview(qenRenderSpec* spec = nullptr);

    const char* GetPath() const { return path_.c_str(); }
    const char* GetCategory(char* buffer = nullptr, size_t size = 0) const;
    const char* GetName(char* buffer = nullptr, size_t size = 0) const;
    const char* GetFullName(char* buffer = nullptr, size_t size = 0) const;
    int16_t HasNoCategory() const;
    int16_t HasNoName() const;
    void SetSysDefined(int16_t on) { sysDefined_ = on ? 1 : 0; }
    int16_t IsSysDefined() const { return sysDefined_; }
    void SetImgAllowed(int16_t on) { imgAllowed_ = on ? 1 : 0; }
    int16_t IsImgAllowed() const { return imgAllowed_; }
    const char* GetInfoSection() const { return infoSection_.empty() ? "Info" : infoSection_.c_str(); }
    int32_t GetKind() const { return kind_; }
    const std::string& GetImageFile() const { return imageFile_; }
    void SetEnvInPreview(int16_t on) { envInPreview_ = on; }

    // The files that belong to the spec: "<base>.<ext>" in the sub folder of the kind's folder
    // (an existing file found there, else where it would go). The base is the given one, else
    // the category and the name joined; only its last component counts. "<None>.bmp" comes back
    // alone. Null for a null extension, or a base that is no file name (empty, "..", too long);
    // without a buffer the result lies in a shared buffer of 256 characters.
    const char* FindFileName(const char* ext, const char* sub, const char* base = nullptr, char* buffer = nullptr,
                             size_t size = 0) const;
    // The same without the "<None>" rule and the search: always the path in the kind's folder.
    const char* _MakeFileName(const char* ext, const char* sub, const char* base = nullptr, char* buffer = nullptr,
                              size_t size = 0) const;

protected:
    // The base name of the derived files ("" when it is no file name).
    std::string BaseName(const char* base) const;

    std::string path_;
    std::string imageFile_ = kNilFile;
    std::string category_;
    std::string name_ = kNone;
    int16_t sysDefined_ = 0;
    int16_t imgAllowed_ = 1;
    std::string infoSection_ = "Info";
    int32_t kind_ = kSpecKindPlain;
    SpecPreviewImage preview_;
    int16_t envInPreview_ = 0;
};

// A name from a file used as a file name: its last component ('\' and '/' separate); empty for
// ".", ".." and names over the length given.
std::string SPEC_ConfinedFileName(const std::string& name, size_t longest);
