// The one QGuiApplication of the process, made on demand.
#include "platform/plat/qt_support.h"

#include "platform/plat/host.h"

#include <QGuiApplication>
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
    new QGuiApplication(argc, argv);
}

}  // namespace plat
