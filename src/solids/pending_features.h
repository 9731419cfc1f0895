// Feature operations whose kernel layer is not built yet. Each reports once, through the
// kernel report, that it is not available yet, and answers 0 with the solid keeping the body
// it had: the parting-line taper, face moves and deformable modelling. The sketch
// rebuild keeps the body it has.
#pragma once

#include <cstdint>

class EntData;
class SolidClass;
class qenList;

// Texts of the reports.
constexpr uint32_t PENDING_TEXT_EDGE_TAPER = 5754;
constexpr uint32_t PENDING_TEXT_MOVE_FACES = 5755;
constexpr uint32_t PENDING_TEXT_DEFORM = 5756;

int16_t GEI_EdgeTaperFeature(EntData* base, qenList* curves, EntData* plane, SolidClass* solid);
int16_t GEI_MoveFaceFeature(EntData* base, SolidClass* solid);
int16_t GEI_DeformFeature(EntData* base, SolidClass* solid, qenList* others, int16_t mode);

// The sketch solid's profile rebuilt from its linked curves (SketchProfile_Regenerate): 1, the
// body unchanged.
int16_t SketchProfile_Regenerate(SolidClass* sketch, int16_t mode);

// Reports the text against the feature through the kernel report (one box): GEI_ReportText.
void Pending_Report(uint32_t textId, EntData* feature);
