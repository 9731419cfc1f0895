// The base-and-height input of the solid commands.
#include "solidcmds/solid_input.h"

#include <cmath>
#include <string>

#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "solidcmds/prim_cmd_frame.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

constexpr double kAlongNormal = 0.9998;

int16_t ActiveWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

// The feedback on the screen: drawn by inversion, so drawing the same lines again removes
// them.
struct RubberBand {
    Pt3D corners[8];
    int count = 0;  // 4: a rectangle, 8: a box
    bool shown = false;

    void Draw() const {
        if (!gCurrentView || count == 0 || ActiveWindow() < 0)
            return;
        SelectDrawWindow(ActiveWindow(), 0);
        W2D_SetStdColor(0);
        W2D_SetPen(2, 1, 1);
        auto line = [](const Pt3D& a, const Pt3D& b) {
            int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            gCurrentView->WorldToScreen(a.x, a.y, a.z, &x1, &y1);
            gCurrentView->WorldToScreen(b.x, b.y, b.z, &x2, &y2);
            W2D_LineTo(x1, y1, x2, y2);
        };
        for (int k = 0; k < 4; ++k)
            line(corners[k], corners[(k + 1) % 4]);
        if (count == 8) {
            for (int k = 0; k < 4; ++k) {
                line(corners[4 + k], corners[4 + (k + 1) % 4]);
                line(corners[k], corners[4 + k]);
            }
        }
        W2D_SetPen(1, 1, 1);
    }
    void Hide() {
        if (shown)
            Draw();
        shown = false;
    }
    void Show() {
        Draw();
        shown = true;
    }
};

// The rectangle from corner a to the point b along the frame's axes.
void Rectangle(const Pt3D& a, const Pt3D& b, const Pt3D* frame, Pt3D out[4]) {
    const Pt3D d = b - a;
    const Pt3D dx = frame[0] * d.Dot(frame[0]);
    const Pt3D dy = frame[1] * d.Dot(frame[1]);
    out[0] = a;
    out[1] = a + dx;
    out[2] = a + dx + dy;
    out[3] = a + dy;
}

// The cursor's event: its pixel, the snapped model point and whether it is a pick; false for
// events of other windows.
struct Cursor {
    int16_t x = 0, y = 0, button = 0;
    uint8_t key = kKeyNone;
    bool picked = false;
    Pt3D point;
};

bool ReadCursor(Cursor* c) {
    int16_t window = -1;
    EVT_ReadInput(&c->x, &c->y, &c->key, &c->button, 0, &window);
    if (gBreakFlag || window == -1 || window != ActiveWindow() || !gCurrentView)
        return false;
    // A pick is the press itself. Every event that comes while the button stays down (a move
    // of the hand, a repaint, the press's own release) reports the button too, and must not
    // be taken for the next corner or the height.
    c->picked = c->button == kButtonLeft && Win_LastMessageWasButtonDown();
    if (DraftAsst::GetFlag(0))
        DraftAsst::GetCursorPoint(&c->point);
    else
        DraftAsst::PixelPoint(c->x, c->y, &c->point);
    return true;
}

// The point of the base plane that the cursor shows: along the view's line of sight.
Pt3D OnPlane(const Pt3D& point, const Pt3D& origin, const Pt3D& n) {
    Pt3D direction = gCurrentView->ViewDirection();
    if (gCurrentView->IsPerspective())
        direction = point - gCurrentView->eyePt;
    return SolidInput_ToPlaneAlong(point, direction, origin, n);
}

std::string Prompt(uint32_t prompt, uint32_t stage) {
    return std::string(PrimCmd_Text(prompt)) + PrimCmd_Text(stage);
}

}  // namespace

Pt3D SolidInput_ToPlane(const Pt3D& point, const Pt3D& origin, const Pt3D& n) {
    return point - n * (point - origin).Dot(n);
}

Pt3D SolidInput_ToPlaneAlong(const Pt3D& point, const Pt3D& direction, const Pt3D& origin,
                             const Pt3D& n) {
    const double along = direction.Dot(n);
    if (std::fabs(along) < 1e-9)
        return SolidInput_ToPlane(point, origin, n);
    return point - direction * ((point - origin).Dot(n) / along);
}

double SolidInput_HeightAtRay(const Pt3D& base, const Pt3D& n, const Pt3D& rayPoint,
                              const Pt3D& rayDirection, const Pt3D& viewUp) {
    Pt3D d = rayDirection;
    if (!d.Normalize())
        return 0.0;
    const double cosine = d.Dot(n);
    if (std::fabs(cosine) >= kAlongNormal)
        return (rayPoint - base).Dot(viewUp);
    // The line base + n t and the ray rayPoint + d s: the t of their nearest points.
    const Pt3D w = base - rayPoint;
    const double b = cosine;  // n . d
    const double dw = d.Dot(w), nw = n.Dot(w);
    const double denominator = 1.0 - b * b;
    return (b * dw - nw) / denominator;
}

bool SolidInput_PickBaseAndHeight(uint32_t promptText, Pt3D points[3], double* height,
                                  Pt3D frame[3]) {
    if (!points || !height || !frame)
        return false;
    // The work plane's frame unless a face is under the first corner.
    Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    Pt3D origin(0, 0, 0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&axes[0]);
        gWorkPlane->GetYAxis(&axes[1]);
        gWorkPlane->GetNormal(&axes[2]);
        gWorkPlane->GetOrigin(&origin);
    }
    RubberBand band;
    Pt3D corners[2];
    int stage = 0;  // 0 first corner, 1 second corner, 2 height
    double h = *height;
    MsgLine_Show(1, 0, Prompt(promptText, 1142).c_str());
    while (gBreakFlag == 0) {
        Cursor c;
        if (!ReadCursor(&c))
            continue;
        if (stage == 0) {
            if (!c.picked)
                continue;
            Pt3D face[3];
            if (DraftAsst::GetFaceFrame(face)) {
                for (int k = 0; k < 3; ++k)
                    axes[k] = face[k];
                origin = c.point;
            }
            corners[0] = OnPlane(c.point, origin, axes[2]);
            stage = 1;
            continue;
        }
        if (stage == 1) {
            const Pt3D at = OnPlane(c.point, origin, axes[2]);
            band.Hide();
            band.count = 4;
            Rectangle(corners[0], at, axes, band.corners);
            band.Show();
            if (c.picked) {
                corners[1] = at;
                stage = 2;
                MsgLine_Show(1, 0, Prompt(promptText, 1143).c_str());
            }
            continue;
        }
        // The height: the cursor's view ray against the line through the second corner.
        Pt3D rayPoint;
        gCurrentView->PixelToModelF(c.x, c.y, &rayPoint.x, &rayPoint.y, &rayPoint.z);
        Pt3D direction = gCurrentView->ViewDirection();
        if (gCurrentView->IsPerspective())
            direction = rayPoint - gCurrentView->eyePt;
        Pt3D up0, up1;
        gCurrentView->ViewToWorld(0, 0, 0, &up0);
        gCurrentView->ViewToWorld(0, 1, 0, &up1);
        Pt3D up = up1 - up0;
        up.Normalize();
        h = SolidInput_HeightAtRay(corners[1], axes[2], rayPoint, direction, up);
        band.Hide();
        band.count = 8;
        Rectangle(corners[0], corners[1], axes, band.corners);
        for (int k = 0; k < 4; ++k)
            band.corners[4 + k] = band.corners[k] + axes[2] * h;
        band.Show();
        if (c.picked) {
            band.Hide();
            points[0] = corners[0];
            points[1] = corners[1];
            points[2] = corners[1] + axes[2] * h;
            *height = h;
            for (int k = 0; k < 3; ++k)
                frame[k] = axes[k];
            return true;
        }
    }
    band.Hide();
    return false;
}
