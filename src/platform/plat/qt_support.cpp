// The one GUI application of the process, made on demand (a QApplication, so the system
// dialogs and the printer set-up can use Qt's widgets).
#include "platform/plat/qt_support.h"

#include "platform/plat/folders.h"
#include "platform/plat/host.h"
#include "platform/plat/input_sync.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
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
    // A script driving the program under an X server is told when its input has been handled.
    InputSync_Install();
    // The desktop matches the windows to the installed entry (zandor.desktop) and shows the
    // program's icon: the theme's where the program is installed, else the tree's own copies.
    QGuiApplication::setDesktopFileName(QStringLiteral("zandor"));
    QIcon icon = QIcon::fromTheme(QStringLiteral("zandor"));
    if (icon.isNull()) {
        const QString tree = QString::fromStdString(ProgramFolder()) + QStringLiteral("../icons/hicolor/");
        for (const char* size : {"16x16", "32x32", "48x48", "256x256"}) {
            const QString file = tree + QLatin1String(size) + QStringLiteral("/apps/zandor.png");
            if (QFileInfo::exists(file))
                icon.addFile(file);
        }
    }
    if (!icon.isNull())
        QGuiApplication::setWindowIcon(icon);
}

}  // namespace plat
