// The command list of the keyboard shortcuts.
#include "menus/shortcut_table.h"
#include "shell/ui_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/log.h"
#include "menus/main_tool_palette.h"
#include "menus/menu_bar.h"
#include "menus/menu_items.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"

namespace {

// Owns the one table. Other code reaches it through Shortcut_Table as a plain pointer, which is
// null before Shortcut_CreateTable and after Shortcut_FreeTable, so users test it first.
std::unique_ptr<ShortcutTable> gShortcutTable;

// Shortcut_Register drops commands with this menu id without a log entry.
constexpr int16_t kRefusedId = 201;

// One menu command of the list: the title and item texts that form its display name, its
// English key name (none: the display name), default key and description.
struct MenuCommandRow {
    // Number of the text in front of the colon. Rows with the same number share a title and so
    // stand together after the sort, even when their menus differ, as with menus 131, 141 and 183
    // under 4209.
    uint32_t titleText;
    // Becomes the row's id, which Shortcut_Execute hands to the menu bar together with the item.
    int16_t menu;
    // The item's own number in its menu. It need not follow the order of the rows here, since the
    // table is sorted by display name afterwards.
    int16_t item;
    // Number of the text behind the colon.
    uint32_t itemText;
    // Shortcut_SaveSet writes this name into Shortcuts.ini, so changing one here means that keys
    // saved under the old name no longer find their command. Where it is null the entry name
    // follows the menu texts instead.
    const char* keyName;
    // A character, or 0 for no key. It applies after each rebuild of the list until a set's
    // entries override it. No character should appear twice, because Shortcut_RunKey runs only the
    // first row that holds a key.
    char key;
    // Used only while descriptionText is 0; null then gives an empty description.
    const char* description;
    // A number other than 0 wins over the literal: the "Show Page" row takes text 4374 as its
    // description.
    uint32_t descriptionText;
};

// clang-format off
constexpr MenuCommandRow kMenuCommands[] = {
    {4176, 129, 1, 4177, nullptr, 0, nullptr, 0},
    {4176, 129, 2, 4178, nullptr, 0, nullptr, 0},
    {4176, 129, 4, 4179, nullptr, 0, nullptr, 0},
    {4176, 129, 5, 4180, nullptr, 0, nullptr, 0},
    {4176, 129, 6, 4181, nullptr, 0, nullptr, 0},
    {4176, 129, 7, 4182, nullptr, 0, nullptr, 0},
    {4176, 129, 9, 4183, nullptr, 0, nullptr, 0},
    {4176, 129, 10, 4184, nullptr, 0, nullptr, 0},
    {4176, 129, 14, 4185, nullptr, 0, nullptr, 0},
    {4176, 129, 15, 4186, nullptr, 0, nullptr, 0},
    {4176, 129, 17, 4238, nullptr, 0, nullptr, 0},
    {4176, 129, 18, 4188, nullptr, 0, nullptr, 0},
    {4176, 129, 19, 4189, nullptr, 0, nullptr, 0},
    {4176, 129, 22, 4190, nullptr, 0, nullptr, 0},
    {4191, 130, 1, 4192, "Undo", 0, nullptr, 0},
    {4191, 130, 2, 4193, "Redo", 0, nullptr, 0},
    {4191, 130, 4, 4194, "Cut", 0, nullptr, 0},
    {4191, 130, 5, 4195, "Copy", 0, nullptr, 0},
    {4191, 130, 6, 4196, "Copy Pict", 0, nullptr, 0},
    {4191, 130, 7, 4197, "Paste", 0, nullptr, 0},
    {4191, 130, 9, 4198, "Select All", 0, nullptr, 0},
    {4191, 130, 10, 4200, "Select Chain", 0, nullptr, 0},
    {4191, 130, 13, 4201, "Change Direction", 0, nullptr, 0},
    {4191, 130, 14, 4202, "Change Resolution", 0, nullptr, 0},
    {4191, 130, 15, 4203, "Change Layer", 0, nullptr, 0},
    {4191, 130, 16, 4204, "Change Object Type", 0, nullptr, 0},
    {4191, 130, 21, 4205, "Resolve Links", 0, nullptr, 0},
    {4191, 130, 23, 4206, "Remove Links", 0, nullptr, 0},
    {4191, 130, 19, 4235, "Show Points", 0, nullptr, 0},
    {4191, 130, 11, 4208, "Selectable Pts", 0, nullptr, 0},
    {4209, 131, 1, 4213, "Isolate Layer", 'i', nullptr, 0},
    {4209, 131, 2, 4214, "Inc Layer", 0, nullptr, 0},
    {4209, 131, 3, 4215, "Dec Layer", 0, nullptr, 0},
    {4209, 131, 4, 4216, "Layer Mgr", 0, nullptr, 0},
    {4209, 141, 1, 4217, "Group", 0, nullptr, 0},
    {4209, 141, 2, 4218, "Ungroup", 0, nullptr, 0},
    {4209, 141, 3, 4219, "Lock", 0, nullptr, 0},
    {4209, 141, 4, 4220, "Unlock", 0, nullptr, 0},
    {4209, 183, 1, 4221, "Move Forward", 0, nullptr, 0},
    {4209, 183, 2, 4222, "Move To Front", 0, nullptr, 0},
    {4209, 183, 3, 4223, "Move Backward", 0, nullptr, 0},
    {4209, 183, 4, 4224, "Move To Back", 0, nullptr, 0},
    {4209, 131, 10, 4236, "Construction", 0, nullptr, 0},
    {4209, 131, 11, 4237, "Del Contructions", 0, nullptr, 0},
    {4209, 131, 101, 4239, "Inc Display", '}', nullptr, 0},
    {4209, 131, 100, 4240, "Dec Display", '{', nullptr, 0},
    {4241, 132, 1, 4242, "Redraw Screen", 'r', nullptr, 0},
    {4241, 132, 3, 4399, "Right View", 'a', nullptr, 0},
    {4241, 132, 4, 4244, "Front View", 's', nullptr, 0},
    {4241, 132, 5, 4245, "Top View", 'd', nullptr, 0},
    {4241, 132, 6, 4400, "Left View", 0, nullptr, 0},
    {4241, 132, 7, 4401, "Back View", 0, nullptr, 0},
    {4241, 132, 8, 4402, "Bottom View", 0, nullptr, 0},
    {4241, 132, 9, 4246, "Isometric View", 'f', nullptr, 0},
    {4241, 132, 10, 4247, "Trimetric View", 'g', nullptr, 0},
    {4241, 132, 17, 4248, "New", 0, nullptr, 0},
    {4241, 132, 22, 4249, "Zoom In", ']', nullptr, 0},
    {4241, 132, 23, 4250, "Zoom Out", '[', nullptr, 0},
    {4241, 132, 24, 4251, "Zoom Previous", 0, nullptr, 0},
    {4241, 132, 25, 4252, "Zoom All", 'e', nullptr, 0},
    {4241, 132, 26, 4253, "Zoom Window", 'w', nullptr, 0},
    {4241, 132, 27, 4254, "Zoom Home", 0, nullptr, 0},
    {4241, 132, 28, 4255, "Zoom Ratio", 0, nullptr, 0},
    {4241, 132, 29, 4403, "Zoom Scale", 0, nullptr, 0},
    {4241, 132, 30, 4452, "Zoom Select", 0, nullptr, 0},
    {4241, 132, 14, 4397, "Flip", 0, nullptr, 0},
    {4241, 132, 15, 4398, "Rotate", 0, nullptr, 0},
    {4241, 132, 12, 4256, "Work Plane", 0, nullptr, 0},
    {4241, 132, 32, 4233, "Show Axis", 0, nullptr, 0},
    {4241, 132, 34, 4341, "Now", 0, nullptr, 0},
    {4241, 132, 35, 4342, "Options", 0, nullptr, 0},
    {4241, 132, 60, 4344, "Ambient Settings", 0, nullptr, 0},
    {4241, 132, 61, 4459, "Rotate Forward", 0, nullptr, 0},
    {4241, 132, 62, 4460, "Rotate Backward", 0, nullptr, 0},
    {4241, 132, 63, 4461, "Rotate Forward", 0, nullptr, 0},
    {4241, 132, 64, 4462, "Rotate Backward", 0, nullptr, 0},
    {4241, 132, 65, 5194, "Cursor Zoom Up", 0, nullptr, 0},
    {4241, 132, 66, 5195, "Cursor Zoom Dn", 0, nullptr, 0},
    {4241, 132, 13, 5312, "Normal To", 0, nullptr, 0},
    {4257, 133, 1, 4677, "Set Global", 0, nullptr, 0},
    {4257, 133, 2, 4258, "Set Front", 0, nullptr, 0},
    {4257, 133, 3, 4259, "Set Side", 0, nullptr, 0},
    {4257, 133, 4, 4260, "Set Top", 0, nullptr, 0},
    {4257, 133, 5, 4261, "Set View", 0, nullptr, 0},
    {4257, 133, 6, 4262, "Set 3 Pts", 0, nullptr, 0},
    {4257, 133, 7, 4263, "Pick Objects", 0, nullptr, 0},
    {4257, 133, 8, 4264, "Set Origin", 0, nullptr, 0},
    {4257, 133, 9, 4265, "Offset", 0, nullptr, 0},
    {4257, 133, 11, 4678, "New Work Plane", 0, nullptr, 0},
    {4257, 133, 16, 4234, "Show Triad", 0, nullptr, 0},
    {4257, 133, 17, 4210, "Show Grid", 0, nullptr, 0},
    {4257, 133, 18, 4267, "Show Work Plane", 0, nullptr, 0},
    {4268, 188, 10, 4269, "Color (More)", 0, nullptr, 0},
    {4268, 189, 15, 4270, "Weight (More)", 0, nullptr, 0},
    {4268, 190, 13, 4271, "Pattern (More)", 0, nullptr, 0},
    {4268, 134, 6, 4272, "Arrow at Start", 0, nullptr, 0},
    {4268, 134, 7, 4273, "Arrow at End", 0, nullptr, 0},
    {4268, 134, 8, 4274, "Arrow Size", 0, nullptr, 0},
    {4268, 192, 10, 4275, "Fill Color (More)", 0, nullptr, 0},
    {4268, 147, 11, 4276, "Fill Pattern (More)", 0, nullptr, 0},
    {4268, 134, 12, 4277, "Hatch Dialog", 0, nullptr, 0},
    {4268, 134, 13, 4278, "Hatch Now", 0, nullptr, 0},
    {4279, 156, 17, 4280, "Size (User)", 0, nullptr, 0},
    {4279, 146, 1, 4281, "Style Plain", 0, nullptr, 0},
    {4279, 146, 2, 4282, "Style Bold", 0, nullptr, 0},
    {4279, 146, 3, 4283, "Style Italic", 0, nullptr, 0},
    {4279, 146, 4, 4284, "Style Underline", 0, nullptr, 0},
    {4279, 135, 5, 4285, "Lowercase", 0, nullptr, 0},
    {4279, 135, 6, 4286, "Uppercase", 0, nullptr, 0},
    {4279, 135, 7, 4287, "Title Caps", 0, nullptr, 0},
    {4288, 136, 1, 4290, "Standards", 0, nullptr, 0},
    {4288, 176, 1, 4291, "Linear None", 0, nullptr, 0},
    {4288, 176, 2, 4292, "Linear .x", 0, nullptr, 0},
    {4288, 176, 3, 4293, "Linear .xx", 0, nullptr, 0},
    {4288, 176, 4, 4294, "Linear .xxx", 0, nullptr, 0},
    {4288, 176, 5, 4295, "Linear .xxxx", 0, nullptr, 0},
    {4288, 176, 6, 4296, "Linear .xxxxx", 0, nullptr, 0},
    {4288, 177, 1, 4297, "LinTol None", 0, nullptr, 0},
    {4288, 177, 2, 4298, "LinTol .x", 0, nullptr, 0},
    {4288, 177, 3, 4299, "LinTol .xx", 0, nullptr, 0},
    {4288, 177, 4, 4300, "LinTol .xxx", 0, nullptr, 0},
    {4288, 177, 5, 4301, "LinTol .xxxx", 0, nullptr, 0},
    {4288, 177, 6, 4302, "LinTol .xxxxx", 0, nullptr, 0},
    {4288, 174, 1, 4303, "Text Horizontal", 0, nullptr, 0},
    {4288, 174, 2, 4304, "Text Breakin", 0, nullptr, 0},
    {4288, 174, 3, 4305, "Text Over", 0, nullptr, 0},
    {4288, 174, 4, 4306, "Text Under", 0, nullptr, 0},
    {4288, 179, 17, 4307, "Size (More)", 0, nullptr, 0},
    {4288, 180, 1, 4308, "Style Plain", 0, nullptr, 0},
    {4288, 180, 2, 4309, "Style Bold", 0, nullptr, 0},
    {4288, 180, 3, 4310, "Style Italic", 0, nullptr, 0},
    {4288, 180, 4, 4311, "Style Underline", 0, nullptr, 0},
    {4288, 175, 10, 4312, "Color (More)", 0, nullptr, 0},
    {4288, 185, 15, 4313, "Weight (More)", 0, nullptr, 0},
    {4288, 186, 3, 4314, "Layer", 0, nullptr, 0},
    {4288, 136, 17, 4315, "Arrow Size", 0, nullptr, 0},
    {4288, 181, 1, 4316, "Witness Line Start", 0, nullptr, 0},
    {4288, 181, 2, 4317, "Witness Line End", 0, nullptr, 0},
    {4318, 137, 1, 4319, "Verify xyz", 0, nullptr, 0},
    {4318, 137, 2, 4320, "Verify Angle", 0, nullptr, 0},
    {4318, 137, 3, 4322, "Verify Distance", 0, nullptr, 0},
    {4318, 137, 4, 4323, "Verify Min Dist", 0, nullptr, 0},
    {4318, 137, 6, 4325, "Verify Length", 0, nullptr, 0},
    {4318, 137, 7, 4326, "Verify Area", 0, nullptr, 0},
    {4318, 137, 8, 4327, "Verify Volume", 0, nullptr, 0},
    {4318, 137, 9, 4328, "Verify Properties", 0, nullptr, 0},
    {4318, 137, 10, 4329, "Verify Interference", 0, nullptr, 0},
    {4318, 137, 12, 4324, "Verify Direction", 0, nullptr, 0},
    {4318, 137, 13, 1810, "Verify Curvature", 0, nullptr, 0},
    {4318, 137, 14, 4646, nullptr, 0, "Verify Curvature Settings", 0},
    {4318, 137, 16, 4330, "Verify Object Counts", 0, nullptr, 0},
    {4318, 137, 17, 3212, "Verify Check Object", 0, nullptr, 0},
    {4318, 204, 2, 4918, "Verify Surface Analysis, Curvature", 0, nullptr, 0},
    {4318, 204, 4, 4919, "Verify Surface Analysis, Draft Angle", 0, nullptr, 0},
    {4318, 204, 5, 4920, "Verify Surface Analysis, Normals", 0, nullptr, 0},
    {4318, 204, 1, 4921, "Verify Surface Analysis, Zebra", 0, nullptr, 0},
    {4331, 138, 1, 4332, "Tools", 0, nullptr, 0},
    {4331, 138, 2, 2792, "Meshes", 0, nullptr, 0},
    {4331, 138, 3, 4333, "Surfaces", 0, nullptr, 0},
    {4331, 138, 4, 4334, "Solids", 0, nullptr, 0},
    {4331, 138, 12, 4336, "Trackball", 0, nullptr, 0},
    {4331, 138, 13, 4337, "Show/Hide", 0, nullptr, 0},
    {4331, 138, 14, 4212, "Snaps", 0, nullptr, 0},
    {4331, 138, 17, 4199, "Select Mask", 0, nullptr, 0},
    {4331, 138, 15, 4345, "Library", 0, nullptr, 0},
    {4331, 138, 6, 4343, "Show Light Palette", 0, nullptr, 0},
    {4331, 138, 7, 4339, "Symbols", 0, nullptr, 0},
    {4331, 138, 8, 1823, "Sheet Tools", 0, nullptr, 0},
    {4331, 138, 16, 4335, "Design Explorer", 0, nullptr, 0},
    {4331, 138, 18, 4207, "Objects", 0, nullptr, 0},
    {4331, 138, 24, 4407, "Hide All Windows", 0, nullptr, 0},
    {4340, 139, 21, 4346, "Advanced Settings", 0, nullptr, 0},
    {4340, 139, 4, 4347, "Preview Shadows Off", 0, nullptr, 0},
    {4340, 139, 5, 4348, "Preview Shadows On", 0, nullptr, 0},
    {4340, 139, 6, 4349, "Raytrace Shadows Off", 0, nullptr, 0},
    {4340, 139, 7, 4660, "Raytrace Shadows On", 0, nullptr, 0},
    {4340, 139, 8, 4661, "Raytrace Shadows Off, AA", 0, nullptr, 0},
    {4340, 139, 9, 4350, "Raytrace Shadows On, AA", 0, nullptr, 0},
    {4340, 139, 10, 4351, "To File", 0, nullptr, 0},
    {4340, 139, 11, 4352, "Display Last Image", 0, nullptr, 0},
    {4340, 139, 16, 4353, "Edit Foreground", 0, nullptr, 0},
    {4340, 139, 17, 4354, "Edit Background", 0, nullptr, 0},
    {4340, 166, 27, 4797, "Area Preview Shadows Off", 0, nullptr, 0},
    {4340, 166, 28, 4798, "Area Preview Shadows On", 0, nullptr, 0},
    {4340, 166, 29, 4799, "Area Raytrace Shadows Off", 0, nullptr, 0},
    {4340, 166, 30, 4800, "Area Raytrace Shadows On", 0, nullptr, 0},
    {4340, 166, 31, 4801, "Area Raytrace Shadows Off, AA", 0, nullptr, 0},
    {4340, 166, 32, 4802, "Area Raytrace Shadows On, AA", 0, nullptr, 0},
    {4777, 202, 1, 2100, "Walk through", 0, nullptr, 0},
    {4777, 202, 2, 2101, "Fly By", 0, nullptr, 0},
    {4777, 202, 3, 2102, "Paths", 0, nullptr, 0},
    {4777, 202, 14, 5430, "Static", 0, nullptr, 0},
    {4777, 202, 4, 2103, "Object VR", 0, nullptr, 0},
    {4777, 202, 5, 2104, "Panoramic VR", 0, nullptr, 0},
    {4777, 202, 7, 4423, "Record QuickTime", 0, nullptr, 0},
    {4777, 202, 8, 4424, "Stop QuickTime", 0, nullptr, 0},
    {4777, 202, 9, 4425, "Play QuickTime", 0, nullptr, 0},
    {4355, 166, 2, 4356, "HorzConst", 'H', nullptr, 0},
    {4355, 166, 3, 4357, "VertConst", 'V', nullptr, 0},
    {4358, 166, 9, 2568, "Enable", 0, nullptr, 0},
    {4358, 166, 4, 2575, "Edge On", 0, nullptr, 0},
    {4358, 166, 5, 2576, "Face On", 0, nullptr, 0},
    {4358, 166, 6, 2573, "XYZ Align", 0, nullptr, 0},
    {4358, 166, 7, 4363, "Centers", 0, nullptr, 0},
    {4358, 166, 8, 2571, "Intersect", 0, nullptr, 0},
    {4358, 166, 15, 2569, "Endpoint", 0, nullptr, 0},
    {4358, 166, 16, 2570, "Midpoint", 0, nullptr, 0},
    {4358, 166, 17, 2574, "Curve On", 0, nullptr, 0},
    {4358, 166, 18, 2572, "Tan/Perp", 0, nullptr, 0},
    {4358, 166, 19, 2577, "Work Plane", 0, nullptr, 0},
    {4358, 166, 24, 4444, "To Grid", 0, nullptr, 0},
    {4370, 166, 10, 4371, "Show Page", 0, nullptr, 4374},
    {4370, 166, 11, 4372, "Selected Objects", 0, nullptr, 4375},
    {4370, 166, 12, 4373, "Single Page", 0, nullptr, 4376},
    {4340, 166, 13, 4377, "Wireframe GouraudEdges", 0, nullptr, 0},
    {4340, 166, 14, 4378, "Wireframe PhongEdge", 0, nullptr, 0},
    {4340, 166, 25, 4762, "Wireframe Gouraud", 0, nullptr, 0},
    {4340, 166, 26, 4763, "Wirefram Phong", 0, nullptr, 0},
    {4209, 166, 20, 4379, "Speech Recognition", 0, nullptr, 0},
    {1004, 182, 1, 4225, "Align Left", 0, nullptr, 0},
    {1004, 182, 2, 4226, "Align Right", 0, nullptr, 0},
    {1004, 182, 3, 4227, "Align Top", 0, nullptr, 0},
    {1004, 182, 4, 4228, "Align Bottom", 0, nullptr, 0},
    {1004, 182, 5, 4229, "Align Center X", 0, nullptr, 0},
    {1004, 182, 6, 4230, "Align Center Y", 0, nullptr, 0},
    {1004, 182, 7, 4231, "Align To Grid", 0, nullptr, 0},
    {1004, 182, 8, 4232, "Distribute Y", 0, nullptr, 0},
    {1004, 182, 9, 4449, "Distribute X", 0, nullptr, 0},
};
// clang-format on
static_assert(sizeof kMenuCommands / sizeof kMenuCommands[0] == kShortcutMenuCommands);

// A null text gives an empty field, and a text that is too long is cut so that the closing zero
// still fits.
void CopyCut(char* field, size_t size, const char* text) {
    std::snprintf(field, size, "%s", text ? text : "");
}

// The text cut to one field's width, as the rows hold it.
std::string Cut(const char* text, size_t size) {
    std::string s = text ? text : "";
    // For a field of 60 bytes a text of 75 keeps its first 59. The size must be at least 1, as
    // size - 1 would wrap around at 0.
    if (s.size() > size - 1)
        s.resize(size - 1);
    return s;
}

// Orders names without regard to case for the letters a to z only and compares other bytes by
// value, so the order of the table doesn't depend on the locale.
int CompareNames(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // The bytes are taken as unsigned so that those above 127 sort behind the ASCII letters;
        // where char is signed they would come first.
        auto ca = static_cast<unsigned char>(*a);
        auto cb = static_cast<unsigned char>(*b);
        if (ca >= 'a' && ca <= 'z')
            ca = static_cast<unsigned char>(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z')
            cb = static_cast<unsigned char>(cb - 'a' + 'A');
        // The closing zero takes part in the comparison, so a name sorts before its own
        // extensions: "Set" comes before "Set Top".
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Reached only when both characters are equal, so a zero here ends both names and the loop
        // never reads past either.
        if (ca == 0)
            return 0;
    }
}

void RegisterPalette(const PopUpClass& palette) {
    int16_t id = palette.MenuId;
    int16_t item = 0;
    // A child palette's commands are filed under its parent: the parent's id, the parent's item
    // that links to the child, and the option as sub item. With parent 5 and linking item 3,
    // option 2 becomes (5, 3, 2). In a palette without parent, option 2 becomes (its own id, 2,
    // -1).
    const bool child = palette.ParentId != -1;
    if (child) {
        id = palette.ParentId;
        item = PopUp_FindLinkingItem(palette.ParentId, palette.MenuId);
    }
    // numopt sets the number of rows. The name and tip lists may be shorter, so each access is
    // checked and a missing entry adds nothing to the text.
    for (int16_t j = 0; j < palette.numopt; ++j) {
        const auto at = static_cast<size_t>(j);
        // No colon is added here, unlike for the menu commands; the palette's own texts must bring
        // the one that Shortcut_SplitDisplayName looks for.
        const std::string display =
            palette.Title + (at < palette.DisplayNames.size() ? palette.DisplayNames[at] : "");
        // A palette without command names gives all its options the same key name. Their display
        // names still keep the rows apart when they are registered.
        const std::string keyName =
            palette.CmdNames.empty()
                ? palette.Name
                : palette.Name + (at < palette.CmdNames.size() ? palette.CmdNames[at] : "");
        const std::string tip = at < palette.Tips.size() ? palette.Tips[at] : std::string();
        // Palette commands start without a key, so only a set or the manager gives them one.
        // BreakOnClick becomes the row's paletteTool, which decides the path that Shortcut_Execute
        // takes.
        Shortcut_Register(id, child ? item : j, child ? j : -1, palette.BreakOnClick, 0,
                          display.c_str(), keyName.c_str(), tip.c_str());
    }
}

// Runs a command through a menu bar's item; false when the bar has no such item (or none
// with a callback).
bool RunThroughBar(qenMenuBar* bar, int16_t id, int16_t item) {
    // Menu and item travel in one number: menu 130, item 4 is 130 * 256 + 4 = 33284. The sum is
    // computed as int, since it no longer fits the 16 bits of its parts.
    if (bar->RunItemCommand(id * 256 + item) != 0)
        return true;
    // Reached when the bar reports 0 for the command. Both paths return true, so Shortcut_Execute
    // doesn't go on to the second bar once the first one was attached.
    Menu_Commands().Run(id, item);
    return true;
}

}  // namespace

ShortcutTable* Shortcut_Table() { return gShortcutTable.get(); }

bool Shortcut_CreateTable() {
    // A second call keeps the existing table with its rows and keys. The allocation doesn't throw
    // when memory runs out but gives null, which the result reports as false.
    if (!gShortcutTable)
        gShortcutTable.reset(new (std::nothrow) ShortcutTable());
    return gShortcutTable != nullptr;
}

// Pointers obtained from Shortcut_Table before this call are no longer valid; later calls get
// null, and the functions here then do nothing.
void Shortcut_FreeTable() { gShortcutTable.reset(); }

// Adds a command or overwrites the row that already carries its name. The later registration wins,
// key included: since the menu commands follow the palettes, a menu command with a palette
// command's display name takes over that row.
void Shortcut_Register(int16_t id, int16_t item, int16_t subItem, int16_t paletteTool,
                       uint8_t key, const char* displayName, const char* keyName,
                       const char* description) {
    if (id == kRefusedId || !displayName || !*displayName)
        return;
    ShortcutTable* table = gShortcutTable.get();
    if (!table)
        return;
    // Rows hold their names cut to the fields, so the new name is compared in that form.
    const std::string display = Cut(displayName, kShortcutNameSize);
    // The count stands for "no row found" and is also the place where a new row is appended.
    int16_t index = table->count;
    for (int16_t r = 0; r < table->count; ++r) {
        const ShortcutEntry& row = table->rows[r];
        // Only the new display name is compared, against both names of each row; the new key name
        // plays no part. Two commands may therefore share a key name, as the two "Rotate Forward"
        // rows do, as long as their display names differ.
        if (display == row.keyName || display == row.displayName) {
            index = r;
            break;
        }
    }
    // Only an appended row can get here, because a row that was found lies below the count. A full
    // table therefore still accepts changes to the commands it holds.
    if (index >= kShortcutMaxRows) {
        LOGGER_Message(("The shortcut list is full (512 commands); \"" + display +
                        "\" gets no row.")
                           .c_str(),
                       __FILE__, __LINE__);
        return;
    }
    ShortcutEntry& row = table->rows[index];
    // The saved key is the one field left alone, as it belongs to the edit snapshot of
    // Shortcut_BeginEdit.
    row.key = key;
    row.id = id;
    row.item = item;
    row.subItem = subItem;
    row.paletteTool = paletteTool;
    CopyCut(row.displayName, sizeof row.displayName, display.c_str());
    // The key name is cut like the display name, so a longer one stands in Shortcuts.ini in its
    // cut form as well.
    CopyCut(row.keyName, sizeof row.keyName, keyName);
    CopyCut(row.description, sizeof row.description, description);
    // The count grows only for an appended row and only after its fields are filled.
    if (index == table->count)
        ++table->count;
}

// Rebuilds the list in a fixed order: palettes, menu commands, sort, then the blanking of unused
// rows. Keys changed since the last build are lost, because registration puts in the default keys;
// Shortcut_ReadSetSection applies the set's keys afterwards.
void Shortcut_RegisterPaletteCommands(int16_t clear) {
    ShortcutTable* table = gShortcutTable.get();
    if (!table)
        return;
    // Setting the count to 0 is enough to start anew, as the old rows are overwritten one by one.
    // Without clear, known commands are updated in place and new ones appended.
    if (clear)
        table->count = 0;
    // Slots without a palette give null and are passed over.
    for (int slot = 0; slot < kPopUpTableSlots; ++slot)
        if (const PopUpClass* palette = PopUpTable_At(slot))
            RegisterPalette(*palette);
    Shortcut_RegisterMenuCommands();
    // Sorting comes after both registrations and before the blanking, so the used rows stay at the
    // front without gaps.
    Shortcut_SortTable();
    // Rows past the count hold nothing: no stale name of an earlier, longer list stays there.
    for (int16_t r = table->count; r < kShortcutMaxRows; ++r)
        table->rows[r] = ShortcutEntry{};
}

void Shortcut_RegisterMenuCommands() {
    for (const MenuCommandRow& c : kMenuCommands) {
        // The colon put in here is what the manager later splits at: texts 4191 and 4194 form the
        // display name of the command whose key name is "Cut".
        const std::string display = Menu_Text(c.titleText) + ":" + Menu_Text(c.itemText);
        const std::string description =
            c.descriptionText ? Menu_Text(c.descriptionText)
                              : std::string(c.description ? c.description : "");
        // Sub item 0 and paletteTool 0 mark a menu command. Shortcut_Execute sends such rows to a
        // menu bar, and Shortcut_KeyOfCommand finds them only with sub item 0.
        Shortcut_Register(c.menu, c.item, 0, 0, static_cast<uint8_t>(c.key), display.c_str(),
                          c.keyName ? c.keyName : display.c_str(), description.c_str());
    }
}

void Shortcut_SortTable() {
    ShortcutTable* table = gShortcutTable.get();
    if (!table)
        return;
    // Sorts just the used rows and moves them whole, so key, saved key and ids stay with their
    // command. Row numbers taken before the sort may name another command afterwards. Names that
    // differ only in case count as equal, and their order among themselves is not fixed.
    std::sort(table->rows, table->rows + table->count,
              [](const ShortcutEntry& a, const ShortcutEntry& b) {
                  return CompareNames(a.displayName, b.displayName) < 0;
              });
}

void Shortcut_Execute(int16_t index) {
    ShortcutTable* table = gShortcutTable.get();
    // Unlike the walks of the manager, this tests against the count, so a blank row is never run.
    if (!table || index < 0 || index >= table->count)
        return;
    const ShortcutEntry& row = table->rows[index];
    // A row with paletteTool set doesn't run its command directly: it leaves the choice in the
    // application context, raises the break flag and makes the item current in its palette.
    if (row.paletteTool != 0) {
        if (gAppContext) {
            gAppContext->pendingPalette = row.id;
            gAppContext->pendingItem = row.item;
            // The field takes a byte, so the -1 of an item without sub item arrives as 255.
            gAppContext->pendingSubItem = static_cast<uint8_t>(row.subItem);
        }
        gBreakFlag = 1;
        // For a child palette the option is made current before the parent's item is shown, so
        // that the call below already finds the new choice.
        if (row.subItem != -1)
            PopUp_SetChildCurrentItem(row.id, row.item, row.subItem);
        PopUp_ShowCurrentItem(row.id, row.item);
        return;
    }
    // Only one bar is attached at a time; with none nothing runs.
    if (gMainMenuBar && gMainMenuBar->IsAttached() && RunThroughBar(gMainMenuBar, row.id, row.item))
        return;
    // Tried only when the main bar is missing or not attached.
    if (gAltMenuBar && gAltMenuBar->IsAttached())
        RunThroughBar(gAltMenuBar, row.id, row.item);
}
