// The journal's host in the program: what a played journal asks of the menus and the display.
#include "app/journal_host.h"

#include "display/repaint.h"
#include "menus/menu_bar.h"
#include "shell/journal.h"

namespace {

class ProgramJournalHost : public JournalHost {
public:
    bool RunMenuCommand(int32_t commandId) override {
        qenMenuBar* bar = qenMenuBar::Attached();
        return bar && bar->RunItemCommand(commandId);
    }
    void RepaintWindow(DrawWindow* record) override {
        if (record)
            DrawWindow_Repaint(record);
    }
};

}  // namespace

JournalHost& App_JournalHost() {
    static ProgramJournalHost host;
    return host;
}
