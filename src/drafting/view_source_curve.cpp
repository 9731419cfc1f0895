// The model entity behind a drawing-view curve.
#include "drafting/view_source_curve.h"

EntData* GetViewSourceCurve(EntData* entity) { return entity; }
