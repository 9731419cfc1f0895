// The clipboard over QClipboard: bitmaps in and out as pictures.
#include "platform/w32/clipboard.h"

#include "platform/plat/qt_support.h"
#include "platform/w32/gdi.h"
#include "platform/w32/gdi_internal.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace plat {

// Moves pictures and text between the program and the system clipboard, and lays the open, use,
// close protocol of the Windows calls over it. The plat functions work at any time, while the w32
// data calls need OpenClipboard first and fail without it. A bitmap given out by GetClipboardData
// is kept in gHanded and deleted when the clipboard is closed, emptied, reset or read again. Each
// path to QClipboard first calls EnsureGuiApplication.
void SetClipboardImage(const Image& image) {
    EnsureGuiApplication(true);
    QGuiApplication::clipboard()->setImage(ToQImage(image));
}

void SetClipboardText(const std::string& text) {
    EnsureGuiApplication(true);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool GetClipboardText(std::string& text) {
    EnsureGuiApplication(true);
    const QString q = QGuiApplication::clipboard()->text();
    // Tests for null and not for empty, so an empty but non-null string is still handed over as
    // text.
    if (q.isNull())
        return false;
    text = q.toStdString();
    return true;
}

// Both limits apply: 16384 x 4096 is exactly 2^26 pixels and is taken, 16384 x 4097 is not.
// `image` is written only on success.
bool GetClipboardImage(Image& image) {
    EnsureGuiApplication(true);
    const QImage q = QGuiApplication::clipboard()->image();
    // Another program's picture of any size may be there: too large a one is not taken.
    if (q.isNull() || q.width() > kMaxClipboardSide || q.height() > kMaxClipboardSide ||
        int64_t{q.width()} * q.height() > kMaxClipboardPixels)
        return false;
    image = FromQImage(q.convertToFormat(QImage::Format_RGB32));
    return true;
}

}  // namespace plat

namespace w32 {
namespace {

bool gOpen = false;
HBITMAP gHanded = nullptr;  // the bitmap GetClipboardData handed out, until closed

void DropHanded() {
    if (gHanded)
        DeleteObject(gHanded);
    gHanded = nullptr;
}

}  // namespace

BOOL OpenClipboard(HWND) {
    // Opening does not nest: a second call fails until CloseClipboard has run.
    if (gOpen)
        return FALSE;
    gOpen = true;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!gOpen)
        return FALSE;
    DropHanded();
    gOpen = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!gOpen)
        return FALSE;
    DropHanded();
    plat::EnsureGuiApplication(true);
    QGuiApplication::clipboard()->clear();
    return TRUE;
}

HBITMAP SetClipboardData(UINT format, HBITMAP bitmap) {
    if (!gOpen || format != CF_BITMAP)
        return nullptr;
    detail::GdiObject* o = detail::FindObject(bitmap);
    if (!o || o->type != OBJ_BITMAP || o->image.isNull())
        return nullptr;
    plat::EnsureGuiApplication(true);
    QGuiApplication::clipboard()->setImage(o->image.convertToFormat(QImage::Format_RGB32));
    // A bitmap still selected into a device context is not deleted here, since that context is
    // drawing on it.
    if (!o->selectedInto)
        DeleteObject(bitmap);
    return bitmap;
}

HBITMAP GetClipboardData(UINT format) {
    if (!gOpen || format != CF_BITMAP)
        return nullptr;
    plat::Image image;
    if (!plat::GetClipboardImage(image))
        return nullptr;
    // Dropped only once the new picture has been read, so a failed call leaves the earlier handle
    // valid and a successful one ends it.
    DropHanded();
    gHanded = CreateBitmap(image.Width(), image.Height(), 1, 32, nullptr);
    if (detail::GdiObject* o = detail::FindObject(gHanded))
        o->image = plat::ToQImage(image).convertToFormat(QImage::Format_RGB32);
    return gHanded;
}

// Works without opening the clipboard. It asks only whether a picture is offered, so
// GetClipboardData can still give null for one over the size limits.
BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_BITMAP)
        return FALSE;
    plat::EnsureGuiApplication(true);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasImage() ? TRUE : FALSE;
}

// Unlike EmptyClipboard it does not need the clipboard to be open.
void ResetClipboard() {
    DropHanded();
    gOpen = false;
    plat::EnsureGuiApplication(true);
    QGuiApplication::clipboard()->clear();
}

}  // namespace w32
