// Background, foreground, decal and environment-map specs: applying them (to the model, or for
// decals the test of an entity), their preview steps, and their libraries.
#include "renderdata/render_specs.h"

#include <new>

#include "base/ini_file.h"
#include "document/ent_data.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/render_decal.h"
#include "renderdata/render_material.h"
#include "renderdata/render_utils.h"

namespace {

// A shader of the spec file's class section ("Type" and its arguments), with the preview
// section's arguments read over it; 0 (and no shader) when the class section gives none.
template <typename Shader>
int16_t ReadOwnShader(const IniFile &ini, const char *section, const char *previewSection,
                      Shader &shader) {
    char type[64] = {};
    ini.GetString(section, "Type", "", type, sizeof type);
    // Create has to come before ReadSection: the shader is made from its type name first, then
    // given the arguments of the same section. The tests stop at the first failure, so the preview
    // section is never read over a shader that could not be made.
    if (!type[0] || !shader.Create(type) || !shader.ReadSection(ini, section))
        return 0;
    shader.ReadSection(ini, previewSection); // overrides only; what it finds does not matter
    return 1;
}

// The three values start as those of def, but a read that answers 0 discards them and gives def
// back whole, so a result never mixes the file's numbers with the default's.
DPt3D PointOf(const IniFile &ini, const char *section, const char *key, const DPt3D &def) {
    double x = def.x, y = def.y, z = def.z;
    return ini.GetDFLOAT3(section, key, &x, &y, &z) ? DPt3D(x, y, z) : def;
}

} // namespace

// ---- backgrounds ------------------------------------------------------------------------------

qenBackgroundSpec::qenBackgroundSpec(const char *path)
    : qenRenderSpec(kSpecKindBackground, path, "Info") {}

int16_t qenBackgroundSpec::ApplyToEntity(EntData *) {
    RENU_SetModelDefaultBackgroundFlag(0);
    // The file is read again through the spec's path. A spec without a category sets a null
    // background, and that also counts as applied.
    return RENU_SetModelBackgroundSpec(this, 1) ? 1 : 0;
}

int16_t qenBackgroundSpec::InitPreviewBackground(const IniFile &ini, qenShaderBackground &shader) {
    return ReadOwnShader(ini, "Background", "PreviewBackground", shader);
}

// ---- foregrounds ------------------------------------------------------------------------------

qenForegroundSpec::qenForegroundSpec(const char *path)
    : qenRenderSpec(kSpecKindForeground, path, "Info") {}

int16_t qenForegroundSpec::ApplyToEntity(EntData *) {
    // A file without a usable "Foreground" section answers 0 and leaves the model's foreground as
    // it was.
    return RENU_SetModelForegroundSpec(this, 1) ? 1 : 0;
}

int16_t qenForegroundSpec::InitPreviewForeground(const IniFile &ini, qenShaderForeground &shader) {
    return ReadOwnShader(ini, "Foreground", "PreviewForeground", shader);
}

// ---- decals -----------------------------------------------------------------------------------

qenDecalSpec::qenDecalSpec(const char *path) : qenRenderSpec(kSpecKindDecal, path, "Info") {}

qenDecalSpec::qenDecalSpec(const qenRenderSpec &other) : qenRenderSpec(other) {}

// Defined here, where qenRenderDecal is complete; the header only declares that class, and the
// unique_ptr needs the full type to delete it.
qenDecalSpec::~qenDecalSpec() = default;

int16_t qenDecalSpec::ApplyToEntity(EntData *entity) {
    if (!entity || !entity->Header.highlight || !entity->IsDisplayable())
        return 0;
    // The answer is the type test alone; nothing is placed or linked here.
    return CanApplyToType(static_cast<int16_t>(entity->Header.typeCode), entity->Header.subtype);
}

int16_t qenDecalSpec::ApplyToSelection(SelectSet *selection, qenRenderSpec *spec) {
    // Goes through the base class's ApplyToList, which this class keeps while the other three
    // specs override it to answer 0.
    return ApplyToList(selection, spec);
}

// The decal is fully placed before the material gets it, and the base step runs last, with a
// material that already carries the decal. The answer is that of the base step: when the decal
// cannot be allocated, the preview goes on without it.
int16_t qenDecalSpec::InitPreviewGeometry(const IniFile &ini, RenderWorld &world,
                                          qenRenderMaterial &material, qenRenderMaterial &floor) {
    // A preview replaces the decal of the one before (its picture copies go with it).
    previewDecal_.reset(new (std::nothrow) qenRenderDecal(GetPath()));
    if (qenRenderDecal *decal = previewDecal_.get()) {
        constexpr const char *kSection = "DecalPreview";
        decal->Placement().autoWrap = 0; // the file's wrap mode and radius hold
        // Without any of these keys the decal is 0.5 by 0.5, not rotated, at the origin, facing
        // +Z, with a wrap radius of 0.5.
        decal->SetRotation(ini.GetDFLOAT(kSection, "Rotation", 0.0));
        decal->SetWidth(ini.GetDFLOAT(kSection, "Width", 0.5));
        decal->SetHeight(ini.GetDFLOAT(kSection, "Height", 0.5));
        const DPt3D at = PointOf(ini, kSection, "Location", DPt3D(0, 0, 0));
        const DPt3D normal = PointOf(ini, kSection, "Normal", DPt3D(0, 0, 1));
        char wrap[32] = {};
        ini.GetString(kSection, "WrapMode", "", wrap, sizeof wrap);
        // With no mode named in the file, the decal keeps the mode it was made with.
        if (wrap[0])
            decal->SetWrapModeByName(wrap);
        decal->PlaceOnSurface(Pt3D(at.x, at.y, at.z), Pt3D(normal.x, normal.y, normal.z), 0.0, 0.0,
                              ini.GetDFLOAT(kSection, "WrapRadius", 0.5));
        // The material gets a plain pointer while previewDecal_ stays the owner, so the decal must
        // live until EndPreview has taken it off the material.
        material.ApplyColourShader(decal);
    }
    return qenRenderSpec::InitPreviewGeometry(ini, world, material, floor);
}

void qenDecalSpec::PreviewRendered(const IniFile &ini, qenRenderMaterial &material,
                                   RenderWorld &world) {
    // EndPreview is virtual, so a subclass that overrides it is also reached from here.
    EndPreview(ini, material, world);
}

void qenDecalSpec::EndPreview(const IniFile &, qenRenderMaterial &material, RenderWorld &) {
    // The material lets go of the decal before the decal is deleted; the other order would leave
    // it a dangling pointer. Without a preview decal the material is not touched, so a second call
    // does nothing.
    if (previewDecal_)
        material.ApplyColourShader(nullptr);
    previewDecal_.reset();
}

// ---- environment maps -------------------------------------------------------------------------

qenEnvMapSpec::qenEnvMapSpec(const char *path) : qenRenderSpec(kSpecKindEnvMap, path, "Info") {
    SetEnvInPreview(1);
}

int16_t qenEnvMapSpec::ApplyToEntity(EntData *entity) {
    // The entity may be null, which sets the model's map alone. For a group, the default materials
    // go to its members.
    if (entity)
        RENU_EnsureMaterials(entity);
    return RENU_SetModelEnvMapSpec(this, 1) ? 1 : 0;
}

int16_t qenEnvMapSpec::ReadEnvMapSettings(const IniFile &ini, EnvMapSettings &settings) {
    // A 0 here makes RENU_SetModelEnvMapSpec stop before it changes the model.
    return settings.ReadIni(ini) ? 1 : 0;
}

// ---- libraries --------------------------------------------------------------------------------

qenBackgroundSpecDB::qenBackgroundSpecDB(int16_t load)
    : qenRenderSpecDB(kSpecKindBackground, "Backgrounds", 4, 0) {
    // Nothing needs clearing first, as the library has just been built.
    if (load)
        Load(0);
}
qenBackgroundSpecDB::~qenBackgroundSpecDB() {
    RemoveAll();
}
std::unique_ptr<qenRenderSpec> qenBackgroundSpecDB::CreateSpec(const char *path) {
    // Gives an empty pointer when the spec cannot be allocated, so the caller has to test it.
    return std::unique_ptr<qenRenderSpec>(new (std::nothrow) qenBackgroundSpec(path));
}

qenForegroundSpecDB::qenForegroundSpecDB(int16_t load)
    : qenRenderSpecDB(kSpecKindForeground, "Foregrounds", 4, 0) {
    if (load)
        Load(0);
}
qenForegroundSpecDB::~qenForegroundSpecDB() {
    RemoveAll();
}
std::unique_ptr<qenRenderSpec> qenForegroundSpecDB::CreateSpec(const char *path) {
    // The class made here decides what applying does: a qenForegroundSpec sets the model's
    // foreground.
    return std::unique_ptr<qenRenderSpec>(new (std::nothrow) qenForegroundSpec(path));
}

qenDecalSpecDB::qenDecalSpecDB(int16_t load) : qenRenderSpecDB(kSpecKindDecal, "Decals", 2, 0) {
    if (load)
        Load(0);
}
qenDecalSpecDB::~qenDecalSpecDB() {
    RemoveAll();
}
std::unique_ptr<qenRenderSpec> qenDecalSpecDB::CreateSpec(const char *path) {
    // A qenDecalSpec brings the decal's own preview steps and owns the decal they make.
    return std::unique_ptr<qenRenderSpec>(new (std::nothrow) qenDecalSpec(path));
}

qenEnvMapSpecDB::qenEnvMapSpecDB(int16_t load)
    : qenRenderSpecDB(kSpecKindEnvMap, "Environment Maps", 4, 0) {
    if (load)
        Load(0);
}
qenEnvMapSpecDB::~qenEnvMapSpecDB() {
    RemoveAll();
}
std::unique_ptr<qenRenderSpec> qenEnvMapSpecDB::CreateSpec(const char *path) {
    // The qenEnvMapSpec constructor switches on the environment in the preview, a step that a
    // plain spec from the base CreateSpec does not go through.
    return std::unique_ptr<qenRenderSpec>(new (std::nothrow) qenEnvMapSpec(path));
}
