// The recording draw target of the tests.
#include "common/recording_draw.h"

#include <cmath>

namespace zdtest {

void RecordingDrawTarget::Polyline(int32_t n, const Pt3D* points, const dsLineFont* pen,
                                   int16_t mode) {
    if (n < 1 || !points)
        return;
    DrawEvent e;
    e.kind = DrawEventKind::Polyline;
    e.points.assign(points, points + n);
    e.hasPen = pen != nullptr;
    if (pen)
        e.pen = *pen;
    e.mode = mode;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::PointSymbol(const Pt3D& point, int16_t style) {
    DrawEvent e;
    e.kind = DrawEventKind::PointSymbol;
    e.points.push_back(point);
    e.value = style;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::OpenEndMark(const Pt3D& point) {
    DrawEvent e;
    e.kind = DrawEventKind::OpenEndMark;
    e.points.push_back(point);
    events.push_back(std::move(e));
}

void RecordingDrawTarget::PointMark(const Pt3D& point) {
    DrawEvent e;
    e.kind = DrawEventKind::PointMark;
    e.points.push_back(point);
    events.push_back(std::move(e));
}

void RecordingDrawTarget::SelectFont(int16_t fontId, int16_t pixelHeight, uint8_t flags) {
    DrawEvent e;
    e.kind = DrawEventKind::Font;
    e.value = fontId;
    e.value2 = pixelHeight;
    e.mode = flags;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::Text(int16_t x, int16_t y, const char* text) {
    DrawEvent e;
    e.kind = DrawEventKind::Text;
    e.rect[0] = x;
    e.rect[1] = y;
    e.text = text ? text : "";
    events.push_back(std::move(e));
}

void RecordingDrawTarget::TextInBox(const int16_t* rect, int16_t fontId, int16_t pixelHeight,
                                    uint8_t /*flags*/, int16_t align, const char* text) {
    DrawEvent e;
    e.kind = DrawEventKind::TextBox;
    for (int k = 0; rect && k < 4; ++k)
        e.rect[k] = rect[k];
    e.value = fontId;
    e.value2 = pixelHeight;
    e.mode = align;
    e.text = text ? text : "";
    events.push_back(std::move(e));
}

void RecordingDrawTarget::FillPolygon(int32_t n, const int16_t* xs, const int16_t* ys,
                                      int16_t pattern, int16_t mode) {
    if (n < 1 || !xs || !ys)
        return;
    DrawEvent e;
    e.kind = DrawEventKind::FillPolygon;
    for (int32_t i = 0; i < n; ++i)
        e.points.emplace_back(xs[i], ys[i], 0.0);
    e.value = pattern;
    e.mode = mode;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::FillPatternPolygon(int32_t n, const int32_t* xs, const int32_t* ys,
                                             int16_t pattern, int16_t mode) {
    if (n < 1 || !xs || !ys)
        return;
    DrawEvent e;
    e.kind = DrawEventKind::PatternFill;
    for (int32_t i = 0; i < n; ++i)
        e.points.emplace_back(xs[i], ys[i], 0.0);
    e.value = pattern;
    e.mode = mode;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::VectorFillPolygon(int32_t n, const Pt3D* points, const RGB8& colour,
                                            int16_t pattern) {
    if (n < 1 || !points)
        return;
    DrawEvent e;
    e.kind = DrawEventKind::VectorFill;
    e.points.assign(points, points + n);
    e.color = colour;
    e.value = pattern;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::PixelBox(const int16_t* rect, int16_t kind) {
    if (!rect)
        return;
    DrawEvent e;
    e.kind = DrawEventKind::PixelBox;
    for (int i = 0; i < 4; ++i)
        e.rect[i] = rect[i];
    e.value = kind;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::PixelPicture(int16_t bitmap, const int16_t* rect) {
    if (!rect)
        return;
    DrawEvent e;
    e.kind = DrawEventKind::PixelPicture;
    for (int i = 0; i < 4; ++i)
        e.rect[i] = rect[i];
    e.value = bitmap;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::SetColor(const RGB8& colour) {
    DrawTarget::SetColor(colour);
    DrawEvent e;
    e.kind = DrawEventKind::Color;
    e.color = colour;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::SetStdColor(int16_t index) {
    DrawEvent e;
    e.kind = DrawEventKind::StdColor;
    e.value = index;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::SetPen(int16_t mode, int16_t width, int16_t lineType) {
    DrawTarget::SetPen(mode, width, lineType);
    DrawEvent e;
    e.kind = DrawEventKind::Pen;
    e.mode = mode;
    e.value = width;
    e.value2 = lineType;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::Invalidate(int16_t window, int16_t left, int16_t top, int16_t right,
                                     int16_t bottom) {
    DrawEvent e;
    e.kind = DrawEventKind::Invalidate;
    e.value = window;
    e.rect[0] = left;
    e.rect[1] = top;
    e.rect[2] = right;
    e.rect[3] = bottom;
    events.push_back(std::move(e));
}

int16_t RecordingDrawTarget::SetLineWidth(int16_t width) {
    const int16_t previous = LineWidth();
    DrawTarget::SetLineWidth(width);
    DrawEvent e;
    e.kind = DrawEventKind::LineWidth;
    e.value = width;
    events.push_back(std::move(e));
    return glAvailable ? previous : 0;
}

bool RecordingDrawTarget::IsClipPlaneEnabled(int16_t plane) const {
    return plane >= 0 && plane < kClipPlanes && clip[plane];
}

void RecordingDrawTarget::EnableClipPlane(int16_t plane) {
    if (plane < 0 || plane >= kClipPlanes)
        return;
    clip[plane] = true;
    DrawEvent e;
    e.kind = DrawEventKind::ClipPlane;
    e.value = plane;
    e.value2 = 1;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::DisableClipPlane(int16_t plane) {
    if (plane < 0 || plane >= kClipPlanes)
        return;
    clip[plane] = false;
    DrawEvent e;
    e.kind = DrawEventKind::ClipPlane;
    e.value = plane;
    e.value2 = 0;
    events.push_back(std::move(e));
}

bool RecordingDrawTarget::ClipsHighlightedOnly(int16_t plane) const {
    return plane >= 0 && plane < kClipPlanes && highlightedOnly[plane];
}

void RecordingDrawTarget::FilledQuad(const Pt3D* corners, const Pt3D& normal) {
    DrawEvent e;
    e.kind = DrawEventKind::FilledQuad;
    e.points.assign(corners, corners + 4);
    e.points.push_back(normal);
    e.color = Color();
    events.push_back(std::move(e));
}

void RecordingDrawTarget::TranslucentQuad(const Pt3D* corners, const Pt3D& normal,
                                          bool highlighted) {
    FilledQuad(corners, normal);
    events.back().value = 1;
    events.back().value2 = highlighted ? 1 : 0;
}

void RecordingDrawTarget::DepthNudge(int16_t kind, int16_t mode) {
    DrawEvent e;
    e.kind = DrawEventKind::DepthNudge;
    e.value = kind;
    e.value2 = mode;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::Arrow3D(const Pt3D& tail, const Pt3D& reference, const Pt3D& arrow,
                                  double radius) {
    DrawEvent e;
    e.kind = DrawEventKind::Arrow3D;
    e.points = {tail, reference, arrow};
    e.length = radius;
    e.color = Color();
    events.push_back(std::move(e));
}

void RecordingDrawTarget::RotationArrow(const Pt3D& centre, const Pt3D& axis, const Pt3D& start,
                                        double radius) {
    DrawEvent e;
    e.kind = DrawEventKind::RotationArrow;
    e.points = {centre, axis, start};
    e.length = radius;
    e.color = Color();
    events.push_back(std::move(e));
}

void RecordingDrawTarget::SectionCapPass(int16_t pass, int16_t plane) {
    DrawEvent e;
    e.kind = DrawEventKind::SectionCapPass;
    e.value = pass;
    e.value2 = plane;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::SelectionMarks(EntData* entity, int16_t mode) {
    if (!entity)
        return;
    DrawEvent e;
    e.kind = DrawEventKind::SelectionMarks;
    e.entity = entity;
    e.mode = mode;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::VectorArrow(const Pt3D& point, const Pt3D& direction, double length,
                                      int16_t kind) {
    DrawEvent e;
    e.kind = DrawEventKind::VectorArrow;
    e.points = {point, direction};
    e.length = length;
    e.value = kind;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::Arrowhead(const Pt3D& tip, const Pt3D& from, const Pt3D& normal,
                                    double length, double width, int16_t style, int16_t mode) {
    DrawEvent e;
    e.kind = DrawEventKind::Arrowhead;
    e.points = {tip, from, normal};
    e.length = length;
    e.angles[0] = width;
    e.value = style;
    e.mode = mode;
    events.push_back(std::move(e));
}

void RecordingDrawTarget::ConstructionLine(const Pt3D& p0, const Pt3D& p1, EntData* entity,
                                           int16_t mode) {
    DrawEvent e;
    e.kind = DrawEventKind::ConstructionLine;
    e.points = {p0, p1};
    e.entity = entity;
    e.mode = mode;
    events.push_back(std::move(e));
}

bool RecordingDrawTarget::Arc(const Pt3D& centre, double radius, double startAngle,
                              double endAngle) {
    if (!takesArcs)
        return false;
    DrawEvent e;
    e.kind = DrawEventKind::Arc;
    e.points = {centre};
    e.length = radius;
    e.angles[0] = startAngle;
    e.angles[1] = endAngle;
    events.push_back(std::move(e));
    return true;
}

void RecordingDrawTarget::Reset() {
    events.clear();
    DrawTarget::SetColor(RGB8());
    DrawTarget::SetPen(0, 1, 0);
    DrawTarget::SetLineWidth(1);
    glAvailable = false;
    takesArcs = false;
    glDrawing = false;
    printing = false;
    printScale = 1.0;
    epsOutput = false;
    activeWindow = -1;
    combScale = 1.0;
    combDensity = 40.0;
    displayMode = 1;
    inMotion = false;
    for (bool& c : clip)
        c = false;
    for (bool& h : highlightedOnly)
        h = false;
}

Pt3D ArrowTip(const DrawEvent& arrow) {
    if (arrow.points.size() < 2)
        return arrow.points.empty() ? Pt3D() : arrow.points[0];
    const Pt3D& p = arrow.points[0];
    Pt3D d = arrow.points[1];
    if (!d.Normalize())
        return p;
    return Pt3D(p.x + d.x * arrow.length, p.y + d.y * arrow.length, p.z + d.z * arrow.length);
}

std::vector<DrawEvent> TestDraw_EventsOf(DrawEventKind kind) {
    std::vector<DrawEvent> out;
    for (const DrawEvent& e : TestDraw_Events())
        if (e.kind == kind)
            out.push_back(e);
    return out;
}

namespace {
int16_t ClampPixel(double v) {
    if (std::isnan(v))
        return 0;
    if (v > 16000.0)
        return 16000;
    if (v < -16000.0)
        return -16000;
    return static_cast<int16_t>(v);
}
} // namespace

void PixelView::ViewToPixel(double x, double y, int16_t* px, int16_t* py) const {
    if (px)
        *px = ClampPixel(x);
    if (py)
        *py = ClampPixel(y);
}

int16_t PixelView::TextPixelSize(double size) const {
    const double pixels = std::floor(std::fabs(size) * 96.0 + 0.5);
    if (!(pixels >= 1.0))
        return 1;
    return pixels > 400.0 ? 400 : static_cast<int16_t>(pixels);
}

RecordingDrawTarget& TestDraw() {
    static RecordingDrawTarget target;
    return target;
}

const std::vector<DrawEvent>& TestDraw_Events() { return TestDraw().events; }
void TestDraw_Clear() { TestDraw().Reset(); }

} // namespace zdtest
