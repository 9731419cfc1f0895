// Qt's system dialogs for the live host, modal, while a 16 ms timer keeps the window
// system's paint and timer messages flowing.
#include "platform/plat/system_dialogs.h"

#include "platform/plat/host.h"
#include "platform/plat/qt_host.h"
#include "platform/plat/qt_support.h"
#include "platform/w32/user.h"

#include <QColorDialog>
#include <QDir>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWindow>

namespace plat {

bool ConfirmOverwrite(SystemDialogs& dialogs, w32::HWND owner, const FileDialogRequest& request,
                      const std::string& path);

namespace {

// Puts a dialog centred on a screen rectangle as it is shown, with the size it is shown at (a
// file dialog sizes itself when shown): centred on the program's main window, not where a
// system without a window manager puts it (the screen's corner).
class CentreOnShow : public QObject {
public:
    CentreOnShow(QDialog& dialog, const QRect& on) : dialog_(dialog), on_(on) {
        if (on_.isValid() && !on_.isEmpty())
            dialog_.installEventFilter(this);
    }
    ~CentreOnShow() override { dialog_.removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            const QSize size = dialog_.frameGeometry().size();
            dialog_.move(on_.center().x() - size.width() / 2,
                         on_.center().y() - size.height() / 2);
        }
        return false;
    }

private:
    QDialog& dialog_;
    QRect on_;
};

QRect ToQRect(const w32::RECT& r) {
    return r.right > r.left && r.bottom > r.top
               ? QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1))
               : QRect();
}

// Runs a dialog modally with the pump timer on, and keeps it above the owner's window, centred
// on `centreOn` (or, when that is empty, on the owner's top-level window).
int RunModal(QDialog& dialog, w32::HWND owner, const w32::RECT& centreOn = w32::RECT{0, 0, 0, 0}) {
    QTimer pump;
    pump.setInterval(16);
    QObject::connect(&pump, &QTimer::timeout, [] { PumpPaintAndTimers(); });
    pump.start();
    QRect on = ToQRect(centreOn);
    auto* host = dynamic_cast<QtHost*>(&CurrentHost());
    w32::HWND top = owner ? w32::GetAncestor(owner, 2 /* GA_ROOT */) : nullptr;
    if (host) {
        if (QWindow* parent = top ? host->WindowOf(top) : nullptr) {
            dialog.winId();
            if (QWindow* own = dialog.windowHandle())
                own->setTransientParent(parent);
            w32::RECT r{};
            if (on.isEmpty() && w32::GetWindowRect(top, &r))
                on = ToQRect(r);
        }
    }
    const CentreOnShow centred(dialog, on);
    const int result = dialog.exec();
    // The dialog had the keyboard, and the program's own windows never lost their activation
    // to it: the owner (else the active window) takes the keyboard back, which without a window
    // manager nobody hands on.
    if (host) {
        const w32::HWND back = top ? top : w32::GetActiveWindow();
        if (back && host->WindowOf(back))
            host->SurfaceActivated(back);
    }
    // The keys let go while the dialog held the keyboard never came to the program's windows
    // (Qt drops the input of the windows a modal dialog blocks): the window system takes its
    // key state afresh, with the modifiers the keyboard holds now.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    HostEvent back;
    back.kind = HostEvent::KeyboardBack;
    back.modifiers = ((held & Qt::ShiftModifier) ? kModShift : 0u) |
                     ((held & Qt::ControlModifier) ? kModCtrl : 0u) |
                     ((held & Qt::AltModifier) ? kModAlt : 0u);
    w32::InjectHostEvent(back);
    return result;
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace

QtDialogs& QtDialogs::Instance() {
    static auto* dialogs = new QtDialogs();
    return *dialogs;
}

int QtDialogs::MessageBox(w32::HWND owner, const std::string& text, const std::string& caption,
                          unsigned type) {
    EnsureGuiApplication(false);
    QMessageBox box;
    box.setWindowTitle(Q(caption));
    box.setText(Q(text));
    switch (type & 0xF0) {
    case 0x10: box.setIcon(QMessageBox::Critical); break;
    case 0x20: box.setIcon(QMessageBox::Question); break;
    case 0x30: box.setIcon(QMessageBox::Warning); break;
    case 0x40: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B { QMessageBox::StandardButton q; int id; };
    std::vector<B> buttons;
    switch (type & kMbTypeMask) {
    case kMbOkCancel: buttons = {{QMessageBox::Ok, kIdOk}, {QMessageBox::Cancel, kIdCancel}}; break;
    case kMbAbortRetryIgnore:
        buttons = {{QMessageBox::Abort, kIdAbort}, {QMessageBox::Retry, kIdRetry},
                   {QMessageBox::Ignore, kIdIgnore}};
        break;
    case kMbYesNoCancel:
        buttons = {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo},
                   {QMessageBox::Cancel, kIdCancel}};
        break;
    case kMbYesNo: buttons = {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}}; break;
    case kMbRetryCancel: buttons = {{QMessageBox::Retry, kIdRetry}, {QMessageBox::Cancel, kIdCancel}}; break;
    default: buttons = {{QMessageBox::Ok, kIdOk}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const B& b : buttons)
        set |= b.q;
    box.setStandardButtons(set);
    box.setDefaultButton(buttons.front().q);
    RunModal(box, owner);
    const auto clicked = box.standardButton(box.clickedButton());
    for (const B& b : buttons)
        if (b.q == clicked)
            return b.id;
    return MessageBoxCancelAnswer(type);
}

unsigned long long NativeWindowId(w32::HWND window) {
    auto* host = dynamic_cast<QtHost*>(&CurrentHost());
    w32::HWND top = window ? w32::GetAncestor(window, 2 /* GA_ROOT */) : nullptr;
    QWindow* native = host && top ? host->WindowOf(top) : nullptr;
    return native ? static_cast<unsigned long long>(native->winId()) : 0;
}

FileDialogResult QtDialogs::FileDialog(w32::HWND owner, const FileDialogRequest& request) {
    EnsureGuiApplication(false);
    QFileDialog dialog;
    dialog.setWindowTitle(Q(request.title));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // We ask about replacing ourselves, through the same dialogs the program scripts.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QStringList names;
    const std::vector<FileFilter> filters = ParseFileFilters(request.filters);
    for (const FileFilter& f : filters)
        names << Q(QtFilterText(f));
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        if (request.filterIndex >= 0 && request.filterIndex < names.size())
            dialog.selectNameFilter(names[request.filterIndex]);
    }
    if (!request.folder.empty())
        dialog.setDirectory(Q(request.folder));
    if (!request.fileName.empty())
        dialog.selectFile(Q(request.fileName));
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(Q(request.defaultExtension));
    if (!owner && request.nativeOwner) {
        dialog.winId();
        QWindow* parent = QWindow::fromWinId(static_cast<WId>(request.nativeOwner));
        if (QWindow* own = dialog.windowHandle(); own && parent)
            own->setTransientParent(parent);
    }
    // Files copied from other systems often carry upper-case extensions: patterns match
    // either case.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    for (;;) {
        if (RunModal(dialog, owner, request.centreOn) != QDialog::Accepted ||
            dialog.selectedFiles().isEmpty())
            return FileDialogResult{};
        FileDialogResult result;
        result.path = S(dialog.selectedFiles().front());
        result.filterIndex = std::max<int>(0, names.indexOf(dialog.selectedNameFilter()));
        if (ConfirmOverwrite(*this, owner, request, result.path)) {
            result.ok = true;
            return result;
        }
    }
}

bool QtDialogs::BrowseFolder(w32::HWND owner, const std::string& title,
                             const std::string& initial, std::string& folder) {
    EnsureGuiApplication(false);
    QFileDialog dialog;
    dialog.setWindowTitle(Q(title));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!initial.empty())
        dialog.setDirectory(Q(initial));
    if (RunModal(dialog, owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    folder = S(dialog.selectedFiles().front());
    return true;
}

bool QtDialogs::ChooseColor(w32::HWND owner, w32::COLORREF& color, CustomColors& custom) {
    EnsureGuiApplication(false);
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, QColor(w32::GetRValue(custom[i]), w32::GetGValue(custom[i]),
                                               w32::GetBValue(custom[i])));
    QColorDialog dialog(QColor(w32::GetRValue(color), w32::GetGValue(color), w32::GetBValue(color)));
    const bool ok = RunModal(dialog, owner) == QDialog::Accepted;
    for (int i = 0; i < 16; ++i) {
        const QColor c = QColorDialog::customColor(i);
        custom[i] = w32::RGB(c.red(), c.green(), c.blue());
    }
    if (!ok)
        return false;
    const QColor c = dialog.selectedColor();
    color = w32::RGB(c.red(), c.green(), c.blue());
    return true;
}

bool QtDialogs::PrintSetup(w32::HWND owner, PrintSettings& settings) {
    EnsureGuiApplication(false);
    QPrinter printer;
    if (!settings.printerName.empty())
        printer.setPrinterName(Q(settings.printerName));
    if (!settings.outputFile.empty())
        printer.setOutputFileName(Q(settings.outputFile));
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, settings.copies));
    QPrintDialog dialog(&printer);
    if (settings.maxPage > 0) {
        dialog.setMinMax(1, settings.maxPage);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    if (RunModal(dialog, owner) != QDialog::Accepted)
        return false;
    settings.fromPage = printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 0;
    settings.toPage = printer.printRange() == QPrinter::PageRange ? printer.toPage() : 0;
    settings.printerName = S(printer.printerName());
    settings.outputFile = S(printer.outputFileName());
    settings.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    settings.copies = printer.copyCount();
    return true;
}

}  // namespace plat
