// The draw target of the program: entity drawing goes to the view's own drawing functions, the
// window layer's colours and pens, OpenGL's line width and clip planes, the EPS writer and the
// selection marks; the drawing state is the application context's.
#pragma once

#include "document/draw_target.h"

class ViewDrawTarget : public DrawTarget {
public:
    void Polyline(int32_t n, const Pt3D* points, const dsLineFont* pen, int16_t mode) override;
    // Through OpenGL while a frame draws (ViewDrawPolylineF, ViewDrawLineSegments).
    bool FloatPolyline(int32_t n, const DPt3D* points, const dsLineFont* pen) override;
    bool LineSegments(int32_t count, const float* ends) override;
    void PointSymbol(const Pt3D& point, int16_t style) override;
    // A solid pen in the foreground colour of the colour preferences, then the mark.
    void OpenEndMark(const Pt3D& point) override;
    void PointMark(const Pt3D& point) override;
    void SetColor(const RGB8& colour) override;
    void SetStdColor(int16_t index) override;
    // Nothing while OpenGL draws (the window layer's rule).
    void SetPen(int16_t mode, int16_t width, int16_t lineType) override;
    void Invalidate(int16_t window, int16_t left, int16_t top, int16_t right,
                    int16_t bottom) override;
    int16_t SetLineWidth(int16_t width) override;
    int16_t LineWidth() const override;
    int16_t MaxClipPlanes() const override;
    bool IsClipPlaneEnabled(int16_t plane) const override;
    void EnableClipPlane(int16_t plane) override;
    void DisableClipPlane(int16_t plane) override;
    bool ClipsHighlightedOnly(int16_t plane) const override;
    void SelectionMarks(EntData* entity, int16_t mode) override;
    void VectorArrow(const Pt3D& point, const Pt3D& direction, double length,
                     int16_t kind) override;
    // Through OpenGL while a frame draws, face culling off for it.
    void FilledQuad(const Pt3D* corners, const Pt3D& normal) override;
    void TranslucentQuad(const Pt3D* corners, const Pt3D& normal, bool highlighted) override;
    void OpaqueQuad(const Pt3D* corners, const Pt3D& normal) override;
    // SYS_DrawArrow3D and SYS_DrawRotationArrow while a frame draws.
    void Arrow3D(const Pt3D& tail, const Pt3D& reference, const Pt3D& arrow,
                 double radius) override;
    void RotationArrow(const Pt3D& centre, const Pt3D& axis, const Pt3D& start,
                       double radius) override;
    // SYS_SectionCapPass while a frame draws.
    void SectionCapPass(int16_t pass, int16_t plane) override;
    void PointRow(int32_t count, const Pt3D& point, const Pt3D& step) override;
    void DepthNudge(int16_t kind, int16_t mode) override;
    void ConstructionLine(const Pt3D& p0, const Pt3D& p1, EntData* entity, int16_t mode) override;
    void Arrowhead(const Pt3D& tip, const Pt3D& from, const Pt3D& normal, double length,
                   double width, int16_t style, int16_t mode) override;
    // Through the window layer's fonts (W2D_SelectFont, W2D_TextOut, W2D_DrawTextInBox).
    void SelectFont(int16_t fontId, int16_t pixelHeight, uint8_t flags) override;
    void Text(int16_t x, int16_t y, const char* text) override;
    void TextInBox(const int16_t* rect, int16_t fontId, int16_t pixelHeight, uint8_t flags,
                   int16_t align, const char* text) override;
    // While the EPS device is on: the face's standard PostScript font at the pixel height,
    // and the text at its window pixel.
    void VectorFont(int16_t fontId, int16_t pixelHeight, uint8_t flags) override;
    void VectorText(int16_t x, int16_t y, const char* text) override;
    // W2D_FillPolygon; a hole is filled solid in the window's background colour.
    // Through W2D_FillRect, W2D_FrameRect and the pop-ups' raised frame; W2D_DrawBitmap.
    void PixelBox(const int16_t* rect, int16_t kind) override;
    void PixelPicture(int16_t bitmap, const int16_t* rect) override;
    void FillPolygon(int32_t n, const int16_t* xs, const int16_t* ys, int16_t pattern,
                     int16_t mode) override;
    // W2D_FillPolygon32 with the pattern's bitmap.
    void FillPatternPolygon(int32_t n, const int32_t* xs, const int32_t* ys, int16_t pattern,
                            int16_t mode) override;
    // While EPS output is on and a file is open: the points projected through the view into
    // the EPS file as one filled polygon.
    void VectorFillPolygon(int32_t n, const Pt3D* points, const RGB8& colour,
                           int16_t pattern) override;
    // Writes the arc to the EPS file while EPS output is on and a file is open; false otherwise.
    bool Arc(const Pt3D& centre, double radius, double startAngle, double endAngle) override;

    const RGB8& Color() const override;
    int16_t PenWidth() const override;

    // From the application context (none: not drawing, not printing, scale 1, no window, the
    // comb's defaults) and the display settings (none: mode 1, not moving).
    bool GLDrawing() const override;
    bool Printing() const override;
    double PrintScale() const override;
    bool EpsOutput() const override;
    int16_t ActiveWindow() const override;
    // The window's screen (Win_GetScreenDpi).
    double ScreenDpi() const override;
    double CombScale() const override;
    double CombDensity() const override;
    int16_t DisplayMode() const override;
    bool InMotion() const override;
};

// The one instance, installed at start-up (DrawOut_Install) and removed at shut-down.
ViewDrawTarget& View_DrawTarget();
