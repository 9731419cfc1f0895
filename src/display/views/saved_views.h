// The saved views of the current document as the windows use them: the standard views (found by
// name, re-oriented on demand), named views, activating a saved view, the views menus, the View
// menu marks of the shown view and the document window's scroll bars.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class ViewClass;

// The views menus (each item n is the n-th named view, command id menu id x 256 + n).
constexpr int16_t VIEWS_MENU_DELETE = 140;
constexpr int16_t VIEWS_MENU_GO = 148;
constexpr int16_t VIEWS_MENU_THIRD = 165;
constexpr int16_t VIEW_MENU = 132;
// Subtype of the view normal to the work plane.
constexpr uint8_t VIEW_SUBTYPE_WORK_PLANE = 200;

// The language text naming the standard view of a kind (1-8); 0 for other kinds.
uint32_t View_StandardViewNameText(int16_t kind);
// Creates a standard view of a kind with a name as the main view of the current window.
void View_CreateStandardView(int16_t kind, int16_t alternateAxes, const char* name);
// The standard view of a kind: re-oriented when a live saved view has its name, else created
// (and made the main view).
ViewClass* View_StandardView(int16_t kind, int16_t alternateAxes);
// The eight standard views in the order 1, 2, 4, 5, 6, 7, 8, 3 (kind 3 ends as the main view).
void View_CreateStandardViews(int16_t alternateAxes);
// A view of a subtype and name from a camera, appended and made the main view; subtype 20 marks
// the document modified and rebuilds the views menus. 0 when it cannot be made.
int16_t View_CreateNamedView(const Pt3D& eye, const Pt3D& reference, const Pt3D& up,
                             uint8_t subtype, const char* name);
// Finds a saved view (modes 1 and 3 by subtype, 2 by name) and makes it the main view; mode 3
// leaves the window record and the menu marks alone. The view's subtype, 0 when none was made
// current.
int16_t ActivateSavedView(int16_t mode, int16_t subtype, const char* name);
// Rebuilds the views menus and the enabling of View menu items 18 and 19.
void UpdateViewsMenu();
// The callback of the views menus' items.
int16_t View_ViewsMenuCallback(int16_t menuId, int16_t item);
// The scroll-bar fraction of a window of width w over a model of extent e (v and e0 their low
// edges), clamped to 0..1.
double View_ScrollFraction(double w, double e, double v, double e0);
// The current window's scroll-bar positions from where the main view's window lies in the
// model; answers them (horizontal, vertical).
void View_UpdateScrollBars(int16_t* horizontal = nullptr, int16_t* vertical = nullptr);
