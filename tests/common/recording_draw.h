// The draw target every test binary installs: it keeps what entity drawing sends, in order, so
// tests can look at the polylines, symbols, colours, pens, clip planes, marks, arrows,
// construction lines and arcs drawn; its output state and display mode are settable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/active_view.h"
#include "document/draw_target.h"

namespace zdtest {

enum class DrawEventKind : uint8_t {
    Polyline,          // points, pen (when hasPen), mode
    PointSymbol,       // points[0], value = style
    Color,             // color
    StdColor,          // value = index of the named colour
    Pen,               // mode, value = width, value2 = line type
    LineWidth,         // value = width
    Invalidate,        // rect = left, top, right, bottom; value = window
    SelectionMarks,    // entity, mode
    ClipPlane,         // value = plane, value2 = 1 enabled / 0 disabled
    VectorArrow,       // points = point, direction; length; value = kind
    ConstructionLine,  // points = p0, p1; entity; mode
    Arc,               // points[0] = centre; length = radius; angles
    OpenEndMark,       // points[0]
    PointMark,         // points[0]
    FilledQuad,        // points = the four corners, then the normal; color = the colour;
                       // value 1 for a see-through quad, value2 1 highlighted
    Font,              // value = font id, value2 = pixel height, mode = style bits
    Text,              // rect[0], rect[1] = the baseline pixel; text
    TextBox,           // rect = the pixel rectangle; value = font id, value2 = pixel height,
                       // mode = alignment; text
    FillPolygon,       // points = the pixels (z 0); value = pattern, mode
    Arrowhead,         // points = tip, from, normal; length; angles[0] = width;
                       // value = style; mode
    Arrow3D,           // points = tail, reference, arrow; length = shaft radius
    RotationArrow,     // points = centre, axis, start; length = radius
    SectionCapPass,    // value = pass, value2 = clip plane
    DepthNudge,        // value = kind, value2 = display mode
    PatternFill,       // points = the 32-bit pixels (z 0); value = pattern, mode
    VectorFill,        // points = the model points; color; value = pattern
    PixelBox,          // rect = the pixel box; value = kind
    PixelPicture,      // rect = the pixel box; value = bitmap number
};

struct DrawEvent {
    DrawEventKind kind = DrawEventKind::Polyline;
    std::vector<Pt3D> points;
    bool hasPen = false;
    dsLineFont pen;
    RGB8 color;
    int16_t mode = 0;
    int32_t value = 0;
    int32_t value2 = 0;
    int32_t rect[4] = {0, 0, 0, 0};
    double length = 0.0;
    double angles[2] = {0.0, 0.0};
    const EntData* entity = nullptr;
    std::string text;
};

class RecordingDrawTarget : public DrawTarget {
public:
    static constexpr int16_t kClipPlanes = 6;

    void Polyline(int32_t n, const Pt3D* points, const dsLineFont* pen, int16_t mode) override;
    void PointSymbol(const Pt3D& point, int16_t style) override;
    void SetColor(const RGB8& colour) override;
    void SetStdColor(int16_t index) override;
    void SetPen(int16_t mode, int16_t width, int16_t lineType) override;
    void Invalidate(int16_t window, int16_t left, int16_t top, int16_t right,
                    int16_t bottom) override;
    int16_t SetLineWidth(int16_t width) override;
    int16_t MaxClipPlanes() const override { return kClipPlanes; }
    bool IsClipPlaneEnabled(int16_t plane) const override;
    void EnableClipPlane(int16_t plane) override;
    void DisableClipPlane(int16_t plane) override;
    bool ClipsHighlightedOnly(int16_t plane) const override;
    void FilledQuad(const Pt3D* corners, const Pt3D& normal) override;
    // Recorded as a filled quad with value 1 (value2 1 when highlighted).
    void TranslucentQuad(const Pt3D* corners, const Pt3D& normal, bool highlighted) override;
    // value = kind, value2 = the display mode.
    void DepthNudge(int16_t kind, int16_t mode) override;
    void Arrow3D(const Pt3D& tail, const Pt3D& reference, const Pt3D& arrow,
                 double radius) override;
    void RotationArrow(const Pt3D& centre, const Pt3D& axis, const Pt3D& start,
                       double radius) override;
    void SectionCapPass(int16_t pass, int16_t plane) override;
    void SelectionMarks(EntData* entity, int16_t mode) override;
    void VectorArrow(const Pt3D& point, const Pt3D& direction, double length,
                     int16_t kind) override;
    void ConstructionLine(const Pt3D& p0, const Pt3D& p1, EntData* entity, int16_t mode) override;
    void Arrowhead(const Pt3D& tip, const Pt3D& from, const Pt3D& normal, double length,
                   double width, int16_t style, int16_t mode) override;
    bool Arc(const Pt3D& centre, double radius, double startAngle, double endAngle) override;
    void OpenEndMark(const Pt3D& point) override;
    void PointMark(const Pt3D& point) override;
    void SelectFont(int16_t fontId, int16_t pixelHeight, uint8_t flags) override;
    void Text(int16_t x, int16_t y, const char* text) override;
    void TextInBox(const int16_t* rect, int16_t fontId, int16_t pixelHeight, uint8_t flags,
                   int16_t align, const char* text) override;
    void FillPolygon(int32_t n, const int16_t* xs, const int16_t* ys, int16_t pattern,
                     int16_t mode) override;
    void FillPatternPolygon(int32_t n, const int32_t* xs, const int32_t* ys, int16_t pattern,
                            int16_t mode) override;
    void VectorFillPolygon(int32_t n, const Pt3D* points, const RGB8& colour,
                           int16_t pattern) override;
    void PixelBox(const int16_t* rect, int16_t kind) override;
    void PixelPicture(int16_t bitmap, const int16_t* rect) override;

    bool GLDrawing() const override { return glDrawing; }
    bool Printing() const override { return printing; }
    double PrintScale() const override { return printScale; }
    bool EpsOutput() const override { return epsOutput; }
    int16_t ActiveWindow() const override { return activeWindow; }
    double CombScale() const override { return combScale; }
    double CombDensity() const override { return combDensity; }
    int16_t DisplayMode() const override { return displayMode; }
    bool InMotion() const override { return inMotion; }

    // Clears the events and the state (colour, widths, clip planes, switches).
    void Reset();

    std::vector<DrawEvent> events;
    bool glAvailable = false;  // SetLineWidth answers the previous width only while set
    bool takesArcs = false;    // Arc answers true (vector output with whole arcs)
    bool clip[kClipPlanes] = {};
    bool highlightedOnly[kClipPlanes] = {};  // planes that cut highlighted entities only
    bool glDrawing = false;
    bool printing = false;
    double printScale = 1.0;
    bool epsOutput = false;
    int16_t activeWindow = -1;
    double combScale = 1.0;
    double combDensity = 40.0;
    int16_t displayMode = 1;
    bool inMotion = false;
};

// The tip of a recorded arrow: its point moved the length along the unit direction (the point
// itself for a zero direction).
Pt3D ArrowTip(const DrawEvent& arrow);
// The events of one kind, in order.
std::vector<DrawEvent> TestDraw_EventsOf(DrawEventKind kind);

// A view for document-layer tests: model points map unchanged to view coordinates and view
// coordinates to pixels (clamped to the 16-bit drawing limits), sizes at 96 pixels to the inch
// (1 to 400), as the views map before a window gives them a scale.
class PixelView : public ActiveView {
public:
    bool Exists() const override { return true; }
    void ViewToPixel(double x, double y, int16_t* px, int16_t* py) const override;
    int16_t TextPixelSize(double size) const override;
};

// The target installed for the whole test run.
RecordingDrawTarget& TestDraw();
// Its events, and a reset of events and state.
const std::vector<DrawEvent>& TestDraw_Events();
void TestDraw_Clear();

} // namespace zdtest

using zdtest::DrawEvent;
using zdtest::DrawEventKind;
using zdtest::RecordingDrawTarget;
using zdtest::TestDraw;
using zdtest::TestDraw_Clear;
using zdtest::TestDraw_Events;
using zdtest::TestDraw_EventsOf;
