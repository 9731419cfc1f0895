// The animation menu.
#include "app/menu_animation.h"

#include "app/menu_bars.h"
#include "files/movie_writer.h"

qenMenu* Menu_Build202() {
    qenMenu* menu = Menu_NewMenu(202, 2099);
    // Asked without loading FFmpeg, which the first movie does.
    const bool movies = QtMovie_IsInstalled() != 0;
    if (!movies) {
        Menu_AppendRows(menu, {{1, 4426}});
    } else {
        // The separator takes number 6; Static (14) stands between Paths and Object VR.
        Menu_AppendRows(menu, {{1, 2100}, {2, 2101}, {3, 2102}, {14, 5430}, {4, 2103},
                               {5, 2104}, kMenuSeparatorRow, {7, 4423}, {8, 4424}, {9, 4425}});
        // Stop (item 8, the ninth entry) waits for a recording.
        menu->EnableNativeItem(9, 0);
    }
    // The event journal: record, stop (greyed until a journal records or plays) and play.
    Menu_AppendRows(menu, {kMenuSeparatorRow, {11, 4427}, {12, 4428}, {13, 4429}});
    menu->EnableNativeItem(movies ? 13 : 4, 0);
    return menu;
}
