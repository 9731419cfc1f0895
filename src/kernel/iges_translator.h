// The IGES translator's start and stop, called by the kernel's start-up and shut-down.
#pragma once

// Starts the translator (OCCT's IGES controller); a failure is reported through
// GEI_ReportError.
void IgesTranslator_Initialize();
// Stops it. OCCT's controller needs no release; a later start is harmless.
void IgesTranslator_Terminate();
// Whether the translator is started (test aid).
bool IgesTranslator_IsStarted();
