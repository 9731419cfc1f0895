// The Dorrin Draft filter: exports the current view as a flat drawing in the older Dorrin 3D
// format (every entity put into the view's plane as 2D geometry). No filter list offers it.
#pragma once

#include <cstdint>

#include "files/filters/file_filter.h"

class qenDraftFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 16;

    qenDraftFilterC(FilterOwner* owner, FilterOptionsPage* page,
                    const char* description = "Dorrin Draft");

    // The model, or with mergeOrSelection the selection, in the flat form.
    int16_t Export(const FileSpec& spec) override;
};
