// The model's environment-map, sun and wireframe records as the model render properties hold
// them: each record class kept in a holder that reads, writes and copies it.
#pragma once

#include "renderdata/env_map_settings.h"
#include "renderdata/render_props.h"
#include "renderdata/sun_settings.h"
#include "renderdata/wireframe_settings.h"

template <typename T>
class HeldSettings : public ModelSettingsRecord {
public:
    HeldSettings() = default;
    explicit HeldSettings(const T& v) : value(v) {}
    int16_t WriteRecord(DocumentStream* s, uint8_t type, int32_t documentVersion) override;
    int16_t ReadRecord(DocumentStream* s, uint8_t type) override;
    std::unique_ptr<ModelSettingsRecord> Clone() const override {
        return std::make_unique<HeldSettings<T>>(value);
    }
    T value;
};

// The record a model render-properties holder keeps; null for another kind of holder.
EnvMapSettings* RENDERPROPS_EnvMapOf(ModelSettingsRecord* record);
SunSettings* RENDERPROPS_SunOf(ModelSettingsRecord* record);
WireframeSettings* RENDERPROPS_WireframeOf(ModelSettingsRecord* record);
