// Dropped-file handles: generation-checked, owned by the platform layer until DragFinish.
#include "platform/w32/shell.h"

#include "platform/w32/handle_table.h"
#include "platform/w32/user.h"

#include <algorithm>
#include <cstring>

namespace w32 {
namespace {

// Keeps each drop as one record in a handle table. CreateDropHandle fills a record and answers its
// handle, the queries look it up again on every call, and DragFinish removes it. After that the
// queries answer 0 or FALSE.
struct DropObject {
    std::vector<std::string> files;
    POINT point;
    bool nonClient = false;
};

detail::HandleTable<DropObject, HDROP>& Drops() {
    // Allocated once and never deleted, so static objects destroyed at exit can't find it gone.
    static auto* table = new detail::HandleTable<DropObject, HDROP>();
    return *table;
}

}  // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    if (!IsWindow(hwnd))
        return;
    const LONG_PTR ex = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrA(hwnd, GWL_EXSTYLE,
                      accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~static_cast<LONG_PTR>(WS_EX_ACCEPTFILES)));
}

UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size) {
    DropObject* d = Drops().Get(drop);
    if (!d)
        return 0;
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(d->files.size());
    if (index >= d->files.size())
        return 0;
    const std::string& f = d->files[index];
    if (!buffer)
        return static_cast<UINT>(f.size());
    if (size == 0)
        return 0;
    // One byte is kept for the terminator: a 10-character name with size 5 copies and answers 4.
    // Size 0 had to leave earlier, since size - 1 would wrap to the largest UINT.
    const UINT n = std::min<UINT>(static_cast<UINT>(f.size()), size - 1);
    std::memcpy(buffer, f.data(), n);
    buffer[n] = 0;
    return n;
}

BOOL DragQueryPoint(HDROP drop, POINT* pt) {
    DropObject* d = Drops().Get(drop);
    if (!d || !pt)
        return FALSE;
    *pt = d->point;
    // FALSE for a non-client drop still leaves the point filled in.
    return d->nonClient ? FALSE : TRUE;
}

void DragFinish(HDROP drop) { Drops().Remove(drop); }

HDROP CreateDropHandle(const std::vector<std::string>& files, POINT clientPoint, bool nonClient) {
    auto d = std::make_unique<DropObject>();
    d->files = files;
    d->point = clientPoint;
    d->nonClient = nonClient;
    return Drops().Add(std::move(d));
}

}  // namespace w32
