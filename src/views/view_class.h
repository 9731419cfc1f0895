// ViewClass: the view entity (type 23) of a document window. It holds the transform from model
// space to view space and back, the camera points, the view box, the window's pixel rectangle
// and the scales between them, a short history of earlier view windows and the perspective
// switch; it maps points between model space, view space and window pixels, sets and zooms the
// view window, builds the camera of the standard orientations and the clipping distances of
// perspective drawing. Views live in their document's saved-view list (gSavedViews); the
// window shows one of them (gMainView), drawing projects through gCurrentView.
#pragma once

#include <cstdint>
#include <string>

#include "document/ent_data.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

class DocumentStream;

// Subtype of a view the user saved under a name (and of every clone).
constexpr uint8_t VIEW_SUBTYPE_NAMED = 20;
// Longest view name stored, its terminator included.
constexpr int32_t VIEW_NAME_FIELD = 255;
// Slots of the view-window history ring.
constexpr int VIEW_HISTORY_SLOTS = 8;

// The pixel limits: every 16-bit pixel is clamped to PIXEL_MIN..PIXEL_MAX, and drawing further
// to +-PIXEL_DRAW_SCREEN on the screen or +-PIXEL_DRAW_OFFSCREEN on paper and bitmaps.
constexpr int16_t PIXEL_MAX = 32735;
constexpr int16_t PIXEL_MIN = -32736;
constexpr int16_t PIXEL_DRAW_SCREEN = 16000;
constexpr int16_t PIXEL_DRAW_OFFSCREEN = 32700;

class ViewClass : public EntData {
public:
    // A new view: type 23, subtype 0, never displayable, every field at its first value; the
    // name is the program's text for a new view (empty without a language table).
    ViewClass();
    ~ViewClass() override = default;

    // ---- the record --------------------------------------------------------------------------
    // Field-by-field copy with a header copied from this one (new id, no highlight), subtype
    // 20; null when no memory is left. The transform is not used.
    EntData* CloneTransformed(const Matrix3D* transform) override;
    ViewClass* Clone() { return static_cast<ViewClass*>(CloneTransformed(nullptr)); }
    // The record after the entity frame: 101 when done; the read answers 100 for a raw stream
    // or a record version other than 1 (the rest of its block is stepped over), and 102 for a
    // damaged record (the view is then unchanged).
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    // Copies every view field (not the header) from another view.
    void CopyFields(const ViewClass& other);

    // ---- perspective switch and pixel rectangle -------------------------------------------------
    // 1 when perspDistance is above 0.
    int16_t IsPerspective() const { return perspDistance > 0.0 ? 1 : 0; }
    void SetPerspective(int16_t on);
    // The sign of the perspective distance: positive (perspective on) or negative (off).
    void SetScaleSign(int16_t on) { SetPerspective(on); }
    // |perspDistance|; a distance of exactly 0 first becomes -100.
    double GetPerspectiveDistance();
    double GetPerspectiveDistance() const;
    void SetPerspectiveDistance(double d);
    // Stores the pixel rectangle; nothing is recomputed.
    void SetPixelRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
    // Sets the model-to-view transform and its inverse; a singular matrix is refused (0).
    int16_t SetViewMatrix(const Matrix3D& matrix);
    // The model-space direction of the view's z axis (towards the viewer), unit length.
    Pt3D ViewDirection() const;
    // True when the mapping has a scale: a pixel rectangle with a width and xScale above 0.
    bool IsValid() const { return sMaxX > sMinX && xScale > 0.0 && yScale > 0.0; }

    // ---- projection and pixel mapping ---------------------------------------------------------
    // Takes n points in place into view space (perspective applied). The flag is not used.
    // Answers n.
    int32_t ProjectPoints(int32_t n, Pt3D* points, int16_t flag) const;
    // The model point of a view-space point at its depth (the inverse of ProjectPoints).
    Pt3D UnprojectPoint(const Pt3D& viewPoint) const;
    // Pixel of a model point, rounded and clamped to PIXEL_MIN..PIXEL_MAX.
    void WorldToScreen(double x, double y, double z, int16_t* px, int16_t* py) const;
    void ProjectToPixel16(Pt3D point, int16_t* px, int16_t* py) const;
    // Unrounded pixel of a model point.
    void WorldToPixelF(double x, double y, double z, double* px, double* py) const;
    void WorldToPixelF(const Pt3D* point, double* px, double* py) const {
        WorldToPixelF(point->x, point->y, point->z, px, py);
    }
    // Pixel of a view-plane point, clamped to the drawing limits (either output may be null).
    void ViewToPixel(double x, double y, double z, int16_t* px, int16_t* py) const;
    void ViewToPixelF(double x, double y, double z, double* px, double* py) const;
    // View-plane point (z = 0) of a pixel.
    void PixelToView(int16_t px, int16_t py, double* x, double* y, double* z) const;
    void PixelToViewF(double px, double py, double* x, double* y, double* z) const;
    Pt3D* PixelToViewF(double px, double py, Pt3D* out) const {
        PixelToViewF(px, py, &out->x, &out->y, &out->z);
        return out;
    }
    // Model point under a pixel on the view plane (outputs may be null).
    void PixelToModel(int16_t px, int16_t py, double* x, double* y, double* z) const;
    void PixelToModelF(double px, double py, double* x, double* y, double* z) const;
    // A view-space point in model space.
    void ViewToWorld(double x, double y, double z, double* ox, double* oy, double* oz) const;
    Pt3D* ViewToWorld(double x, double y, double z, Pt3D* out) const {
        ViewToWorld(x, y, z, &out->x, &out->y, &out->z);
        return out;
    }

    // ---- the view window ---------------------------------------------------------------------
    // Fits the box (corners in any order) to the pixel rectangle, centred, one scale both ways;
    // the replaced window goes to the history. A box under 0.0001 both ways or a rectangle
    // under 2 pixels changes nothing.
    void SetViewWindow(double x1, double y1, double z1, double x2, double y2, double z2);
    // Sets the box (with margins: 20 percent low, 24 high), the box depth from the camera, and
    // the window through SetViewWindow.
    void FitWindowToBox(double x1, double y1, double z1, double x2, double y2, double z2,
                        int16_t margins);
    // Takes the current drawing window's size as pixel rectangle and refits the shown region:
    // the region last asked of the view (not the one widened to an earlier window's shape), so
    // that a window sized back and forth shows what it showed.
    void RefitToWindow();

    // ---- zoom, scroll and history ------------------------------------------------------------
    // Sets the pixel rectangle of gMainView and applies its window again. Answers 0.
    static int16_t SetViewportRect(int16_t left, int16_t right, int16_t top, int16_t bottom);
    double GetScreenScalePercent() const;
    void SetZoom(int16_t mode, double factor);
    void ZoomAtPoint(int16_t x, int16_t y, double factor);
    void ZoomExtents(int16_t selectedOnly, int16_t redraw);
    // Applies a box as the window the way a fit does, the box inside the part of the window
    // that palettes leave free (the whole window where none lies over it).
    void FitBoxBesidePalettes(double x0, double y0, double z0, double x1, double y1, double z1);
    void ZoomRect(int16_t mode, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void SetPageScale(double scale);
    void SetFieldAngle(double angleRadians);
    double Scroll(int16_t vertical, double step);
    void PushHistory();
    void RestorePreviousView(int16_t redraw);

    // ---- camera ------------------------------------------------------------------------------
    // Sets the orientation from an eye, a reference point and an up direction; answers whether
    // the inverse exists (a degenerate camera answers 0 and leaves the view unchanged).
    int16_t SetCamera(const Pt3D& eye, const Pt3D& reference, const Pt3D& up);
    // One of the standard orientations (numbers 1-8, 30-37, 39); any other number is reported
    // ("Not implemented!") and changes nothing (0).
    int16_t SetStandardOrientation(int16_t viewNumber, int16_t alternateAxes);
    // Turns the camera about the view's X (1), Y (2) or Z (3) axis through a model point.
    void RotateAboutViewAxis(int16_t axis, const Pt3D& point, double angleDegrees);

    // ---- perspective clipping ------------------------------------------------------------------
    // Eye, reference, near and far distance (from the eye along the viewing direction) that
    // enclose the model box, grid, axis and work plane.
    void GetPerspectiveParams(Pt3D* eye, Pt3D* reference, double* nearDist, double* farDist,
                              int16_t perspective);
    // Vertical opening angle in radians; with smaller, the smaller of the two angles.
    double GetFieldOfView(int16_t smaller);

    // ---- redraw ------------------------------------------------------------------------------
    // Runs a view command on a view (null: the current view): 1 and 1001 redraw, 110 refit the
    // saved views after a size change, ...
    static int16_t HandleViewCommand(ViewClass* view, int16_t command);
    // Redraws a view in the display settings' static mode, the OpenGL pass taking wireframe
    // (defined by the drawing of views).
    static void DrawView(ViewClass* view);
    // Redraws a view in a display mode: selectWindow makes the document window the target
    // around the OpenGL pass, sceneWireframe turns modes 1 and 12 into the OpenGL wireframe
    // (16); entity, a drawing view that draws its own scene. Nothing while drawing is not
    // allowed; gCurrentView is put back afterwards.
    static void DrawView(ViewClass* view, int16_t mode, int16_t selectWindow,
                         int16_t sceneWireframe, EntData* entity);

    // ---- overlays (defined with the view drawing, display/views/view_overlays.cpp) ----------------
    // The printer pages, the sheet and the paper of the current window's page set-up in a draw
    // mode; nothing while off-screen, without a page set-up or in a drawing view's own view.
    void DrawPageFrame(int16_t mode);
    // The triad (pixel position, -1 for the default 45, 70): three axes 40 pixels long at the
    // default place with their letters, the work plane's triangle and the origin dot. The
    // default place moves right of the palettes standing over it (axes and dot with it). Mode 1
    // draws in colour, others in the background colour. Nothing while off-screen.
    void DrawTriad(int16_t mode, int16_t x, int16_t y);
    // The triad's origin and axis ends (4 points); answers the axis length.
    double GetTriadPoints(int16_t x, int16_t y, Pt3D* out) const;
    // The model's X, Y and Z axes from the origin with their letters (mode as the triad).
    void DrawAxis(int16_t mode);
    // The sun compass (default 45 from the left, 70 above the bottom) turned by the model's sun
    // settings, with N, E, S and W.
    void DrawSunGlyph(int16_t mode, int16_t x, int16_t y);
    // The glyph's centre, tips and notches (10 points); answers the arm length.
    double GetSunGlyphPoints(int16_t x, int16_t y, Pt3D* out) const;

    // ---- fields in their stored order -----------------------------------------------------------
    std::string name;  // at most VIEW_NAME_FIELD - 1 characters
    Matrix3D viewMatrix;
    Matrix3D viewInverse;
    int16_t reservedWord1 = 1;
    int16_t reservedWord2 = 0;
    Pt3D eyePt = Pt3D(0, 0, 0);
    Pt3D refPt = Pt3D(0, 0, 0);
    Pt3D upPt = Pt3D(0, 0, 0);
    Pt3D viewNorm = Pt3D(0, 0, 0);
    Pt3D viewMin = Pt3D(0, 0, -1000);
    Pt3D viewMax = Pt3D(1000, 1000, 1000);
    int16_t sMinX = 0, sMaxX = 0, sMinY = 0, sMaxY = 0;
    double xScale = 1.0, yScale = 1.0, depth = 0.0;
    double oldViewMin[3][VIEW_HISTORY_SLOTS];  // [x, y, z][history slot]
    double oldViewMax[3][VIEW_HISTORY_SLOTS];
    double windowMinZ = -1.0, windowMaxZ = 1.0;
    double fieldAngle = 60.0;
    double perspDistance = -100.0;  // positive: perspective on
    int16_t viewKind = 0;           // 0 model view, 1 a drawing view's own view (not stored)
    uint8_t historyIndex = 0;       // next history slot (not stored)
    int16_t drawingViewFlag = 0;    // kept for drawing views (not stored)
    int16_t preciseHiddenLine = 0;  // a drawing view's hidden lines are computed exactly (not stored)
    // The region last asked of SetViewWindow (x and y of both corners) and the window it gave:
    // a refit starts from the region while the view still shows that window (not stored).
    double askedRegion[4] = {0, 0, 0, 0};
    double askedGave[4] = {0, 0, 0, 0};
    bool askedKnown = false;
    bool refitting = false;
};

// The view drawing projects through; null while no document window is active.
extern ViewClass* gCurrentView;
// The view shown in the active document window; null while none is active.
extern ViewClass* gMainView;
// Makes a view the window's view: gMainView := view, gCurrentView := the edited drawing view's
// own view when one is edited, else view.
void View_SetMainView(ViewClass* view);

// Refits every view of the saved-view list to the current window's size.
void View_RefitSavedViews();
// 0.2 times the smaller side of the current view's window (0 without a current view).
double View_GetGlyphSize();
// Switches the perspective of gCurrentView, refreshes extents and model box and applies the
// window again. Answers 1.
int16_t View_SwitchPerspective(int16_t on);
// Turns gCurrentView's perspective on or off, recomputes the document's extents and fits the
// view's window to them. Answers 0 without a current view.
int16_t View_ZoomAll(int16_t perspective);
// The factor the typed zoom proposes (2 at start; the typed and scale zooms replace it).
double View_RememberedZoomFactor();
void View_SetRememberedZoomFactor(double f);

// The standard view number (-1 none) and its name text (745 none) of a camera. Answers 1.
int16_t View_ClassifyOrientation(const Pt3D& eye, const Pt3D& reference, const Pt3D& up,
                                 int16_t* number, int32_t* nameText);
// The name text of a standard view number into *nameText; 0 for a number without a name.
int16_t View_GetStandardViewName(int32_t* nameText, int16_t viewNumber);

// The model box of perspective clipping: the document's box of kind-1 extents (-10..10 when
// empty), enlarged by the grid, the axis and the work plane. While fixed it is not recomputed.
void View_GetModelBox(Pt3D* min, Pt3D* max);
void View_SetModelBoxFixed(bool fixed);
bool View_IsModelBoxFixed();
// Recomputes the model box from the document (kind 1). Answers 1.
int16_t View_ComputeModelBox();
void View_AddGridToModelBox();
void View_AddAxisToModelBox();
void View_AddWorkPlaneToModelBox();
