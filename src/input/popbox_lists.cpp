// The value lists of the message line's choice fields, one data table.
#include "input/popbox_lists.h"
#include "shell/ui_text.h"

#include <cmath>
#include <initializer_list>

#include "input/message_line.h"
#include "toolkit/popup_menu.h"

namespace {

// A choice is the 1-based position in this list, so reordering or inserting texts changes what an
// existing value means.
struct ValueList {
    int32_t id;
    std::initializer_list<uint32_t> texts;  // 0: a separator, which takes a number too
};

// In list 15 the eleven ids from 2276 to 2286 take positions 1 to 11, the separator takes 12 and
// 2287 is 13.
const ValueList kLists[] = {
    {10, {1840, 1841, 1842, 1843, 1844, 1845, 1846, 1847, 1848}},
    {11, {2240, 2241, 2242, 2243, 2244}},
    {12, {2250, 2251, 2252, 2253, 2254}},
    {13, {2256, 2257, 2258, 2259, 2260, 2261, 2262}},
    {14, {2263, 2264, 2265, 2266, 2267, 2268}},
    {15, {2276, 2277, 2278, 2279, 2280, 2281, 2282, 2283, 2284, 2285, 2286, 0, 2287}},
    {16, {2289, 2290, 2291, 2292}},
    {17, {2295, 2296, 2297, 2298, 2299}},
    {18, {2301, 2302}},
    {19, {2304, 2305, 2306, 2307}},
    {20, {2309, 2310, 2311, 2312}},
    {21, {2320, 2321}},
    {22, {2323, 2324}},
    {23, {2326, 2327, 2328, 2329, 2330, 2331}},
    {24, {2270, 2271, 2272, 2273, 2274}},
    {25, {2314, 2315, 2316, 2317, 2318}},
    {26, {2289, 2290, 2291, 2292, 2293}},
    {27, {3442, 3443, 3444}},
    {28, {3446, 3447, 3448, 3449, 3450}},
    {29, {4611, 4612}},
    {39, {2245, 2246}},
    {53, {3452, 3453, 3454, 3455}},
    {54, {3457, 3458, 3459, 3460, 3461}},
    {55, {1541, 4384}},
    {56, {4931, 4932, 4933, 4934, 4935}},
    {57, {4945, 4946}},
    {60, {4937, 4938, 4939}},
    {61, {4948, 4949}},
    {63, {4941, 4942, 4943}},
    {64, {2310, 4933, 2321}},
    {65, {5333, 5334, 5335}},
    {66, {5597, 2487, 2270}},
    {67, {989, 990}},
    {68, {5508, 5509, 5510, 5511, 5512}},
    {69, {5508, 5509, 5510, 5511, 5512, 5514}},
    {70, {5508, 5509, 2296, 2297, 2298, 5514}},
    {71, {5730, 2245, 2246}},
    {72, {5730, 2245}},
};

const ValueList* FindList(int32_t id) {
    for (const ValueList& list : kLists)
        if (list.id == id)
            return &list;
    return nullptr;
}

// The item position a choice names: 1 to 255 for a whole number in range, else 0.
int32_t ChoicePosition(double choice) {
    // Values that are not finite or out of range are refused before the cast; 3.0 gives 3, while
    // 2.5, 0 and 256 give 0.
    if (!std::isfinite(choice) || choice < 1.0 || choice > 255.0)
        return 0;
    const double whole = std::floor(choice);
    return whole == choice ? static_cast<int32_t>(whole) : 0;
}

}  // namespace

// Answers a copy with separators included as 0, so index plus 1 is the choice number; an unknown
// id gives an empty vector.
std::vector<uint32_t> PopBox_ListEntries(int32_t listId) {
    const ValueList* list = FindList(listId);
    return list ? std::vector<uint32_t>(list->texts) : std::vector<uint32_t>{};
}

// A positive id pops the list up and stores the pick in choice; a negative one shows nothing and
// just looks up the text of the choice passed in. With -15, a choice of 13 gives text 2287 and a
// choice of 12 gives an empty string.
void PopBox_FillList(int32_t listId, int16_t x, int16_t y, double* choice, char* text,
                     int32_t size) {
    const bool show = listId > 0;
    // The magnitude of the most negative id does not fit: it names no list either.
    const int32_t id = listId == INT32_MIN ? 0 : (listId < 0 ? -listId : listId);
    // Emptied first, so that a way out without a text leaves a valid empty string.
    if (text && size > 0)
        text[0] = '\0';
    const ValueList* list = id <= 255 ? FindList(id) : nullptr;
    PopupMenu menu(id <= 255 ? id : 0);
    if (list) {
        int32_t number = 0;
        for (uint32_t textId : list->texts) {
            ++number;
            if (textId == 0)
                menu.AppendSeparator(number);
            else
                menu.AddItem(number, Menu_Text(textId).c_str());
        }
    }
    if (!choice)
        return;
    if (show) {
        int16_t menuId = 0;
        *choice = menu.TrackAtWindow(gMsgLineWindow, x, y, 0, &menuId);
    }
    // A separator's position holds no text.
    const int32_t position = ChoicePosition(*choice);
    // Separators are entries too, so position minus 1 indexes the menu's entries directly; the
    // size test covers a choice past the end and an id without a list.
    const auto& entries = menu.GetMenu()->Entries();
    if (position > 0 && static_cast<size_t>(position) <= entries.size() &&
        entries[static_cast<size_t>(position) - 1].kind == kMenuEntryItem && text && size > 0)
        menu.GetItemText(position, text, size);
}
