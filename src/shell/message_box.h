// The program's message box by kind (OK, OK and Cancel) with a text and a title. Until the
// dialog exists, both go through the installed alert sink.
#pragma once

#include <cstdint>

#include "base/alert_sink.h"

// Shows a box of the kind with text and title; true for OK.
bool ShowMessageBox(int16_t kind, const char* text, const char* title);
// Shows a modal box and returns the answer (1 OK by default); style 1 is OK only.
int32_t RunMessageBox(const char* text, const char* title, int32_t style);
