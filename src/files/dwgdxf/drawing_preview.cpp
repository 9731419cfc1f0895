// The preview picture of an exported drawing: model space seen from above, its curves, texts'
// baselines, faces and block references drawn in white on black into a small 8-bit BMP (the
// picture DWG files carry without the BMP's file header).
#include "files/dwgdxf/drawing_preview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "files/drawing/database.h"
#include "files/drawing/entities.h"

namespace {

using drawing::Point3;

// The rows are stored one byte a pixel without padding, which holds only while the width is a
// multiple of 4, as BMP rows need; another width would need padded rows in DrawingPreview.
constexpr int kWidth = 256, kHeight = 192;
constexpr double kTwoPi = 6.283185307179586;
// Pieces of a whole circle.
constexpr int kCircleSteps = 64;

// The polylines of what model space draws, in world coordinates (x, y only count).
struct Strokes {
    // A line of one point is allowed and comes out as a dot; an empty one draws nothing.
    std::vector<std::vector<Point3>> lines;
    void segment(const Point3& a, const Point3& b) { lines.push_back({a, b}); }
    // Centre and angles (radians) are in the plane of the extrusion, so each point is turned into
    // world coordinates only after it was placed on the circle.
    void arc(const drawing::Vector3& extrusion, const Point3& centre, double radius, double from, double to) {
        // An arc may run through angle zero: from 3π/2 to π/2 the end becomes 5π/2, a sweep of π,
        // drawn in about 33 pieces. A whole circle, 0 to 2π, passes unchanged.
        while (to < from)
            to += kTwoPi;
        const int steps = std::max(2, static_cast<int>(kCircleSteps * (to - from) / kTwoPi) + 1);
        std::vector<Point3> line;
        for (int i = 0; i <= steps; ++i) {
            const double a = from + (to - from) * i / steps;
            line.push_back(drawing::ocsToWcs(extrusion, centre + drawing::Vector3{radius * std::cos(a), radius * std::sin(a), 0}));
        }
        lines.push_back(std::move(line));
    }
};

// Appends the strokes of one entity; the first type that matches decides, and an entity of no
// listed type adds nothing to the picture or its extent.
void Collect(const drawing::Database& db, const drawing::Entity& e, Strokes& s) {
    if (const auto* l = drawing::tryCast<drawing::Line>(&e)) {
        s.segment(l->start, l->end);
    } else if (const auto* a = drawing::tryCast<drawing::Arc>(&e)) {
        s.arc(a->extrusion, a->center, a->radius, a->startAngle, a->endAngle);
    } else if (const auto* c = drawing::tryCast<drawing::Circle>(&e)) {
        s.arc(c->extrusion, c->center, c->radius, 0.0, kTwoPi);
    } else if (const auto* p = drawing::tryCast<drawing::LwPolyline>(&e)) {
        std::vector<Point3> line;
        // Only the vertices' points are taken, so neighbours are joined by straight pieces.
        for (const auto& v : p->vertices)
            line.push_back(drawing::ocsToWcs(p->extrusion, Point3{v.point.x, v.point.y, p->elevation}));
        if (p->isClosed() && !line.empty())
            line.push_back(line.front());
        s.lines.push_back(std::move(line));
    } else if (const auto* sp = drawing::tryCast<drawing::Spline>(&e)) {
        // Fit points lie on the curve and are preferred; without them the control polygon stands
        // in for its shape.
        s.lines.push_back(!sp->fitPoints.empty() ? sp->fitPoints : sp->controlPoints);
    } else if (const auto* t = drawing::tryCast<drawing::Text>(&e)) {
        // The baseline, as long as the text's characters would reach.
        const Point3 at = drawing::ocsToWcs(t->extrusion, t->position);
        // Each character counts as 0.8 of the height: 10 characters of height 2 at width factor 1
        // give a baseline of 16 units.
        const double length = t->height * t->widthFactor * 0.8 * static_cast<double>(t->textString.size());
        const Point3 to = drawing::ocsToWcs(
            t->extrusion, t->position + drawing::Vector3{length * std::cos(t->rotation), length * std::sin(t->rotation), 0});
        s.segment(at, to);
    } else if (const auto* m = drawing::tryCast<drawing::MText>(&e)) {
        s.segment(m->location, m->location + m->direction.normalized() * (m->textHeight * 4.0));
    } else if (const auto* f = drawing::tryCast<drawing::Face>(&e)) {
        s.lines.push_back({f->corners[0], f->corners[1], f->corners[2], f->corners[3], f->corners[0]});
    } else if (const auto* b = drawing::tryCast<drawing::BlockReference>(&e)) {
        // The block's contents are not followed: the segment of no length leaves one dot, and the
        // insertion point still counts for the extent.
        const Point3 at = drawing::ocsToWcs(b->extrusion, b->position);
        s.segment(at, at);
    } else if (const auto* v = dynamic_cast<const drawing::VertexOwner*>(&e)) {
        std::vector<Point3> line;
        for (drawing::Handle h : v->vertices)
            if (const auto* vertex = db.tryOpen<drawing::Vertex>(h))
                line.push_back(vertex->position);
        s.lines.push_back(std::move(line));
    }
}

}  // namespace

drawing::Bytes DrawingPreview(const drawing::Database& db) {
    Strokes s;
    for (const drawing::Entity& e : db.entities(db.modelSpaceId()))
        Collect(db, e, s);
    // The limits start inside out, so they stay that way when no finite point is met and the check
    // below returns an empty picture.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& line : s.lines)
        for (const Point3& p : line)
            if (std::isfinite(p.x) && std::isfinite(p.y)) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
    if (!(x1 >= x0 && y1 >= y0))
        return {};
    // The drawing fills the picture less a margin, its aspect kept, centred.
    const double margin = 8.0;
    // The span is the world width that must fit into 240 pixels, the height being converted by
    // 240/176. A drawing 100 wide and 110 high gives 150, so the scale is 1.6 and the height fills
    // its 176 pixels. The tiny minimum keeps a single point from dividing by zero.
    const double span = std::max({x1 - x0, (y1 - y0) * (kWidth - 2 * margin) / (kHeight - 2 * margin), 1e-12});
    const double scale = (kWidth - 2 * margin) / span;
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0);
    // The bounds check keeps rounded points from writing outside the buffer. World y grows upwards
    // as the rows do, so nothing is flipped.
    auto plot = [&](int x, int y) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = 1;  // rows bottom up
    };
    auto toPixel = [&](const Point3& p, double& x, double& y) {
        x = kWidth / 2.0 + (p.x - cx) * scale;
        y = kHeight / 2.0 + (p.y - cy) * scale;
    };
    for (const auto& line : s.lines)
        for (size_t i = 0; i < line.size(); ++i) {
            double ax, ay, bx, by;
            toPixel(line[i], ax, ay);
            // The last point is paired with itself, which is what makes a line of a single point
            // visible.
            toPixel(line[i + 1 < line.size() ? i + 1 : i], bx, by);
            if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
                continue;
            // The longer side sets the count, so samples lie less than a pixel apart: a piece 10
            // pixels wide and 3 high takes 11 steps. The added 1 keeps the division by steps valid
            // when both ends coincide.
            const int steps = static_cast<int>(std::min(4.0 * kWidth, std::max(std::fabs(bx - ax), std::fabs(by - ay)))) + 1;
            for (int k = 0; k <= steps; ++k)
                plot(static_cast<int>(std::lround(ax + (bx - ax) * k / steps)),
                     static_cast<int>(std::lround(ay + (by - ay) * k / steps)));
        }
    // BITMAPINFOHEADER, a palette of two colours, the rows (each a multiple of 4 bytes already).
    drawing::Bytes bmp(40 + 8);
    // Writes the value low byte first, whatever the byte order of the machine.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bmp[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
    };
    put32(0, 40);
    put32(4, kWidth);
    // A positive height tells that the first row stored is the bottom one, as plot fills them.
    put32(8, kHeight);
    bmp[12] = 1;   // planes
    bmp[14] = 8;   // bits a pixel
    put32(20, static_cast<uint32_t>(pixels.size()));
    put32(32, 2);  // colours used
    // Palette entry 0 is the background the pixels were filled with, entry 1 the white that plot
    // sets.
    put32(40, 0x000000);
    put32(44, 0xFFFFFF);
    bmp.insert(bmp.end(), pixels.begin(), pixels.end());
    return bmp;
}
