// BodyEntity: the base of the entity classes that hold a kernel entity (curves, kernel surfaces
// and solids). The glue between entities and the kernel works on EntData and asks each class
// through these operations where its kernel entity is, how its wire is built, what its facets,
// edge records and feature fields are and how its kernel data goes into records; the classes
// above answer for themselves. An entity of another class holds no kernel entity.
#pragma once

#include <cstdint>

#include "document/ent_data.h"
#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntityMeshSink;
class FaceListClass;
class qenList;

// An edge of the body with the ids of its first and second face (solids and kernel surfaces
// keep one record per edge).
struct SolidEdgeRecord {
    int32_t edgeId = -1;
    int32_t face1 = -1;
    int32_t face2 = -1;
};

// Where the feature builders find a solid's or kernel surface's feature fields: dimension
// values 1 to 7 (dimensions[0] is value 1), option values 1 to 4, the face id and the X and Y
// axes of the local frame. All null for entities without feature fields.
struct FeatureFieldSlots {
    double* dimensions = nullptr;
    int16_t* options[4] = {nullptr, nullptr, nullptr, nullptr};
    int32_t* faceId = nullptr;
    Pt3D* xAxis = nullptr;
    Pt3D* yAxis = nullptr;
};

class BodyEntity : public EntData {
public:
    // ---- the kernel entity ---------------------------------------------------------------
    // The slot the kernel entity is kept in (solids and kernel surfaces: the body; kernel
    // curves and B-splines: the kernel curve; the other curves of the curve category: the
    // cached edge); null when the entity keeps none.
    virtual BodyData** KernelSlot() { return nullptr; }
    // Whether the body in the slot is the entity's own, kept with its facets (solids and kernel
    // surfaces); a curve's edge is a cache of its definition.
    virtual bool OwnsKernelBody() const { return false; }
    // A new kernel wire (owned by the caller) built from the entity's definition, for the curve
    // classes that have one; the base has none and answers a failure.
    virtual KernelResult MakeKernelWire(BodyData** wire);
    // Whether the entity is a kernel curve that tracks a body edge (a tracking curve keeps no
    // kernel entity of its own and none in its record).
    virtual bool IsTrackingCurve() const { return false; }

    // ---- points and planes (the work plane, texts and the planes of entities ask) ----------
    // The point (and tangent) at a fraction t of a curve; outputs may be null. 1 on success;
    // 0 for the classes that are no curves.
    virtual int16_t Evaluate(int16_t /*mode*/, double /*t*/, Pt3D* /*pt*/, Pt3D* /*tan*/) {
        return 0;
    }
    // The point, unit tangent and fraction at an arc length from a curve's start; 0 for the
    // classes that are no curves.
    virtual int16_t PointAtLength(double /*length*/, Pt3D* /*pt*/, Pt3D* /*tan*/, double* /*t*/) {
        return 0;
    }
    // The arc length of a curve between two fractions; 0 for the classes that are no curves.
    virtual double GetLength(double /*t0*/, double /*t1*/) { return 0.0; }
    // The unit normal of the entity's first face at the middle of its parameter box (a kernel
    // surface's plane); 0, the normal untouched, for the classes without faces of their own or
    // where the normal cannot be had.
    virtual int16_t FirstFaceNormal(Pt3D* /*normal*/) { return 0; }

    // ---- facets ---------------------------------------------------------------------------
    // Whether the entity keeps its body's facets in a facet cache (solids and kernel surfaces).
    virtual bool KeepsFacets() const { return false; }
    // The facet cache (may be null while nothing is faceted).
    virtual FaceListClass* FacetCache() const { return nullptr; }
    // Empties the facet cache and marks the entity for refaceting.
    virtual void DropFacets() {}
    // Marks the facets stale and facets the body again, as the entity's display does.
    virtual void Refacet() {}
    // Whether the facets are made with every tolerance of the refinement: the entity carries a
    // refinement of its own.
    virtual bool FacetsWithOwnRefinement() const { return false; }
    // A new receiver of a faceting run into the facet cache (null without one); the caller
    // deletes it.
    virtual EntityMeshSink* NewMeshSink(bool /*countOnly*/) { return nullptr; }

    // ---- records of the body and the feature ------------------------------------------------
    // The edge records (SolidEdgeRecord items) the kernel glue fills from the body; null for
    // entities without.
    virtual qenList* EdgeRecordList() { return nullptr; }
    // The feature fields the feature builders read and write (model/feature_fields.h).
    virtual FeatureFieldSlots FeatureFields() { return FeatureFieldSlots(); }
    // The class part of a copy of display attributes (EntData::CopyAttributes) from source.
    virtual void CopyClassAttributesFrom(const EntData* /*source*/) {}
    // Appends to a kernel report the name of what made the edge the result blames (for a
    // solid: the feature of its chain), when that is not the entity itself.
    virtual void AppendBlamedFeatureName(const KernelResult& /*result*/, char* /*buffer*/,
                                         int32_t /*capacity*/) {}

    // ---- kernel data in records -------------------------------------------------------------
    // Whether the entity's record carries its body (a solid: when its body is to be saved).
    virtual bool SavesBodyWithRecord() { return false; }
    // Whether the old record of the entity announced its body in the document's SAT block.
    virtual bool AnnouncesSatBody() { return false; }
    // Whether the entity takes a body from the document's SAT block when it is read: it awaits
    // the body its record announced, or it holds a stand-in body to be replaced.
    virtual bool TakesSatBody();
    // The entity no longer awaits a body from the SAT block.
    virtual void ForgetAwaitedSatBody() {}
};
