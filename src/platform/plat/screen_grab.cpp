// The host screen's picture through Qt's screen grab (works on X11; Wayland gives nothing).
#include "platform/plat/screen_grab.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "platform/plat/host.h"

namespace plat {

// Grabs from Qt's primary screen, only on the xcb platform, and copies the result pixel by pixel
// into an Image. An empty or inverted rectangle, a headless host, a missing application or a
// failed grab gives a default Image.
Image GrabScreen(const w32::RECT& area) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0 || CurrentHost().IsHeadless() || !qApp)
        return Image();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::platformName() != QLatin1String("xcb"))
        return Image();
    const QImage grab =
        screen->grabWindow(0, area.left, area.top, w, h).toImage().convertToFormat(
            QImage::Format_RGB32);
    if (grab.isNull())
        return Image();
    Image out(grab.width(), grab.height());
    for (int y = 0; y < grab.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(grab.constScanLine(y));
        // The top byte is forced to opaque, so 0x00123456 is stored as 0xFF123456.
        for (int x = 0; x < grab.width(); ++x)
            out.SetPixel(x, y, 0xFF000000u | row[x]);
    }
    return out;
}

}  // namespace plat
