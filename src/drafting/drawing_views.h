// Dissolving the drawing views of the open document: this product keeps no drawing views
// once a document is read.
#pragma once

// Marks every drawing view of the document deleted and removes its links; its members stay
// in the document as plain model entities.
void DeleteAllDrawingViews();
