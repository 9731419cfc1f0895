// CPClass: the work (construction) plane: a base frame, the working frame that follows the
// view, the plane math every tool maps its input with, and the current-work-plane global.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "document/ent_data.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

// A work plane is an entity of type 24 whose subtype byte holds its stored kind. It is never
// displayable as an ordinary entity (its header's shown byte is 0).
class CPClass : public EntData {
public:
    // Stored kinds (subtype byte).
    static constexpr uint8_t kScratchPlane = 0;
    static constexpr uint8_t kGlobalPlane = 1;
    static constexpr uint8_t kNamedPlane = 10;
    // The points of the glyph outline, which every plane holds as its point array.
    static constexpr int32_t kGlyphPointCount = 13;

    // The global frame (X (1, 0, 0), Y (0, 1, 0), normal X x Y, origin 0) as base and working
    // frame, identity transforms, the shown flag from the shown mirror, the glyph outline as
    // the point array.
    explicit CPClass(uint8_t kind = kScratchPlane);
    // A plane through origin with the unit X axis and normal given; Y is normal x X.
    CPClass(const Pt3D& origin, const Pt3D& xAxis, const Pt3D& normal);
    ~CPClass() override = default;

    // Copies the plane data: the eight frame vectors and the two transforms.
    void CopyFrom(const CPClass* other);

    // The stored record and the current-plane block of native documents (cp_record.cpp).
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    // Type code 24 and the current plane's whole record (a global plane when none is current).
    static int16_t WriteCurrent(DocumentStream* s, uint8_t type);
    // Reads the block into the pending plane: 1, 0 when it is not a work plane (language text
    // 853 on the message line), 100 for a raw stream.
    static int16_t ReadCurrent(DocumentStream* s, uint8_t type);
    // The pending plane's data, id and kind go to the current plane (its shown flag stays);
    // the pending plane is deleted. Nothing without one.
    static void ApplyReadPlane();
    static const CPClass* GetPendingPlane();
    static void DropPendingPlane();

    uint8_t GetKind() const { return static_cast<uint8_t>(IsSubType(255)); }
    void SetKind(uint8_t kind) { SetSubType(kind); }

    // The working frame; each copies into out and returns out.
    Pt3D* GetXAxis(Pt3D* out) const;
    Pt3D* GetYAxis(Pt3D* out) const;
    Pt3D* GetNormal(Pt3D* out) const;
    Pt3D* GetOrigin(Pt3D* out) const;

    // Sets the base frame (read by the grid, the glyph and the plane commands) and brings the
    // working frame up to date.
    void SetBaseFrame(const Pt3D& origin, const Pt3D& xAxis, const Pt3D& yAxis, const Pt3D& normal);

    uint8_t IsShown() const { return shown; }
    // Sets the shown flag and the shown mirror that new planes start with.
    void SetShown(uint8_t flag);
    static uint8_t GetShownMirror();
    // Back to the start-up state of the shared state (tests).
    static void ResetShared();
    // Turns the plane's working frame towards the current view; 1 when it faces it.
    int16_t IsFacingView();
    // Fits the plane's display rectangle to the current view.
    void FitToView();

    // The working frame from the base frame and the current view: the base frame, or the
    // view plane while the base plane is seen edge-on.
    void UpdateWorkingFrame();
    // The working frame becomes the screen frame of the current view (base frame untouched).
    void AlignToScreen();

    // The point of the working plane that the current view shows under the model point.
    Pt3D* ProjectToPlane(const Pt3D* point, Pt3D* out) const;
    // Steps taken by the longest pixel search of the last ProjectToPlane (0 when none ran);
    // a search stops after kMaxSearchSteps.
    static constexpr int32_t kMaxSearchSteps = 100;
    static int32_t GetLastSearchSteps();
    // Plane coordinates (u, v, w) of a model point, and back.
    Pt3D* WorldToPlane(const Pt3D* point, Pt3D* out) const;
    Pt3D* PlaneToWorldOffset(const Pt3D* uvw, Pt3D* out) const;
    // Plane components of a model direction, and back (no origin).
    Pt3D* WorldVectorToPlane(const Pt3D* vector, Pt3D* out) const;
    Pt3D* PlaneToWorld(const Pt3D* uvw, Pt3D* out) const;
    // Moves the point onto a line through the reference point: mode 1 working X, 2 working Y,
    // 3 the diagonal (X + Y) / 2, 4 the normal, 0 the nearest of X, Y and both diagonals.
    // Other modes leave the point as it is.
    void ProjectAlongAxis(int16_t mode, const Pt3D* reference, Pt3D* point) const;
    // 1 when the entity lies in the current work plane (this plane while none is current):
    // a surface (category 2) or a point (8) by its first point, a curve by its points at
    // parameters 1/4, 1/2 and 3/4, each within 0.0001; 0 for anything else.
    int16_t LiesInPlane(EntData* entity) const;

    // ---- glyph, grid and grid snap (cp_grid.cpp) ----
    // Mode 1: the grid when it is shown, then the glyph (an outline of the X and Y arrows and
    // a normal arrow, a fixed size on screen) when the plane is shown.
    void DrawGlyph(int16_t mode);
    // The working frame for the current view, then DrawGlyph (draw 1).
    void UpdateGlyph(int16_t draw);
    // The grid of the plane in the current view: SizeX / SizeY major cells each side of the
    // origin with the snap spacing's subdivision (lines or dots), left out where too fine.
    void DrawGrid();
    // Snaps a model point to the grid's snap spacing in the plane.
    void SnapToGrid(double* x, double* y, double* z) const;
    void SnapToGridSpacing(double dx, double dy, double* x, double* y, double* z) const;
    // The snapped plane point under a pixel of the current view (spacing 0: the grid spacing).
    // 0 without a current view.
    int16_t GridPointAtPixel(int16_t px, int16_t py, Pt3D* out, double dx, double dy) const;
    // Dims the drawing colour of a curve or point off the current plane to 20 % over the
    // background while the window's dim option is on.
    void AdjustColorByPlane(EntData* entity, RGB8* colour) const;
    // Clicks never hit the glyph.
    int16_t ReturnZero(int16_t /*x*/, int16_t /*y*/) const { return 0; }
    // The dim option of the active window (the work-plane menu switches it).
    static void SetDimOffPlane(bool on);
    static bool GetDimOffPlane();

    // ---- the work-plane menu (cp_menu.cpp) ----
    // The plane's class for the menu and its display name: 1 the global plane, 2, 3 and 4
    // planes lying as the front, side and top planes, 5 the view's plane, 12 named and all other
    // planes. The name goes to the buffer (cut to size - 1) when one is given.
    int16_t GetDisplayName(char* buffer, int32_t size);
    // Greys Set Front, Set Side and Set Top by the active view's standard orientation, refills
    // the named-plane submenus and marks the entry of the plane's class (none: the current
    // plane). startUp is 0 at start-up.
    static void UpdateMenu(CPClass* plane, int16_t startUp);

    // Base frame, working frame and the two carried transforms, in their stored order.
    Pt3D baseX, baseY, baseNormal, baseOrigin;
    Pt3D workX, workY, workNormal, workOrigin;
    Matrix3D transform1, transform2;
    uint8_t shown = 0;
};

// The current work plane: the active window's plane, or null while no window is open.
extern CPClass* gWorkPlane;
