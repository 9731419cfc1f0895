// The render utilities: the one road to what an entity or the model carries for rendering —
// an entity's render properties and material (found through its flag-4 parents too), the
// default material, copies of a material between entities, and the model render properties.
#pragma once

#include <cstdint>
#include <vector>

#include "renderdata/render_props.h"

class EntData;
class qenRenderMaterial;
class qenRenderSpec;
class qenEnvMapSpec;

// ---- entity material --------------------------------------------------------------------------
// The entity's render properties (link kind 87, or the entity itself for type 34), else those of
// its flag-4 parents in turn; deleted ones count as none. Null for a null entity.
qenRenderProps* RENU_FindRenderProps(EntData* entity);
// 1 with render properties (they, their material and its texture-space shader go to the outs),
// else 0 with every out null.
int16_t RENU_GetEntityMaterial(EntData* entity, qenRenderProps** props = nullptr,
                               qenRenderMaterial** material = nullptr,
                               qenShaderTxSpace** txSpace = nullptr);
// The properties take the material (reviving deleted ones, or made, linked and added to the
// document); a null material unlinks them and marks them deleted. 1 when anything was done.
int16_t RENU_SetEntityMaterial(EntData* entity, qenRenderMaterial* material,
                               qenRenderProps** props = nullptr);
// With a copy of the material.
int16_t RENU_SetEntityMaterialCopy(EntData* entity, const qenRenderMaterial* material,
                                   qenRenderProps** props = nullptr);
// A valid spec gives a new material of it; an invalid or null spec removes the material.
int16_t RENU_SetEntityMaterialFromSpec(EntData* entity, const qenRenderSpec* spec,
                                       qenRenderProps** props = nullptr);
// Solids, kernel surfaces and meshes.
int16_t RENU_CanHaveMaterial(const EntData* entity);
// The target gets a copy of the source's material; with undo the target's properties record
// themselves. 1 on success.
int16_t RENU_CopyMaterialBetween(EntData* source, EntData* target, int16_t undo);
// The default material file's material.
int16_t RENU_AssignDefaultMaterial(EntData* entity, qenRenderProps** props = nullptr);
// Kernel surfaces, plane surfaces and meshes while highlighted, solids always: the default
// material when they have none. 1 when the entity has render properties afterwards.
int16_t RENU_EnsureMaterial(EntData* entity);
// RENU_EnsureMaterial for the entity, or for a group for each of its members (nested groups
// opened), then 1. The members come through the reader the entity classes install.
int16_t RENU_EnsureMaterials(EntData* entity);
// Collects the members of a group (type 22) into the list, member groups opened; false when it
// is not a group. The entity classes' reader is installed at start-up; the one installed before
// is answered.
using RenuGroupMembersFn = bool (*)(EntData* group, std::vector<EntData*>* members);
RenuGroupMembersFn RENU_InstallGroupMembers(RenuGroupMembersFn reader);
// Draws the entity's displayable decals (its children by the decal link, in link order) over
// the material's colour, each over the one before. 1 when at least one decal was found.
int16_t RENU_ApplyDecals(EntData* entity, qenRenderMaterial* material);

// ---- model render properties ------------------------------------------------------------------
// The first undeleted type-35, subtype-1 entity of the document; made and added with make.
qenModelRenderProps* RENU_GetModelRenderProps(int16_t make);
// Replaces the background (null clears it); with undo the properties record themselves first.
int16_t RENU_SetModelBackground(qenShaderBackground* shader, int16_t undo);
qenShaderBackground* RENU_GetModelBackgroundShader(int16_t makeDefault);
void RENU_SetModelDefaultBackgroundFlag(int16_t value);
int16_t RENU_SetModelForeground(qenShaderForeground* shader, int16_t undo);
// A "none" foreground made when missing.
qenShaderForeground* RENU_GetModelForegroundShader();
qenShaderRefl* RENU_GetModelEnvironmentShader();
// The sun light made of the model's sun settings and kept with the model render properties
// (with no document open, by the program); not stored. Setting one releases the one kept.
qenShaderLight* RENU_GetModelSunLight();
void RENU_SetModelSunLight(qenShaderLight* light);
// Drops the kept sun light and makes a new one of the sun settings (made on demand); the new
// one, null when none could be made.
qenShaderLight* RENU_MakeModelSunLight();
// The model's environment-map, sun or wireframe record, made with make; with make 0 only the
// record held (null without model render properties or without the record).
ModelSettingsRecord* RENU_GetModelSettings(ModelSettingsKind kind, int16_t make);
// Whether a document is open: its model render properties then hold the model's environment-map,
// sun and wireframe records, else the program keeps one record of each of its own.
bool RENU_DocumentHoldsModelSettings();
// Drops the open document's record of the kind (nothing without a document).
void RENU_ForgetModelSettings(ModelSettingsKind kind);
// Replaces the record; with undo the properties record themselves first.
int16_t RENU_SetModelSettings(ModelSettingsKind kind, std::unique_ptr<ModelSettingsRecord> record,
                              int16_t undo);
// A background or foreground spec: null or "<None>" clears; otherwise the spec file's
// "Background"/"Foreground" section makes the shader. 1 on success.
int16_t RENU_SetModelBackgroundSpec(const qenRenderSpec* spec, int16_t undo);
int16_t RENU_SetModelForegroundSpec(const qenRenderSpec* spec, int16_t undo);
// An environment-map spec: nothing for a null spec or the category "<None>" (0). Otherwise the
// spec's "EnvironmentMap" section becomes the model's environment map, switched on (the Render
// menu's item checked); then the user is asked whether the environment also shows as the
// background, and Yes makes the model background "environment". 0 when the file has no section
// (nothing changes) or a step failed.
int16_t RENU_SetModelEnvMapSpec(qenEnvMapSpec* spec, int16_t undo);
