// The display light list: the document's lights that are on, the default ambient light and the
// head light that follows the view.
#include "display/light_list.h"

#include <cmath>

#include "display/gl/sys_gl.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "math/matrix3d.h"
#include "renderdata/render_settings.h"
#include "views/current_view_access.h"
#include "views/view_class.h"

LightClass* gLightList[LIGHT_LIST_MAX] = {};
int32_t gLightCount = 0;

namespace {

// v rotated by angle (degrees) about the unit axis a (Rodrigues).
Pt3D Rotate(const Pt3D& v, const Pt3D& a, double angle) {
    const double r = angle * M_PI / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return v * c + a.Cross(v) * s + a * (a.Dot(v) * (1.0 - c));
}

void Append(LightClass* light, int16_t setUp, bool ownLayer) {
    if (gLightCount >= LIGHT_LIST_MAX)
        return;
    if (setUp) {
        if (ownLayer)
            light->Header.layer = -1;
        SYS_SetupLights(light);
    }
    gLightList[gLightCount++] = light;
}

}  // namespace

LightClass* LIGHT_DefaultAmbientLight() {
    static LightClass* light = [] {
        auto* l = new LightClass(LIGHT_AMBIENT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), RENDER_GetAmbientIntensity());
        return l;
    }();
    return light;
}

LightClass* LIGHT_DefaultHeadLight() {
    static LightClass* light = new LightClass(LIGHT_DISTANT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1.0);
    return light;
}

void LIGHT_BuildLightList(int16_t setUp) {
    gLightCount = 0;
    if (setUp)
        SYS_ResetLights();
    bool ambient = false, other = false;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || gLightCount >= LIGHT_LIST_MAX || !e->IsType(QEN_LIGHT) || e->IsDeleted(1))
            continue;
        auto* light = dynamic_cast<LightClass*>(e);
        if (!light || !light->Data().on)
            continue;
        const bool isAmbient = light->Kind() == LIGHT_AMBIENT;
        // An ambient light lights the document even from a hidden layer.
        if (!isAmbient && !light->IsDisplayable())
            continue;
        (isAmbient ? ambient : other) = true;
        Append(light, setUp, false);
    }
    if (!ambient && gLightCount < LIGHT_LIST_MAX)
        Append(LIGHT_DefaultAmbientLight(), setUp, true);
    if (!other && gLightCount < LIGHT_LIST_MAX) {
        LightClass* head = LIGHT_DefaultHeadLight();
        if (ViewClass* view = gCurrentView) {
            Pt3D v = view->refPt - view->eyePt;
            if (v.Length() > 1e-14)
                v = v / v.Length();
            Pt3D a = view->upPt;
            if (a.Length() > 1e-14)
                a = a / a.Length();
            const bool alongAxis =
                std::fabs(v.x) > 0.9999 || std::fabs(v.y) > 0.9999 || std::fabs(v.z) > 0.9999;
            const Pt3D d = Rotate(v, a, alongAxis ? -40.0 : -15.0);
            head->SetPts(0, view->eyePt);
            head->SetDirection(d);
        }
        Append(head, setUp, true);
    }
}

double LIGHT_GetListDirection(int16_t n, const Pt3D& point, Pt3D* out) {
    if (n < 0 || n >= gLightCount || !gLightList[n] || !out)
        return 1.0;
    const LightClass& l = *gLightList[n];
    // Line and area lights do not light facets one direction at a time: their weight is 0, so
    // that no caller uses the vector they leave alone.
    if (l.Kind() == LIGHT_LINE || l.Kind() == LIGHT_AREA)
        return 0.0;
    switch (l.Kind()) {
    case LIGHT_DISTANT: *out = -l.GetDirection(); break;
    case LIGHT_POINT:
    case LIGHT_SPOT: {
        Pt3D at;
        l.GetPts(&at, 0);
        Pt3D d = at - point;
        const double len = d.Length();
        if (len > 1e-14)
            *out = d / len;
        break;
    }
    default: break;
    }
    return 1.0;
}
