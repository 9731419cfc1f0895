// The input marks of a driving script (input_sync.h): a native event filter notes each change of
// the root window's _ZD_INPUT_SYNC property; the mark noted is written out the next time the
// event loop is about to wait, which is after the input that came before it was handled (the
// program's own loop waits only with its queue empty and its windows painted).
#include "platform/plat/input_sync.h"

#include "platform/plat/event_log.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {

namespace {

const char kAtomName[] = "_ZD_INPUT_SYNC";

class SyncFilter : public QAbstractNativeEventFilter {
public:
    SyncFilter(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom, std::string file)
        : c_(c), root_(root), atom_(atom), file_(std::move(file)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !message)
            return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
        if (p->window != root_ || p->atom != atom_ || p->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, root_, atom_, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
        if (r) {
            const int n = xcb_get_property_value_length(r);
            if (n > 0) {
                pending_.assign(static_cast<const char*>(xcb_get_property_value(r)),
                                static_cast<size_t>(n));
                EventLog("mark " + pending_ + " seen");
            }
            std::free(r);
        }
        return false;
    }

    // The loop is about to wait: everything before the last mark has been handled.
    void AboutToWait() {
        if (pending_.empty() || pending_ == written_)
            return;
        const std::string temp = file_ + ".part";
        if (FILE* f = std::fopen(temp.c_str(), "wb")) {
            const bool ok = std::fwrite(pending_.data(), 1, pending_.size(), f) == pending_.size();
            if (std::fclose(f) == 0 && ok && std::rename(temp.c_str(), file_.c_str()) == 0) {
                written_ = pending_;
                EventLog("mark " + written_ + " written (idle)");
                return;
            }
        }
        std::fprintf(stderr, "zandor: the input mark could not be written to %s (%s)\n",
                     file_.c_str(), std::strerror(errno));
        written_ = pending_;  // one message a mark
    }

    const std::string& File() const { return file_; }

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t atom_;
    std::string file_;
    std::string pending_;
    std::string written_;
};

SyncFilter* gFilter = nullptr;

}  // namespace

void InputSync_Install() {
    if (gFilter || !QCoreApplication::instance())
        return;
    const char* base = std::getenv("ZD_INPUT_SYNC_FILE");
    if (!base || !*base || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(kAtomName)), kAtomName), nullptr);
    if (!a)
        return;
    const xcb_atom_t atom = a->atom;
    std::free(a);
    // Property changes of the root window reach this connection besides what Qt asked for.
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (xcb_get_window_attributes_reply_t* attrs =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr)) {
        mask |= attrs->your_event_mask;
        std::free(attrs);
    }
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    std::string file = std::string(base) + "." + program_invocation_short_name;
    gFilter = new SyncFilter(c, root, atom, std::move(file));  // lives as long as the program
    QCoreApplication::instance()->installNativeEventFilter(gFilter);
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [] { gFilter->AboutToWait(); });
}

std::string InputSync_File() { return gFilter ? gFilter->File() : std::string(); }

}  // namespace plat
