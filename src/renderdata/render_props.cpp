// Render properties entities: construction, copies, the stored block of each class, undo and
// the default name.
#include "renderdata/render_props.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/ini_file.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/qen_folder.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/undo/entity_undo.h"
#include "document/undo/undo_list.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "renderdata/render_files.h"
#include "renderdata/render_material.h"
#include "raytrace/li_render.h"
#include "raytrace/li_shader.h"
#include "renderdata/shader_record.h"

namespace {

// Keeps the render settings of an entity, and of the whole model, as entities that own their
// material and shaders and can be copied, stored and undone. WriteData wraps the items in a block
// with a length, and ReadData uses that length to find the next record even after damaged items.
// The model class puts its own tail of shaders and settings records after the same items, inside
// one block. Undo steps hold a pointer to a deep copy, which is deleted on restore or when the
// step is freed. Writers and readers must keep the same field order and format limits.
constexpr uint32_t kTextRenderProps = 3633;
constexpr uint32_t kPresent = 1;

// Document version 7 gives format 2, version 8 gives 4, and version 9 or later gives 6. Format 2
// has four flags, 3 adds the reserved flag and 4 adds the name.
int16_t RecordFormatFor(int16_t documentVersion) {
    if (documentVersion <= 7)
        return 2;
    return documentVersion == 8 ? 4 : 6;
}

// The material's spec file says whether its primitives are double-sided.
int16_t DoubleSidedOf(const qenRenderMaterial* material) {
    if (!material)
        return 0;
    const char* path = material->GetPath();
    // A path of one character or less counts as no file, which leaves the flag at 0.
    if (!path || std::strlen(path) <= 1)
        return 0;
    IniFile ini(path, false);
    return ini.GetBOOL("Preview", "DoubleSided", false) ? 1 : 0;
}

// One shader slot by the material's three rules: assign, release, or copy.
template <typename T>
void CopyShaderSlot(std::unique_ptr<T>& mine, const std::unique_ptr<T>& theirs) {
    // When both sides have a shader, the present object is kept and its content replaced, so
    // pointers to it stay valid. With both empty nothing happens.
    if (mine && theirs)
        mine->CopyFrom(*theirs);
    else if (mine)
        mine.reset();
    else if (theirs)
        mine.reset(new (std::nothrow) T(*theirs));
}

// Reads one presence word and, when set, a wrapper record into the slot (made when missing).
template <typename T>
int16_t ReadShaderSlot(std::unique_ptr<T>& slot, DocumentStream* s, uint8_t type) {
    const uint32_t present = STRM_ReadHex32(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_DROP;
    // A presence word of 0 leaves the slot as it is; it does not clear a shader that was there
    // before.
    if (!present)
        return ENT_RECORD_DONE;
    if (!slot) {
        slot.reset(new (std::nothrow) T());
        // Running out of memory gives a stop, unlike damaged data, which drops the record and lets
        // reading go on.
        if (!slot)
            return ENT_RECORD_STOP;
    }
    const int16_t result = SHADER_ReadWrapperRecord(*slot, s, type);
    if (result == ENT_RECORD_DONE && !s->LastReadFailed())
        return ENT_RECORD_DONE;
    // A damaged shader record leaves no shader.
    slot.reset();
    return ENT_RECORD_DROP;
}

template <typename T>
void WriteShaderSlot(T* slot, DocumentStream* s, uint8_t type) {
    // An empty wrapper is not stored: its record would read back as damaged.
    const bool present = slot && slot->GetHandle();
    // The word is written for an empty slot too, because ReadShaderSlot expects one for each slot.
    STRM_WriteHex32(s, type, present ? kPresent : 0);
    if (present)
        SHADER_WriteWrapperRecord(*slot, s, type);
}

// Answers -1 without a stream or file; the readers then leave out their block end checks.
int64_t Tell(DocumentStream* s) { return s && s->GetFile() ? ftello(s->GetFile()) : -1; }

}  // namespace

// ---- qenRenderProps ---------------------------------------------------------------------------

qenRenderProps::qenRenderProps(qenRenderMaterial* material, int32_t tag) : tag_(tag) {
    SetType(QEN_RENDERPROPS);
    SetSubType(0);
    Header.shown = 0;
    // The properties own the material from here on, and the destructor deletes it.
    material_ = material;
    doubleSided = DoubleSidedOf(material_);
}

qenRenderProps::qenRenderProps(const qenRenderProps& other) : EntData() {
    // The base part is built fresh, so the type and subtype are taken over by hand. For a copied
    // model they carry the model's type code.
    SetType(other.Header.typeCode);
    SetSubType(other.Header.subtype);
    Header.shown = 0;
    CopyFrom(other);
}

qenRenderProps::~qenRenderProps() { delete material_; }

// Copies the flags, the tag and the material, but not the entity's name. The material is assigned
// into the present one, deleted or newly made, depending on which side has one. If memory runs
// out, the copy is left without a material.
void qenRenderProps::CopyFrom(const qenRenderProps& other) {
    if (&other == this)
        return;
    reserved = other.reserved;
    shadowCast = other.shadowCast;
    shadowReceive = other.shadowReceive;
    doubleSided = other.doubleSided;
    backdrop = other.backdrop;
    oldFlag = other.oldFlag;
    tag_ = other.tag_;
    if (material_ && other.material_) {
        *material_ = *other.material_;
    } else if (material_) {
        delete material_;
        material_ = nullptr;
    } else if (other.material_) {
        material_ = new (std::nothrow) qenRenderMaterial(*other.material_);
    }
}

void qenRenderProps::SetMaterial(qenRenderMaterial* material) {
    // Without this test, setting the same material again would delete it and keep a dangling
    // pointer.
    if (material == material_)
        return;
    delete material_;
    material_ = material;
    // Replaces the flag with what the new material's file says, so a caller who wants another
    // value must set it after this call.
    doubleSided = DoubleSidedOf(material_);
}

qenRenderMaterial* qenRenderProps::GetMaterial(qenRenderMaterial** out) const {
    // The material stays owned by the properties; the pointer ends with the next SetMaterial that
    // brings another one.
    if (out)
        *out = material_;
    return material_;
}

void qenRenderProps::SetTxSpaceShader(qenShaderTxSpace* shader) {
    // The shader goes into the material's slot; without a material it is not taken and stays with
    // the caller.
    if (material_)
        material_->SetShaderTxSpace(shader);
}

qenShaderTxSpace* qenRenderProps::GetTxSpaceShader(qenShaderTxSpace** out) const {
    qenShaderTxSpace* shader = nullptr;
    if (material_)
        shader = static_cast<qenShaderTxSpace*>(material_->GetShader(kShaderClassTxSpace));
    if (out)
        *out = shader;
    return shader;
}

// Writes the format, the tag, the flags, the presence word, the material and the name, in the
// order ReadItems takes them. The reader goes by the stored format and not by the document
// version, so a change of layout needs a new format number on both sides.
int16_t qenRenderProps::WriteItems(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    const int16_t format = RecordFormatFor(formatVersion);
    STRM_WriteShort(s, type, format);
    STRM_WriteLong(s, type, tag_);
    if (format >= 3)
        STRM_WriteByte(s, type, reserved ? 1 : 0);
    if (format >= 2) {
        STRM_WriteByte(s, type, shadowCast ? 1 : 0);
        STRM_WriteByte(s, type, shadowReceive ? 1 : 0);
        STRM_WriteByte(s, type, doubleSided ? 1 : 0);
        STRM_WriteByte(s, type, backdrop ? 1 : 0);
    }
    STRM_WriteHex32(s, type, material_ ? kPresent : 0);
    int16_t result = ENT_RECORD_DONE;
    if (material_) {
        result = material_->WriteRecord(s, type, formatVersion);
        // The name follows the material record, so properties without a material store no name.
        if (format >= 4) {
            // The name given to the properties, never the default name made up for a list.
            STRM_WriteString(s, type, Name ? Name : "");
        }
    }
    return result;
}

int16_t qenRenderProps::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (!s)
        return 0;
    // The start position is handed to STRM_EndBlock, which must also run when the items fail, or
    // the block would stay open.
    const int64_t start = STRM_BeginBlock(s, type);
    const int16_t result = WriteItems(s, type, formatVersion);
    STRM_EndBlock(s, type, start);
    return result;
}

int16_t qenRenderProps::ReadItems(DocumentStream* s, uint8_t type) {
    const int16_t format = STRM_ReadShort(s, type);
    // Formats 1 to 6 are read, although the writer produces just 2, 4 and 6.
    if (s->LastReadFailed() || format < 1 || format > 6)
        return ENT_RECORD_DROP;
    const int32_t tag = STRM_ReadLong(s, type);
    // Starts from the present values, so flags that an older format lacks keep them: format 1
    // changes none, and format 2 leaves the reserved flag alone.
    int16_t flags[5] = {reserved, shadowCast, shadowReceive, doubleSided, backdrop};
    if (format >= 3)
        flags[0] = STRM_ReadByte(s, type) ? 1 : 0;
    if (format >= 2)
        for (int i = 1; i < 5; ++i)
            flags[i] = STRM_ReadByte(s, type) ? 1 : 0;
    const uint32_t present = STRM_ReadHex32(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_DROP;
    // Stored after the presence word was read well, so a record cut off before this point leaves
    // the entity unchanged.
    tag_ = tag;
    reserved = flags[0];
    shadowCast = flags[1];
    shadowReceive = flags[2];
    doubleSided = flags[3];
    backdrop = flags[4];
    int16_t result = ENT_RECORD_DONE;
    if (present) {
        // A material that is already there is read into rather than replaced. With a presence word
        // of 0 it stays as it was.
        if (!material_) {
            material_ = new (std::nothrow) qenRenderMaterial();
            if (!material_)
                return ENT_RECORD_STOP;
        }
        result = material_->ReadRecord(s, type);
        // A material record without a shader (102) still holds a material.
        if (result == 102)
            result = ENT_RECORD_DONE;
        // A failed material record ends the reading here, before the name, since the position in
        // the stream can no longer be relied on.
        if (result != ENT_RECORD_DONE)
            return result;
        if (format >= 4) {
            char alias[256] = {};
            STRM_ReadString(s, type, alias, sizeof alias);
            if (s->LastReadFailed())
                return ENT_RECORD_DROP;
            // An empty stored name removes the alias instead of setting an empty one.
            SetNameAlias(alias[0] ? alias : nullptr);
        }
    }
    // Format 5 alone has this byte; testing for 5 or more would take a byte from whatever follows
    // in a format 6 record.
    if (format == 5) {
        oldFlag = STRM_ReadByte(s, type) ? 1 : 0;
        if (s->LastReadFailed())
            return ENT_RECORD_DROP;
    }
    return result;
}

int16_t qenRenderProps::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    // Taken before the length is read, because the length counts from here and includes its own
    // bytes.
    const int64_t start = Tell(s);
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed() || length <= 0)
        return ENT_RECORD_DROP;
    int16_t result = ReadItems(s, type);
    // Items that run past the block are a damaged record; whatever the items left unread, the
    // next record starts at the block's end.
    if (start >= 0 && Tell(s) > start + length)
        result = ENT_RECORD_DROP;
    // With a start of 1000 and a length of 60, items that end at 1052 are followed by a move to
    // 1060. Items that end at 1064 give a drop and a move back to 1060. After a stop the position
    // is left alone.
    if (start >= 0 && result != ENT_RECORD_STOP && Tell(s) != start + length)
        STRM_Seek(s, type, start + length);
    return result;
}

namespace {

// The copy an undo step keeps: a pointer of the type stored in its data block; null for a
// block of another size.
template <class T>
T* SavedCopy(void* data, int32_t size) {
    // The block holds the pointer itself, not the object, so its size must be that of a pointer.
    if (!data || size != static_cast<int32_t>(sizeof(T*)))
        return nullptr;
    T* saved = nullptr;
    // Copied as bytes, so the block needs no particular alignment.
    std::memcpy(&saved, data, sizeof saved);
    return saved;
}

}  // namespace

int16_t qenRenderProps::RestoreCopy(EntData* entity, void* data, int32_t size) {
    if (!entity || !entity->IsType(QEN_RENDERPROPS))
        return 0;
    auto* target = dynamic_cast<qenRenderProps*>(entity);
    qenRenderProps* saved = SavedCopy<qenRenderProps>(data, size);
    if (!target || !saved)
        return 0;
    // The copy's content goes into the living entity, so other pointers to that entity stay valid.
    target->CopyFrom(*saved);
    delete saved;
    // Clears the pointer in the undo block, so a later FreeCopy finds null and does not delete the
    // copy a second time.
    std::memset(data, 0, sizeof saved);
    return 1;
}

void qenRenderProps::FreeCopy(void* data, int32_t size) { delete SavedCopy<qenRenderProps>(data, size); }

int16_t qenRenderProps::UndoAction(int16_t kind, int32_t argument) {
    // Only this kind needs a deep copy of the settings; the others go through the general entity
    // undo.
    if (kind != UNDO_MISC_DATA)
        return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
    UndoList* undo = DocUndo();
    if (!undo)
        return 0;
    auto* saved = new (std::nothrow) qenRenderProps(*this);
    if (!saved)
        return 0;
    // The list stores the bytes of the pointer, and from then on RestoreCopy or FreeCopy deletes
    // the copy.
    if (!undo->SaveMiscData(this, &saved, static_cast<int32_t>(sizeof saved), &RestoreCopy,
                            &FreeCopy)) {
        // A step that was not stored leaves the copy with this method, which must delete it.
        delete saved;
        return 0;
    }
    return 1;
}

EntData* qenRenderProps::CloneTransformed(const Matrix3D* /*transform*/) {
    auto* copy = new (std::nothrow) qenRenderProps(*this);
    // The copy constructor takes just the type and subtype from the header, so the header is
    // copied separately. The transform has no effect on render settings.
    if (copy)
        FlagData::Copy(&copy->Header, &Header);
    return copy;
}

const char* qenRenderProps::GetDefaultName(char* dst, int32_t len, int16_t withMaterial) {
    static char shared[256];
    std::string text;
    {
        IStringRef word(kTextRenderProps);
        text = word.Text();
    }
    if (withMaterial) {
        // The tail is the material's full name, cut to fit 160 bytes, or the entity's id: id 12
        // without a material gives "_12" after the language word.
        char tail[160];
        if (material_)
            std::snprintf(tail, sizeof tail, "_%s", material_->GetFullName());
        else
            std::snprintf(tail, sizeof tail, "_%ld", static_cast<long>(GetId()));
        text += tail;
    }
    // Without a buffer the result lies in a static array that the next such call overwrites.
    char* out = dst && len > 0 ? dst : shared;
    const size_t room = dst && len > 0 ? static_cast<size_t>(len) : sizeof shared;
    std::snprintf(out, room, "%s", text.c_str());
    return out;
}

// ---- qenModelRenderProps ----------------------------------------------------------------------

qenModelRenderProps::qenModelRenderProps() : qenRenderProps(nullptr, -1) {
    // Must follow the base constructor, which has already set the type and subtype of plain
    // properties.
    SetType(QEN_MODELRENDERPROPS);
    SetSubType(1);
}

qenModelRenderProps::qenModelRenderProps(const qenModelRenderProps& other) : qenRenderProps(other) {
    CopyModelFrom(other);
}

qenModelRenderProps::~qenModelRenderProps() = default;

// Copies the base part, foreground and background; the environment shader and the settings records
// follow just when settings is set, else this object keeps its own. The sun light and the default
// background flag are not touched.
void qenModelRenderProps::CopyModelFrom(const qenModelRenderProps& other, bool settings) {
    if (&other == this)
        return;
    CopyFrom(other);
    CopyShaderSlot(foreground_, other.foreground_);
    CopyShaderSlot(background_, other.background_);
    if (!settings)
        return;
    CopyShaderSlot(environment_, other.environment_);
    // Settings records are replaced by clones rather than assigned, and an empty one on the other
    // side empties this one. Pointers from GetSettings or PeekSettings are no longer valid
    // afterwards.
    for (int i = 0; i < 3; ++i)
        settings_[i] = other.settings_[i] ? other.settings_[i]->Clone() : nullptr;
}

// The setters take ownership and delete the shader held before; null empties the slot.
void qenModelRenderProps::SetForeground(qenShaderForeground* shader) { foreground_.reset(shader); }
void qenModelRenderProps::SetBackground(qenShaderBackground* shader) { background_.reset(shader); }
void qenModelRenderProps::SetEnvironmentShader(qenShaderRefl* shader) { environment_.reset(shader); }
void qenModelRenderProps::SetSunData(qenShaderLight* light) {
    // Resetting to the pointer already held would delete the light and keep a dangling pointer.
    if (light != sunData_.get())
        sunData_.reset(light);
}

void qenModelRenderProps::ClearToneList() {
    // The tone list belongs to the renderer, not to this object. After the reference is given up,
    // the setting is cleared so that the renderer doesn't keep the old handle.
    if (const rt::LiHandle list = rt::LiToneListGet()) {
        rt::LiShaderReferenceDestroy(list, 1);
        rt::LiToneListSet(0);
    }
}

void qenModelRenderProps::SetSettings(ModelSettingsKind kind, std::unique_ptr<ModelSettingsRecord> record) {
    // Takes the record over and deletes the one before; a null record empties the slot.
    settings_[static_cast<int>(kind)] = std::move(record);
}

qenShaderForeground* qenModelRenderProps::GetForeground(int16_t make) {
    // With make at 0 the answer can be null. Otherwise a "none" shader is made once and returned
    // again by later calls.
    if (!foreground_ && make)
        foreground_.reset(new (std::nothrow) qenShaderForeground("none"));
    return foreground_.get();
}

qenShaderBackground* qenModelRenderProps::GetBackground(int16_t make) {
    // A plain query, which neither makes a shader nor marks the default background.
    if (!make)
        return background_.get();
    defaultBackground = 1;
    if (background_)
        return background_.get();
    const qenColorPrefsGroup* colours = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
    auto shader = std::unique_ptr<qenShaderBackground>(new (std::nothrow) qenShaderBackground());
    if (!shader)
        return nullptr;
    // The background preferences are tried in turn: image, then gradient, then plain colour. If
    // the image shader or its file name argument fails, made stays false and the same wrapper is
    // tried with the next kind.
    bool made = false;
    if (colours && colours->IsBackgroundImageEnabled() && !colours->GetBackgroundImageFile().empty()) {
        char path[256];
        RENDER_FixFileName(colours->GetBackgroundImageFile().c_str(), path, sizeof path);
        made = shader->Create("scaled image") && shader->SetArgString("file name", path);
    }
    if (!made && colours && colours->IsGradientEnabled()) {
        RGB8 top{}, bottom{};
        colours->GetGradientColors(&top, &bottom);
        made = shader->Create("graduated") && shader->SetArgColour("top colour", top) &&
               shader->SetArgColour("bottom colour", bottom);
    }
    if (!made) {
        // White serves when there are no colour preferences or no background colour.
        RGB8 colour{255, 255, 255};
        if (colours && colours->GetBackground())
            colour = *colours->GetBackground();
        made = shader->Create("plain") && shader->SetArgColour("colour", colour);
    }
    // The slot is filled just after a shader and its arguments were set, so when the last try
    // fails too the answer is null and the next call starts over.
    if (made)
        background_ = std::move(shader);
    return background_.get();
}

qenShaderRefl* qenModelRenderProps::GetEnvironmentShader() {
    // Asking for the shader makes it. WriteData reads the slot directly instead, so storing a
    // model adds no environment shader.
    if (!environment_)
        environment_.reset(new (std::nothrow) qenShaderRefl("environment"));
    return environment_.get();
}

ModelSettingsRecord* qenModelRenderProps::GetSettings(ModelSettingsKind kind) {
    std::unique_ptr<ModelSettingsRecord>& slot = settings_[static_cast<int>(kind)];
    // Makes the record at the first request. The result can still be null, because the maker may
    // have no record for a kind.
    if (!slot)
        slot = RENDERPROPS_NewSettingsRecord(kind);
    return slot.get();
}

ModelSettingsRecord* qenModelRenderProps::PeekSettings(ModelSettingsKind kind) const {
    // Looks without making a record, so null means that none was set, read or asked for yet.
    return settings_[static_cast<int>(kind)].get();
}

int16_t qenModelRenderProps::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (!s)
        return 0;
    const int64_t start = STRM_BeginBlock(s, type);
    // Calls WriteItems and not the base WriteData, which would open and close a block of its own
    // and leave the tail outside it.
    const int16_t result = WriteItems(s, type, formatVersion);
    if (result == ENT_RECORD_DONE) {
        // Model format 1 holds the two shaders, 2 adds the environment map record and shader, and
        // 3 adds sun and wireframe. Documents up to version 8 get 1 and later ones 3, but the
        // reader accepts a 2 as well.
        const int16_t model = formatVersion <= 8 ? 1 : 3;
        STRM_WriteShort(s, type, model);
        WriteShaderSlot(background_.get(), s, type);
        WriteShaderSlot(foreground_.get(), s, type);
        if (model >= 2) {
            // Each settings record has its own presence word, written as 0 when there is none, so
            // the reader keeps in step.
            ModelSettingsRecord* env = PeekSettings(ModelSettingsKind::EnvMap);
            STRM_WriteHex32(s, type, env ? kPresent : 0);
            if (env)
                env->WriteRecord(s, type, formatVersion);
            WriteShaderSlot(environment_.get(), s, type);
        }
        if (model >= 3) {
            for (ModelSettingsKind kind : {ModelSettingsKind::Sun, ModelSettingsKind::Wireframe}) {
                ModelSettingsRecord* record = PeekSettings(kind);
                STRM_WriteHex32(s, type, record ? kPresent : 0);
                if (record)
                    record->WriteRecord(s, type, formatVersion);
            }
        }
    }
    STRM_EndBlock(s, type, start);
    return result;
}

int16_t qenModelRenderProps::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    const int64_t start = Tell(s);
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed() || length <= 0)
        return ENT_RECORD_DROP;
    const int64_t end = start + length;
    // The return paths after the length check go through here, so the stream ends up at the
    // block's end whatever was read. An overrun turns the result into a drop, and a stop leaves
    // the position alone.
    auto finish = [&](int16_t result) {
        if (start >= 0 && Tell(s) > end)
            result = ENT_RECORD_DROP;
        if (start >= 0 && result != ENT_RECORD_STOP && Tell(s) != end)
            STRM_Seek(s, type, end);
        return result;
    };
    int16_t result = ReadItems(s, type);
    if (result != ENT_RECORD_DONE)
        return finish(result);
    if (length <= 18) {
        STRM_ReadBlockLength(s, type);
        if (s->LastReadFailed())
            return finish(ENT_RECORD_DROP);
    }
    const int16_t model = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return finish(ENT_RECORD_DROP);
    // Background before foreground, as the writer stores them; a failure skips the rest of the
    // tail.
    result = ReadShaderSlot(background_, s, type);
    if (result == ENT_RECORD_DONE)
        result = ReadShaderSlot(foreground_, s, type);
    auto readSettings = [&](ModelSettingsKind kind) -> int16_t {
        const uint32_t present = STRM_ReadHex32(s, type);
        if (s->LastReadFailed())
            return ENT_RECORD_DROP;
        // No record stored: the settings this object already has stay in place.
        if (!present)
            return ENT_RECORD_DONE;
        std::unique_ptr<ModelSettingsRecord> record = RENDERPROPS_NewSettingsRecord(kind);
        if (!record) {
            // No reader for this record here: the rest of the block is passed over, and what was
            // read so far is kept.
            LOGGER_Error("Model render properties: a settings record was passed over", __FILE__,
                         __LINE__);
            return ENT_RECORD_DROP;
        }
        if (!record->ReadRecord(s, type) || s->LastReadFailed())
            return ENT_RECORD_DROP;
        // Moved in after a complete read, so a damaged record leaves the former settings
        // untouched.
        settings_[static_cast<int>(kind)] = std::move(record);
        return ENT_RECORD_DONE;
    };
    if (result == ENT_RECORD_DONE && model >= 2) {
        result = readSettings(ModelSettingsKind::EnvMap);
        if (result == ENT_RECORD_DONE)
            result = ReadShaderSlot(environment_, s, type);
    }
    if (result == ENT_RECORD_DONE && model >= 3) {
        // Reached when the parts before it were read whole, since these records have no marker by
        // which they could be found on their own.
        result = readSettings(ModelSettingsKind::Sun);
        if (result == ENT_RECORD_DONE)
            result = readSettings(ModelSettingsKind::Wireframe);
    }
    // The entity items were whole: a damaged model tail keeps them and the fields read.
    if (result == ENT_RECORD_DROP)
        result = ENT_RECORD_DONE;
    // Runs after a damaged tail was turned into a success, so reading past the block's end still
    // gives a drop. A stop is not softened and reaches the caller.
    return finish(result);
}

int16_t qenModelRenderProps::RestoreCopy(EntData* entity, void* data, int32_t size) {
    if (!entity || !entity->IsType(QEN_MODELRENDERPROPS))
        return 0;
    // The saved pointer has the model type, so it must be read back by this class's own functions
    // and not by those of the base class.
    auto* target = dynamic_cast<qenModelRenderProps*>(entity);
    qenModelRenderProps* saved = SavedCopy<qenModelRenderProps>(data, size);
    if (!target || !saved)
        return 0;
    // The settings are asked for by name, to match what UndoAction saved; without them the
    // environment shader and the settings records would not be brought back.
    target->CopyModelFrom(*saved, true);
    delete saved;
    std::memset(data, 0, sizeof saved);
    return 1;
}

void qenModelRenderProps::FreeCopy(void* data, int32_t size) {
    // Called for a step that is dropped without being undone; after a restore the block holds null
    // and nothing is deleted.
    delete SavedCopy<qenModelRenderProps>(data, size);
}

int16_t qenModelRenderProps::UndoAction(int16_t kind, int32_t argument) {
    if (kind != UNDO_MISC_DATA)
        return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
    UndoList* undo = DocUndo();
    if (!undo)
        return 0;
    // The copy holds the environment map, environment shader, sun and wireframe records too, so
    // that undoing a change of them brings them back.
    auto* saved = new (std::nothrow) qenModelRenderProps();
    if (!saved)
        return 0;
    // Fills an empty object with the settings included, so the step doesn't share shaders or
    // records with the living entity and later edits leave it alone.
    saved->CopyModelFrom(*this, true);
    // Inside this class the two names mean the model's versions, which fit the pointer type stored
    // here.
    if (!undo->SaveMiscData(this, &saved, static_cast<int32_t>(sizeof saved), &RestoreCopy,
                            &FreeCopy)) {
        delete saved;
        return 0;
    }
    return 1;
}

EntData* qenModelRenderProps::CloneTransformed(const Matrix3D* /*transform*/) {
    // Must make the model type; the base version would leave out the shaders of the model.
    auto* copy = new (std::nothrow) qenModelRenderProps(*this);
    if (copy)
        FlagData::Copy(&copy->Header, &Header);
    return copy;
}
