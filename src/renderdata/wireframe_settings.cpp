// The wireframe settings' document record and the model's records.
#include "renderdata/wireframe_settings.h"
#include "document/document.h"
#include "renderdata/render_props_records.h"
#include "renderdata/render_utils.h"

#include <memory>

#include "document/doc_read_flags.h"
#include "document/stream/document_stream.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/sun_settings.h"

namespace {

constexpr int16_t kRecordVersion = 4;
constexpr int16_t kWireframeMenuItem = 15;

std::unique_ptr<WireframeSettings> gModelWireframe;

}  // namespace

void WireframeSettings::Write(DocumentStream* s, uint8_t t) const {
    STRM_WriteShort(s, t, kRecordVersion);
    STRM_WriteByte(s, t, _is_on ? 1 : 0);
    STRM_WriteByte(s, t, wireframe_is_on ? 1 : 0);
    STRM_WriteByte(s, t, use_common_line_weight ? 1 : 0);
    STRM_WriteFloat(s, t, common_line_weight);
    STRM_WriteByte(s, t, use_common_line_colour ? 1 : 0);
    common_line_colour.Write(s, t);
    STRM_WriteByte(s, t, shadow_cast ? 1 : 0);
    STRM_WriteByte(s, t, shadow_receive ? 1 : 0);
    STRM_WriteByte(s, t, edges_is_on ? 1 : 0);
    edges_colour.Write(s, t);
    STRM_WriteByte(s, t, visible_edges ? 1 : 0);
    STRM_WriteByte(s, t, silhouette_edges ? 1 : 0);
    STRM_WriteByte(s, t, hidden_edges ? 1 : 0);
    STRM_WriteFloat(s, t, edges_line_weight);
}

int16_t WireframeSettings::Read(DocumentStream* s, uint8_t t) {
    if (!s)
        return 100;
    WireframeSettings r = *this;
    const int16_t version = STRM_ReadShort(s, t);
    const bool hasOn = version >= 3 || gDocIsVersion805or806;
    if (hasOn)
        r._is_on = STRM_ReadByte(s, t) ? 1 : 0;
    r.wireframe_is_on = STRM_ReadByte(s, t) ? 1 : 0;
    r.use_common_line_weight = STRM_ReadByte(s, t) ? 1 : 0;
    r.common_line_weight = STRM_ReadFloat(s, t);
    r.use_common_line_colour = STRM_ReadByte(s, t) ? 1 : 0;
    r.common_line_colour.Read(s, t);
    r.shadow_cast = STRM_ReadByte(s, t) ? 1 : 0;
    r.shadow_receive = STRM_ReadByte(s, t) ? 1 : 0;
    if (version >= 2) {
        r.edges_is_on = STRM_ReadByte(s, t) ? 1 : 0;
        r.edges_colour.Read(s, t);
        r.visible_edges = STRM_ReadByte(s, t) ? 1 : 0;
        r.silhouette_edges = STRM_ReadByte(s, t) ? 1 : 0;
        r.hidden_edges = STRM_ReadByte(s, t) ? 1 : 0;
    }
    if (version >= kRecordVersion)
        r.edges_line_weight = STRM_ReadFloat(s, t);
    if (s->LastReadFailed())
        return 100;
    *this = r;
    if (hasOn)
        RENDER_UiHooks().CheckRenderMenuItem(kWireframeMenuItem, _is_on);
    return version < kRecordVersion ? version : 0;
}



WireframeSettings* RENU_GetModelWireframeSettings(int16_t create) {
    if (RENU_DocumentHoldsModelSettings())
        return RENDERPROPS_WireframeOf(RENU_GetModelSettings(ModelSettingsKind::Wireframe, create));
    if (!gModelWireframe && create)
        gModelWireframe = std::make_unique<WireframeSettings>();
    return gModelWireframe.get();
}

void RENU_ResetModelRenderSettings() {
    gModelWireframe.reset();
    RENU_ForgetModelSettings(ModelSettingsKind::Wireframe);
    RENU_ResetModelEnvMapSettings();
    RENU_ResetModelSunSettings();
}
