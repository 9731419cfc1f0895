// Gives the selected entities one attribute of the current pen or fill (kept for its callers;
// the commands on the selection hold it).
#pragma once

#include "document/selection/selection_commands.h"
