// The record classes behind the model's settings kinds (environment map, sun, wireframe).
#include "renderdata/render_props.h"

// No record class is attached to any kind yet: the model render properties then hold none, and
// a stored record of that kind is passed over on reading.
std::unique_ptr<ModelSettingsRecord> RENDERPROPS_NewSettingsRecord(ModelSettingsKind /*kind*/) {
    return nullptr;
}
