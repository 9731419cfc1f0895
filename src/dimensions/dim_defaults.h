// The settings record that new dimensions start from, one for the program.
#pragma once

#include "dimensions/dim_std_def.h"

// The current defaults; standard 3 until they are set (the remembered defaults of the
// preferences are read over them at start-up).
const DimStdDef& DimDefaults();
// Replaces the defaults whole.
void DimDefaults_Set(const DimStdDef& record);
// Back to standard 3 (tests, a new session).
void DimDefaults_Reset();
