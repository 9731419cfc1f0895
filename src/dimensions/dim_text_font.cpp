#include "dimensions/dim_text_font.h"

bool DimIsTextInStrokeFont(EntData* /*dimension*/) { return false; }
