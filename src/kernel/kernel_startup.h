// Kernel lifetime: start-up with the option set, the per-command release of delta states,
// shut-down, and the kernel options that modelling calls read.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

// Starts the kernel once: message routing into the program's log, the IGES translator, the
// faceter set-up, the options "align_corners" and "match_corners" (1) and the SAT units
// (25.4). True when the kernel runs (also when it ran already), false when it could not start.
// *failure (when given) receives why it could not start, or why the IGES translator did not
// start while the kernel runs; success otherwise. GEI_StartKernel (model/kernel_report.h)
// reports it.
bool KernelStart(KernelResult* failure = nullptr);
// Stops the kernel (translator, faceter set-up, message routing); 1 always.
int16_t GEI_StopKernel();
// Releases the delta state noted at start-up. Shapes are immutable here, so there is nothing
// to roll back and this only keeps the call safe to repeat.
void GEI_DeleteDeltaStates();
// 1 always.
int16_t GEI_IsModelerAvailable();
// Whether the kernel runs (the started flag).
int16_t GEI_IsKernelStarted();

// ---- kernel options --------------------------------------------------------------------
// The adapter keeps the kernel's option names. Integer options: "align_corners",
// "match_corners" (1 while the kernel runs), "lop_repair_self_int" (resting value 0),
// "lop_check_invert" (resting value 1). SPAresabs is the absolute resolution in model units
// (resting value 1e-6); modelling calls pass it on as their fuzzy value when it is larger.
// 1 when the name is known (the value is then stored or given), else 0.
int16_t KernelOptions_SetInt(const char* name, int32_t value);
int16_t KernelOptions_GetInt(const char* name, int32_t* value);
void KernelOptions_SetResAbs(double value);
double KernelOptions_GetResAbs();
// The fuzzy value for Booleans and checks: 0 at the resting resolution, else SPAresabs.
double KernelOptions_FuzzyValue();
// Puts every option back to its resting value (used by start-up and by tests).
void KernelOptions_Reset();

inline constexpr double kKernelRestingResAbs = 1e-6;

// The version of the kernel the program is linked with (major, minor and maintenance numbers);
// each out optional.
void Kernel_GetVersion(int* major, int* minor, int* point);

// In the child of a fork (without exec): the kernel's parallel work runs on Open CASCADE's own
// threads, started afresh in this process, since the parent's TBB workers are not in it and a
// parallel loop would wait for them for ever.
void Kernel_InForkedChild();
