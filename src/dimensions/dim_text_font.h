// Which font a dimension's text is drawn in, as the view drawing asks it.
#pragma once

class EntData;

// The font of drawn texts that OpenGL draws as strokes inside the depth-tested scene.
constexpr int kStrokeFontId = 32000;

// True when the entity is a dimension whose main text is in the stroke font
// (DimenClass::UsesStrokeFont); such texts are drawn in the scene, others over the picture.
bool DimIsTextInStrokeFont(EntData* dimension);
