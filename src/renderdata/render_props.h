// Render properties entities: what one entity looks like when rendered (its material and the
// primitive flags), and the model's own render settings (background, foreground, environment
// map and shader, sun, wireframe), kept in the document as hidden entities of types 34 and 35.
#pragma once

#include <cstdint>
#include <memory>

#include "document/ent_data.h"
#include "renderdata/shader_classes.h"

class DocumentStream;
class qenRenderMaterial;

// The model's settings records held by the model render properties. Each kind's record class
// reads and writes its own stored form.
enum class ModelSettingsKind : int16_t { EnvMap = 0, Sun = 1, Wireframe = 2 };

class ModelSettingsRecord {
public:
    virtual ~ModelSettingsRecord() = default;
    virtual int16_t WriteRecord(DocumentStream* s, uint8_t type, int32_t documentVersion) = 0;
    // 1 when the record was read.
    virtual int16_t ReadRecord(DocumentStream* s, uint8_t type) = 0;
    virtual std::unique_ptr<ModelSettingsRecord> Clone() const = 0;
};

// A new record of the kind, null while no record class stands behind the kind
// (render_props_records.cpp is where each kind's class is attached).
std::unique_ptr<ModelSettingsRecord> RENDERPROPS_NewSettingsRecord(ModelSettingsKind kind);

// The render properties of one entity (type 34, subtype 0), tied to it by a link of kind 87.
class qenRenderProps : public EntData {
public:
    // Takes the material (may be null); hidden; cast and receive on, no backdrop, double sided
    // from the material's spec file.
    explicit qenRenderProps(qenRenderMaterial* material = nullptr, int32_t tag = -1);
    qenRenderProps(const qenRenderProps& other);
    ~qenRenderProps() override;

    // The six flags, the tag and the material (assigned, deleted or copied).
    void CopyFrom(const qenRenderProps& other);
    // Takes the material (may be null); double sided from its spec file's "Preview"/"DoubleSided".
    void SetMaterial(qenRenderMaterial* material);
    qenRenderMaterial* GetMaterial(qenRenderMaterial** out = nullptr) const;
    void SetTxSpaceShader(qenShaderTxSpace* shader);
    qenShaderTxSpace* GetTxSpaceShader(qenShaderTxSpace** out = nullptr) const;
    void SetTag(int32_t tag) { tag_ = tag; }
    int32_t GetTag() const { return tag_; }

    // Format 2 up to document version 7, 4 at 8, 6 above. 101, or the material writer's result.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // 100 for a format outside 1 to 6, 102 when a material cannot be made, else 101 or the
    // material record's result.
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    // Kinds 1, 2, 3 and 5 as every entity; 6 saves a whole copy restored on undo.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // A copy; the transform does not apply.
    EntData* CloneTransformed(const Matrix3D* transform) override;
    // "Render Properties", with withMaterial "_" and the material's full name (or the id).
    const char* GetDefaultName(char* dst, int32_t len, int16_t withMaterial) override;
    // Never drawn, never picked.
    void Draw(int16_t /*mode*/) override {}
    void DrawGeometry(int16_t /*mode*/) override {}
    int16_t HitTest(SelFilter*, const double*, SelHit*) override { return 0; }

    int16_t reserved = 0;
    int16_t shadowCast = 1;
    int16_t shadowReceive = 1;
    int16_t doubleSided = 0;
    int16_t backdrop = 0;
    int16_t oldFlag = 0;
    // Set when the material was edited through the material dialog; not stored.
    int16_t modified = 0;

protected:
    // The entity items (1 to 8) inside an open block; the block length already read.
    int16_t ReadItems(DocumentStream* s, uint8_t type);
    int16_t WriteItems(DocumentStream* s, uint8_t type, int16_t formatVersion);

private:
    static int16_t RestoreCopy(EntData* entity, void* data, int32_t size);
    static void FreeCopy(void* data, int32_t size);

    int32_t tag_ = -1;
    qenRenderMaterial* material_ = nullptr;
};

// The model's render settings (type 35, subtype 1); a document holds at most one.
class qenModelRenderProps : public qenRenderProps {
public:
    qenModelRenderProps();
    qenModelRenderProps(const qenModelRenderProps& other);
    ~qenModelRenderProps() override;

    // CopyFrom, then the foreground and background; with settings also the environment map,
    // environment shader, sun and wireframe records (the undo copy takes them all).
    void CopyModelFrom(const qenModelRenderProps& other, bool settings = false);

    void SetForeground(qenShaderForeground* shader);
    void SetBackground(qenShaderBackground* shader);
    void SetEnvironmentShader(qenShaderRefl* shader);
    void SetSettings(ModelSettingsKind kind, std::unique_ptr<ModelSettingsRecord> record);
    // The sun light the render utilities made of the sun settings (taken over, may be null);
    // never stored, never copied, and never made by its getter.
    void SetSunData(qenShaderLight* light);
    qenShaderLight* GetSunData() const { return sunData_.get(); }

    // With make a missing foreground becomes "none".
    qenShaderForeground* GetForeground(int16_t make);
    // With make the default-background flag is set, and a missing background is made from the
    // colour preferences (image, gradient, else the plain background colour).
    qenShaderBackground* GetBackground(int16_t make);
    // Made when missing ("environment").
    qenShaderRefl* GetEnvironmentShader();
    // Made when missing; null while the kind has no record class.
    ModelSettingsRecord* GetSettings(ModelSettingsKind kind);
    // The record held, never made.
    ModelSettingsRecord* PeekSettings(ModelSettingsKind kind) const;

    // Drops the renderer's tone list (its shaders with it) when it holds one.
    static void ClearToneList();

    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;

    int16_t defaultBackground = 0;

private:
    static int16_t RestoreCopy(EntData* entity, void* data, int32_t size);
    static void FreeCopy(void* data, int32_t size);

    std::unique_ptr<qenShaderForeground> foreground_;
    std::unique_ptr<qenShaderBackground> background_;
    std::unique_ptr<qenShaderRefl> environment_;
    std::unique_ptr<ModelSettingsRecord> settings_[3];
    std::unique_ptr<qenShaderLight> sunData_;
};
