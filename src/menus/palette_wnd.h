// The window procedure of the palettes, tips, panels, message line and message bar (class
// "QEN-VORN Menu"): input state, double clicks, the context menu of the caption, characters
// for the active document; palettes never take the activation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/w32/types.h"

w32::LRESULT PaletteWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM lParam);
// Registers the class (part of the interface's window classes); true when it is registered.
bool PaletteWnd_RegisterClass();

class DrawWindow;

// What the class's procedure hands to the rungs above the palettes: the paint of the message
// line, the message bar and the rotation panel, the panel's double click, the context menu
// and the second button of a caption, the value-entry bar's commands (its controls live in the
// message bar) and the document window that characters typed in the message line or bar go
// to. The interface installs them at start-up; until then the palettes alone are served.
class PaletteClassRoutes {
public:
    virtual ~PaletteClassRoutes() = default;
    virtual void Paint(DrawWindow* /*record*/) {}
    virtual void PanelDoubleClick(DrawWindow* /*record*/, int16_t /*x*/, int16_t /*y*/) {}
    // At a screen point; the default shows nothing.
    virtual void CaptionContextMenu(DrawWindow* record, int16_t x, int16_t y);
    virtual void SecondCaptionButton(DrawWindow* /*record*/) {}
    virtual void FieldCommand(w32::WPARAM /*wParam*/, w32::LPARAM /*lParam*/) {}
    virtual void ActivateDocumentWindow(w32::HWND /*child*/) {}
};
// Installs the routes (null restores the default); the caller keeps them alive while
// installed. Answers the ones installed before.
PaletteClassRoutes* PaletteWnd_InstallRoutes(PaletteClassRoutes* routes);

// The palettes' context-menu requests and double clicks so far: window id and screen or client
// point; with their reset (tests).
struct PaletteEvent {
    int16_t windowId = 0;
    int16_t x = 0, y = 0;
};
const std::vector<PaletteEvent>& Palette_ContextMenusAsked();
const std::vector<PaletteEvent>& Palette_DoubleClicksReported();
void PaletteWnd_Reset();
