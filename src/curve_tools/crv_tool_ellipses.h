// The ellipses family of the Tools palette: ellipses by centre, by diagonal, by three points
// and by major axis, conics through two, three and four points; their rubber bands, the ellipse
// and Rho fields of the entry bar, and copies of the last curve while Control is held.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;
class InputEvent;

void CrvTool_EllipseCenter();
void CrvTool_EllipseDiag();
void CrvTool_Ellipse3Pts();
void CrvTool_EllipseMajor();
void CrvTool_Conic2Pts();
void CrvTool_Conic3Pts();
void CrvTool_Conic4Pts();

// Rubber bands (input, cursor, code).
void EllipseRubber_Center(InputEvent* input, Pt3D* cursor, int16_t code);
void EllipseRubber_Diag(InputEvent* input, Pt3D* cursor, int16_t code);
void EllipseRubber_3Pts(InputEvent* input, Pt3D* cursor, int16_t code);
void EllipseRubber_Major(InputEvent* input, Pt3D* cursor, int16_t code);
void ConicRubber_2Pts(InputEvent* input, Pt3D* cursor, int16_t code);
void ConicRubber_3Pts(InputEvent* input, Pt3D* cursor, int16_t code);
void ConicRubber_4Pts(InputEvent* input, Pt3D* cursor, int16_t code);
// Whether the chord from a to b can carry a two-point conic of the X axis: it runs neither
// along the axis nor straight across it (0.0001).
int16_t ConicRubber_ChordValid(const Pt3D& xAxis, const Pt3D& a, const Pt3D& b);

// Adds the made ellipse or conic as one undo step (260, a conic 263), makes it the bar's entity
// and the last curve; 0 when there is nothing to add.
int16_t EllipseTool_Commit(EntData* entity);

// The entry bars: the ellipse's point, radii and angles; the conic's Rho.
void EllipseBar_Show(EntData* ellipse);
void ConicBar_Show(EntData* conic);
void EllipseBar_Apply(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                      int16_t index, int16_t quiet);
void ConicBar_Apply(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                    int16_t index, int16_t quiet);

// Control-key hooks: a press after a commit places copies of the last curve at the clicks.
int16_t EllipseTool_OnControl(int16_t);
int16_t EllipseCopies_OnControl(int16_t);

// The tool state (tests).
struct EllipseToolState {
    double rho = 0.707;
    double firstRadius = 0.5;
    double firstAngle = 0.0;
    double secondRadius = 0.5;
    double secondAngle = 90.0;
};
EllipseToolState& EllipseTool_State();
EntData* EllipseTool_LastCurve();
// The pop-up's builder sets the typed-ellipse radii to 20 mm and 10 mm in millimetre and
// centimetre documents.
void EllipseTool_SetMetricRadii();
void CrvTool_ResetEllipseTools();
