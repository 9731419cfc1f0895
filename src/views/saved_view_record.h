// The document's list of saved views and the group of saved views and main view that native
// documents carry after their entities (each view written as its entity record).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "views/view_class.h"

class DocumentStream;

// Most view records a saved-view group may announce.
constexpr int16_t VIEW_GROUP_MAX_COUNT = 10000;

// The saved views of the active document, in list order; the list owns its views. The active
// document window's list is this one; an inactive window keeps its own (DrawWindow::views).
using SavedViewList = std::vector<std::unique_ptr<ViewClass>>;
extern SavedViewList gSavedViews;

// The main view a document stores while no window shows one (made on first use): documents
// read and written without a window keep their main view's record here.
ViewClass* View_MainViewRecord();
// Empties the list of saved views and forgets the main view's record (closing a document, tests).
void View_ResetSavedViews();

// A live saved view: a view (type 23), not deleted, shown.
bool View_IsLiveSavedView(const ViewClass& view);
// The first live saved view in list order whose name equals name without regard to case
// (whole names); a perspective distance of exactly 0 becomes -100. Null when none.
ViewClass* View_FindSavedViewByName(const char* name);
// The first live saved view of a subtype; null when none.
ViewClass* View_FindSavedViewBySubtype(uint8_t subtype);

// Saved user views in the list: subtype 20, not deleted, shown.
int32_t View_CountSavedViews();
// 1 when no undeleted saved view has exactly this name (case-sensitive), else 0.
int16_t View_IsSavedViewNameFree(const char* name);
// Makes the first live saved view with this name (no case, first 200 characters) the window's
// main and current view (View_SetMainView). Answers whether it was found. With refresh the view
// is redrawn with the window's title and marks (view command 1001).
bool View_ActivateByName(const char* name, int16_t refresh);

// The group: a 16-bit count (saved views + 1), the saved user views' records, the main view's
// record, each record written with the given format version. Answers 1, 0 without a stream.
int16_t View_WriteSavedViews(DocumentStream* s, uint8_t type, int16_t formatVersion);
// Reads the group: 1 on success, 0 for an invalid count or a damaged record (the list then
// stays as it was), 100 for a raw stream (nothing read). Saved views whose name is taken are
// dropped. With applyMain the main view's record selects the current saved view by name and
// its view window is applied to gMainView (SetViewWindow).
int16_t View_ReadSavedViews(DocumentStream* s, uint8_t type, int16_t applyMain);
