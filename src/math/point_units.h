// Points between stored inches and a document unit, coordinate by coordinate.
#pragma once

#include <cstdint>

struct Pt3D;

// out may be in; each answers out.
Pt3D* InchesToUnitsPt3D(Pt3D* out, const Pt3D* in, int16_t code);
Pt3D* UnitsToInchesPt3D(Pt3D* out, const Pt3D* in, int16_t code);
