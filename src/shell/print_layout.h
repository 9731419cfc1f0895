// The printer layer's side of the sheet page layout: the default printer's page for the page
// arithmetic, and the layout of every document window recomputed from it.
#pragma once

class PrinterPageSource;

// The page source over the print command's printer (installed at start-up).
const PrinterPageSource& Shell_PrinterPageSource();
// Recomputes the sheet size of every document window's page set-up from whole printer pages;
// when one of them shows its pages every window is redrawn.
void PrintLayout_RecomputeAll();
