// Which font a dimension's text is drawn in, as the view drawing asks it.
#pragma once

class EntData;

// The font of drawn texts that OpenGL draws as strokes inside the depth-tested scene.
constexpr int kStrokeFontId = 32000;

// True when the dimension's text is in the stroke font. Dimensions draw their text in the
// interface font until they are built, so this answers false and they are drawn over the picture.
bool DimIsTextInStrokeFont(EntData* dimension);
