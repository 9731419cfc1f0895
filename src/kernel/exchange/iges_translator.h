// The IGES translator's start and stop, called by the kernel's start-up and shut-down.
#pragma once

#include "kernel/kernel_types.h"

// Starts the translator (OCCT's IGES controller); the outcome (a failure leaves it stopped).
KernelResult IgesTranslator_Initialize();
// Stops it. OCCT's controller needs no release; a later start is harmless.
void IgesTranslator_Terminate();
// Whether the translator is started (test aid).
bool IgesTranslator_IsStarted();
