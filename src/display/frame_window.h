// The main frame and its MDI client: the four window classes of the interface, the creation of
// the frame, the frame's and the MDI client's window procedures, dropped files and the files
// handed over by a second start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/w32/types.h"
#include "shell/frame_layout.h"

// Registers the four classes (Frame, Child, Menu, ToolTip) and stops at the first failure;
// true when all four are registered.
bool RegisterWindowClasses();
// Unregisters them (Menu, Child, Frame, ToolTip).
void UnregisterWindowClasses();
// Creates the frame on the work area (its MDI client comes with it); true when both exist.
bool CreateFrameWindow();
// The same, under the name start-up runs it by.
bool Win_CreateMainFrame();

w32::LRESULT FrameWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM lParam);
w32::LRESULT MdiClientWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam,
                              w32::LPARAM lParam);

// Drop modes of Win_OpenDroppedFiles.
constexpr int16_t kDropMergeKeepName = 1;  // merge into the active document, keep its name
constexpr int16_t kDropOpenEach = 2;       // open each file as a document
constexpr int16_t kDropMergeEach = 3;      // merge each file into the active document
// Opens or merges the dropped files and frees the drop.
void Win_OpenDroppedFiles(w32::HDROP drop, int16_t mode);
// Opens a file named by the shell (a second start, a drop): folder and name of an absolute
// path go to the file manager. True when it opened.
bool Win_OpenFromShell(const std::string& path, bool merge);
// The files opened from the shell in this run, in order.
const std::vector<std::string>& Win_ShellOpenedFiles();


// Forgets the frame, the client and the shell history (tests).
void FrameWindow_Reset();
