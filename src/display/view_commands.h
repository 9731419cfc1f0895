// The record of the view commands run (ViewClass::HandleViewCommand), which the status and
// tests read.
#pragma once

#include <cstdint>
#include <vector>

class ViewClass;

// The commands run since the last reset, oldest first.
const std::vector<int16_t>& View_CommandLog();
// Redraws asked for through ViewClass::DrawView since the last reset.
int32_t View_DrawViewCount();
void View_ResetCommandLog();
