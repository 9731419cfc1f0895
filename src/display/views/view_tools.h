// The interactive view tools that change the main view under the mouse: dynamic zoom and pan,
// the zoom window with its Ctrl and Shift hooks, the zoom by a typed factor, the named user view
// that keeps a turned view, and the continuous spin.
#pragma once

#include <cstdint>
#include <functional>

class ViewClass;

// Modes of the dynamic tools: 10 from inside an input loop (no initial dispatch of pending
// messages); 2 lets a held Shift key keep the tool going after the button is released; other
// modes end at the release.
constexpr int16_t kViewToolFromInput = 10;
constexpr int16_t kViewToolShiftRepeats = 2;

// Language texts of the tools.
constexpr uint32_t kTextUserView = 586;      // the named view that keeps a turned view
constexpr uint32_t kTextZoomPrompt = 580;
constexpr uint32_t kTextPanPrompt = 581;
constexpr uint32_t kTextZoomOutMsg = 582;
constexpr uint32_t kTextZoomInMsg = 583;
constexpr uint32_t kTextZoomOutPrompt = 584;
constexpr uint32_t kTextZoomInPrompt = 585;
constexpr uint32_t kTextZoomFactor = 873;

// The break code of a Shift release that ends a zoom-window series.
constexpr uint8_t kBreakShiftReleased = 123;

// Dynamic zoom and dynamic pan of the main view (see the modes above).
void ViewTool_DynZoom(int16_t mode);
void ViewTool_DynPan(int16_t mode);
// The zoom window: 1 starts zooming in, any other value zooming out.
void ViewTool_ZoomWindow(int16_t direction);
// The second event hook while the zoom window runs: Ctrl switches the direction; 2 when it
// acted.
int16_t ViewTool_ZoomDirectionHook(int16_t unused);
// The first event hook while the zoom window runs: a released Shift raises break code 123.
int16_t ViewTool_StopOnShiftRelease(int16_t unused);
// The zoom factor field of the value-entry bar and its handler.
void ViewTool_AskZoomFactor();
void ViewTool_ZoomFactorTyped(const char* text);
// Reads a number as "%lf" does, whatever the process locale; false when the text holds none.
bool ViewTool_ReadNumber(const char* text, double* value);
// The zoom window's direction: 0 in, 1 out.
int16_t ViewTool_ZoomWindowOut();

// The window step of one dynamic-zoom event: dx < 0 zooms in, dx > 0 out, by 2.5 percent of the
// window on each side; 0 changes nothing. Answers whether it changed the window.
bool ViewTool_ZoomStep(ViewClass* view, int32_t dx);
// The window step of one dynamic-pan event from the start pixel to the current one.
bool ViewTool_PanStep(ViewClass* view, int16_t startX, int16_t startY, int16_t x, int16_t y);

// Keeps the main view's camera as the saved view named by text 586 (made from the main view's
// camera when missing) with the main view's window, makes it the main view, lets the current
// drawing window take it over and answers gCurrentView.
ViewClass* View_SaveAsNamedView();

// The continuous spin: 5 degrees about the model Z axis through the centre of the shown
// entities per signal of the 16 ms thread timer, until a mouse press or a break.
void View_StartSpin();
// The paced loop of a spin: once the queue is drained, calls step once each tick of the 16 ms
// spin timer, handling messages meanwhile, until a press or the break flag.
void View_RunPacedSpin(const std::function<void()>& step);
// The angle of one spin step and its axis.
constexpr double kSpinStepDegrees = 5.0;
// One spin step of a view about model Z through a centre (the camera only; no drawing).
void View_SpinStep(ViewClass* view, double angleDegrees);
