// The model entity a curve of a drawing view stands for, for editors that change the model
// rather than the projection.
#pragma once

class EntData;

// For a curve that belongs to a drawing view, the model entity it was projected from; the
// projections of this program record no source, so such a curve (and every other entity) is
// answered itself.
EntData* GetViewSourceCurve(EntData* entity);
