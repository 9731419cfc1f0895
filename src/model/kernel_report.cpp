// Kernel error reports: the once-only report of a failed kernel call with the entity's name and
// the owning feature in the text, the entity kept out of drawing and regeneration switched off
// while the box is open; the entity forms of the checks; and the reported kernel start.
#include "model/kernel_report.h"

#include "base/alert_sink.h"

#include <cstdio>
#include <string>

#include "base/detached_work.h"
#include "base/istring.h"
#include "base/run_state.h"
#include "base/text_utils.h"
#include "document/ent_data.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "model/body_entity.h"
#include "model/gei_entity.h"

namespace {

int16_t gReporting = 1;
// Set while a report box is open; GEI_ReportError drops a failure raised in that time instead of
// opening a second box.
int16_t gReportOpen = 0;

} // namespace

KernelRef GEI_FirstBlamedEdge(const KernelRef& blamed) {
    if (blamed.IsNull())
        return KernelRef();
    switch (blamed.kind) {
    case KernelKind::Edge:
        return blamed;
    case KernelKind::Face: {
        const std::vector<KernelRef> edges = KernelEdgesOfFace(blamed);
        return edges.empty() ? KernelRef() : edges.front();
    }
    case KernelKind::Body:
        // Edge indices count from 1, so the reference names the body's first edge. The count comes
        // first because a body may have no edges.
        return KernelCount(blamed.body, KernelKind::Edge) > 0
                   ? KernelRef{blamed.body, KernelKind::Edge, 1}
                   : KernelRef();
    default:
        return KernelRef();
    }
}

int16_t GEI_SetErrorReporting(int16_t flag) {
    gReporting = flag ? 1 : 0;
    // Hands back the argument, neither the previous setting nor the stored one: a flag of 5 stores
    // 1 and returns 5.
    return flag;
}

int16_t GEI_GetErrorReporting() {
    return gReporting;
}

void GEI_ComposeErrorText(const KernelResult& result, EntData* entity, const char* text,
                          char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0)
        return;
    // A given text replaces the kernel's message; the name of an entity is appended in either
    // case, within the same capacity.
    const std::string base = text ? std::string(text) : result.Message();
    StrCopyN(buffer, base.c_str(), static_cast<uint32_t>(capacity));
    KernelReport_AppendEntity(result, entity, buffer, capacity);
}

void GEI_ReportError(const KernelResult& result, EntData* entity, const char* text) {
    // Detached work reports nothing: the main thread does it again and reports there.
    if (InDetachedWork()) {
        // This comes before the reporting switch is read, so failed detached work is marked as
        // spoiled even with reporting off.
        SpoilDetachedWork();
        return;
    }
    if (!gReporting || gReportOpen)
        return;
    char message[256];
    GEI_ComposeErrorText(result, entity, text, message, static_cast<int32_t>(sizeof message));
    gReportOpen = 1;
    KernelReport_Show(message, entity);
    gReportOpen = 0;
}

void GEI_ReportText(uint32_t textId, EntData* entity) {
    IStringRef text(textId);
    // The failed result is there because GEI_ReportError takes one; the text passed along is what
    // gets shown in place of its message.
    GEI_ReportError(KernelResult::Failure(KERR_NOT_DONE), entity, text.Text());
}

void GEI_ReportFailure(const KernelResult& result) {
    if (!result.ok())
        GEI_ReportError(result, nullptr, nullptr);
}

void KernelReport_AppendEntity(const KernelResult& result, EntData* entity, char* buffer,
                               int32_t capacity) {
    if (entity == nullptr || buffer == nullptr || capacity <= 0)
        return;
    char name[256];
    const char* text = entity->GetName(name, static_cast<int32_t>(sizeof name));
    // With "Failed" in the buffer and an entity named Lid the text becomes "Failed:Lid"; a null
    // name adds the colon alone.
    StrCatN(buffer, ":", static_cast<uint32_t>(capacity));
    StrCatN(buffer, text ? text : "", static_cast<uint32_t>(capacity));
    if (entity->IsType(QEN_SOLID))
        if (auto* body = dynamic_cast<BodyEntity*>(entity))
            body->AppendBlamedFeatureName(result, buffer, capacity);
}

void KernelReport_Show(const char* text, EntData* entity) {
    uint8_t consumed = 0;
    if (entity) {
        // The old value is saved because the entity may be consumed already; writing a plain 0
        // afterwards would bring it back into drawing.
        consumed = entity->Header.consumed;
        entity->Header.consumed = 1;
    }
    gRunState.regenAllowed = 0;
    {
        IStringRef caption(1);
        AlertBox(3, text, caption.Text());
    }
    gRunState.regenAllowed = 1;
    if (entity)
        entity->Header.consumed = consumed;
}

int16_t GEI_CheckEntityOf(EntData* entity) {
    BodyData* kernel = GEI_GetEntity(entity);
    return kernel ? GEI_CheckEntity(kernel) : 0;
}

int16_t GEI_CheckEntityToLog(EntData* entity, int16_t* warnings, std::FILE* log) {
    // Cleared before the lookup, so the value is 0 also when there is no body to check.
    if (warnings)
        *warnings = 0;
    BodyData* kernel = GEI_GetEntity(entity);
    return kernel ? GEI_CheckEntityLog(kernel, warnings, log) : 0;
}

int16_t GEI_StartKernel() {
    KernelResult failure;
    const bool started = KernelStart(&failure);
    // Passes through the same gate as other reports, so with reporting off a failed start shows in
    // the return value alone.
    GEI_ReportFailure(failure);
    return started ? 1 : 0;
}
