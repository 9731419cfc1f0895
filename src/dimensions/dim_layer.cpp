// The layer a new dimension goes to.
#include "dimensions/dim_layer.h"

#include <cmath>
#include <cstring>

#include "constraints/sketch_mode.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/layer_class.h"
#include "views/view_class.h"

// Picks the layer for dimensions and writes it into a dimension's header. GetDimensionLayer
// searches the shown layers while a drawing view or a sketch is active, and otherwise keeps one
// remembered id alive, storing a replacement when that layer is gone. AssignDimensionLayer tests
// the answer again, because the id it gets may belong to a hidden or absent layer.
int32_t GetDimensionLayer() {
    LayerClass* layers = DocLayers();
    if (!layers)
        return 0;
    int32_t kept = layers->GetDimLayerId();
    const bool exists = layers->GetLayerName(static_cast<uint16_t>(kept), nullptr, 0) != nullptr;
    if ((gDocument && gDocument->activeDrawingView) || IsSketchMode()) {
        // The search changes only the answer, not the kept id. With shown layers 3 "Dimension" and
        // 7 "Old Dimensions", 7 is returned; the match is case-sensitive.
        int32_t found = kept;
        for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); n != LAYER_NONE;
             n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1)) {
            char name[256] = {};
            if (layers->IsVisible(n) && layers->GetLayerName(n, name, sizeof name) &&
                std::strstr(name, "Dimension"))
                found = n;
        }
        return found;
    }
    if (exists)
        return kept;
    const int32_t named = layers->FindLayer("Dimension");
    kept = named >= 0 ? named : layers->GetCurrentLayer();
    layers->SetDimLayerId(static_cast<uint16_t>(kept));
    return kept;
}

void AssignDimensionLayer(DimenClass* dimension) {
    if (!dimension)
        return;
    const int32_t layer = GetDimensionLayer();
    if (dimension->GetTextPlacement() == kDimTextHorizontal && gCurrentView) {
        Pt3D n = dimension->GetSettings().PlaneNormal;
        Pt3D v = gCurrentView->viewNorm;
        // Dividing by both lengths turns the dot product into a cosine, so zero vectors must be
        // kept out. The limit 0.999 lies near 2.6 degrees, and fabs lets a view from behind count
        // as along the normal.
        const double ln = n.Length(), lv = v.Length();
        if (ln > 0.0 && lv > 0.0 && std::fabs(n.Dot(v) / (ln * lv)) < 0.999)
            dimension->SetDimFlags(static_cast<int16_t>(dimension->GetDimFlags() | kDimFlagAlwaysAligned));
    }
    LayerClass* layers = DocLayers();
    if (!layers)
        return;
    const bool shown = layers->GetLayerName(static_cast<uint16_t>(layer), nullptr, 0) &&
                       layers->IsVisible(static_cast<uint16_t>(layer));
    dimension->Header.layer = static_cast<int16_t>(shown ? layer : layers->GetCurrentLayer());
}
