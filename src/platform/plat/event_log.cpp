// The event trace (event_log.h): a Qt event filter on the application for the widgets' side
// (keys, focus, activation, windows shown and hidden) and a native filter for what the X server
// sent (keys with their window, focus changes with their kind, maps and unmaps).
#include "platform/plat/event_log.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unistd.h>

namespace plat {

namespace {

FILE* gFile = nullptr;
std::mutex gMutex;

std::string Name(const QObject* o) {
    if (!o)
        return "-";
    std::string name = o->metaObject()->className();
    if (!o->objectName().isEmpty()) {
        name += '#';
        name += o->objectName().toStdString();
    }
    if (const auto* w = qobject_cast<const QWidget*>(o); w && w->isWindow()) {
        name += '[';
        name += w->windowTitle().toStdString();
        name += ']';
    }
    return name;
}

const char* FocusDetail(uint8_t d) {
    static const char* names[] = {"Ancestor", "Virtual", "Inferior", "Nonlinear",
                                  "NonlinearVirtual", "Pointer", "PointerRoot", "None"};
    return d < 8 ? names[d] : "?";
}

const char* FocusMode(uint8_t m) {
    static const char* names[] = {"Normal", "Grab", "Ungrab", "WhileGrabbed"};
    return m < 4 ? names[m] : "?";
}

class Widgets : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        char line[160];
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            // A key goes first to the window, then to the focus widget and its parents.
            const auto* k = static_cast<const QKeyEvent*>(event);
            const char* kind = event->type() == QEvent::KeyPress     ? "key press"
                               : event->type() == QEvent::KeyRelease ? "key release"
                                                                     : "shortcut override";
            std::snprintf(line, sizeof line, "%s 0x%x '%s'%s to ", kind, k->key(),
                          k->text().toStdString().c_str(), k->isAutoRepeat() ? " (repeat)" : "");
            EventLog(std::string(line).append(Name(watched)));
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (qobject_cast<QWidget*>(watched))
                EventLog(std::string(event->type() == QEvent::FocusIn ? "focus in " : "focus out ")
                             .append(Name(watched)));
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (const auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                EventLog(std::string(event->type() == QEvent::WindowActivate ? "activated "
                                                                              : "deactivated ")
                             .append(Name(watched)));
            break;
        case QEvent::Show:
        case QEvent::Hide:
            if (const auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                EventLog(std::string(event->type() == QEvent::Show ? "shown " : "hidden ")
                             .append(Name(watched))
                             .append(w->windowType() == Qt::Popup ? " (popup)" : ""));
            break;
        default: break;
        }
        return false;
    }
};

class Native : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !message)
            return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        char line[160] = "";
        switch (ev->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(ev);
            std::snprintf(line, sizeof line, "x %s code %u window 0x%x time %u",
                          (ev->response_type & 0x7f) == XCB_KEY_PRESS ? "key press" : "key release",
                          k->detail, k->event, k->time);
            break;
        }
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(ev);
            std::snprintf(line, sizeof line, "x focus %s window 0x%x detail %s mode %s",
                          (ev->response_type & 0x7f) == XCB_FOCUS_IN ? "in" : "out", f->event,
                          FocusDetail(f->detail), FocusMode(f->mode));
            break;
        }
        case XCB_MAP_NOTIFY:
            std::snprintf(line, sizeof line, "x mapped window 0x%x",
                          reinterpret_cast<const xcb_map_notify_event_t*>(ev)->window);
            break;
        case XCB_UNMAP_NOTIFY:
            std::snprintf(line, sizeof line, "x unmapped window 0x%x",
                          reinterpret_cast<const xcb_unmap_notify_event_t*>(ev)->window);
            break;
        default: return false;
        }
        EventLog(line);
        return false;
    }
};

}  // namespace

bool EventLog_Install(const char* variable) {
    if (gFile || !QCoreApplication::instance())
        return gFile != nullptr;
    const char* path = variable ? std::getenv(variable) : nullptr;
    if (!path || !*path)
        return false;
    gFile = std::fopen(path, "a");
    if (!gFile) {
        std::fprintf(stderr, "the event trace %s cannot be written\n", path);
        return false;
    }
    auto* app = QCoreApplication::instance();
    app->installEventFilter(new Widgets());        // live as long as the process
    app->installNativeEventFilter(new Native());
    if (auto* gui = qobject_cast<QGuiApplication*>(app))
        QObject::connect(gui, &QGuiApplication::focusWindowChanged, [](QWindow* w) {
            char line[96];
            std::snprintf(line, sizeof line, "focus window 0x%llx ",
                          w ? static_cast<unsigned long long>(w->winId()) : 0ULL);
            EventLog(std::string(line).append(w ? w->title().toStdString() : std::string("(none)")));
        });
    EventLog("trace begins");
    return true;
}

void EventLog(const std::string& line) {
    if (!gFile)
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(gFile, "%lld.%03ld %s[%d] %s\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec / 1000000, program_invocation_short_name, static_cast<int>(getpid()),
                 line.c_str());
    std::fflush(gFile);
}

}  // namespace plat
