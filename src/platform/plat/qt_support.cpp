// The one GUI application of the process, made on demand (a QApplication, so the system
// dialogs and the printer set-up can use Qt's widgets).
#include "platform/plat/qt_support.h"

#include "platform/plat/host.h"

#include <QApplication>
#include <cstdlib>

namespace plat {

void EnsureGuiApplication(bool offscreen) {
    if (QCoreApplication::instance())
        return;
    if (offscreen || !DisplayAvailable())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zandor";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends; Qt objects made later may rely on it at exit.
    new QApplication(argc, argv);
}

}  // namespace plat
