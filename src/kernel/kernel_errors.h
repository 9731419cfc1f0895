// The entity checks of the adapter: the checker judges a body, face or edge by the findings it
// writes to "checkEntity.log". Failed kernel calls come back as KernelResult; the model layer
// reports them (model/kernel_report.h).
#pragma once

#include <cstdint>
#include <cstdio>

#include "kernel/kernel_types.h"

// Checks a copy of the kernel entity (a body, face or edge); the findings go to `log` when
// given, else to "checkEntity.log" in the temporary folder, which is then read back.
// 1 passed, 0 failed; *warnings is set when the own log holds a warning line.
int16_t GEI_CheckEntityLog(const KernelRef& entity, int16_t* warnings, std::FILE* log);
int16_t GEI_CheckEntityLog(BodyData* body, int16_t* warnings, std::FILE* log);
// Reads "checkEntity.log": 1 when a line holds "Error" or "error"; *warnings set by a line
// holding "Warning" or "warning". A missing log gives 0.
int16_t GEI_ScanCheckLog(int16_t* warnings);
// GEI_CheckEntityLog with its own log, warnings dropped.
int16_t GEI_CheckEntity(const KernelRef& entity);
int16_t GEI_CheckEntity(BodyData* body);
