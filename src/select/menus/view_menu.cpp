// The view context menu.
#include "select/menus/view_menu.h"

#include "select/menus/entity_menu.h"

#include <string>

#include "display/views/view_commands.h"
#include "display/views/view_rotate_tool.h"
#include "display/views/view_tools.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "menus/main_tool_palette.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/qen_menu.h"
#include "shell/ui_text.h"
#include "views/saved_view_record.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"
#include "workplane/cp_plane_commands.h"
#include "workplane/cp_plane_entities.h"
#include "select/menu_undo_scope.h"

namespace {

constexpr int16_t kFromMenu = 2;
constexpr int16_t kRedraw = 1;
constexpr int16_t kNormalToPlane = 13;
constexpr int32_t kFlagHide = 3, kFlagShow = 4;
constexpr uint32_t kUndoShow = 517, kUndoHide = 515;
constexpr uint16_t kSymbolLayer = 30000;
constexpr int16_t kNamedPlaneKind = 12;

struct Command {
    int16_t item;
    uint32_t text;
    int16_t viewCommand;
};
// ViewMenu_Dispatch finds a row as kZooms[item - 2], so the rows must run from item 2 to 7 in
// order without gaps. Item 4, for example, reads row 2 and sends view command 26.
constexpr Command kZooms[] = {{2, 4452, 30}, {3, 1765, 25}, {4, 1766, 26},
                              {5, 1762, 22}, {6, 1763, 23}, {7, 1764, 24}};
// Item 5 (the left view) takes the left view's own name: text 2136 is the Align menu's.
constexpr uint32_t kViewTexts[9] = {5312, 564, 565, 566, 4012, 2139, 4014, 567, 568};
// Indexed by item - 2, because item 1 of the views submenu has no code here: item 5 reads entry 3,
// which is 6.
constexpr int16_t kViewCodes[8] = {3, 5, 4, 6, 8, 7, 9, 10};
constexpr uint32_t kPlaneTexts[9] = {4618, 1772, 1773, 1774, 1775, 1776, 1777, 1778, 1779};
constexpr uint32_t kCategoryTexts[6] = {4730, 4731, 4732, 4733, 4734, 4735};

// The menu number goes into the high part of the command code and the item into the low byte, so
// item 3 of a menu 40 would get 40 * 256 + 3 = 10243. The entry is returned so that the caller can
// grey or check it.
qenMenuItem* AddItem(qenMenu* menu, int16_t menuId, int16_t item, const std::string& text) {
    auto* entry = new qenMenuItem(text.c_str(), menuId * 256 + item, 0, 0, nullptr, menuId, item);
    menu->AppendItem(entry);
    return entry;
}

qenMenu* NewMenu(int16_t menuId, uint32_t title) {
    return new qenMenu(Menu_Text(title).c_str(), menuId * 256);
}

void RedrawView() {
    if (gMainView)
        ViewClass::HandleViewCommand(gMainView, kRedraw);
}

// The count may not exceed the six entries of kCategoryTexts. Item i shows text i - 1, and the
// same i later selects the case in OfCategory or the entry in kKinds.
void AddCategoryMenu(PopupMenu& p, int16_t menuId, uint32_t title, int16_t count) {
    qenMenu* sub = NewMenu(menuId, title);
    p.AppendSubmenu(sub);
    for (int16_t i = 1; i <= count; ++i)
        AddItem(sub, menuId, i, Menu_Text(kCategoryTexts[i - 1]));
}

// Whether an entity is of a category item's kind (show and hide: item 5 takes texts too).
bool OfCategory(EntData* e, int16_t item) {
    const int16_t category = e->GetCategory();
    switch (item) {
    case 1: return true;
    case 2: return category == ENT_CATEGORY_CURVE;
    case 3: return category == QEN_ASURFACE;
    case 4: return category == QEN_SOLID;
    case 5: return category == QEN_DIMENSION || category == QEN_TEXT;
    case 6: return category == QEN_CONSTRAINT;
    // An item outside 1 to 6 matches nothing, so showing or hiding by it changes no entity.
    default: return false;
    }
}

// Without a layer table every entity counts as being on a shown layer.
bool OnShownLayer(EntData* e) {
    return !DocLayers() || DocLayers()->IsVisible(static_cast<uint16_t>(e->GetLayer()));
}

// The kind of the view whose work planes the submenu offers.
int16_t ViewKind() {
    // With no main view the kind is 0, which greys none of the work plane items.
    return gMainView ? gMainView->IsSubType(255) : 0;
}

}  // namespace

// The menu is built from the present state of the document, and namedPlanes is filled alongside
// it. Item numbers of named planes mean something only together with the ViewMenu they were built
// in, so dispatch has to get the same one.
ViewMenu ViewMenu_Build() {
    ViewMenu m;
    m.menu = std::make_unique<PopupMenu>(kViewMenuId);
    PopupMenu& p = *m.menu;
    p.AddItem(1, Menu_Text(1586).c_str());
    p.AppendSeparator();
    for (const Command& c : kZooms)
        p.AddItem(c.item, Menu_Text(c.text).c_str());
    p.AppendSeparator();
    p.AddItem(8, Menu_Text(2122).c_str());
    p.AddItem(9, Menu_Text(2123).c_str());
    p.AddItem(10, Menu_Text(2124).c_str());
    p.AppendSeparator();

    qenMenu* views = NewMenu(kViewViewsMenu, 1610);
    p.AppendSubmenu(views);
    for (int16_t i = 1; i <= 9; ++i)
        AddItem(views, kViewViewsMenu, i, Menu_Text(kViewTexts[i - 1]));
    // Numbers continue after the nine standard views and advance only for views that are listed; a
    // skipped one leaves no gap. ViewMenu_StandardView turns these numbers into negative codes.
    int16_t n = 10;
    for (const auto& v : gSavedViews)
        if (v && v->IsSubType(VIEW_SUBTYPE_NAMED) && View_IsLiveSavedView(*v) && !v->IsDeleted(255) &&
            v->Header.shown)
            AddItem(views, kViewViewsMenu, n++, v->name);

    qenMenu* planes = NewMenu(kViewWorkPlaneMenu, 1771);
    p.AppendSubmenu(planes);
    const int16_t kind = ViewKind();
    char currentName[256] = {};
    const int16_t current = gWorkPlane ? gWorkPlane->GetDisplayName(currentName, sizeof currentName) : 0;
    for (int16_t i = 1; i <= 9; ++i) {
        qenMenuItem* item = AddItem(planes, kViewWorkPlaneMenu, i, Menu_Text(kPlaneTexts[i - 1]));
        // Of items 2 to 4, each view kind from 1 to 3 leaves just one enabled: kind 1 leaves item
        // 3, kind 2 leaves item 2 and kind 3 leaves item 4.
        const bool grey = (i == 2 && (kind == 1 || kind == 3)) || (i == 3 && (kind == 2 || kind == 3)) ||
                          (i == 4 && (kind == 1 || kind == 2));
        if (grey)
            item->SetEnabled(0);
        // Only the first five items can carry the mark here. A current plane of kind 12 is marked
        // in the loop over named planes below.
        if (i <= 5 && current == i)
            item->SetChecked(1);
    }
    bool separated = false;
    for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext()) {
        EntData* plane = e->GetEnt();
        if (!plane || !plane->IsType(QEN_CPLANE) || !plane->IsSubType(CPClass::kNamedPlane) ||
            plane->IsDeleted(255))
            continue;
        // The separator waits for the first named plane, so a document without any does not end
        // the submenu with a stray line.
        if (!separated) {
            planes->AppendSeparator();
            separated = true;
        }
        char name[256] = {};
        plane->GetName(name, sizeof name);
        // The number uses the list size before the plane is pushed, so the first plane gets
        // kViewFirstNamedPlane and item - kViewFirstNamedPlane is its index in namedPlanes. Adding
        // the item and pushing the plane must stay paired.
        qenMenuItem* item = AddItem(planes, kViewWorkPlaneMenu,
                                    static_cast<int16_t>(kViewFirstNamedPlane + m.namedPlanes.size()),
                                    name);
        // Kind 12 says only that some named plane is current; comparing the ids finds which one.
        if (current == kNamedPlaneKind && gWorkPlane && gWorkPlane->GetId() == plane->GetId())
            item->SetChecked(1);
        m.namedPlanes.push_back(plane);
    }
    p.AppendSeparator();
    AddCategoryMenu(p, kViewSelectMenu, 4198, 5);
    p.AddItem(kViewItemDeselectAll, Menu_Text(4929).c_str());
    p.AppendSeparator();
    // Show has a sixth item, constraints, which the Select and Hide submenus do not offer.
    AddCategoryMenu(p, kViewShowMenu, 4729, 6);
    AddCategoryMenu(p, kViewHideMenu, 4736, 5);
    return m;
}

// Item numbers repeat from submenu to submenu, so the menu id has to be looked at first: item 2 is
// a zoom in the main menu but a standard view in the views submenu.
void ViewMenu_Dispatch(const ViewMenu& m, int16_t menuId, int16_t item) {
    if (item <= 0)
        return;
    switch (menuId) {
    case kViewMenuId:
        if (item == 1) {
            TOOL_ActivateSelect();
        } else if (item >= 2 && item <= 7) {
            if (gMainView)
                ViewClass::HandleViewCommand(gMainView, kZooms[item - 2].viewCommand);
        } else if (item == 8) {
            ViewTool_DynPan(kFromMenu);
        } else if (item == 9) {
            ViewTool_DynZoom(kFromMenu);
        } else if (item == 10) {
            ViewRotateTool(kFromMenu);
        } else if (item == kViewItemDeselectAll) {
            ViewMenu_DeselectAll();
        }
        break;
    case kViewViewsMenu: ViewMenu_StandardView(item); break;
    case kViewWorkPlaneMenu: WorkPlaneMenu_SelectFromList(item, m.namedPlanes); break;
    case kViewSelectMenu: ViewMenu_SelectByCategory(item); break;
    case kViewShowMenu: ViewMenu_ShowByCategory(item); break;
    case kViewHideMenu: ViewMenu_HideByCategory(item); break;
    default: break;
    }
}

// The menu object lives until the chosen command has run, because dispatch still reads its
// namedPlanes. The answer is the bare item number without its submenu, or 0 when nothing was
// chosen.
int16_t ViewMenu_Show(int16_t x, int16_t y) {
    ViewMenu m = ViewMenu_Build();
    int16_t menuId = 0;
    const int16_t window = gAppContext ? gAppContext->activeWindow : -1;
    const int16_t item = m.menu->TrackAtWindow(window, x, y, 0, &menuId);
    if (item > 0)
        ViewMenu_Dispatch(m, menuId, item);
    // Runs after a dismissed menu as well as after a command.
    CPClass::UpdateMenu(nullptr, 0);
    return item > 0 ? item : 0;
}

void ViewMenu_StandardView(int16_t item) {
    if (item == 1) {
        if (gMainView)
            ViewClass::HandleViewCommand(gMainView, kNormalToPlane);
    } else if (item >= 2 && item <= 9) {
        SetViewFromMenu(kViewCodes[item - 2]);
    } else if (item >= 10) {
        // Saved views are passed as negative codes, which keeps them apart from the positive
        // standard ones: item 10 becomes -1, item 12 becomes -3.
        SetViewFromMenu(static_cast<int16_t>(9 - item));
    }
}

void WorkPlaneMenu_SelectFromList(int16_t item, const std::vector<EntData*>& namedPlanes) {
    if (item < kViewFirstNamedPlane) {
        WorkPlaneMenu_Command(item);
        return;
    }
    // Undoes the numbering of ViewMenu_Build. The bounds test drops a number beyond the list, and
    // the cast and deletion tests below leave the current work plane alone if the entry is not a
    // live plane.
    const size_t k = static_cast<size_t>(item - kViewFirstNamedPlane);
    if (k >= namedPlanes.size())
        return;
    auto* plane = dynamic_cast<CPClass*>(namedPlanes[k]);
    if (!plane || plane->IsDeleted(255))
        return;
    SetCurrentWorkPlane(plane, 1);
}

void ViewMenu_ShowByCategory(int16_t item) {
    {
        // The inner block destroys the undo scope before the view is redrawn, so all flag changes
        // fall within one scope.
        MenuUndoScope command(kUndoShow);
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            // Entities on layer 30000 are passed over because symbol definitions and their members
            // rest there hidden; without this test, item 1 would bring them into view. Those on a
            // hidden layer keep their own hidden flag too.
            if (!e || e->Header.shown != 0 || e->IsDeleted(255) ||
                e->GetLayer() == static_cast<int16_t>(kSymbolLayer) || !OnShownLayer(e) ||
                !Select_InCurrentDrawingView(e) || !OfCategory(e, item))
                continue;
            EntityMenu_RecordFlag(e, kFlagShow);
        }
    }
    RedrawView();
}

void ViewMenu_HideByCategory(int16_t item) {
    // Pairs with the call with 2 after the loop; a return added between them would leave the pair
    // open.
    Select_RedrawBracket(1);
    {
        MenuUndoScope command(kUndoHide);
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (!e || !e->IsDisplayable() || !Select_InCurrentDrawingView(e) || !OfCategory(e, item))
                continue;
            // A highlighted entity leaves the selection before it is hidden, so later commands on
            // the selection do not act on something the user cannot see.
            if (gSelect && e->Header.highlight)
                gSelect->DeselectEntity(e, 1, 1, 0);
            EntityMenu_RecordFlag(e, kFlagHide);
        }
    }
    Select_RedrawBracket(2);
    RedrawView();
}

void ViewMenu_SelectByCategory(int16_t item) {
    // Indexed by item - 1, so item 3 passes 15. The sixth entry is accepted although the Select
    // submenu stops at item 5.
    static const int16_t kKinds[6] = {0, 1, 15, 4, 33, 39};
    if (item < 1 || item > 6 || !gSelect)
        return;
    gSelect->SelectAllMatching(2, kKinds[item - 1]);
    RedrawView();
}

void ViewMenu_DeselectAll() {
    if (gSelect)
        gSelect->DeselectAll(1);
    // The flag is raised even when there is no selection object.
    gBreakFlag = 1;
}
