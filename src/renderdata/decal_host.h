// What a decal asks of the layers above the render data: whether the program runs, the solid
// a carrier stands for, the evaluation, curvature and ray pick of its faces, the transform a
// transform command is applying and the drafting assistant's snap points. The interface
// installs the implementation; without one there is no program context, so nothing is placed.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
class Matrix3D;

class DecalHost {
public:
    virtual ~DecalHost() = default;
    // Whether the program's context exists (placing needs it).
    virtual bool HasContext() const { return false; }
    // The entity whose faces a decal on the carrier sits on: for a solid its history result
    // (made when create is set) or the end of its feature chain, for others the chain's end.
    virtual EntData* TargetOf(EntData* carrier, int16_t /*create*/) const { return carrier; }
    // Point and normal of the face with the id at fractions (u, v) of its parameter box.
    virtual int16_t EvalFace(EntData* /*target*/, int32_t /*faceId*/, double /*u*/, double /*v*/,
                             Pt3D* /*point*/, Pt3D* /*normal*/) const {
        return 0;
    }
    // The fractions of the face's parameter box at its surface parameters (u, v).
    virtual int16_t FaceFractions(EntData* /*target*/, int32_t /*faceId*/, double /*u*/, double /*v*/,
                                  double* /*fu*/, double* /*fv*/) const {
        return 0;
    }
    // The two principal curvatures there.
    virtual int16_t FaceCurvatures(EntData* /*target*/, int32_t /*faceId*/, double /*u*/,
                                   double /*v*/, double* /*k1*/, double* /*k2*/) const {
        return 0;
    }
    // A ray pick of the target (kind 1 faces, 2 edges): the hit point, face id and (u, v).
    virtual int16_t RayPick(EntData* /*target*/, int16_t /*kind*/, const Pt3D& /*origin*/,
                            const Pt3D& /*direction*/, double /*tolerance*/, Pt3D* /*hit*/,
                            int32_t* /*faceId*/, double* /*u*/, double* /*v*/) const {
        return 0;
    }
    // The diagonal of the model's extents box.
    virtual double ModelDiagonal() const { return 0.0; }
    // The transform a transform command is applying now (null or the identity otherwise).
    virtual const Matrix3D* ApplyingTransform() const { return nullptr; }
    virtual void BuildSnapPoints(EntData* /*entity*/) const {}
};

// The installed host (the default when none is); installing answers the previous one.
DecalHost& RENDER_DecalHost();
DecalHost* RENDER_SetDecalHost(DecalHost* host);
