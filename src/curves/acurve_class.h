// ACurveClass: the kernel-curve entity (type 16). Its subtype selects the kind: 0 a kernel curve
// held unchanged, 1 a curve on an edge of a solid or kernel surface, 2 a cubic through points
// with end tangent handles, 5 a space curve of two curves, 10 a helix or flat spiral, 20 a free
// NURBS curve kept as a NurbDataClass record; any other subtype is held like 0. Every kind keeps
// its exact geometry in its kernel entity, built from the definition on regeneration.
#pragma once

#include <cstdint>

#include "curves/curve_class.h"
#include "kernel/kernel_types.h"

class NurbDataClass;
class qenList;

// The link kind between a space curve and its two sources and its result.
constexpr uint8_t LINK_SPACE_SPLINE = 98;

// Kind names of the subtypes (language texts).
constexpr uint32_t kACurveNameKernel = 2171;
constexpr uint32_t kACurveNameEdge = 4477;
constexpr uint32_t kACurveNameHelix = 3637;
constexpr uint32_t kACurveNameOther = 3609;

class ACurveClass : public CurveClass {
public:
    // Empty curve of type 16, subtype 0.
    ACurveClass();
    // Subtype 20 with a deep copy of the record and no definition points yet; the caller
    // regenerates. Null when memory cannot be had.
    static ACurveClass* ACurveClassFromNurbs(const NurbDataClass& record);
    // Releases the NURBS record and the kernel entity.
    ~ACurveClass() override;

    // ---- what the kernel glue asks of a kernel curve (BodyEntity) ---------------------------
    // The kernel curve while the type code is the ACurve's, else the curve's cached edge.
    BodyData** KernelSlot() override;
    // The wire by subtype (ACurve_MakeWire).
    KernelResult MakeKernelWire(BodyData** wire) override;
    // S4 is 1.
    bool IsTrackingCurve() const override { return S4 == 1; }
    // The old record announced the kernel curve in the SAT block when the curve holds one and
    // has kernel data; it awaits that body while AwaitsBody is set.
    bool AnnouncesSatBody() override;
    bool TakesSatBody() override { return AwaitsBody; }
    void ForgetAwaitedSatBody() override { AwaitsBody = false; }

    // ---- record ---------------------------------------------------------------------------
    // Below format 3 a subtype-20 curve is written as subtype 0 (its record is not written).
    int16_t WriteBinary(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // The "ACurve" block: version 1 below format 3, 2 for formats 3 to 5, else 3.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // 101 read; 100 refused (raw stream, unknown version, damaged counts: the block is
    // skipped); 102 when memory for the NURBS record cannot be had.
    int16_t ReadData(DocumentStream* s, uint8_t type) override;

    // ---- entity slots ---------------------------------------------------------------------
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // Base count by display quality times the point count (helices times their turn class),
    // 3998 at most, 125 when it comes to nothing.
    int16_t GetDisplaySegments() override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // Takes over the source's points, fields, record copy and kernel entity copy; regenerates.
    int16_t ClearCache(EntData* other) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    // Regeneration: 1 on success, 0 on failure (the previous kernel entity kept). A failure is
    // reported the first time only.
    int16_t Changed() override;
    void DrawGeometry(int16_t mode) override;
    const char* GetDefaultName(char* dst, int32_t len, int16_t withId) override;
    // Removes the links; a direct edge curve (subtype 1, not tracking) becomes subtype 20.
    int16_t DetachLinks(int16_t saveUndo, int16_t demote) override;
    using CurveClass::Reverse;
    // Mode 1 draws the direction, 0 reverses (subtype 20: points, record poles and weights
    // reversed and the knots mirrored; others: the kernel edge).
    void Reverse(int16_t mode) override;

    // ---- NURBS and point editing ------------------------------------------------------------
    // Subtype 20: fills a missing record from the kernel curve (points from its poles), or the
    // missing points from the record. Non-zero when the points were set from a record.
    int16_t RefreshNurbData();
    // Subtype 20 with a record: definition point i becomes control point i. Non-zero when done.
    int16_t StoreControlPoints();
    // Replaces the record by the cubic B-spline on the current points (subtypes 2 and 20).
    void RefitNurbData();
    // Point editing of subtypes 2 and 20 (see the implementation for the rules).
    void AddPoint(const Pt3D& point);
    void RemovePoint(const Pt3D& point);
    // Subtype 20 and RefreshNurbData on an ACurve: 1; 0 for any other entity.
    static int16_t ConvertToSubtype20(EntData* entity);
    // ConvertToSubtype20 on each entity of the list; the number that were ACurves.
    static int32_t ConvertACurveList(qenList* list);
    // Subtype 20: the control polygon as dashed lines.
    void DrawControlPolygon();
    // Subtype 1: when PId is not an edge of the parent body any more, the edge that matches the
    // curve's own edge takes its place (acurve_linked.cpp).
    void RelocateEdgeId();

    // ---- fields ---------------------------------------------------------------------------
    BodyData* KernelCurve = nullptr;  // the kernel entity (a wire or an edge), owned
    int32_t PId = 0;                  // subtype 1: id of the body edge followed
    int16_t S1 = 0;                   // subtype 2: start tangent fixed; subtype 10: right-handed
    int16_t S2 = 0;                   // subtype 2: end tangent fixed
    int16_t S3 = 0;                   // stored only
    int16_t S4 = 0;                   // subtypes 1, 5: 1 for a tracking curve
    double R1 = 0.0, R2 = 0.0, R3 = 0.0, R4 = 0.0, R5 = 0.0, R6 = 0.0, R7 = 0.0;
    uint8_t ReverseNormals = 0;
    uint8_t DisplayMethod = 0;        // bit 0: the last regeneration failed
    uint8_t KernelState = 0;          // 3: the record's kernel data failed to load
    NurbDataClass* Nurbs = nullptr;   // subtype 20, owned
    // Read from a record of the old formats that announced kernel data in the document's
    // kernel block; cleared when the block served it.
    bool AwaitsBody = false;

    static constexpr int16_t kRecordVersion = 3;

private:
    // Everything of Changed after the parents are up to date; 1 or 0.
    int16_t Regenerate();
    // Sets the NURBS record (the old one released).
    void ReplaceNurbs(NurbDataClass* record);
    // Copies the fields (not the points, record or kernel entity) from another ACurve.
    void CopyFields(const ACurveClass& from);
};

// The kernel wire of an ACurve from its definition by subtype (GEI_MakeCurveEntity's branch for
// type 16): a new wire in *out (owned by the caller).
KernelResult ACurve_MakeWire(ACurveClass* curve, BodyData** out);
// The tracking step of a tracking edge curve (subtype 1) or space curve (subtype 5): 1 when a
// new child took the old one's place, else 0 (acurve_linked.cpp).
int16_t ACurve_TrackingStep(ACurveClass* curve);

// A new kernel curve (type 16, not added to any document) holding a body of edges without
// faces; 1 when made (*out), 0 with *out null for any other body.
int16_t GEI_BodyToCurve(BodyData* body, ACurveClass** out);

// A new direct edge curve (subtype 1) following the edge with the id on the solid or kernel
// surface; not added to the document. Null for any other entity or when it cannot be made.
ACurveClass* MakeLinkedACurve(EntData* body, int32_t edgeId);
// The program curve of the body edge with the id and its invisible tracking curve (in
// *tracking), both added to the document and linked. Null when the entity is not a solid or
// kernel surface or the edge gives no curve.
EntData* MakeCurveFromBodyEdge(EntData* body, ACurveClass** tracking, int32_t edgeId);

// The curve in which the two curves meet when each is swept along its vector (as given: the
// sheet spans the curve and the curve moved by the vector): a new curve entity of the first
// edge of the section in *out (not in the document). 1 when made; 0, without a message, when
// the sheets do not meet or a curve has no kernel curve.
int16_t GEI_SectionCurves(EntData* first, EntData* second, const Pt3D& firstVector,
                          const Pt3D& secondVector, double tolerance, EntData** out);
