// The wireframe settings of the model: whether curves render as lines, in one line weight and
// colour and with shadows, and which edges are drawn over the rendered image. Stored in
// documents; the Render menu's wireframe item switches them.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"

class DocumentStream;

// The fields under the names the wireframe dialog gives them: _is_on WireframeOn,
// wireframe_is_on LinesOn, use_common_line_weight LineWidthOn, common_line_weight LineWidth,
// use_common_line_colour LineColourOn, common_line_colour LineColour, shadow_cast CastShadows,
// shadow_receive ReceiveShadows, edges_is_on EdgesOn, edges_colour EdgeColour, visible_edges
// EdgeClass8, silhouette_edges EdgeClass4, hidden_edges EdgeClass1, edges_line_weight EdgeWidth.
class WireframeSettings {
public:
    int16_t _is_on = 0;             // the settings are in force (Render menu item 15)
    int16_t wireframe_is_on = 1;
    int16_t use_common_line_weight = 0;
    float common_line_weight = 1.0f;
    int16_t use_common_line_colour = 0;
    RGB8 common_line_colour{0, 0, 0};
    int16_t shadow_cast = 0;
    int16_t shadow_receive = 0;
    int16_t edges_is_on = 1;
    RGB8 edges_colour{0, 0, 0};
    int16_t visible_edges = 1;
    int16_t silhouette_edges = 0;
    int16_t hidden_edges = 0;
    float edges_line_weight = 1.0f;

    // The document record (version 4). Reading answers the version read when it is below 4,
    // else 0; fields the version lacks keep their values. Versions 1 and 2 carry _is_on only in
    // documents of version 8.05 or 8.06. The Render menu's wireframe item shows _is_on when
    // read. A damaged record answers 100 and leaves the settings as they were.
    void Write(DocumentStream* s, uint8_t type) const;
    // Copies of the two colours, as the renderer reads them.
    RGB8 GetLineColour() const { return common_line_colour; }
    RGB8 GetEdgeColour() const { return edges_colour; }
    int16_t Read(DocumentStream* s, uint8_t type);
};

// The record's former name, kept for its callers.
using WireframeGeometrySettings = WireframeSettings;

// The model's settings: with create 0 only when they exist (null otherwise), with 1 made on
// demand with the defaults above.
WireframeSettings* RENU_GetModelWireframeSettings(int16_t create);
// Forgets the model's sun, environment-map and wireframe records (a new model, tests).
void RENU_ResetModelRenderSettings();
