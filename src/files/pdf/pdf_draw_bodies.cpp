// The PDF drawing of meshes, solids and kernel surfaces as the view's display mode shows them:
// hidden lines, lit facets painted back to front, or the wireframe of their display curves.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "document/ent_data_draw.h"
#include "facets/facet_cache.h"
#include "files/pdf/pdf_document.h"
#include "files/pdf/pdf_draw.h"
#include "files/pdf/pdf_writer.h"
#include "kernel/kernel_types.h"
#include "model/body_entity.h"
#include "model/entity_facets.h"
#include "model/mesh_class.h"
#include "prefs/display_prefs_group.h"
#include "solids/hidden_lines/hidden_lines.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"

namespace {

// A facet in model coordinates, with the depth it is painted in order of.
struct Facet {
    // Only the first count entries are meaningful. With a count of three the fourth corner is
    // carried along when facets are copied but never drawn or averaged.
    Pt3D corners[4];
    int count = 3;
    // Filled in by PaintFacets just before it sorts. A larger value is nearer the eye.
    double depth = 0.0;
};

// Towards the eye: the reversed viewing direction of the current view.
Pt3D TowardsEye() {
    // Without a current view the eye is taken to look down from positive z, so lighting and depth
    // still have a direction to work with.
    Pt3D v = gCurrentView ? gCurrentView->ViewDirection() * -1.0 : Pt3D(0, 0, 1);
    const double len = std::sqrt(v.Dot(v));
    return len > 0.0 ? v * (1.0 / len) : Pt3D(0, 0, 1);
}

// The normal comes from the first three corners alone, so its sign follows their winding. Corners
// on one line give the zero vector instead of a division by zero, and PdfDraw_FacetLight then
// leaves such a facet at the ambient level.
Pt3D Normal(const Facet& f) {
    const Pt3D a = f.corners[1] - f.corners[0], b = f.corners[2] - f.corners[0];
    Pt3D n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    const double len = std::sqrt(n.Dot(n));
    return len > 0.0 ? n * (1.0 / len) : Pt3D(0, 0, 0);
}

RGB8 BaseColour(EntData* entity) { return PdfDraw_FacetBase(entity); }

// Paints the facets farthest first, each lit from the eye.
void PaintFacets(PdfDocument& doc, std::vector<Facet>& facets, const RGB8& base) {
    const Pt3D eye = TowardsEye();
    for (Facet& f : facets) {
        Pt3D centre(0, 0, 0);
        for (int k = 0; k < f.count; ++k)
            centre = centre + f.corners[k];
        // The depth is the mean of the corners' projections on the eye direction. Dividing by the
        // count keeps triangles and quadrilaterals comparable: with the eye along z and corners at
        // z = 1, 1 and 4, the depth is 6 / 3 = 2.
        f.depth = centre.Dot(eye) / f.count;
    }
    // Ascending depth puts the farthest facet first, so that nearer ones paint over it. The stable
    // sort keeps facets of equal depth in their incoming order, which makes the output repeatable.
    std::stable_sort(facets.begin(), facets.end(),
                     [](const Facet& a, const Facet& b) { return a.depth < b.depth; });
    for (const Facet& f : facets)
        PdfDraw_ShadedFacet(doc, f.corners, f.count, Normal(f), base);
}

bool Shaded(int16_t mode) { return mode >= 3 && mode <= 6; }
// These two modes are handed on unchanged to the hidden line computation, so the numbers must stay
// in step with what it accepts.
bool HiddenLines(int16_t mode) { return mode == 7 || mode == 8; }

// The hidden lines of the object alone in the view, drawn in the object's colour for a solid;
// the object's highlight is as it was afterwards.
void DrawHiddenLines(PdfDocument& doc, EntData* entity, int16_t mode, bool ownColour) {
    if (!gCurrentView)
        return;
    qenList sources;
    sources.Append(entity);
    qenList lines;
    const uint8_t highlight = entity->Header.highlight;
    // The highlight is off only while the lines are computed. It has to be saved before this call,
    // because the call overwrites it.
    entity->SetHighlighted(0);
    GEI_ComputeHiddenLines(gCurrentView, mode, 0.0, 0, &sources, &lines, nullptr);
    entity->SetHighlighted(highlight);
    // A solid's display colour: its pen colour as the display preferences show solid edges.
    RGB8 colour;
    entity->GetEffectivePen(&colour);
    if (const qenDisplayPrefsGroup* prefs = PREFS_GetDisplayGroup()) {
        // The preference's colour replaces the pen colour only when GetEntityColor returns true;
        // otherwise the effective pen colour stands.
        RGB8 shown = colour;
        if (prefs->GetEntityColor(static_cast<int16_t>(entity->Header.typeCode), colour, &shown))
            colour = shown;
    }
    for (int32_t i = 0; i < lines.GetCount(); ++i) {
        // Each computed line is owned here and deleted at the end of its pass. The list still
        // holds the old pointers afterwards, so it must not be walked a second time.
        std::unique_ptr<EntData> line(static_cast<EntData*>(lines.GetItem(i)));
        if (!line)
            continue;
        // Without ownColour the line keeps the colour the computation gave it.
        if (ownColour)
            line->Header.lineStyle.color = colour;
        PdfDraw_Entity(doc, line.get());
    }
}

// The display curves, all in the object's effective colour.
void DrawWireframe(PdfDocument& doc, EntData* entity, const std::vector<qenList*>& lists) {
    RGB8 colour;
    entity->GetEffectivePen(&colour);
    for (qenList* list : lists)
        for (int32_t i = 0; list && i < list->GetCount(); ++i) {
            auto* member = static_cast<EntData*>(list->GetItem(i));
            if (!member)
                continue;
            // The curves belong to the body and are not copies, so the style is saved, recoloured
            // for this one drawing call and put back. Leaving out the restore would recolour the
            // document's own curves.
            const dsLineFont kept = member->Header.lineStyle;
            member->Header.lineStyle.color = colour;
            PdfDraw_Entity(doc, member);
            member->Header.lineStyle = kept;
        }
}

// The body faceted for the page and its facets painted.
void DrawLitBody(PdfDocument& doc, EntData* entity) {
    std::vector<Facet> facets;
    for (const PdfMeshFacet& m : PdfDraw_BodyFacets(entity)) {
        Facet f;
        f.count = m.count;
        std::copy(m.corners, m.corners + 4, f.corners);
        facets.push_back(f);
    }
    if (!facets.empty())
        PaintFacets(doc, facets, BaseColour(entity));
}

// The result points into the body's own lists, so it is valid only while the entity lives. Any
// other type gets no lists, and DrawWireframe then draws nothing.
std::vector<qenList*> DisplayCurves(EntData* entity) {
    if (auto* solid = dynamic_cast<SolidClass*>(entity))
        return {&solid->EdgeCurves, &solid->SilhouetteCurves, &solid->IsoCurves};
    if (auto* surface = dynamic_cast<ASurfClass*>(entity))
        return {&surface->EdgeCurves, &surface->SilhouetteCurves, &surface->IsoCurves};
    return {};
}

}  // namespace

std::vector<PdfMeshFacet> PdfDraw_BodyFacets(EntData* entity) {
    std::vector<PdfMeshFacet> facets;
    auto* body = dynamic_cast<BodyEntity*>(entity);
    if (!body)
        return facets;
    FacetParams params;
    int16_t own = 0;
    GetFacetParams(entity, &params, &own);
    // Set after GetFacetParams has filled the parameters, so that the entity's own value does not
    // replace it.
    params.gridAspect = 4.0;
    // The faceting must come before the cache is read, since the facets below are taken from the
    // cache and not from this call.
    GEI_FacetEntity(entity, &params, false, false, nullptr);
    FaceListClass* faces = body->FacetCache();
    if (!faces)
        return facets;
    for (int32_t r = 0; r < faces->GetFaceCount(); ++r) {
        const DPt3D* v = faces->GetVerticesAt(r);
        const FacetView recs = faces->GetFacetsAt(r);
        const int32_t nv = faces->GetVertexCountAt(r);
        for (int32_t k = 0; v && recs && k < faces->GetFacetCountAt(r); ++k) {
            PdfMeshFacet f;
            f.count = 3;
            bool ok = true;
            for (int c = 0; ok && c < 3; ++c) {
                const int32_t at = recs[k].vertex[c];
                // Vertex indices count within the current face, not the whole body. One index out
                // of range drops the entire facet: with nv = 8, indices 0 to 7 pass, while 8 or -1
                // discards it.
                ok = at >= 0 && at < nv;
                if (ok)
                    f.corners[c] = Pt3D(v[at].x, v[at].y, v[at].z);
            }
            if (ok)
                facets.push_back(f);
        }
    }
    return facets;
}

RGB8 PdfDraw_FacetBase(EntData* entity) {
    RGB8 c;
    entity->GetEffectivePen(&c);
    // Lighting multiplies the base colour, so black would stay black at every angle and show no
    // shape. Only exact black and exact white are replaced by mid grey; a near black such as (1,
    // 0, 0) is kept.
    const bool black = c.red == 0 && c.green == 0 && c.blue == 0;
    const bool white = c.red == 255 && c.green == 255 && c.blue == 255;
    return black || white ? RGB8(128, 128, 128) : c;
}

void PdfDraw_FacetLight(const Pt3D& normal, const RGB8& base, double* red, double* green,
                        double* blue) {
    // The absolute value lights a facet the same whichever way its corners wind. A unit normal 60
    // degrees off the eye gives 0.25 + 0.75 * 0.5 = 0.625, so a red of 200 becomes about 0.49.
    const double light = 0.25 + 0.75 * std::fabs(normal.Dot(TowardsEye()));
    *red = base.red / 255.0 * light;
    *green = base.green / 255.0 * light;
    *blue = base.blue / 255.0 * light;
}

Pt3D PdfDraw_FacetNormal(const PdfMeshFacet& facet) {
    Facet f;
    f.count = facet.count;
    std::copy(facet.corners, facet.corners + 4, f.corners);
    return Normal(f);
}

Pt3D PdfDraw_TowardsEye() { return TowardsEye(); }

void PdfDraw_ShadedFacet(PdfDocument& doc, const Pt3D* corners, int count, const Pt3D& normal,
                         const RGB8& base) {
    if (!corners || count < 3)
        return;
    // Lit from the eye: a quarter ambient, the rest by the facet's turn towards the eye.
    double r = 0, g = 0, b = 0;
    PdfDraw_FacetLight(normal, base, &r, &g, &b);
    // Outline and fill share one colour, so the stroke does not stand out as an edge between
    // neighbouring facets.
    PdfWriter_SetColors(r, g, b);
    PdfWriter_SetFillColor(r, g, b);
    PdfWriter_SaveState();
    // ModelToPage changes the point it is given, so it works on copies and the caller's corners
    // stay in model coordinates.
    Pt3D first = corners[0];
    doc.ModelToPage(first);
    PdfWriter_MoveTo(first.x, first.y);
    for (int k = 1; k < count; ++k) {
        Pt3D p = corners[k];
        doc.ModelToPage(p);
        PdfWriter_LineTo(p.x, p.y);
    }
    PdfWriter_LineTo(first.x, first.y);
    PdfWriter_FillStroke();
    PdfWriter_RestoreState();
}

std::vector<PdfMeshFacet> PdfDraw_MeshFacets(const MeshClass& mesh) {
    std::vector<PdfMeshFacet> out;
    if (!mesh.Vertices || !mesh.Faces)
        return out;
    const auto at = [&](int32_t i, Pt3D* p) {
        if (i < 0 || i >= mesh.VertexCount)
            return false;
        *p = Pt3D(mesh.Vertices[i].x, mesh.Vertices[i].y, mesh.Vertices[i].z);
        return true;
    };
    for (int32_t f = 0; f < mesh.FaceCount; ++f) {
        const MeshFace& face = mesh.Faces[f];
        PdfMeshFacet t;
        // A face with any of its first three indices out of range is skipped whole; the other
        // faces are still returned.
        if (!at(face.vertex[0], &t.corners[0]) || !at(face.vertex[1], &t.corners[1]) ||
            !at(face.vertex[2], &t.corners[2]))
            continue;
        // Triangles leave before the fourth index is read. Their count is not set here, so they
        // rely on the default that PdfMeshFacet starts with.
        if (face.IsTriangle()) {
            out.push_back(t);
            continue;
        }
        Pt3D n;
        if (!at(face.vertex[3], &n))
            continue;
        // A quadrilateral off the plane of its first three corners is two triangles sharing
        // the diagonal from its first corner to its third.
        const Pt3D a = t.corners[1] - t.corners[0], b = t.corners[2] - t.corners[0];
        Pt3D normal(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        const double len = std::sqrt(normal.Dot(normal));
        // This test also protects the division by len below.
        if (len <= 0.0)
            continue;  // degenerate corners: no face
        // The fourth corner's distance from the plane. For corners (0,0,0), (1,0,0), (1,1,0) and
        // (0,1,0.5) the normal is (0,0,1) and the distance 0.5, so the face is split. With the
        // last z at 0 it stays one quadrilateral.
        const double off = std::fabs((n - t.corners[0]).Dot(normal)) / len;
        if (off > 1e-14) {
            out.push_back(t);
            PdfMeshFacet second;
            // The order third, fourth, first keeps the winding of the first triangle, so both
            // normals point to the same side.
            second.corners[0] = t.corners[2];
            second.corners[1] = n;
            second.corners[2] = t.corners[0];
            out.push_back(second);
        } else {
            t.corners[3] = n;
            t.count = 4;
            out.push_back(t);
        }
    }
    return out;
}

void PdfDraw_Mesh(PdfDocument& doc, MeshClass* mesh) {
    if (!mesh)
        return;
    const std::vector<PdfMeshFacet> facets = PdfDraw_MeshFacets(*mesh);
    if (facets.empty())
        return;
    // Hidden line modes are not treated apart for a mesh: they fall through to the outlines below,
    // where nothing is removed.
    if (Shaded(CurrentDisplayMode())) {
        std::vector<Facet> lit;
        for (const PdfMeshFacet& m : facets) {
            Facet f;
            f.count = m.count;
            std::copy(m.corners, m.corners + 4, f.corners);
            lit.push_back(f);
        }
        PaintFacets(doc, lit, BaseColour(mesh));
        return;
    }
    // Other modes: each facet's outline in the mesh's pen.
    RGB8 pen;
    mesh->GetEffectivePen(&pen);
    PdfWriter_SetColors(pen.red / 255.0, pen.green / 255.0, pen.blue / 255.0);
    PdfWriter_SetLineWidth(PdfDraw_PenWidth(mesh->Header.lineStyle.GetWeight()));
    PdfWriter_SaveState();
    for (const PdfMeshFacet& f : facets) {
        Pt3D first = f.corners[0];
        doc.ModelToPage(first);
        PdfWriter_MoveTo(first.x, first.y);
        for (int k = 1; k < f.count; ++k) {
            Pt3D p = f.corners[k];
            doc.ModelToPage(p);
            PdfWriter_LineTo(p.x, p.y);
        }
        // Each facet is closed and stroked as its own path, so an edge shared by two facets is
        // drawn twice.
        PdfWriter_LineTo(first.x, first.y);
        PdfWriter_Stroke();
    }
    PdfWriter_RestoreState();
}

void PdfDraw_Body(PdfDocument& doc, EntData* entity) {
    if (!entity)
        return;
    const bool solid = entity->IsType(QEN_SOLID) != 0;
    const int16_t mode = CurrentDisplayMode();
    if (HiddenLines(mode)) {
        DrawHiddenLines(doc, entity, mode, solid);
    } else if (Shaded(mode)) {
        DrawLitBody(doc, entity);
        // The lines come after the facets because later paint covers earlier. Modes 3 and 5 show
        // the facets alone, and an entity that is not a solid gets no lines in any shaded mode.
        if (solid && (mode == 4 || mode == 6))
            DrawHiddenLines(doc, entity, HLR_MODE_HIDDEN, true);
    } else {
        // Reached for every mode outside 3 to 8.
        DrawWireframe(doc, entity, DisplayCurves(entity));
    }
}
