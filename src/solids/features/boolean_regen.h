// Rebuilds of the union, subtraction and intersection solids from their linked inputs.
#pragma once

#include <cstdint>

class SolidClass;

constexpr uint8_t LINK_SOLID_UNION = 49;
constexpr uint8_t LINK_SOLID_SUBTRACT = 50;
constexpr uint8_t LINK_SOLID_INTERSECT = 51;

// The union: the blank (parent 1) with the tools (parents 2..). A union left without tools (or
// without a blank) keeps its body, becomes a plain body (kind 16), is unlinked from its blank
// and answers 1.
int16_t Regen_Union(SolidClass* solid);
// The subtraction: the blank (parent 1) less whatever tools are linked (possibly none); 0
// without a blank.
int16_t Regen_Subtract(SolidClass* solid);
// The intersection of parents 1 and 2; 0 when either is missing (the body stays).
int16_t Regen_Intersect(SolidClass* solid);
// Registers the three rows (kinds 200, 201, 202) unless a handler is already there.
void BooleanRegen_EnsureRegistered();
