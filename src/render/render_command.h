// The render command: the active model view rendered into its window (or into an image file)
// from the document's entities and lights, with the region renders and the menu brackets.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

// Renders the active view: code the render choice (1-6, 7-10, 11, 12, -1), toFile into an
// image file, region over a rectangle the user drags. Refused (logged) while a render runs.
void RENDER_MenuRender(int32_t code, int16_t toFile, int16_t region);
class RenderWorld;
// The scene of a render: with objectsAndLights the document's renderable entities and the
// lights of the light list (progress on the message line), then background, foreground and
// the model's environment map when it is on.
void RENDER_AddSceneContents(RenderWorld& world, int16_t objectsAndLights);
// The menu entries: every menu of the bar greyed around a render into the window (then the
// last image shown again), or around a render to a file. Answer whether the bar has menus.
int16_t RENDER_EnableMenus(int32_t code, int16_t region);
int16_t RENDER_DisableMenus(int32_t code);
// An interactive re-render of the active view with render choice 7 to 12: the first with a
// code builds the scene and renders it (answers 1); asked again with the same code over the
// picture it drew, the render style runs again over the scene the renderer kept (2). 0 for
// another code, without a world or while a render runs.
int16_t RENDER_InteractiveRender(int32_t code);
// Shows the last render into the window again (it stays until the view is redrawn); 0 when
// there is none.
int16_t RENDER_ShowLastImage();
// How many renders were refused because one was running (tests).
int32_t RENDER_RefusedCount();
// The view renderer the display calls for display modes 21 to 27 (installed at start-up).
class ViewRenderer;
ViewRenderer& Render_ViewRenderer();
// The edited entity in the render material dialog's preview (installed at start-up).
class MaterialPreviewObjects;
MaterialPreviewObjects& Render_MaterialPreviewObjects();

// What the Render to File dialog chose.
struct RenderFileChoice {
    int16_t kind = 19;
    int32_t style = 3;
    bool openResult = false;
    Pt3D eye, target;  // the turntable movies' camera, in inches
    double viewAngle = 55.0;
};
class ViewClass;
// The Render to File dialog (preset 0, 28 or 29) filled from the world, the view and the sun
// switch; after OK its choices go back into the world and, for a picture, the file name is
// asked. ratio is the window's width over its height. False on a cancel or a format this
// renderer does not write (the user is told).
bool RENDER_AskFileSettings(RenderWorld& world, ViewClass& view, int16_t preset, double ratio, int32_t pixelWidth,
                            int32_t pixelHeight, RenderFileChoice* choice);
// 1 when the last render to a file wrote it (tests, the open-result step).
int16_t RENDER_LastFileResult();
