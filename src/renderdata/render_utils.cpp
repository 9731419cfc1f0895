// The render utilities: finding, giving, copying and defaulting entity materials, and the
// model render properties with their background, foreground and settings records.
#include "renderdata/render_utils.h"

#include <new>
#include <string>

#include "base/alert_sink.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "base/log.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "renderdata/render_decal.h"
#include "renderdata/render_material.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/render_spec.h"
#include "renderdata/render_specs.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/sun_settings.h"

namespace {

// The render properties linked from the entity itself, deleted ones included.
qenRenderProps* OwnProps(EntData* entity) {
    if (!entity)
        return nullptr;
    // Render properties passed in stand for themselves. The cast gives null when the object's
    // class does not match its type code.
    if (entity->IsType(QEN_RENDERPROPS) || entity->IsType(QEN_MODELRENDERPROPS))
        return dynamic_cast<qenRenderProps*>(entity);
    // Only the first LINK_RENDER_PROPS child is looked at; child numbers start at 1.
    EntData* child = nullptr;
    if (!LinkMgr::GetChild(entity->Links, LINK_RENDER_PROPS, 1, &child) || !child)
        return nullptr;
    // Whether the properties are deleted is left to the caller: RENU_FindRenderProps passes over
    // deleted ones, RENU_SetEntityMaterial brings them back into use.
    return dynamic_cast<qenRenderProps*>(child);
}

// Any deleted value but 0 counts as gone, among them the 2 that RENU_SetEntityMaterial sets.
bool Live(const EntData* e) { return e && e->Header.deleted == 0; }

}  // namespace

// Looks at the entity first, then climbs from parent to parent until live properties turn up. The
// result may therefore belong to a parent and be shared by its other children, so it must not be
// changed as if it were the entity's own.
qenRenderProps* RENU_FindRenderProps(EntData* entity) {
    // A parent chain that loops back is walked once.
    for (int guard = 0; entity && guard < 1024; ++guard) {
        qenRenderProps* props = OwnProps(entity);
        // Deleted properties do not end the search; the parent's then apply.
        if (props && Live(props))
            return props;
        EntData* parent = nullptr;
        // An entity that is its own parent ends the climb at once. A longer loop, such as A to B
        // to A, ends with null when the guard reaches 1024.
        if (!LinkMgr::GetFlag4Parent(entity, 1, &parent) || parent == entity)
            return nullptr;
        entity = parent;
    }
    return nullptr;
}

// Each out pointer may be null. The others are always written, with null when nothing is found.
// The answer tells of the properties, not of the material: 1 with a null material is possible.
int16_t RENU_GetEntityMaterial(EntData* entity, qenRenderProps** props, qenRenderMaterial** material,
                               qenShaderTxSpace** txSpace) {
    qenRenderProps* found = RENU_FindRenderProps(entity);
    qenRenderMaterial* m = found ? found->GetMaterial() : nullptr;
    if (props)
        *props = found;
    if (material)
        *material = m;
    // m is only set when found is, so found needs no test of its own here.
    if (txSpace)
        *txSpace = m ? found->GetTxSpaceShader() : nullptr;
    return found ? 1 : 0;
}

// Takes over the material on every path: it ends up in the entity's properties or is deleted here,
// so the caller must not delete it. A null material means removal.
int16_t RENU_SetEntityMaterial(EntData* entity, qenRenderMaterial* material, qenRenderProps** out) {
    if (out)
        *out = nullptr;
    if (!entity) {
        delete material;
        return 0;
    }
    // Only the entity's own properties are changed. Using RENU_FindRenderProps here would let a
    // new material for one child alter its parent.
    qenRenderProps* props = OwnProps(entity);
    bool done = false;
    if (material) {
        if (props) {
            props->SetDeleted(0);
            props->SetMaterial(material);
        } else {
            props = new (std::nothrow) qenRenderProps(material, -1);
            if (!props) {
                delete material;
                return 0;
            }
            // The link is made even without an open document; only the entry in the document's
            // entity list needs one.
            LinkMgr::AddLink(entity, props, LINK_RENDER_PROPS, 0, 1);
            if (DocEntities())
                DocEntities()->Add(props);
        }
        // Live properties are needed for a removal to count, so with none, or with deleted ones,
        // the answer is 0.
        done = true;
    } else if (props && Live(props)) {
        LinkMgr::UnlinkEntity(props, 0, 0);
        props->SetDeleted(2);
        done = true;
    }
    if (done && props) {
        // Done after the material is set, so that the properties carry no alias or modified mark
        // from before.
        props->SetNameAlias(nullptr);
        props->modified = 0;
    }
    // After a removal this is the deleted properties, so a non-null result does not mean that the
    // entity has a material.
    if (out)
        *out = props;
    return done ? 1 : 0;
}

int16_t RENU_SetEntityMaterialCopy(EntData* entity, const qenRenderMaterial* material,
                                   qenRenderProps** props) {
    qenRenderMaterial* copy = material ? new (std::nothrow) qenRenderMaterial(*material) : nullptr;
    // A failed copy must stop here: passed on as null, it would remove the entity's material
    // instead of leaving it alone.
    if (material && !copy)
        return 0;
    return RENU_SetEntityMaterial(entity, copy, props);
}

int16_t RENU_SetEntityMaterialFromSpec(EntData* entity, const qenRenderSpec* spec,
                                       qenRenderProps** props) {
    // Stays null for a missing or invalid spec, which RENU_SetEntityMaterial takes as a removal of
    // the entity's own material.
    qenRenderMaterial* material = nullptr;
    if (spec && spec->IsValid())
        material = new (std::nothrow) qenRenderMaterial(*spec);
    return RENU_SetEntityMaterial(entity, material, props);
}

int16_t RENU_CanHaveMaterial(const EntData* entity) {
    // Groups are not accepted, so a copy between materials works on single entities only.
    return entity && (entity->IsType(QEN_SOLID) || entity->IsType(QEN_ASURFACE) ||
                      entity->IsType(QEN_MESH))
               ? 1
               : 0;
}

int16_t RENU_CopyMaterialBetween(EntData* source, EntData* target, int16_t undo) {
    if (!RENU_CanHaveMaterial(source) || !RENU_CanHaveMaterial(target) || source == target)
        return 0;
    // The source may inherit its material from a parent; the target still gets a copy of its own,
    // so later changes to one do not reach the other.
    qenRenderProps* from = RENU_FindRenderProps(source);
    if (!from)
        return 0;
    qenRenderProps* to = nullptr;
    if (!RENU_SetEntityMaterialCopy(target, from->GetMaterial(), &to) || !to)
        return 0;
    if (undo) {
        to->UndoAction(UNDO_REMOVE, 0);
        to->UndoAction(UNDO_MISC_DATA, 0);
    }
    return 1;
}

int16_t RENU_AssignDefaultMaterial(EntData* entity, qenRenderProps** props) {
    const std::string path = RENU_DefaultMaterialFile();
    if (path.empty()) {
        if (props)
            *props = nullptr;
        return 0;
    }
    // The spec lives only for this call; the entity keeps the material built from it.
    qenMaterialSpec spec(path.c_str());
    return RENU_SetEntityMaterialFromSpec(entity, &spec, props);
}

int16_t RENU_ApplyDecals(EntData* entity, qenRenderMaterial* material) {
    if (!entity || !material)
        return 0;
    int16_t found = 0;
    EntData* child = nullptr;
    // Counts through the decal links from 1 until there is no further child. A hidden or
    // unsuitable child is skipped without ending the loop, so with links 1, 2 and 3 and the second
    // hidden, decals 1 and 3 still reach the material, in that order.
    for (int32_t n = 1; LinkMgr::GetChild(entity->Links, LINK_RENDER_DECAL, n, &child); ++n) {
        if (!child || !child->IsType(QEN_DECAL) || !child->IsDisplayable())
            continue;
        auto* decal = dynamic_cast<qenRenderDecal*>(child);
        if (!decal)
            continue;  // a decal record of a kind this program cannot draw
        found = 1;
        material->ApplyColourShader(decal);
    }
    return found;
}

int16_t RENU_EnsureMaterial(EntData* entity) {
    if (!entity)
        return 0;
    const bool solid = entity->IsType(QEN_SOLID);
    const bool other = entity->IsType(QEN_ASURFACE) || entity->IsType(QEN_SURFACE) ||
                       entity->IsType(QEN_MESH);
    if (!solid && !other)
        return 0;
    // Solids get a default material whether highlighted or not, the other types only while
    // highlighted. An unhighlighted mesh without a material thus stays without one and answers 0.
    if (!solid && !entity->Header.highlight)
        return RENU_FindRenderProps(entity) ? 1 : 0;
    // Inherited properties count, so an entity whose parent has a material gets none of its own.
    if (!RENU_FindRenderProps(entity))
        RENU_AssignDefaultMaterial(entity, nullptr);
    // Looked up again because the default may not have been assigned, for instance when there is
    // no default material file.
    return RENU_FindRenderProps(entity) ? 1 : 0;
}

namespace {
// Null until a reader is installed; RENU_EnsureMaterials then logs an error and gives no member a
// material.
RenuGroupMembersFn gGroupMembers = nullptr;
}  // namespace

RenuGroupMembersFn RENU_InstallGroupMembers(RenuGroupMembersFn reader) {
    // The reader installed before goes back to the caller, who can put it back later.
    RenuGroupMembersFn before = gGroupMembers;
    gGroupMembers = reader;
    return before;
}

int16_t RENU_EnsureMaterials(EntData* entity) {
    // A null entity also takes this way and answers 0.
    if (!entity || !entity->IsType(QEN_GROUP))
        return RENU_EnsureMaterial(entity);
    std::vector<EntData*> members;
    if (gGroupMembers)
        gGroupMembers(entity, &members);
    else
        LOGGER_Error("RENU_EnsureMaterials: no reader of group members", __FILE__, __LINE__);
    // Members go to RENU_EnsureMaterial and not back to this function, so a group within the group
    // is not opened here.
    for (EntData* member : members)
        RENU_EnsureMaterial(member);
    // A group answers 1 whatever its members got.
    return 1;
}

// ---- model render properties ------------------------------------------------------------------

qenModelRenderProps* RENU_GetModelRenderProps(int16_t make) {
    EntListClass* list = DocEntities();
    if (!list)
        return nullptr;
    // The list is searched on every call and no pointer is kept, so the result belongs to the
    // document open now. The cost grows with the number of entities.
    for (EntListElement* e = list->GetFirst(); e; e = e->GetNext()) {
        EntData* entity = e->entity;
        if (Live(entity) && entity->IsType(QEN_MODELRENDERPROPS) && entity->Header.subtype == 1)
            if (auto* props = dynamic_cast<qenModelRenderProps*>(entity))
                return props;
    }
    if (!make)
        return nullptr;
    auto* props = new (std::nothrow) qenModelRenderProps();
    if (!props)
        return nullptr;
    // The document's list takes the new properties, so even a caller that only wants to read adds
    // an entity when it passes make.
    list->Add(props);
    return props;
}

namespace {

// The model render properties about to change, recorded for undo when asked.
qenModelRenderProps* ModelForChange(int16_t undo) {
    qenModelRenderProps* props = RENU_GetModelRenderProps(1);
    // Recorded before the caller changes anything, so that the undo data holds the old values.
    if (props && undo)
        props->UndoAction(UNDO_MISC_DATA, 0);
    return props;
}

}  // namespace

// The shader is taken over: the properties get it, or it is deleted when there are none to hold
// it. A null shader is passed on as no background.
int16_t RENU_SetModelBackground(qenShaderBackground* shader, int16_t undo) {
    qenModelRenderProps* props = ModelForChange(undo);
    if (!props) {
        delete shader;
        return 0;
    }
    props->SetBackground(shader);
    return 1;
}

qenShaderBackground* RENU_GetModelBackgroundShader(int16_t makeDefault) {
    // Creates the model render properties when they are missing, so this query can change the
    // document.
    qenModelRenderProps* props = RENU_GetModelRenderProps(1);
    return props ? props->GetBackground(makeDefault) : nullptr;
}

void RENU_SetModelDefaultBackgroundFlag(int16_t value) {
    // Records no undo; a caller that wants the flag undone must have recorded the properties
    // before.
    if (qenModelRenderProps* props = RENU_GetModelRenderProps(1))
        props->defaultBackground = value;
}

int16_t RENU_SetModelForeground(qenShaderForeground* shader, int16_t undo) {
    qenModelRenderProps* props = ModelForChange(undo);
    if (!props) {
        // Ownership is as for the background: the caller gives up the shader even when the answer
        // is 0.
        delete shader;
        return 0;
    }
    props->SetForeground(shader);
    return 1;
}

qenShaderForeground* RENU_GetModelForegroundShader() {
    qenModelRenderProps* props = RENU_GetModelRenderProps(1);
    return props ? props->GetForeground(1) : nullptr;
}

qenShaderRefl* RENU_GetModelEnvironmentShader() {
    qenModelRenderProps* props = RENU_GetModelRenderProps(1);
    return props ? props->GetEnvironmentShader() : nullptr;
}

namespace {
// The sun light while no document is open. Never freed at exit: the renderer may be gone then.
qenShaderLight* gProgramSunLight = nullptr;
}  // namespace

qenShaderLight* RENU_GetModelSunLight() {
    // The light has two homes: the program's pointer without a document, the model render
    // properties with one. Reading passes make 0 and so creates nothing.
    if (!RENU_DocumentHoldsModelSettings())
        return gProgramSunLight;
    qenModelRenderProps* props = RENU_GetModelRenderProps(0);
    return props ? props->GetSunData() : nullptr;
}

void RENU_SetModelSunLight(qenShaderLight* light) {
    if (!RENU_DocumentHoldsModelSettings()) {
        // Setting the light that is already held must not delete it, or the pointer stored next
        // would be to freed memory.
        if (light != gProgramSunLight)
            delete gProgramSunLight;
        gProgramSunLight = light;
        return;
    }
    // Clearing passes make 0, so no properties are created just to hold a null light. When a real
    // light finds no properties, it is deleted below.
    if (qenModelRenderProps* props = RENU_GetModelRenderProps(light ? 1 : 0))
        props->SetSunData(light);
    else
        delete light;
}

qenShaderLight* RENU_MakeModelSunLight() {
    // The old light goes first, so when no settings or no new light can be had, the model is left
    // without a sun light.
    RENU_SetModelSunLight(nullptr);
    const SunSettings* sun = RENU_GetModelSunSettings(1);
    if (!sun)
        return nullptr;
    qenShaderLight* made = nullptr;
    sun->MakeSunLight(&made);
    RENU_SetModelSunLight(made);
    // Read back instead of returning made, because RENU_SetModelSunLight deletes a light it cannot
    // store.
    return RENU_GetModelSunLight();
}

bool RENU_DocumentHoldsModelSettings() { return DocEntities() != nullptr; }

void RENU_ForgetModelSettings(ModelSettingsKind kind) {
    if (!RENU_DocumentHoldsModelSettings())
        return;
    // Forgetting does not create properties that are not there.
    if (qenModelRenderProps* props = RENU_GetModelRenderProps(0))
        props->SetSettings(kind, nullptr);
}

ModelSettingsRecord* RENU_GetModelSettings(ModelSettingsKind kind, int16_t make) {
    qenModelRenderProps* props = RENU_GetModelRenderProps(make);
    if (!props)
        return nullptr;
    // make steers both steps: whether missing properties are created, and whether the record is
    // fetched with GetSettings or only peeked at.
    return make ? props->GetSettings(kind) : props->PeekSettings(kind);
}

int16_t RENU_SetModelSettings(ModelSettingsKind kind, std::unique_ptr<ModelSettingsRecord> record,
                              int16_t undo) {
    // Without properties the record is freed with its unique_ptr when the function returns 0.
    qenModelRenderProps* props = ModelForChange(undo);
    if (!props)
        return 0;
    props->SetSettings(kind, std::move(record));
    return 1;
}

namespace {

// The shader of a background or foreground spec file's class section.
template <typename T>
T* ShaderFromSpec(const qenRenderSpec* spec, const char* section) {
    IniFile ini(spec->GetPath(), false);
    char prototype[65] = {};
    ini.GetString(section, "Type", "", prototype, sizeof prototype);
    if (!prototype[0])
        return nullptr;
    auto* shader = new (std::nothrow) T();
    if (!shader)
        return nullptr;
    // A shader that cannot be created or filled is deleted here, so the caller gets either a
    // complete one, which it then owns, or null.
    if (!shader->Create(prototype) || !shader->ReadSection(ini, section)) {
        delete shader;
        return nullptr;
    }
    return shader;
}

}  // namespace

int16_t RENU_SetModelBackgroundSpec(const qenRenderSpec* spec, int16_t undo) {
    // No spec, or one without a category, clears the background and answers 1. A file that gives
    // no shader answers 0 below, before anything is recorded for undo or changed.
    if (!spec || spec->HasNoCategory())
        return RENU_SetModelBackground(nullptr, undo);
    qenShaderBackground* shader = ShaderFromSpec<qenShaderBackground>(spec, "Background");
    return shader ? RENU_SetModelBackground(shader, undo) : 0;
}

int16_t RENU_SetModelForegroundSpec(const qenRenderSpec* spec, int16_t undo) {
    if (!spec || spec->HasNoCategory())
        return RENU_SetModelForeground(nullptr, undo);
    qenShaderForeground* shader = ShaderFromSpec<qenShaderForeground>(spec, "Foreground");
    // The shader is built before the model is touched, so a bad file leaves the current foreground
    // in place.
    return shader ? RENU_SetModelForeground(shader, undo) : 0;
}

int16_t RENU_SetModelEnvMapSpec(qenEnvMapSpec* spec, int16_t undo) {
    constexpr int16_t kEnvMapMenuItem = 14;
    constexpr int32_t kYesNo = 4;
    // Unlike the background and foreground, a null spec or one without a category changes nothing
    // here and answers 0.
    if (!spec || spec->HasNoCategory())
        return 0;
    auto settings = std::make_unique<EnvMapSettings>();
    settings->enabled = 1;
    IniFile ini(spec->GetPath(), false);
    // A file without the section would switch on an environment of no pictures.
    if (!spec->ReadEnvMapSettings(ini, *settings))
        return 0;
    if (!RENU_SetModelEnvMap(std::move(settings), undo))
        return 0;
    // The menu is only checked once the model holds the settings, so a failure above leaves it as
    // it was.
    RENDER_UiHooks().CheckRenderMenuItem(kEnvMapMenuItem, 1);
    const std::string question = IStringRef(5485).Text();
    const std::string title = IStringRef(5484).Text();
    // Any answer but 1 keeps the present background; the map is already set, so the result is
    // still 1.
    if (Alerts().RunBox(question.c_str(), title.c_str(), kYesNo) != 1)
        return 1;
    // The model render properties were recorded for undo with the environment map.
    RENU_SetModelDefaultBackgroundFlag(0);
    auto* background = new (std::nothrow) qenShaderBackground("environment");
    if (!background)
        return 0;
    // Undo is 0 so that no second record is added for the same change. The background shader is
    // taken over by the call.
    return RENU_SetModelBackground(background, 0);
}
