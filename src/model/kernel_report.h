// Reporting failed kernel calls to the user once, with the entity's name and owning feature in
// the text and the box shown while the entity is kept out of drawing; and the entity forms of
// the checks. The kernel hands its failures back as KernelResult; the callers here report.
#pragma once

#include <cstdint>
#include <cstdio>

#include "kernel/kernel_types.h"

class EntData;

// The reporting switch (1 at start); 0 turns reports off. Returns the flag.
int16_t GEI_SetErrorReporting(int16_t flag);
int16_t GEI_GetErrorReporting();

// Shows one message box for a failed kernel result: the text (or the result's message), then
// ":" and the entity's name when an entity is given, and for a solid the feature that made
// the blamed edge. Nothing while reporting is off or another report is open.
void GEI_ReportError(const KernelResult& result, EntData* entity, const char* text);
// GEI_ReportError of a result "not done" with the language text, against the entity.
void GEI_ReportText(uint32_t textId, EntData* entity);
// GEI_ReportError without an entity for a failure; nothing for a success.
void GEI_ReportFailure(const KernelResult& result);

// The composed text of a report (what GEI_ReportError shows), into a buffer of 256 characters.
void GEI_ComposeErrorText(const KernelResult& result, EntData* entity, const char* text,
                          char* buffer, int32_t capacity);

// The first edge of what a result blames: the edge itself, a face's first edge, or the body's
// first edge; a null reference for nothing.
KernelRef GEI_FirstBlamedEdge(const KernelRef& blamed);

// Appends ":" and the entity's name, and for a solid the feature that made the blamed edge
// (BodyEntity::AppendBlamedFeatureName).
void KernelReport_AppendEntity(const KernelResult& result, EntData* entity, char* buffer,
                               int32_t capacity);
// Shows the report's box (kind 3) with caption text 1.
void KernelReport_Show(const char* text, EntData* entity);

// GEI_CheckEntity on the entity's kernel entity; 0 when it has none.
int16_t GEI_CheckEntityOf(EntData* entity);
// GEI_CheckEntityLog on the entity's kernel entity into the caller's log; 0 without one.
int16_t GEI_CheckEntityToLog(EntData* entity, int16_t* warnings, std::FILE* log);

// Starts the kernel (KernelStart) and reports a failure of the start-up or of the IGES
// translator's start. 1 when the kernel runs, 0 when it could not start.
int16_t GEI_StartKernel();
