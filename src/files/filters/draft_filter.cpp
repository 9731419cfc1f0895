// The Dorrin Draft filter: the flat form of the older Dorrin 3D export.
#include "files/filters/draft_filter.h"

#include "files/drm/drm_export.h"

qenDraftFilterC::qenDraftFilterC(FilterOwner* owner, FilterOptionsPage* page,
                                 const char* description)
    : qenFileFilterC(owner, page, kTypeId, description, "drm", 0, 1, 0) {}

int16_t qenDraftFilterC::Export(const FileSpec& spec) {
    return ExportMarked([this, &spec](int16_t mode) { return DrmFile_Export(spec, mode, this, 1); });
}
