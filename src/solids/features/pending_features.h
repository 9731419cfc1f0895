// The sketch solid's rebuild, which keeps the body it has, and the report of a feature
// operation's text through the kernel report.
#pragma once

#include <cstdint>

class EntData;
class SolidClass;

// The sketch solid's profile rebuilt from its linked curves (SketchProfile_Regenerate): 1, the
// body unchanged.
int16_t SketchProfile_Regenerate(SolidClass* sketch, int16_t mode);

// Reports the text against the feature through the kernel report (one box): GEI_ReportText.
void Pending_Report(uint32_t textId, EntData* feature);
