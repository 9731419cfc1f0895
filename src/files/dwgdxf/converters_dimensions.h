// The finishing step the dimension converters share.
#pragma once

class DimenClass;
class qenList;

namespace drawing {
class Dimension;
}

// Arrow leader 0, text placement "Break In", the drawing's text override as the added text
// component (7; an empty override makes an empty one), then the pen of the attribute mapping.
void DwgImport_FinishDimension(const drawing::Dimension& source, qenList* created, DimenClass* dimension);
