// Which font a dimension's text is drawn in.
#include "dimensions/dim_text_font.h"

#include "dimensions/dimen_class.h"

bool DimIsTextInStrokeFont(EntData* dimension) {
    auto* d = dimension && dimension->IsType(QEN_DIMENSION) ? dynamic_cast<DimenClass*>(dimension)
                                                             : nullptr;
    return d && d->UsesStrokeFont();
}
