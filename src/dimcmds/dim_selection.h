// The selected dimensions the Dimension menu acts on and shows: those that are displayable,
// highlighted and not deleted, in the order of the document's entity list.
#pragma once

#include <vector>

class DimenClass;

// The selected dimensions in list order.
std::vector<DimenClass*> DIM_SelectedDimensions();
// The first selected (displayable, highlighted) dimension that is not angular, else the first
// selected angular one; angular (when given) receives the first selected angular one or null.
DimenClass* DIM_FindSelectedDimensions(DimenClass** angular);
