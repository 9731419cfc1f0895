// Reporting failed kernel calls to the user once, and the entity checks that judge a body by
// the findings the checker writes to "checkEntity.log".
#pragma once

#include <cstdint>
#include <cstdio>

#include "kernel/kernel_types.h"

class EntData;
class SolidClass;

// The reporting switch (1 at start); 0 turns reports off. Returns the flag.
int16_t GEI_SetErrorReporting(int16_t flag);
int16_t GEI_GetErrorReporting();

// Shows one message box for a failed kernel result: the text (or the result's message), then
// ":" and the entity's name when an entity is given, and for a solid the feature that made
// the blamed edge. Nothing while reporting is off or another report is open.
void GEI_ReportError(const KernelResult& result, EntData* entity, const char* text);

// The composed text of a report (what GEI_ReportError shows), into a buffer of 256 characters.
void GEI_ComposeErrorText(const KernelResult& result, EntData* entity, const char* text,
                          char* buffer, int32_t capacity);

// Appends ": ", text 5000, a blank and the name of the feature of the solid's chain that made
// the first edge of the entity the result blames, when that feature is not the solid itself.
void GEI_AppendFeatureName(SolidClass* solid, const KernelResult& result, char* buffer,
                           int32_t capacity);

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
// GEI_CheckEntity on the entity's kernel entity; 0 when it has none.
int16_t GEI_CheckEntityOf(EntData* entity);
// GEI_CheckEntityLog on the entity's kernel entity into the caller's log; 0 without one.
int16_t GEI_CheckEntityToLog(EntData* entity, int16_t* warnings, std::FILE* log);
