// The document and page calls of a printer DC (made by plat::CreatePrinterDC).
#pragma once

#include "platform/w32/types.h"

namespace w32 {

struct DOCINFOA {
    int cbSize = sizeof(DOCINFOA);
    const char* lpszDocName = nullptr;
    const char* lpszOutput = nullptr;  // a file to print into (PDF), or null
    const char* lpszDatatype = nullptr;
    DWORD fwType = 0;
};
constexpr int SP_ERROR = -1;
constexpr int DT_RASPRINTER = 2;

// Each answers a positive value on success and SP_ERROR (StartDocA) or <= 0 otherwise, also
// for a DC that is no printer DC or a call out of order (a page outside a document, a page
// started twice).
int StartDocA(HDC dc, const DOCINFOA* info);
int StartPage(HDC dc);
// Puts the page's picture on the paper.
int EndPage(HDC dc);
int EndDoc(HDC dc);
// Drops the document; a file being written is removed.
int AbortDoc(HDC dc);

}  // namespace w32
