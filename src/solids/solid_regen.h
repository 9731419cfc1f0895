// The solid regeneration chain: the six handlers SolidClass::Regenerate asks in order, and the
// table through which each solid family registers the rebuild of its kinds.
#pragma once

#include <cstdint>

class SolidClass;

// A handler answers -1 when the kind is not its own, 0 when the rebuild failed, 1 when it
// stored the new body (GEI_SetEntity). A handler builds on working copies, so a failure leaves
// the stored body as it was.
using SolidRegenHandler = int16_t (*)(SolidClass* solid);

// Registers the rebuild of one kind (0-255); null removes it. Answers false for a kind out of
// range.
bool SolidRegen_RegisterHandler(int32_t kind, SolidRegenHandler handler);
// Registers the rows of every family's rebuilds (each row only where its kind has no handler
// yet): primitives, profiles, features, Booleans, blends, holes and bosses, imprints, local
// operations, patterns, ribs and lips, sweeps and the other kinds. It runs when the program
// starts; because this one list names every family, each family's rebuilds are in every
// binary that can regenerate a solid, whether or not anything else names the family's files.
void SolidRegen_RegisterFamilies();
// The handler registered for the kind; null when none.
SolidRegenHandler SolidRegen_GetHandler(int32_t kind);
// Forgets every registration (tests).
void SolidRegen_ResetHandlers();

// Kind families of the chain.
bool SolidRegen_IsProfileKind(int32_t kind);
bool SolidRegen_IsFeatureKind(int32_t kind);

// The chain, in the order SolidClass::Regenerate asks it.
// 1. Suppressed solids (feature state 1): a copy of the body before them in the chain.
int16_t Regen_FromSource(SolidClass* solid);
// 2.-4. The primitive, profile and feature families: the registered handler of the kind;
// -1 when the kind is outside the family or no handler is registered for it.
int16_t Regen_PrimitiveByKind(SolidClass* solid);
int16_t Regen_ProfileByKind(SolidClass* solid);
int16_t Regen_FeatureByKind(SolidClass* solid);
// 5. Kind 53 only (never made by this program): kept as it is.
int16_t Regen_LinkedInstance(SolidClass* solid);
// 6. Every other kind: the registered handler, else 1 (nothing to rebuild).
int16_t Regen_OtherByKind(SolidClass* solid);
