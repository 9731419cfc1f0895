// The drawing views of the open document: their scale, and dissolving them (this product
// keeps no drawing views once a document is read).
#pragma once

class EntData;

// Scale of a drawing view (of the one being edited when view is null); 1.0 without one.
double GetDrawingViewScale(EntData* view);
// 1.0 for a model entity or one exempt from the view scale, else GetDrawingViewScale.
double GetEntityDrawingScale(EntData* entity, EntData* view);

// Marks every drawing view of the document deleted and removes its links; its members stay
// in the document as plain model entities.
void DeleteAllDrawingViews();
