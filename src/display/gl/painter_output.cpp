// The painter output of shaded views on printers and in vector files.
#include "display/gl/painter_output.h"

#include <algorithm>
#include <cmath>

#include "display/gl/facet_list.h"
#include "display/light_list.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "facets/facet_cache.h"
#include "files/eps_writer.h"
#include "math/pt3d.h"
#include "model/mesh_arrays.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "views/view_class.h"

namespace {

// The shading material: ambient term, specular weight, roughness (k = r^2).
constexpr double kAmbient = 0.3;
constexpr double kSpecularWeight = 1.0;
// The roughness is squared already: r = 0.5 gives 0.25. Putting 0.5 here would widen the
// highlight.
constexpr double kRoughnessSq = 0.25;

int32_t gLastCapacity = 0;

bool Printing() { return gAppContext && gAppContext->printing != 0; }

bool FacetedKind(EntData* e) {
    const int32_t t = e->IsType(0);
    return t == QEN_SOLID || t == QEN_ASURFACE;
}

// Counts the facets through the mesh arrays themselves, so asking for the count can make them be
// built; the pointers are fetched but not read.
int32_t FacetCount(EntData* e) {
    MeshFace* facets = nullptr;
    int32_t nv = 0, nf = 0, nn = 0;
    DPt3D* vs = nullptr;
    DPt3D* ns = nullptr;
    if (Printing() && FacetedKind(e)) {
        const uint8_t quality = e->Header.displayQuality;
        // When printing, a solid or surface of quality 3 to 5 is counted as it is; one of quality
        // 7, say, is counted at 3 and with 1 as the last argument.
        const bool coarse = quality < 3 || quality > 5;
        if (coarse)
            e->Header.displayQuality = 3;
        GetMeshArrays(e, &facets, &nv, &nf, &nn, &vs, &ns, coarse ? 1 : 2);
        // The quality was changed only for the call above; without this the entity would keep 3.
        e->Header.displayQuality = quality;
        return nf;
    }
    GetMeshArrays(e, &facets, &nv, &nf, &nn, &vs, &ns, 2);
    return nf;
}

}  // namespace

void RENDER_ShadeColor(const Pt3D* p, const Pt3D* n, const Pt3D* v, const double* base,
                       DColor* out) {
    if (!p || !n || !v || !base || !out)
        return;
    *out = DColor{};
    // a gathers the light that the base colour tints, s the highlights, which keep the colour of
    // the light.
    double a[3] = {0, 0, 0}, s[3] = {0, 0, 0};
    for (int32_t i = 0; i < gLightCount; ++i) {
        const LightClass* light = gLightList[i];
        if (!light)
            continue;
        RGB8 pen;
        const_cast<LightClass*>(light)->GetEffectivePen(&pen);
        const double c[3] = {pen.red / 255.0, pen.green / 255.0, pen.blue / 255.0};
        const double intensity = light->Data().intensity;
        // An ambient light has no direction, so it adds the same amount whatever the normal is.
        if (light->Kind() == LIGHT_AMBIENT) {
            for (int k = 0; k < 3; ++k)
                a[k] += intensity * c[k];
            continue;
        }
        Pt3D l(0, 0, 1);
        const double f = LIGHT_GetListDirection(static_cast<int16_t>(i), *p, &l);
        if (f <= 0.0001)
            continue;
        const double d = n->Dot(l);
        if (d > 0)
            for (int k = 0; k < 3; ++k)
                a[k] += c[k] * d * f * intensity;
        // The light direction mirrored about the normal; the nearer it lies to the eye direction,
        // the stronger the highlight.
        const Pt3D r = *n * (2.0 * d) - l;
        const double sv = r.Dot(*v);
        if (sv > 0) {
            // With k = 0.25 this is 1 at sv = 1 and about 0.15 at sv = 0.5. For unit vectors the
            // divisor stays at 0.25 or more.
            const double shape = kRoughnessSq * sv / (sv * sv * (kRoughnessSq - 1.0) + 1.0);
            for (int k = 0; k < 3; ++k)
                s[k] += c[k] * intensity * f * shape;
        }
    }
    double rgb[3];
    for (int k = 0; k < 3; ++k)
        rgb[k] = std::min(1.0, (a[k] + kAmbient) * base[k] + kSpecularWeight * s[k]);
    // The exact comparison works because min returns 1.0 itself for a clamped channel. Full white
    // becomes a light grey, so it still shows on white paper.
    if (rgb[0] == 1.0 && rgb[1] == 1.0 && rgb[2] == 1.0)
        rgb[0] = rgb[1] = rgb[2] = 0.9;
    *out = DColor{rgb[0], rgb[1], rgb[2]};
}

int32_t RENDER_PainterOutput(int16_t mode) {
    ViewClass* view = gMainView ? gMainView : gCurrentView;
    EntListClass* list = DocEntities();
    // Must come before the shading below, which reads this list for every triangle.
    LIGHT_BuildLightList(0);

    int32_t capacity = 0;
    // First pass, for the capacity only: a facet may be a quad, which gives two triangles, so 500
    // facets reserve 1000 items.
    for (EntListElement* n = EntListClass::GetFirst(list); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && e->IsDisplayable())
            capacity += 2 * FacetCount(e);
    capacity = std::max<int32_t>(capacity, 1);
    // Stored before the allocation, so it holds the capacity asked for even when that fails.
    gLastCapacity = capacity;
    if (!FacetList_Allocate(capacity))
        return 0;
    for (EntListElement* n = EntListClass::GetFirst(list); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsDisplayable() || (Printing() && e->Header.drawingViewId != 0))
            continue;
        RGB8 pen;
        e->GetEffectivePen(&pen);
        if (!FacetList_AddEntity(e, pen, mode))
            break;  // memory ran out: what is in the list is still drawn
    }
    // The fills overwrite each other, so the farthest triangles must come first for nearer ones to
    // cover them.
    FacetList_SortByDepth();

    int32_t filled = 0;
    const Pt3D v = view ? view->ViewDirection() : Pt3D(0, 0, 1);
    const bool eps = EpsWriter_Active();
    // Without a view nothing is filled, but the list is still freed below.
    for (int32_t i = 0; view && i < gFacetList.count; ++i) {
        const FacetItem& t = gFacetList.items[i];
        double base[3] = {t.colour.red / 255.0, t.colour.green / 255.0, t.colour.blue / 255.0};
        // A black base would cancel the ambient and diffuse terms, leaving highlights only; mid
        // grey keeps the shape readable.
        if (base[0] == 0 && base[1] == 0 && base[2] == 0)
            base[0] = base[1] = base[2] = 0.5;
        int16_t px[3], py[3];
        // The item keeps one mean depth, so all three corners are projected with it.
        view->ViewToPixel(t.x0, t.y0, t.depth, &px[0], &py[0]);
        view->ViewToPixel(t.x1, t.y1, t.depth, &px[1], &py[1]);
        view->ViewToPixel(t.x2, t.y2, t.depth, &px[2], &py[2]);
        Pt3D p;
        // The first corner stands for the whole triangle in the lighting, which gives one flat
        // colour.
        view->ViewToWorld(t.x0, t.y0, t.depth, &p);
        Pt3D normal(t.normal[0], t.normal[1], t.normal[2]);
        // Turns the normal to the viewer's side, so a facet seen from behind is lit like one seen
        // from the front.
        if (normal.Dot(v) < 0)
            normal = -normal;
        DColor shade;
        RENDER_ShadeColor(&p, &normal, &v, base, &shade);
        RGB8 colour;
        colour.SetFromVector(shade);
        // The EPS output takes view coordinates, not the rounded pixels, and the device is filled
        // as well.
        if (eps) {
            EpsWriter_FillTriangle(colour, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2);
        }
        W2D_FillTriangle(&colour, px[0], py[0], px[1], py[1], px[2], py[2]);
        // Drawn right after its own fill, so nearer triangles filled later also hide these edges.
        if (t.outline) {
            W2D_LineTo(px[0], py[0], px[1], py[1]);
            W2D_LineTo(px[1], py[1], px[2], py[2]);
            W2D_LineTo(px[2], py[2], px[0], py[0]);
        }
        ++filled;
    }
    FacetList_Free();
    return filled;
}

int32_t RENDER_LastPainterCapacity() { return gLastCapacity; }
