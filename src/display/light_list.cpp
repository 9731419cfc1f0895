// The display light list: the default ambient light and the head light that follows the view.
#include "display/light_list.h"

#include "menus/popup_class.h"
#include <cmath>

#include "display/sys_gl.h"
#include "math/matrix3d.h"
#include "views/current_view_access.h"
#include "views/view_class.h"

LightClass* gLightList[LIGHT_LIST_MAX] = {};
int32_t gLightCount = 0;

namespace {

constexpr double kDefaultAmbientIntensity = 0.2;

LightClass& DefaultAmbient() {
    static LightClass* light = [] {
        auto* l = new LightClass();
        l->kind = LIGHT_AMBIENT;
        l->intensity = kDefaultAmbientIntensity;
        return l;
    }();
    return *light;
}

LightClass& DefaultDistant() {
    static LightClass* light = new LightClass();
    return *light;
}

// v rotated by angle (degrees) about the unit axis a (Rodrigues).
Pt3D Rotate(const Pt3D& v, const Pt3D& a, double angle) {
    const double r = angle * M_PI / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return v * c + a.Cross(v) * s + a * (a.Dot(v) * (1.0 - c));
}

void Append(LightClass* light, int16_t setUp) {
    if (gLightCount >= LIGHT_LIST_MAX)
        return;
    if (setUp) {
        light->layer = -1;
        SYS_SetupLights(light);
    }
    gLightList[gLightCount++] = light;
}

}  // namespace

void LightClass::SetDirection(const Pt3D& d) {
    const double len = d.Length();
    direction = len > 1e-14 ? d / len : Pt3D(0, 0, -1);
}

void LIGHT_BuildLightList(int16_t setUp) {
    gLightCount = 0;
    if (setUp)
        SYS_ResetLights();
    // The document's light entities join the list here once lights are entities; until then
    // every document lights with the two default lights.
    Append(&DefaultAmbient(), setUp);
    LightClass& head = DefaultDistant();
    ViewClass* view = gCurrentView;
    if (view) {
        Pt3D v = view->refPt - view->eyePt;
        if (v.Length() > 1e-14)
            v = v / v.Length();
        Pt3D a = view->upPt;
        if (a.Length() > 1e-14)
            a = a / a.Length();
        const bool alongAxis =
            std::fabs(v.x) > 0.9999 || std::fabs(v.y) > 0.9999 || std::fabs(v.z) > 0.9999;
        const Pt3D d = Rotate(v, a, alongAxis ? -40.0 : -15.0);
        head.points[0] = view->eyePt;
        head.SetDirection(d);
    }
    Append(&head, setUp);
}

double LIGHT_GetListDirection(int16_t n, const Pt3D& point, Pt3D* out) {
    if (n < 0 || n >= gLightCount || !gLightList[n] || !out)
        return 1.0;
    const LightClass& l = *gLightList[n];
    // Line and area lights do not light facets one direction at a time.
    if (l.kind == LIGHT_LINE || l.kind == LIGHT_AREA)
        return 0.0;
    switch (l.kind) {
    case LIGHT_DISTANT: *out = -l.direction; break;
    case LIGHT_POINT:
    case LIGHT_SPOT: {
        Pt3D d = l.points[0] - point;
        const double len = d.Length();
        if (len > 1e-14)
            *out = d / len;
        break;
    }
    default: break;
    }
    return 1.0;
}

void LightToolPopup(int16_t build) {
    // Shut-down (0): the palette table deletes the palette itself; nothing else is held.
    if (!build)
        return;
    auto* palette = new PopUpClass(3, POPUP_SKINNED, 3, 1, 100, 100);
    palette->SetCellSize(0, 30, 24);
    palette->SetMenuId(112);
    for (int16_t icon : {1232, 1231, 1230, 1233, 1234, 1235, 1236})
        palette->AddItem({icon, "", "", ""});
    if (!palette->Create(0)) {
        delete palette;
        return;
    }
    palette->SetTitle("Light:");
}
