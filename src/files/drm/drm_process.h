// What the object records of the older Dorrin 3D file become in the model: the model list
// with a layer per model, dimensions, groups, symbol instances, lights, NURBS surfaces with
// their trims and the repair of a damaged net, and volumes stitched (and healed) into solids.
#pragma once

#include <cstdint>
#include <vector>

#include "files/drm/drm_file.h"
#include "files/drm/drm_objects.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// Gives a new entity its place: the group being read, the volume's lists, the symbol
// definition being read, else the import list with its model tag (model number << 16 | tag).
void DrmFileEntity(DrmImportContext& context, EntData* entity, uint8_t tagByte);

// ---- the model list ----
// Reads the model count and each model (stopping at the first that fails); *error is set then.
int16_t DrmModels_Read(DrmImportContext& context, DrmFile* file, int32_t* modelCount,
                       int16_t* error);
// One model: its head, its layer when there are several models, its records.
int16_t DrmModel_Read(DrmImportContext& context, DrmFile* file, int16_t* error,
                      int16_t severalModels);
// before 1: the drawing layers that hold no entity into the list; before 0: every layer that
// holds no entity, is not in the list and is not the current layer is deleted.
void DrmLayers_Snapshot(int16_t before, std::vector<uint16_t>* list);

// ---- records ----
void DrmLinearDimen_Process(DrmImportContext& context, DrmLinearDimenRecord& record);
void DrmRadialDimen_Process(DrmImportContext& context, DrmRadialDimenRecord& record);
void DrmAngularDimen_Process(DrmImportContext& context, DrmAngularDimenRecord& record);
void DrmLight_Process(DrmImportContext& context, const DrmLightRecord& record);
void DrmInstance_Process(DrmImportContext& context, const DrmInstanceRecord& record);
void DrmNurbSurf_Process(DrmImportContext& context, DrmNurbSurfRecord& record);
// Reads a clump record as a group "Dorrin Group" of its members.
int32_t DrmClump_Read(DrmImportContext& context, DrmFile* file);
// Reads a volume record: its parts, stitched; a solid when "AutoHeal" is set, else a group.
int32_t DrmVolume_Read(DrmImportContext& context, DrmFile* file);

// The running number of unnamed symbol instances ("Symbol_1", "Symbol_2" ... for the whole
// program run); the tests set it back.
void DrmInstance_ResetCounter();

// ---- the net of a surface (rows of u, each v points, index u * v + k) ----
// Moves points that lie on top of each other apart; true when it changed anything. Grids of
// fewer than 3 rows or 3 columns are left as they are (false).
bool DrmSurfaceNet_Repair(std::vector<Pt3D>* points, int32_t rows, int32_t columns);
// The net surface of the grid's four boundaries into the surface; 1 stored.
int16_t DrmSurfaceNet_FromBoundary(const std::vector<Pt3D>& points, int32_t rows, int32_t columns,
                                   EntData* surface);

// Whether the trim curve (in fractions of the surface's parameter box) runs along the edge:
// eleven samples within 1e-6.
bool DrmVolume_MatchEdge(EntData* trim, EntData* edge, EntData* surface);
