// The curve entities' common base: the cached kernel edge (the kernel glue's slot), the ids of
// the body edge a curve was made from, the render primitive and trim arrows, and the sixteen
// curve operations whose base versions work on any curve through its kernel edge.
#pragma once

#include <cstdint>
#include <memory>

#include "document/ent_data.h"
#include "kernel/kernel_types.h"
#include "math/pt3d.h"
#include "model/body_entity.h"

class qenList;
class Matrix3D;
struct LwPrimitive;

class CurveClass : public BodyEntity {
public:
    // Everything zero or null; display quality from the curve display preference (2 when
    // there is no preferences store). The derived class sets type code and subtype.
    CurveClass();
    // Detaches the kernel entity, frees the cached kernel edge, releases the render primitive
    // and the trim-arrow direction.
    ~CurveClass() override;

    // ---- non-virtual operations ---------------------------------------------------------
    // True when the points at fractions 0 and 1 lie closer than 0.00001.
    bool IsClosed();
    // Sets or clears flag 0x8000 of the header's flag mask (alternate display sampling).
    void SetFlag8000(bool on);
    bool HasFlag8000() const;
    // Mode 0 drops the trim-arrow direction; otherwise dir (or, without dir, the current
    // view's direction of sight) orients the trim arrows.
    void SetTrimArrow(int16_t mode, const Pt3D* dir);
    // Draws the trim arrows when a direction is set.
    void DrawTrimArrows();
    // Non-zero for a cutting curve whose trim arrows are drawn.
    int16_t TrimArrowMode() const { return trimArrow ? trimArrow->mode : 0; }
    // The direction that orients the trim arrows; null when none is set.
    const Pt3D* TrimArrowDir() const { return trimArrow && trimArrow->hasDir ? &trimArrow->dir : nullptr; }
    int32_t GetEdgeId() const { return edgeId; }
    void SetEdgeId(int32_t id) { edgeId = id; }

    // ---- entity slots the curves override -----------------------------------------------
    // Records undo data by kind (1 and 6 points, 2 flags, 3 removal, 5 one flag); a kind
    // outside 1..15 is reported and otherwise ignored. 1 when something was recorded.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // The base setting, then the display polyline is rebuilt.
    void SetDisplayQuality(int16_t q) override;
    // Builds the display polyline from the kernel edge (not for points and lines); mode 2
    // also refreshes the extents and snap points. 1 when the polyline was rebuilt.
    int16_t Tessellate(int16_t mode, int32_t a, int32_t b) override;
    // Releases the render primitive, then the base transform.
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // The base, then the render primitive handle is forgotten (not released).
    int16_t ClearCache(EntData* other) override;
    // The base copy (each class makes its own); the clone's render primitive is cleared.
    EntData* CloneTransformed(const Matrix3D* transform) override;
    // Releases the render primitive, then the base regeneration.
    int16_t Changed() override;
    int16_t GetCategory() override { return ENT_CATEGORY_CURVE; }
    // The entity's reverse slot: the curve's direction is reversed (Reverse(0)).
    void Reverse() override { Reverse(0); }
    // The edge-id block of the record frame, carrying edgeId: 101 done, 100 refused.
    int16_t WriteEdgeId(DocumentStream* s, uint8_t type) override;
    int16_t ReadEdgeId(DocumentStream* s, uint8_t type) override;
    // The kernel glue's slot: the cached edge of a point, and of a line, circle, conic, spline
    // or ellipse of the curve category; no slot for other type codes.
    BodyData** KernelSlot() override;

    // ---- the curve operations -------------------------------------------------------------
    // Point (and tangent) at a fraction t; outputs may be null. 1 on success.
    int16_t Evaluate(int16_t mode, double t, Pt3D* pt, Pt3D* tan) override;
    // Nearest point, unit tangent and fraction of the pick. t is read on entry: -10 turns the
    // clamping to 0..1 off. True when the nearest point lies on the curve (see the rules in
    // the implementation).
    virtual int16_t ClosestPoint(int16_t mode, Pt3D pick, Pt3D* nearest, Pt3D* tan, double* t);
    // Splits at the point into two new curves added to the document; they are left in
    // gSplitPiece1 and gSplitPiece2 (null when not made). The curve itself is unchanged.
    virtual void SplitAt(int32_t reserved, double t, Pt3D at);
    // Arc length between two fractions; 0 for a point.
    double GetLength(double t0, double t1) override;
    // Point, tangent and fraction at an arc length from the start (the end beyond the whole
    // length). Always 1.
    int16_t PointAtLength(double len, Pt3D* pt, Pt3D* tan, double* t) override;
    // A new curve offset in the plane of the normal (mode 1: by the pick's distance; modes 1
    // and 3: to the side of the pick); null on failure. Not added to the document.
    virtual CurveClass* Offset(int16_t mode, double unused, double dist, Pt3D normal, Pt3D pick);
    // Trims or extends an end (end 2 the end, else the start) to the point: 0 not done, 1 the
    // curve changed, 2 replaced by pieces. The base does nothing.
    virtual int16_t TrimEnd(Pt3D at, int16_t end);
    // A fraction as a span index k and a local parameter u; the base does nothing.
    virtual void MapParamToSpan(double t, double* u, int32_t* k, int32_t reserved);
    // Mode 0 reverses the direction; mode 1 only draws it; other modes do nothing.
    virtual void Reverse(int16_t mode);
    // A new entity: the curve projected onto the plane (a point for a point or a line along
    // the normal); null when none could be made. Not added to the document.
    virtual CurveClass* ProjectToPlane(Pt3D planePoint, Pt3D planeNormal, int16_t flag);
    // The points of the curve where lines through from touch it, in the work plane; at most
    // capacity go to pts. The count of points kept (also in *count); 0 for points and lines.
    virtual int16_t TangentPointsFrom(Pt3D from, Pt3D* pts, int16_t* count, int16_t capacity);
    // Splits at one or two points; the pieces (new, not in the document) are appended to out.
    virtual void SplitAtPoints(const Pt3D* pts, int32_t count, qenList* out);
    // Draws the curvature comb and the direction arrows into the current view.
    virtual void DrawCurvatureComb(int32_t reserved);
    virtual void DrawDirection(int16_t markKind);

    // ---- fields ---------------------------------------------------------------------------
    // (faceId1 first: it fills the room the entity's fields leave before the next pointer.)
    int32_t faceId1 = 0;             // faces that met at the body edge the curve came from
    BodyData* kernelEdge = nullptr;  // wire holding the curve's kernel edge; null until built
    LwPrimitive* lwPrimitive = nullptr;  // render primitive (owned, released through the renderer)
    int32_t faceId2 = 0;
    int32_t edgeId = 0;              // id of that body edge; stored in the edge id block

private:
    // The trim arrows of a cutting curve, made when a mode is set: few curves have them, every
    // curve of a body's display would otherwise carry their room.
    struct TrimArrowState {
        int16_t mode = 0;
        bool hasDir = false;
        Pt3D dir;
    };
    TrimArrowState* trimArrow = nullptr;  // owned

protected:
    // Releases the render primitive and clears the handle.
    void ReleasePrimitive();
    // UndoAction's recording, the assertion naming the source file.
    int16_t RecordUndo(int16_t kind, int32_t argument, const char* file);
};

class KernelEdgeEvaluator;

// Many points of one curve (the samples of a fit): a curve on a kernel edge has the edge read
// and made ready once, not at every point; each point and tangent is the one the curve's
// Evaluate(2, t, ...) gives. The curve must outlive the sampler and stay unchanged meanwhile.
class CurveSampler {
public:
    explicit CurveSampler(CurveClass* curve);
    ~CurveSampler();
    CurveSampler(const CurveSampler&) = delete;
    CurveSampler& operator=(const CurveSampler&) = delete;
    // Point (and tangent) at a fraction t; outputs may be null. 1 on success.
    int16_t At(double t, Pt3D* pt, Pt3D* tan);
    CurveClass* Curve() const { return curve_; }

private:
    CurveClass* curve_;
    std::unique_ptr<KernelEdgeEvaluator> edge_;
};

// The pieces of the last SplitAt of any curve (null for a piece not made).
extern CurveClass* gSplitPiece1;
extern CurveClass* gSplitPiece2;
// Both pieces null (tests).
void ResetSplitPieces();
