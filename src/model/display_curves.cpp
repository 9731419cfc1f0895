// The display curves' shared steps: display points, the silhouettes' eye, facet outlines.
#include "model/display_curves.h"

#include "base/qen_list.h"
#include "document/draw_target.h"
#include "document/ent_data.h"
#include "facets/facet_cache.h"
#include "views/view_camera.h"
#include "views/view_class.h"

// A curve counts as done only when DPts is set and NumDPts is above 0, so a repeated call leaves
// finished curves alone. The size loses its fraction on the way: 2.9 is passed as 2.
void DisplayCurves_Tessellate(qenList& list, int16_t mode, double size) {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        auto* c = static_cast<EntData*>(list.GetItem(i));
        if (c && (!c->DPts || c->NumDPts <= 0) && !c->IsType(QEN_LINE))
            c->Tessellate(mode, static_cast<int32_t>(size), 0);
    }
}

// Without a current view the three outputs stay unwritten.
bool DisplayCurves_ViewEyeTarget(Pt3D* eye, Pt3D* target, int16_t* perspective) {
    ViewClass* view = gCurrentView;
    if (!view)
        return false;
    *perspective = view->IsPerspective();
    if (*perspective) {
        View_PerspectiveCamera(*view, eye, target);  // the eye the window's frame is drawn from
    } else {
        *target = view->refPt;
        const Pt3D dir = view->ViewDirection();
        *eye = Pt3D(target->x + dir.x, target->y + dir.y, target->z + dir.z);
    }
    // A zero view direction puts the eye on the target and ends here as false, with all outputs
    // already filled in.
    return Pt3DSubtract(eye, target).Length() > 0.0;
}

void DisplayCurves_DrawFacetEdges(FaceListClass* faces) {
    if (!faces)
        return;
    for (int32_t i = 0; i < faces->GetFaceCount(); ++i) {
        const DPt3D* v = faces->GetVerticesAt(i);
        const FacetView f = faces->GetFacetsAt(i);
        const int32_t nv = faces->GetVertexCountAt(i);
        // Testing v and f here lets a face without vertices or facets draw nothing while the later
        // faces still get their turn.
        for (int32_t k = 0; v && f && k < faces->GetFacetCountAt(i); ++k) {
            Pt3D outline[4];
            bool ok = true;
            for (int32_t c = 0; c < 3 && ok; ++c) {
                // The index is checked before it is used to read v: with nv 4, corners 0 to 3
                // pass, and -1 or 4 ends the loop and drops the whole facet.
                ok = f[k].vertex[c] >= 0 && f[k].vertex[c] < nv;
                if (ok)
                    outline[c] = Pt3D(&v[f[k].vertex[c]]);
            }
            if (!ok)
                continue;
            // Repeating the first corner gives the polyline its third side: A, B, C, A.
            outline[3] = outline[0];
            DrawOut().Polyline(4, outline, nullptr, 2);
        }
    }
}
