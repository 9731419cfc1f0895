// The plane entity (type 2): subtype 10 a bounded square plane that can clip the views, subtype
// 73 the plane of a sketch. Its frame, outline, size modes and stored record.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "document/ent_data.h"
#include "math/pt3d.h"

inline constexpr uint8_t kSurfPlaneSubtype = 10;
inline constexpr uint8_t kSurfSketchPlaneSubtype = 73;

// An angle in degrees brought into 0..360 the way the plane's tilt angles are kept: 720 gives
// 0, -30 gives 330, -360 gives 360; values inside [0, 360) come back unchanged.
double NormalizeAngle360(double a);

// The model length of 10 pixels in the current view (1 without one), taken at every drawing
// so that the plane's marker and handles keep their size on the screen.
double SurfClass_TenPixels();

class SurfClass : public EntData {
public:
    SurfClass();

    // The plane filled as a square about its origin whose corners lie d from it, facing along
    // the normal, in the cap colour (capColorMode 1: the current colour, that of the solid it
    // caps).
    void DrawFilled(double d);
    // The cap of one solid cut by this clipping plane: the solid counted into the stencil
    // buffer, then filled where the plane runs through its inside (nothing without a clip
    // plane index from the view, 0..5).
    void DrawSectionCap(EntData* solid, int16_t mode);

    // The four corners of the square and the first again, half-size (10 pixels of the current
    // view) x scale along the frame; a negative scale fits the document's box. Fills xAxis and
    // yAxis from the normal when they are not set yet.
    void ComputeCorners(Pt3D out[5], double scale);
    // Subtype 10: replaces the points by the nine of the outline about point 0 (the centre,
    // four corners, four edge midpoints). Answers 1, 0 for other subtypes.
    int16_t UpdateOutline(double scale);
    // Modes 0 (marker), 1 (fit the model), 2, 3, 4 (10, 150, 300 pixels of half-size).
    // Answers 0 and changes nothing for another mode.
    int16_t SetSizeMode(int16_t mode) override;
    // 0 no caps, 1 the cut solid's colour, 2 the pen colour (copied now), 3 and above colour.
    void SetCapColorMode(int16_t mode, const RGB8* colour);
    // The frame tilted from the reference frame by angleX about the X centre line, then angleY
    // about the Y centre line; the angles are stored brought into 0..360.
    void TransformFrame(double angleX, double angleY);
    // Tilts the plane from its reference frame so that its normal becomes n (a unit vector).
    void SetFromFrame(const Pt3D& n);
    // Makes the current frame the reference frame, with no tilt.
    void ResetReferenceFrame();

    // Subtype 10: a marker square of 10 pixels with a normal arrow in size mode 0, else the
    // square filled, its outline, its centre lines and its normal; drawn unclipped by the clip
    // planes. Subtype 73: the tripod of its frame. Other subtypes: the base drawing.
    void DrawGeometry(int16_t mode) override;

    // The handle gizmos of a sized plane: push arrows at the corners, turning arcs at the edge
    // midpoints (larger at the selected handle); a marker plane shows its centre only.
    void DrawPointMarks(int16_t mode, int16_t style) override;

    // Subtypes 10 and 73. A drag of one selected plane by a corner handle pushes it along its
    // normal, by an edge handle tilts it about the centre line through that handle; any other
    // move takes the whole plane, its frame with it (the reference frame stays).
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // A copy of the plane (subtypes 10 and 73; null for others) moved by the matrix.
    EntData* CloneTransformed(const Matrix3D* transform) override;
    // Subtype 10: a vertex when points are asked for, then the square (in window pixels) or the
    // marker; a hit is kind 2 at the centre. Subtype 73: its points only.
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    // Face subtypes: the boundary of the plane's kernel face as four polylines of 10 to 40
    // points by the display quality (none when the face cannot be evaluated); subtypes 10 and
    // 73 build nothing.
    int16_t Tessellate(int16_t mode, int32_t a, int32_t b) override;
    // The sketch plane's box takes in the tips of its arrows.
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    // 20 over a corner handle or the centre, 125 over an edge handle of the one selected
    // entity, 0 elsewhere.
    int16_t GetHoverCursor() override;
    // Sets the active handle to the point within `aperture` pixels of the window pixel (x, y),
    // the nearest first; -1 when none. Answers whether it changed.
    bool TrackHandle(int16_t x, int16_t y, int16_t aperture);

    void Reverse() override;
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    // Records undo data by kind (1 points, 2 flags, 3 removal, 5 one flag, 6 the plane block
    // and the points); flag 15 is the clipping state.
    int16_t UndoAction(int16_t kind, int32_t argument) override;

    // The plane block: saved and given back by undo as one unit.
    Pt3D PlaneNormal{0.0, 0.0, 1.0};  // the plane's unit normal (its Z direction)
    Pt3D xAxis{0.0, 0.0, 0.0};        // X direction of the outline
    Pt3D yAxis{0.0, 0.0, 0.0};        // Y direction of the outline
    Pt3D baseNormal{0.0, 0.0, 0.0};   // the reference frame the tilt angles apply to
    Pt3D baseXAxis{0.0, 0.0, 0.0};
    Pt3D baseYAxis{0.0, 0.0, 0.0};
    double angleX = 0.0;  // tilt about the X centre line, degrees 0..360
    double angleY = 0.0;  // tilt about the Y centre line
    double reserved1 = 0.0, reserved2 = 0.0, reserved3 = 0.0;  // stored, not used
    // A clipping plane (subtype 10) with this set cuts the shaded views; the view drawing
    // records which user clip plane it got (-1 none; only 0..5 are ever used).
    uint8_t clipping = 0;
    int16_t clipIndex = -1;
    int32_t sizeMode = 0;
    int32_t activeHandle = -1;  // point index of the handle under the cursor, -1 none
    int32_t capColorMode = 1;
    RGB8 capColor;
    // With this set the caps (and the cut) apply only to highlighted solids.
    uint8_t capHighlightedOnly = 0;
};
