// Playback of a feature chain for the user: each feature of the chain in turn is shown in the
// view where the chain's end stands, with a message naming it, until the user goes on.
#pragma once

#include <cstdint>

class EntData;

// Shows the chain's root and then each feature behind it, one step each (ShowFeatureStep with
// its message). Afterwards the chain's end shows its own body again.
void PlayFeatureHistory(EntData* solid);
// One step: the chain's end is hidden and the feature shown in its place, the view redrawn;
// with showMessage the box of text 5018 and the feature's name (title 5017) is shown and the
// next event awaited. Then the feature is hidden again and the end shown with its own body.
void ShowFeatureStep(EntData* feature, int16_t showMessage);
