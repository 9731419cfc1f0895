// The live host: frameless QWindows with backing stores showing the composed window pictures,
// and Qt's input events translated into the window system's input.
#include "platform/plat/qt_host.h"

#include "platform/plat/clock.h"
#include "platform/plat/event_log.h"
#include "platform/plat/frame_log.h"
#include "platform/plat/qt_support.h"
#include "platform/plat/snapshot.h"
#include "platform/w32/user.h"
#include "platform/w32/window_system.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <limits>

namespace plat {

namespace {

int VirtualKeyOf(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return w32::VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return w32::VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return w32::VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return w32::VK_RETURN;
    case Qt::Key_Shift: return w32::VK_SHIFT;
    case Qt::Key_Control: return w32::VK_CONTROL;
    case Qt::Key_Alt: return w32::VK_MENU;
    case Qt::Key_Pause: return w32::VK_PAUSE;
    case Qt::Key_CapsLock: return w32::VK_CAPITAL;
    case Qt::Key_Escape: return w32::VK_ESCAPE;
    case Qt::Key_Space: return w32::VK_SPACE;
    case Qt::Key_PageUp: return w32::VK_PRIOR;
    case Qt::Key_PageDown: return w32::VK_NEXT;
    case Qt::Key_End: return w32::VK_END;
    case Qt::Key_Home: return w32::VK_HOME;
    case Qt::Key_Left: return w32::VK_LEFT;
    case Qt::Key_Up: return w32::VK_UP;
    case Qt::Key_Right: return w32::VK_RIGHT;
    case Qt::Key_Down: return w32::VK_DOWN;
    case Qt::Key_Print: return w32::VK_SNAPSHOT;
    case Qt::Key_Insert: return w32::VK_INSERT;
    case Qt::Key_Delete: return w32::VK_DELETE;
    case Qt::Key_Help: return w32::VK_HELP;
    case Qt::Key_Meta: return w32::VK_LWIN;
    case Qt::Key_Menu: return w32::VK_APPS;
    case Qt::Key_NumLock: return w32::VK_NUMLOCK;
    case Qt::Key_ScrollLock: return w32::VK_SCROLL;
    case Qt::Key_Asterisk: return w32::VK_MULTIPLY;
    case Qt::Key_Plus: return w32::VK_OEM_PLUS;
    case Qt::Key_Minus: return w32::VK_OEM_MINUS;
    case Qt::Key_Comma: return w32::VK_OEM_COMMA;
    case Qt::Key_Period: return w32::VK_OEM_PERIOD;
    case Qt::Key_Slash: return w32::VK_OEM_2;
    case Qt::Key_Semicolon: return w32::VK_OEM_1;
    case Qt::Key_QuoteLeft: return w32::VK_OEM_3;
    // The US layout: [ and ] are VK_OEM_4 and VK_OEM_6.
    case Qt::Key_BracketLeft: return w32::VK_OEM_4;
    case Qt::Key_Backslash: return w32::VK_OEM_5;
    case Qt::Key_BracketRight: return w32::VK_OEM_6;
    case Qt::Key_Apostrophe: return w32::VK_OEM_7;
    case Qt::Key_Equal: return w32::VK_OEM_PLUS;
    default: return 0;
    }
}

MouseButton ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::None;
    }
}

w32::RECT ToRect(const QRect& r) {
    return w32::RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Qt leaves what a backing store's flush sends the X server in its connection's buffer until its
// event loop next runs: a frame followed by more work without input (the still picture drawn
// when a drag ends) would wait there. Sending it at once costs no round trip.
void SendToDisplayServer() {
    using Flush = int (*)(void*);
    static const Flush flush = []() -> Flush {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        void* lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        return lib ? reinterpret_cast<Flush>(dlsym(lib, "xcb_flush")) : nullptr;
    }();
    if (!flush)
        return;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* c = x11->connection())
            flush(c);
}

// Whether a window manager hands the keyboard out on the X server (it names _NET_ACTIVE_WINDOW
// among what it supports): then Qt's activation asks it to.
bool WindowManagerActivates(xcb_connection_t* c, xcb_window_t root) {
    static const char kSupported[] = "_NET_SUPPORTED";
    static const char kActive[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_cookie_t sc = xcb_intern_atom(c, 1, sizeof kSupported - 1, kSupported);
    xcb_intern_atom_cookie_t ac = xcb_intern_atom(c, 1, sizeof kActive - 1, kActive);
    xcb_intern_atom_reply_t* supported = xcb_intern_atom_reply(c, sc, nullptr);
    xcb_intern_atom_reply_t* active = xcb_intern_atom_reply(c, ac, nullptr);
    bool found = false;
    if (supported && active && supported->atom != XCB_ATOM_NONE && active->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, supported->atom, XCB_ATOM_ATOM, 0, 4096), nullptr);
        if (r) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            const int n = xcb_get_property_value_length(r) / static_cast<int>(sizeof(xcb_atom_t));
            for (int i = 0; i < n && !found; ++i)
                found = atoms[i] == active->atom;
            std::free(r);
        }
    }
    std::free(supported);
    std::free(active);
    return found;
}

// Without a window manager nobody hands the keyboard on when the window that had it goes (a
// closed message box, the companion's file dialog): the X server gives it to the root window,
// and Qt's own request for it, stamped with the time of the last event Qt saw, is older than
// that change and has no effect. The window then takes the keyboard at once, as a window
// manager would give it.
void TakeKeyboard(QWindow& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.isExposed())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (WindowManagerActivates(c, root))
        return;
    // Checked, so that a window the server no longer shows answers nothing but an error here.
    std::free(xcb_request_check(
        c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT,
                                       static_cast<xcb_window_t>(window.winId()),
                                       XCB_CURRENT_TIME)));
}

// Each of the program's windows on an X server gets a colormap of its own (of its visual, with
// the same colours). A picture of the whole screen taken while another program's window is up
// (xwd -root, a screen recorder) is put together a colormap at a time, each read from the
// lowest window holding it; the palettes and dialogs lying over the main window, sharing its
// colormap, were read from the main window, whose parts they cover are undefined (black).
// With one colormap each, every window is read from itself.
class OwnColormap {
public:
    void Give(QWindow& window) {
        if (given_ || QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        c_ = x11 ? x11->connection() : nullptr;
        if (!c_)
            return;
        given_ = true;
        const auto id = static_cast<xcb_window_t>(window.winId());
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, id), nullptr);
        if (!a)
            return;
        const xcb_visualid_t visual = a->visual;
        std::free(a);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        map_ = xcb_generate_id(c_);
        xcb_create_colormap(c_, XCB_COLORMAP_ALLOC_NONE, map_, root, visual);
        const uint32_t value = map_;
        xcb_change_window_attributes(c_, id, XCB_CW_COLORMAP, &value);
    }
    ~OwnColormap() {
        if (c_ && map_)
            xcb_free_colormap(c_, map_);
    }

private:
    bool given_ = false;
    xcb_connection_t* c_ = nullptr;
    xcb_colormap_t map_ = 0;
};

}  // namespace

class QtHostWindow : public QWindow {
public:
    explicit QtHostWindow(w32::HWND hwnd) : hwnd_(hwnd), store_(this) {
        setFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    // Composes what changed of the window (`changed`, in its coordinates; null: all of it)
    // straight into the backing store and shows that part; answers the whole picture shown
    // when `keep` asks for a copy.
    Image Flush(const QRegion* changed, bool keep) {
        if (!isExposed()) {
            stale_ = true;
            return Image();
        }
        w32::detail::Window* w = w32::detail::FindWin(hwnd_);
        if (!w)
            return Image();
        const QSize size(std::max<int>(0, w->rect.right - w->rect.left),
                         std::max<int>(0, w->rect.bottom - w->rect.top));
        if (size.isEmpty())
            return Image();
        const QRect all(QPoint(0, 0), size);
        if (store_.size() != size) {
            store_.resize(size);
            stale_ = true;
        }
        const QRegion region = (changed && !stale_) ? (*changed & all) : QRegion(all);
        if (region.isEmpty())
            return keep ? shown : Image();
        store_.beginPaint(region);
        auto* image = dynamic_cast<QImage*>(store_.paintDevice());
        const bool direct = image && image->depth() == 32 && image->size() == size &&
                            image->devicePixelRatio() == 1.0 &&
                            image->format() != QImage::Format_RGBA8888 &&
                            image->format() != QImage::Format_RGBX8888 &&
                            image->format() != QImage::Format_RGBA8888_Premultiplied;
        if (direct) {
            w32::detail::ComposeRegionInto(hwnd_, region, *image);
        } else {
            const QImage picture = w32::detail::ComposeWindowImage(hwnd_);
            QPainter p(store_.paintDevice());
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.setClipRegion(region);
            p.drawImage(0, 0, picture);
        }
        Image kept;
        if (keep)
            kept = direct ? FromQImage(*image) : SnapshotWindow(hwnd_);
        store_.endPaint();
        store_.flush(region);
        SendToDisplayServer();
        stale_ = false;
        return kept;
    }
    Image shown;

protected:
    void exposeEvent(QExposeEvent*) override { Flush(nullptr, false); }
    // A size given by the window system (the user or a window manager) reaches the window.
    void resizeEvent(QResizeEvent* e) override {
        HostEvent ev;
        ev.kind = HostEvent::Resize;
        ev.window = hwnd_;
        ev.x = e->size().width();
        ev.y = e->size().height();
        w32::InjectHostEvent(ev);
    }
    void mouseMoveEvent(QMouseEvent* e) override { Mouse(HostEvent::MouseMove, e); }
    void mousePressEvent(QMouseEvent* e) override { Mouse(HostEvent::MouseDown, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(HostEvent::MouseUp, e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // A window of its own hears the second press of a double click as a press and then
        // once more as the double click: the press is passed on, and our own double-click rule
        // decides what it is; the double click is not a third press.
        e->accept();
    }
    void wheelEvent(QWheelEvent* e) override {
        HostEvent ev;
        ev.kind = HostEvent::Wheel;
        const QPoint g = e->globalPosition().toPoint();
        ev.x = g.x();
        ev.y = g.y();
        ev.wheelDelta = e->angleDelta().y();
        w32::InjectHostEvent(ev);
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override { Key(HostEvent::KeyDown, e); }
    void keyReleaseEvent(QKeyEvent* e) override { Key(HostEvent::KeyUp, e); }
    void focusInEvent(QFocusEvent*) override {
        HostEvent ev;
        ev.kind = HostEvent::AppActive;
        ev.window = hwnd_;
        w32::InjectHostEvent(ev);
    }
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::Close: {
            e->ignore();
            HostEvent ev;
            ev.kind = HostEvent::Close;
            ev.window = hwnd_;
            w32::InjectHostEvent(ev);
            return true;
        }
        case QEvent::Leave: {
            HostEvent ev;
            ev.kind = HostEvent::PointerLeft;
            ev.window = hwnd_;
            w32::InjectHostEvent(ev);
            return QWindow::event(e);
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* d = static_cast<QDropEvent*>(e);
            if (d->mimeData() && d->mimeData()->hasUrls())
                d->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            HostEvent ev;
            ev.kind = HostEvent::Drop;
            const QPoint g = mapToGlobal(d->position().toPoint());
            ev.x = g.x();
            ev.y = g.y();
            if (d->mimeData())
                for (const QUrl& u : d->mimeData()->urls())
                    if (u.isLocalFile())
                        ev.files.push_back(u.toLocalFile().toStdString());
            d->acceptProposedAction();
            w32::InjectHostEvent(ev);
            return true;
        }
        default: return QWindow::event(e);
        }
    }

private:
    void Mouse(HostEvent::Kind kind, QMouseEvent* e) {
        HostEvent ev;
        ev.kind = kind;
        const QPoint g = e->globalPosition().toPoint();
        ev.x = g.x();
        ev.y = g.y();
        ev.button = kind == HostEvent::MouseMove ? MouseButton::None : ButtonOf(e->button());
        if (kind != HostEvent::MouseMove && ev.button == MouseButton::None)
            return;
        w32::InjectHostEvent(ev);
        e->accept();
    }
    void Key(HostEvent::Kind kind, QKeyEvent* e) {
        HostEvent ev;
        ev.kind = kind;
        ev.vk = VirtualKeyOf(e->key());
        ev.scanCode = e->nativeScanCode() >= 8 ? e->nativeScanCode() - 8 : 0;
        ev.autoRepeat = e->isAutoRepeat();
        ev.extended = (e->modifiers() & Qt::KeypadModifier) != 0;
        if (kind == HostEvent::KeyDown) {
            const QString text = e->text();
            if (!text.isEmpty() && text[0].isPrint())
                ev.text = text.toStdString();
        }
        if (ev.vk == 0 && ev.text.empty())
            return;
        w32::InjectHostEvent(ev);
        e->accept();
    }

public:
    OwnColormap colormap;

private:
    w32::HWND hwnd_;
    QBackingStore store_;
    // The store does not hold the window's picture (never painted, resized, or hidden when a
    // change came): the next flush paints all of it.
    bool stale_ = true;
};

QtHost::QtHost() {
    EnsureGuiApplication(false);
    // The program's side of the file dialogs' trace, beside the companion's.
    EventLog_Install("ZD_FILEDIALOG_LOG");
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp,
                     [](Qt::ApplicationState state) {
                         if (state != Qt::ApplicationActive) {
                             HostEvent ev;
                             ev.kind = HostEvent::AppInactive;
                             w32::InjectHostEvent(ev);
                         }
                     });
    // Screens coming, going or changing tell every top-level window.
    auto displayChanged = [] {
        w32::EnumWindows(
            [](w32::HWND h, w32::LPARAM) -> w32::BOOL {
                w32::PostMessageA(h, w32::WM_DISPLAYCHANGE, 32, 0);
                return w32::TRUE;
            },
            0);
    };
    QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, displayChanged);
    QObject::connect(qApp, &QGuiApplication::screenRemoved, qApp, displayChanged);
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, qApp, displayChanged);
}

QtHost::~QtHost() = default;

void QtHost::SurfaceCreated(w32::HWND hwnd, const w32::RECT& rect) {
    auto w = std::make_unique<QtHostWindow>(hwnd);
    w->setGeometry(QRect(rect.left, rect.top, std::max<int>(1, rect.right - rect.left),
                         std::max<int>(1, rect.bottom - rect.top)));
    const w32::LONG_PTR ex = w32::GetWindowLongPtrA(hwnd, w32::GWL_EXSTYLE);
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (ex & w32::WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    if (ex & w32::WS_EX_NOACTIVATE)
        flags |= Qt::WindowDoesNotAcceptFocus;
    const w32::HWND owner = w32::GetWindow(hwnd, w32::GW_OWNER);
    if (owner && windows_.count(owner)) {
        flags |= Qt::Tool;
        w->setTransientParent(windows_[owner].get());
    }
    w->setFlags(flags);
    windows_[hwnd] = std::move(w);
}

void QtHost::SurfaceDestroyed(w32::HWND hwnd) {
    windows_.erase(hwnd);
    lastPresented_.erase(hwnd);
}

void QtHost::SurfaceShown(w32::HWND hwnd, bool shown) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end())
        return;
    it->second->setVisible(shown);
    if (!shown)
        return;
    it->second->colormap.Give(*it->second);
    // A window mapped again keeps the place it had in the window system's stack, and windows
    // raised while it was hidden (its owner, say) lie over it there: it and the shown windows
    // the window list keeps in front of it are raised in that order (a palette's pop-out shown
    // again comes back above the frame).
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        it->second->raise();
        for (w32::HWND h = w32::GetWindow(hwnd, w32::GW_HWNDPREV); h;
             h = w32::GetWindow(h, w32::GW_HWNDPREV)) {
            auto front = windows_.find(h);
            if (front != windows_.end() && front->second->isVisible())
                front->second->raise();
        }
    }
    RaiseOwnedWindows(hwnd);
}

// Windows owned by a window (palettes, tips) stay above it, with or without a window manager:
// a window mapped or raised after the palettes it owns would otherwise cover them.
void QtHost::RaiseOwnedWindows(w32::HWND owner) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    for (auto& [owned, window] : windows_)
        if (owned != owner && window->isVisible() && w32::GetWindow(owned, w32::GW_OWNER) == owner)
            window->raise();
}

void QtHost::SurfaceMoved(w32::HWND hwnd, const w32::RECT& rect) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end())
        return;
    it->second->setGeometry(QRect(rect.left, rect.top, std::max<int>(1, rect.right - rect.left),
                                  std::max<int>(1, rect.bottom - rect.top)));
}

void QtHost::SurfaceActivated(w32::HWND hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end())
        return;
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        it->second->raise();
        RaiseOwnedWindows(hwnd);
    }
    EventLog("activates its window " + std::to_string(it->second->winId()) +
             (it->second->isExposed() ? "" : " (not exposed)"));
    it->second->requestActivate();
    TakeKeyboard(*it->second);
}

void QtHost::Present(w32::HWND hwnd, const std::vector<w32::RECT>& changed) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end())
        return;
    ++presents_;
    // The window system's title names the window for the desktop (task bar, window manager).
    const QString title = QString::fromStdString(w32::WindowText(hwnd));
    if (it->second->title() != title)
        it->second->setTitle(title);
    QRegion region;
    for (const w32::RECT& r : changed)
        region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    lastPresented_[hwnd] = changed;
    Image picture = it->second->Flush(&region, keepShown_);
    LogFrameEvent(FrameEvent::Present);
    if (keepShown_)
        it->second->shown = std::move(picture);
}

void QtHost::CursorChanged(w32::HCURSOR cursor) {
    QCursor c(Qt::ArrowCursor);
    if (!cursor) {
        c = QCursor(Qt::BlankCursor);
    } else if (w32::detail::CursorObject* obj = w32::detail::FindCursorObject(cursor)) {
        if (!obj->picture.isNull()) {
            c = QCursor(QPixmap::fromImage(obj->picture), obj->hotX, obj->hotY);
        } else {
            switch (obj->id) {
            case w32::IDC_IBEAM: c = QCursor(Qt::IBeamCursor); break;
            case w32::IDC_WAIT: c = QCursor(Qt::WaitCursor); break;
            case w32::IDC_CROSS: c = QCursor(Qt::CrossCursor); break;
            case w32::IDC_UPARROW: c = QCursor(Qt::UpArrowCursor); break;
            case w32::IDC_SIZENWSE: c = QCursor(Qt::SizeFDiagCursor); break;
            case w32::IDC_SIZENESW: c = QCursor(Qt::SizeBDiagCursor); break;
            case w32::IDC_SIZEWE: c = QCursor(Qt::SizeHorCursor); break;
            case w32::IDC_SIZENS: c = QCursor(Qt::SizeVerCursor); break;
            case w32::IDC_SIZEALL: c = QCursor(Qt::SizeAllCursor); break;
            case w32::IDC_NO: c = QCursor(Qt::ForbiddenCursor); break;
            case w32::IDC_HAND: c = QCursor(Qt::PointingHandCursor); break;
            case w32::IDC_APPSTARTING: c = QCursor(Qt::BusyCursor); break;
            case w32::IDC_HELP: c = QCursor(Qt::WhatsThisCursor); break;
            default: break;
            }
        }
    }
    for (auto& [h, w] : windows_)
        w->setCursor(c);
}

void QtHost::SetMouseGrab(w32::HWND hwnd, bool grab) {
    auto it = windows_.find(hwnd);
    if (it != windows_.end())
        it->second->setMouseGrabEnabled(grab);
}

void QtHost::Beep() {}

w32::RECT QtHost::ScreenRect() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? ToRect(s->virtualGeometry()) : Host::ScreenRect();
}

w32::RECT QtHost::WorkArea() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? ToRect(s->availableGeometry()) : Host::WorkArea();
}

int QtHost::Dpi() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? std::max(72, static_cast<int>(s->logicalDotsPerInch() + 0.5)) : 96;
}

int QtHost::MonitorCount() const {
    return std::max(1, static_cast<int>(QGuiApplication::screens().size()));
}

void QtHost::PollEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtHost::WaitForEvents(uint64_t deadlineMs) {
    QTimer wake;
    wake.setSingleShot(true);
    if (deadlineMs != std::numeric_limits<uint64_t>::max()) {
        const uint64_t now = NowMs();
        wake.start(static_cast<int>(deadlineMs > now ? std::min<uint64_t>(deadlineMs - now, 60000) : 0));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

QWindow* QtHost::WindowOf(w32::HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<w32::RECT> QtHost::LastPresented(w32::HWND hwnd) const {
    auto it = lastPresented_.find(hwnd);
    return it == lastPresented_.end() ? std::vector<w32::RECT>() : it->second;
}

Image QtHost::ShownPicture(w32::HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? Image() : it->second->shown;
}

}  // namespace plat
