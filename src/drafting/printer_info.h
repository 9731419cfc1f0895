// The printer's page data and the page layout of the layout windows.
#pragma once

// Reads the default printer's page data.
void PrinterInfo_Update();
// Recomputes the page layout of every layout window.
void PrintLayout_RecomputeAll();
