// GDTFrame: the frame record of a GDT feature-control frame dimension, owned by the dimension.
#pragma once

// Its rows, symbols and tolerances come with the frame's storage and layout; until then a frame
// only marks that the dimension owns one.
struct GDTFrame {};
