// Readable dimension texts in drawing views: the stroke glyphs of a dimension's texts mirrored
// within their own planes wherever the drawing view the dimension belongs to would show them
// reversed left to right, upside down, or both.
#include <cstring>
#include <vector>

#include "dimensions/dim_text_font.h"
#include "dimensions/dimen_class.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"

namespace {

// The steps of a rotation that brings a text frame onto the world axes, and their inverses in
// reverse order.
struct FrameTurn {
    std::vector<Matrix3D> forward;
    std::vector<Matrix3D> back;
};

Matrix3D HalfTurn(const Pt3D& axis) {
    const Pt3D origin(0, 0, 0);
    Matrix3D m;
    MakeAxisRotation(&origin, axis, 180.0, &m);
    return m;
}

void AddHalfTurn(FrameTurn* r, const Pt3D& axis) {
    r->forward.push_back(HalfTurn(axis));
    r->back.insert(r->back.begin(), HalfTurn(axis));
}

void AddTurn(FrameTurn* r, const Pt3D& from, const Pt3D& to) {
    r->forward.emplace_back(from, to);
    r->back.insert(r->back.begin(), Matrix3D(to, from));
}

void AddFrameAlign(FrameTurn* r, const Pt3D frame[3]) {
    const Pt3D origin(0, 0, 0);
    const Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    Matrix3D to, from;
    MakeFrameAlignTransform(&origin, frame, &origin, world, &to);
    MakeFrameAlignTransform(&origin, world, &origin, frame, &from);
    r->forward.push_back(to);
    r->back.insert(r->back.begin(), from);
}

// The rotation of the frame's row in the table of orientations (exact comparisons: the frames
// of dimension texts are built from exact plane axes).
FrameTurn TurnFor(const Pt3D& x, const Pt3D& y, const Pt3D& n) {
    FrameTurn r;
    const Pt3D frame[3] = {x, y, n};
    if (n.y == 1 && x.x == -1) {
        AddHalfTurn(&r, Pt3D(0, 0, 1));
        AddTurn(&r, Pt3D(0, -1, 0), Pt3D(0, 0, 1));
    } else if (x.y == -1 && y.x == -1) {
        AddHalfTurn(&r, Pt3D(1, 0, 0));
        AddTurn(&r, Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    } else if (x.y == 1 && y.z == 1) {
        AddTurn(&r, Pt3D(0, 0, 1), Pt3D(-1, 0, 0));
        AddTurn(&r, Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    } else if (x.y == 1 && y.x == -1) {
        AddTurn(&r, Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    } else if (x.y == 1 && y.x == 1) {
        AddHalfTurn(&r, Pt3D(0, 1, 0));
        AddTurn(&r, Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    } else if (x.x == -1 && y.y == -1) {
        AddHalfTurn(&r, Pt3D(0, 0, 1));
    } else if (x.y == -1 && y.x == 1) {
        AddTurn(&r, Pt3D(0, -1, 0), Pt3D(1, 0, 0));
    } else if (n.z == -1 && x.x == 1) {
        AddHalfTurn(&r, Pt3D(1, 0, 0));
    } else if (n.z == 1 || n.x == 1 || n.y == 1) {
        AddFrameAlign(&r, frame);
    }
    return r;
}

DPt3D Apply(const std::vector<Matrix3D>& steps, DPt3D p) {
    for (const Matrix3D& m : steps)
        p = TransformDPt3D(&p, &m);
    return p;
}

Pt3D Apply(const std::vector<Matrix3D>& steps, Pt3D p) {
    for (const Matrix3D& m : steps)
        p = TransformPoint(&p, &m);
    return p;
}

// The text's frame: its axes turned by its angle about its normal (exact for quarter turns).
void TextFrame(const TextClass& text, Pt3D* x, Pt3D* y, Pt3D* n) {
    Pt3D ax = text.xAxis, ay = text.yAxis, an = text.normal;
    for (Pt3D* v : {&ax, &ay, &an})
        if (v->LengthSq() != 1.0)
            v->Normalize();
    const double angle = text.GetAngle();
    double c = 1, s = 0;
    if (angle == 90.0) {
        c = 0;
        s = 1;
    } else if (angle == 180.0) {
        c = -1;
    } else if (angle == 270.0) {
        c = 0;
        s = -1;
    } else if (angle != 0.0) {
        const double radians = angle * 3.14159265358979323846 / 180.0;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    *x = ax * c + ay * s;
    *y = ay * c - ax * s;
    *n = an;
}

}  // namespace

int16_t DimenClass::MirrorTextForView() {
    for (int32_t i = 0; i < kDimParts; ++i) {
        TextClass* text = GetPart(i);
        if (!text)
            continue;
        EntData* parent = nullptr;
        if (!LinkMgr::FindNextMatching(this, nullptr, LINK_DIR_TO_PARENT, LINK_AUXVIEW_VIEWDEPEND,
                                       &parent))
            continue;
        // A drawing view without its view record has nothing to be seen through.
        auto* view = dynamic_cast<AuxViewClass*>(parent);
        Matrix3D transform;
        if (!view || !view->GetViewTransform(&transform))
            continue;
        if (text->GetFontId() != kStrokeFontId || !text->glyphs || text->glyphCount <= 0)
            continue;
        Pt3D x, y, n;
        TextFrame(*text, &x, &y, &n);
        const Pt3D sum = TransformPoint(&x, &transform) + TransformPoint(&y, &transform) +
                         TransformPoint(&n, &transform);
        if (!(sum.x < 0.0) && !(sum.y < 0.0))
            continue;
        const FrameTurn turn = TurnFor(x, y, n);
        const Pt3D p = Apply(turn.forward, text->HasPts() ? text->RefPts(0) : Pt3D(0, 0, 0));
        const double cx = 2.0 * p.x + text->GetWidth();
        const double cy = 2.0 * p.y + text->GetHeight(nullptr, true);
        const int32_t characters = std::min<int32_t>(
            text->glyphCount, static_cast<int32_t>(strnlen(text->text, sizeof text->text)));
        for (int32_t k = 0; k < characters; ++k) {
            TextGlyph& glyph = text->glyphs[k];
            for (int32_t c = 0; c < glyph.contourCount; ++c) {
                GlyphContour& stroke = glyph.contours[c];
                for (int32_t j = 0; j < stroke.pointCount; ++j) {
                    DPt3D q = Apply(turn.forward, stroke.points[j]);
                    if (sum.x < 0.0)
                        q.x = static_cast<float>(cx - q.x);
                    if (sum.y < 0.0)
                        q.y = static_cast<float>(cy - q.y);
                    stroke.points[j] = Apply(turn.back, q);
                }
            }
        }
    }
    return 1;
}
