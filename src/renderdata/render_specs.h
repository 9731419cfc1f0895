// The specs besides materials: backgrounds, foregrounds and environment maps, which apply to
// the model's render properties, and decals, which a placing command lays on a face and which
// only answer which entities may take them; each with the preview step of its own and the
// library of its folder.
#pragma once

#include <cstdint>
#include <memory>

#include "renderdata/render_spec.h"
#include "renderdata/render_spec_db.h"

class EnvMapSettings;
class qenRenderDecal;

class qenBackgroundSpec : public qenRenderSpec {
public:
    explicit qenBackgroundSpec(const char *path = nullptr);
    // Never applies to entities.
    int16_t ApplyToList(SelectSet * /*selection*/, qenRenderSpec * /*spec*/ = nullptr) override {
        return 0;
    }
    // The entity is not used: the model's background becomes the spec's (with undo); 1 when it did.
    int16_t ApplyToEntity(EntData *entity) override;
    // The spec file's own "Background" section, then "PreviewBackground" over it; without a
    // usable "Background" section the preview has no background at all.
    int16_t InitPreviewBackground(const IniFile &ini, qenShaderBackground &shader) override;
};

class qenForegroundSpec : public qenRenderSpec {
public:
    explicit qenForegroundSpec(const char *path = nullptr);
    int16_t ApplyToList(SelectSet * /*selection*/, qenRenderSpec * /*spec*/ = nullptr) override {
        return 0;
    }
    // The model's foreground becomes the spec's (with undo); 1 when it did.
    int16_t ApplyToEntity(EntData *entity) override;
    // The spec file's own "Foreground" section, then "PreviewForeground" over it.
    int16_t InitPreviewForeground(const IniFile &ini, qenShaderForeground &shader) override;
};

class qenDecalSpec : public qenRenderSpec {
public:
    explicit qenDecalSpec(const char *path = nullptr);
    // The base values of any spec; no preview decal.
    explicit qenDecalSpec(const qenRenderSpec &other);
    ~qenDecalSpec() override;

    // 1 when the entity is highlighted, displayable and of a type specs take; changes nothing.
    int16_t ApplyToEntity(EntData *entity) override;
    // The preview decal made from the spec file and its "DecalPreview" section, lent the
    // preview material's colour; then the base object and floor.
    int16_t InitPreviewGeometry(const IniFile &ini, RenderWorld &world, qenRenderMaterial &material,
                                qenRenderMaterial &floor) override;
    // Ends the decal's preview once the picture is rendered.
    void PreviewRendered(const IniFile &ini, qenRenderMaterial &material,
                         RenderWorld &world) override;

    // The number of selected entities that can take the decal.
    virtual int16_t ApplyToSelection(SelectSet *selection, qenRenderSpec *spec = nullptr);
    // The preview material gets its own colour back and the preview decal is deleted.
    virtual void EndPreview(const IniFile &ini, qenRenderMaterial &material, RenderWorld &world);

    // The decal of the preview being built; null outside a preview.
    qenRenderDecal *PreviewDecal() const { return previewDecal_.get(); }

private:
    std::unique_ptr<qenRenderDecal> previewDecal_;
};

class qenEnvMapSpec : public qenRenderSpec {
public:
    // Its preview also gets the environment map of its file.
    explicit qenEnvMapSpec(const char *path = nullptr);
    int16_t ApplyToList(SelectSet * /*selection*/, qenRenderSpec * /*spec*/ = nullptr) override {
        return 0;
    }
    // A given entity gets its default material first; then the model's environment map becomes
    // the spec's (with undo). 1 when it did.
    int16_t ApplyToEntity(EntData *entity) override;
    // The "EnvironmentMap" section of the file into the settings; 1 when the section was read.
    virtual int16_t ReadEnvMapSettings(const IniFile &ini, EnvMapSettings &settings);
};

// The libraries of the four kinds; each loads its folder when asked.
class qenBackgroundSpecDB : public qenRenderSpecDB {
public:
    explicit qenBackgroundSpecDB(int16_t load = 1);
    ~qenBackgroundSpecDB() override;
    std::unique_ptr<qenRenderSpec> CreateSpec(const char *path) override;
};

class qenForegroundSpecDB : public qenRenderSpecDB {
public:
    explicit qenForegroundSpecDB(int16_t load = 1);
    ~qenForegroundSpecDB() override;
    std::unique_ptr<qenRenderSpec> CreateSpec(const char *path) override;
};

class qenDecalSpecDB : public qenRenderSpecDB {
public:
    explicit qenDecalSpecDB(int16_t load = 1);
    ~qenDecalSpecDB() override;
    std::unique_ptr<qenRenderSpec> CreateSpec(const char *path) override;
};

class qenEnvMapSpecDB : public qenRenderSpecDB {
public:
    explicit qenEnvMapSpecDB(int16_t load = 1);
    ~qenEnvMapSpecDB() override;
    std::unique_ptr<qenRenderSpec> CreateSpec(const char *path) override;
};
