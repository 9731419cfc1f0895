// The decal entity: its mode tables, defaults, shader wiring, copies, picture copies in the
// temporary folder, undo and names.
#include "renderdata/render_decal.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "base/log.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "renderdata/decal_images.h"
#include "renderdata/render_files.h"

namespace {

// Holds a decal as a placement record and a chain of shaders: the outer colour takes the inner one
// as its decal colour, and the crop, wrap, mask and logo shaders fill their other arguments. A
// mode setter finds its code in a table, creates the prototype and hooks the shader in again. The
// file setters write a numbered copy of the picture and point the shader at that copy. Decals,
// their copies and undo snapshots share these picture copies, and the last holder removes the
// file. Undo saves either the placement or a whole copy of the decal.
struct ModeRow {
    int16_t code;
    const char* name;
    const char* prototype;
};

// A null prototype marks the mode whose shader the caller chooses: setting that mode records the
// code and leaves the present shader alone.
constexpr ModeRow kCropRows[] = {{DECAL_CROP_SHADER, "Shader", nullptr},
                                 {DECAL_CROP_TILE, "Tile", "wrapped square"}};
constexpr ModeRow kWrapRows[] = {{DECAL_WRAP_SHADER, "Shader", nullptr},
                                 {DECAL_WRAP_PLANAR, "Planar", "arbitrary plane"},
                                 {DECAL_WRAP_CYLINDRICAL, "Cylindrical", "cylindrical"},
                                 {DECAL_WRAP_SPHERICAL, "Spherical", "spherical"},
                                 {DECAL_WRAP_NORMAL, "Normal", "auto axis"}};
constexpr ModeRow kMaskRows[] = {{DECAL_MASK_SHADER, "Shader", nullptr},
                                 {DECAL_MASK_STENCIL, "Stencil", "wrapped mask"},
                                 {DECAL_MASK_FACTOR, "Factor", "plain"}};
constexpr ModeRow kLogoRows[] = {{DECAL_LOGO_SHADER, "Shader", nullptr},
                                 {DECAL_LOGO_IMAGE, "Image", "wrapped image"},
                                 {DECAL_LOGO_COLOR, "Color", "plain"}};

// The bound comes from the array itself, so a new row needs no change here. A caller can count up
// from 0 until false is returned; outputs that are null are skipped.
template <size_t N>
bool Entry(const ModeRow (&rows)[N], int i, int16_t* code, const char** name, const char** proto) {
    if (i < 0 || static_cast<size_t>(i) >= N)
        return false;
    if (code)
        *code = rows[i].code;
    if (name)
        *name = rows[i].name;
    if (proto)
        *proto = rows[i].prototype;
    return true;
}

template <size_t N>
const ModeRow* ByCode(const ModeRow (&rows)[N], int16_t code) {
    for (const ModeRow& r : rows)
        if (r.code == code)
            return &r;
    return nullptr;
}

// Ignores case and answers 0 for a null or unknown name, which the setters by name take as "no
// such mode".
template <size_t N>
int16_t ByName(const ModeRow (&rows)[N], const char* name) {
    if (!name)
        return 0;
    for (const ModeRow& r : rows)
        if (strcasecmp(r.name, name) == 0)
            return r.code;
    return 0;
}

// Without a buffer the table's own literal is returned, otherwise a copy cut to fit. An unknown
// code gives null and leaves the buffer as it was.
template <size_t N>
const char* NameOf(const ModeRow (&rows)[N], int16_t code, char* buffer, size_t length) {
    const ModeRow* r = ByCode(rows, code);
    if (!r)
        return nullptr;
    if (!buffer || length == 0)
        return r->name;
    std::snprintf(buffer, length, "%s", r->name);
    return buffer;
}

// The text after the last backslash or slash.
const char* LastComponent(const std::string& name) {
    // Both separators count, so "a\b/c.bmp" gives "c.bmp". The result points into the given string
    // and is good only while that string lives unchanged.
    const size_t cut = name.find_last_of("\\/");
    return cut == std::string::npos ? name.c_str() : name.c_str() + cut + 1;
}

// The target and its size are chosen by the same test, so they cannot be mismatched. Text in the
// shared buffer lasts until the next call that falls back to it.
const char* Deliver(const char* text, char* buffer, size_t length, char* shared, size_t sharedSize) {
    char* out = buffer && length ? buffer : shared;
    const size_t size = buffer && length ? length : sharedSize;
    std::snprintf(out, size, "%s", text ? text : "");
    return out;
}

// The drawing range and fuzz of a decal shader, copied into a shader that keeps its handle (a
// material's colour slot or a decal stacked above may hold it).
void CopyDrawingRange(const qenShaderColor& from, qenShaderColor* to) {
    // An argument that cannot be read from the source is skipped, and the target keeps its own
    // value for it.
    for (const char* name : {"s min", "s max", "t min", "t max", "s fuzz", "t fuzz"}) {
        double value = 0.0;
        if (from.GetArgAsDouble(name, &value))
            to->SetArgValue(name, value);
    }
}

// The restore of the placement block saved by undo kind 1: face id, u and v only.
int16_t RestorePlacement(EntData* entity, void* data, int32_t size) {
    auto* decal = dynamic_cast<qenRenderDecal*>(entity);
    if (!decal || !entity->IsType(QEN_DECAL) || !data || size != static_cast<int32_t>(sizeof(DecalPlacement)))
        return 0;
    // The size test above guards this copy; going through a local makes no demand on the alignment
    // of the raw block.
    DecalPlacement saved;
    std::memcpy(&saved, data, sizeof saved);
    // Size, modes and shaders keep their present state, since only the full copy of the other undo
    // kind carries them.
    decal->Placement().faceId = saved.faceId;
    decal->Placement().u = saved.u;
    decal->Placement().v = saved.v;
    return 1;
}

// The restore of the full copy saved by undo kind 6 (the block holds a pointer to the copy).
int16_t RestoreCopy(EntData* entity, void* data, int32_t size) {
    auto* decal = dynamic_cast<qenRenderDecal*>(entity);
    if (!decal || !data || size != static_cast<int32_t>(sizeof(qenRenderDecal*)))
        return 0;
    qenRenderDecal* copy = nullptr;
    std::memcpy(&copy, data, sizeof copy);
    // With the pointer cleared, a later FreeCopy on the same block finds null and deletes nothing,
    // so the copy is not freed twice.
    std::memset(data, 0, sizeof copy);  // the restore takes the copy over
    if (!copy)
        return 0;
    int16_t done = 0;
    // A decal that hangs on no entity is not restored, but its copy is still deleted below and 0
    // is answered.
    if (DECAL_Carrier(decal)) {
        // CopyFrom also takes over the header of the copy, so the present one is put back
        // afterwards; flags have an undo kind of their own.
        const FlagData header = decal->Header;
        decal->CopyFrom(*copy);
        decal->Header = header;
        // The outline drawn is made from the restored size and rotation: no regeneration
        // follows an undo of the decal's own data.
        decal->Tessellate(0, 0, 0);
        done = 1;
    }
    delete copy;
    return done;
}

// Disposes of a snapshot whose restore never ran. After a restore the pointer is null, and
// deleting null does nothing.
void FreeCopy(void* data, int32_t size) {
    if (!data || size != static_cast<int32_t>(sizeof(qenRenderDecal*)))
        return;
    qenRenderDecal* copy = nullptr;
    std::memcpy(&copy, data, sizeof copy);
    delete copy;
}

}  // namespace

// The carrier is the parent at the other end of the decal link; null is answered for a null decal
// or one without such a link. RestoreCopy uses this to tell whether the decal is still attached.
EntData* DECAL_Carrier(const EntData* decal) {
    EntData* carrier = nullptr;
    if (decal)
        LinkMgr::FindNextMatching(const_cast<EntData*>(decal), nullptr, LINK_DIR_TO_PARENT, LINK_RENDER_DECAL,
                                  &carrier);
    return carrier;
}

bool DECAL_GetCropModeEntry(int i, int16_t* c, const char** n, const char** p) { return Entry(kCropRows, i, c, n, p); }
bool DECAL_GetWrapModeEntry(int i, int16_t* c, const char** n, const char** p) { return Entry(kWrapRows, i, c, n, p); }
bool DECAL_GetMaskModeEntry(int i, int16_t* c, const char** n, const char** p) { return Entry(kMaskRows, i, c, n, p); }
bool DECAL_GetLogoModeEntry(int i, int16_t* c, const char** n, const char** p) { return Entry(kLogoRows, i, c, n, p); }
const char* DECAL_CropModeName(int16_t c, char* b, size_t l) { return NameOf(kCropRows, c, b, l); }
const char* DECAL_WrapModeName(int16_t c, char* b, size_t l) { return NameOf(kWrapRows, c, b, l); }
const char* DECAL_MaskModeName(int16_t c, char* b, size_t l) { return NameOf(kMaskRows, c, b, l); }
const char* DECAL_LogoModeName(int16_t c, char* b, size_t l) { return NameOf(kLogoRows, c, b, l); }
int16_t DECAL_CropModeFromName(const char* n) { return ByName(kCropRows, n); }
int16_t DECAL_WrapModeFromName(const char* n) { return ByName(kWrapRows, n); }
int16_t DECAL_MaskModeFromName(const char* n) { return ByName(kMaskRows, n); }
int16_t DECAL_LogoModeFromName(const char* n) { return ByName(kLogoRows, n); }

// The listed units get 1, 10 or 0.1 of themselves converted to inches: code 4, for instance, gives
// ten units. All others get a plain 1.0 without conversion.
double DECAL_DefaultSize() {
    const int16_t unit = GetCurrentUnit();
    switch (unit) {
    case 2:
    case 3:
    case 5:
    case 8: return UnitsToInches(1.0, unit);
    case 4: return UnitsToInches(10.0, unit);
    case 6: return UnitsToInches(0.1, unit);
    default: return 1.0;
    }
}

// Makes a name usable as one path component: "Logo 1/2?" becomes "Logo 1_2_".
std::string DECAL_SafeFileName(const char* name) {
    std::string out = name ? name : "";
    for (char& c : out) {
        // Without this cast, bytes above 127 would be negative where char is signed, pass the test
        // below 32 and turn into underscores.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || std::strchr("\\/:*?\"<>|", c))
            c = '_';
    }
    // An empty name cannot name a file, and "." and ".." stand for folders.
    if (out.empty() || out == "." || out == "..")
        out = "Decal";
    return out;
}

// ---- construction ----------------------------------------------------------------------------

qenRenderDecal::qenRenderDecal(const char* specFile)
    : outer_("decal"), space_(nullptr), crop_(nullptr), inner_("decal"), logo_(nullptr), mask_(nullptr) {
    // The defaults come first so that whatever the spec file sets replaces them, and a decal
    // without a file is still complete.
    InitDefaults();
    if (specFile && *specFile)
        ReadSpecFile(specFile);
}

void qenRenderDecal::InitDefaults() {
    SetType(QEN_DECAL);
    outer_.SetArgShader("decal colour", inner_);
    place_ = DecalPlacement();
    // The size must follow the reset of the placement, which would otherwise wipe it out.
    place_.width = place_.height = DECAL_DefaultSize();
    // Forced, so that the texture space shader is created and hooked to both colours even if the
    // fresh placement already reports this mode.
    SetWrapMode(DECAL_WRAP_PLANAR, 1);
    place_.cropMode = place_.maskMode = place_.logoMode = 0;
    opaqueness_ = 1.0;
}

qenRenderDecal::qenRenderDecal(const qenRenderDecal& other)
    : EntData(),
      logoSource_(other.logoSource_),
      stencilSource_(other.stencilSource_),
      maskCopy_(other.maskCopy_),
      logoCopy_(other.logoCopy_),
      opaqueness_(other.opaqueness_),
      place_(other.place_),
      outer_(other.outer_),
      space_(other.space_),
      crop_(other.crop_),
      inner_(other.inner_),
      logo_(other.logo_),
      mask_(other.mask_) {
    // The base class was built empty, so the header, the type and the points are carried over by
    // hand.
    FlagData::Copy(&Header, &other.Header);
    SetType(QEN_DECAL);
    if (other.Pts && other.NumDefPts > 0)
        AssignPts(other.Pts, other.NumDefPts);
    // Links the copied colours to this decal's own inner, wrap, crop, logo and mask shaders.
    HookShaders();
}

qenRenderDecal::~qenRenderDecal() = default;

void qenRenderDecal::CopyFrom(const qenRenderDecal& other) {
    if (this == &other)
        return;
    place_ = other.place_;
    logoSource_ = other.logoSource_;
    stencilSource_ = other.stencilSource_;
    // The shaders copied below name the other's picture copies: they are held from now on.
    maskCopy_ = other.maskCopy_;
    logoCopy_ = other.logoCopy_;
    opaqueness_ = other.opaqueness_;
    FlagData::Copy(&Header, &other.Header);
    SetType(QEN_DECAL);
    // A source without points is passed on with a count of 0, whatever its NumDefPts says.
    AssignPts(other.Pts, other.Pts ? other.NumDefPts : 0);
    space_.CopyFrom(other.space_);
    crop_.CopyFrom(other.crop_);
    mask_.CopyFrom(other.mask_);
    logo_.CopyFrom(other.logo_);
    // The two colours are not replaced like the four shaders above: they keep their handles and
    // take only the range values.
    CopyDrawingRange(other.outer_, &outer_);
    CopyDrawingRange(other.inner_, &inner_);
    // Must follow the copying, because the hooks have to name the shaders as they now are.
    HookShaders();
}

// Crop goes to the outer colour, logo and mask to the inner one, while the texture space goes to
// both. Crop, logo and mask are hooked only once they have a handle, as a new decal starts without
// them.
void qenRenderDecal::HookShaders() {
    outer_.SetArgShader("decal colour", inner_);
    outer_.SetArgShader("decal texture space", space_);
    inner_.SetArgShader("decal texture space", space_);
    if (crop_.GetHandle())
        outer_.SetArgShader("decal transparency", crop_);
    if (logo_.GetHandle())
        inner_.SetArgShader("decal colour", logo_);
    if (mask_.GetHandle())
        inner_.SetArgShader("decal transparency", mask_);
}

// ---- modes -----------------------------------------------------------------------------------

int16_t qenRenderDecal::SetCropMode(int16_t code, int16_t force) {
    const ModeRow* row = ByCode(kCropRows, code);
    if (!row)
        return 0;
    // An unchanged mode is a success that rebuilds nothing, so arguments already set on the
    // shader, such as the crop fuzz, survive. Force skips this and creates a fresh shader.
    if (code == place_.cropMode && !force)
        return 1;
    place_.cropMode = code;
    // In the Shader mode the work ends here; SetCropShader then creates the prototype the caller
    // named.
    if (!row->prototype)
        return 1;
    if (!crop_.Create(row->prototype))
        return 0;
    return outer_.SetArgShader("decal transparency", crop_);
}

int16_t qenRenderDecal::SetWrapMode(int16_t code, int16_t force) {
    const ModeRow* row = ByCode(kWrapRows, code);
    if (!row)
        return 0;
    if (code == place_.wrapMode && !force)
        return 1;
    place_.wrapMode = code;
    if (!row->prototype)
        return 1;
    if (!space_.Create(row->prototype))
        return 0;
    // Both colours must use the same texture space. The results are kept apart and tested
    // afterwards, so a failure on the outer colour does not skip the inner one.
    const int16_t a = outer_.SetArgShader("decal texture space", space_);
    const int16_t b = inner_.SetArgShader("decal texture space", space_);
    return a && b ? 1 : 0;
}

int16_t qenRenderDecal::SetMaskMode(int16_t code, int16_t force) {
    const ModeRow* row = ByCode(kMaskRows, code);
    if (!row)
        return 0;
    if (code == place_.maskMode && !force)
        return 1;
    place_.maskMode = code;
    if (!row->prototype)
        return 1;
    if (!mask_.Create(row->prototype))
        return 0;
    // The mask belongs to the inner colour. The outer colour has an argument of the same name,
    // which is taken by the crop shader.
    return inner_.SetArgShader("decal transparency", mask_);
}

int16_t qenRenderDecal::SetLogoMode(int16_t code, int16_t force) {
    const ModeRow* row = ByCode(kLogoRows, code);
    if (!row)
        return 0;
    if (code == place_.logoMode && !force)
        return 1;
    place_.logoMode = code;
    if (!row->prototype)
        return 1;
    if (!logo_.Create(row->prototype))
        return 0;
    return inner_.SetArgShader("decal colour", logo_);
}

// Answers the code found for the name, not the outcome of setting it; an unknown name gives 0 and
// changes nothing.
int16_t qenRenderDecal::SetCropModeByName(const char* name) {
    const int16_t code = DECAL_CropModeFromName(name);
    if (code)
        SetCropMode(code, 0);
    return code;
}
int16_t qenRenderDecal::SetWrapModeByName(const char* name) {
    const int16_t code = DECAL_WrapModeFromName(name);
    if (code)
        SetWrapMode(code, 0);
    return code;
}
int16_t qenRenderDecal::SetMaskModeByName(const char* name) {
    const int16_t code = DECAL_MaskModeFromName(name);
    if (code)
        SetMaskMode(code, 0);
    return code;
}
int16_t qenRenderDecal::SetLogoModeByName(const char* name) {
    const int16_t code = DECAL_LogoModeFromName(name);
    if (code)
        SetLogoMode(code, 0);
    return code;
}

// The order of the tests matters: the mode is recorded first, without making a shader, and only
// then is the wrapper filled with the caller's prototype.
int16_t qenRenderDecal::SetCropShader(const char* prototype) {
    if (!prototype || !*prototype || !SetCropMode(DECAL_CROP_SHADER, 0) || !crop_.Create(prototype))
        return 0;
    return outer_.SetArgShader("decal transparency", crop_);
}

int16_t qenRenderDecal::SetWrapShader(const char* prototype) {
    if (!prototype || !*prototype || !SetWrapMode(DECAL_WRAP_SHADER, 0) || !space_.Create(prototype))
        return 0;
    const int16_t a = outer_.SetArgShader("decal texture space", space_);
    const int16_t b = inner_.SetArgShader("decal texture space", space_);
    return a && b ? 1 : 0;
}

int16_t qenRenderDecal::SetMaskShader(const char* prototype) {
    if (!prototype || !*prototype || !SetMaskMode(DECAL_MASK_SHADER, 0) || !mask_.Create(prototype))
        return 0;
    return inner_.SetArgShader("decal transparency", mask_);
}

int16_t qenRenderDecal::SetLogoShader(const char* prototype) {
    if (!prototype || !*prototype || !SetLogoMode(DECAL_LOGO_SHADER, 0) || !logo_.Create(prototype))
        return 0;
    return inner_.SetArgShader("decal colour", logo_);
}

// The mode is set first because that may create the very shader that takes the two fuzz values. If
// the decal is already in Tile mode, only the values change.
int16_t qenRenderDecal::SetCropTile(double sFuzz, double tFuzz) {
    const int16_t mode = SetCropMode(DECAL_CROP_TILE, 0);
    const int16_t s = crop_.SetArgValue("s fuzz", sFuzz);
    const int16_t t = crop_.SetArgValue("t fuzz", tFuzz);
    return mode && s && t ? 1 : 0;
}

// The factor becomes an even grey: 0.25 gives the colour 0.25, 0.25, 0.25.
int16_t qenRenderDecal::SetMaskOpaqueness(double f) {
    int16_t result = 0;
    if (SetMaskMode(DECAL_MASK_FACTOR, 0))
        result = mask_.SetArgColourReal("colour", f, f, f);
    // Kept outside the shader as well, so that GetMaskOpaqueness has an answer when the mask has
    // no readable colour.
    opaqueness_ = f;
    return result;
}

// One channel is enough because the setter writes all three alike. In another mode, or when the
// colour cannot be read, the stored factor is answered.
double qenRenderDecal::GetMaskOpaqueness() const {
    if (place_.maskMode == DECAL_MASK_FACTOR) {
        double r = 0.0, g = 0.0, b = 0.0;
        if (mask_.GetArgColourReal("colour", &r, &g, &b))
            return r;
    }
    return opaqueness_;
}

int16_t qenRenderDecal::SetLogoColor(const RGB8& rgb) {
    const int16_t mode = SetLogoMode(DECAL_LOGO_COLOR, 0);
    logo_.SetColor(rgb, 1);
    return mode;
}

// The name is made safe first because it may hold separators, which would turn part of it into
// folders.
std::string qenRenderDecal::TempBaseName() {
    std::string path;
    FILE_GetTempFilePath(path, DECAL_SafeFileName(GetName(nullptr, 0)));
    return path;
}

qenRenderDecal::PictureCopy qenRenderDecal::NewPictureCopy(std::string path) {
    // No path means no holder at all, so a null copy is the sign of failure that callers test.
    if (path.empty())
        return nullptr;
    // Ties the file to the path text: when the last holder lets go, the deleter removes the file
    // and then frees the text. The form of remove that takes an error code does not throw when
    // deletion fails, which matters inside a deleter.
    return PictureCopy(new std::string(std::move(path)), [](const std::string* held) {
        std::error_code ec;
        std::filesystem::remove(*held, ec);
        delete held;
    });
}

const std::string& qenRenderDecal::CopyPath(const PictureCopy& copy) {
    // A lasting empty string, needed because the method returns a reference even when there is no
    // copy.
    static const std::string none;
    return copy ? *copy : none;
}

int16_t qenRenderDecal::MakeNumberedCopy(const char* suffix, PictureCopy* copy, const char* name,
                                         qenShader* shader) {
    // The copy held so far stays while an undo snapshot or a copied decal still names it.
    copy->reset();
    *copy = NewPictureCopy(DECAL_CreateNumberedFile(TempBaseName() + suffix, ".bmp"));
    int16_t result = 0;
    if (!*copy) {
        LOGGER_Error("No free name for a decal picture in the temporary folder", __FILE__, __LINE__);
        return 0;
    }
    DecalPicture picture;
    // The steps run in order and stop at the first failure, so the shader is pointed at the copy
    // only once the picture is loaded and written. Anything short of that answers 0.
    if (DECAL_LoadPicture(_FixTextureFileName(name), &picture) && DECAL_WritePicture(**copy, picture))
        result = shader->SetArgString("file name", (*copy)->c_str());
    return result;
}

int16_t qenRenderDecal::SetMaskStencilFile(const char* name) {
    if (!SetMaskMode(DECAL_MASK_STENCIL, 0))
        return 0;
    const int16_t result = MakeNumberedCopy("_Mask", &maskCopy_, name, &mask_);
    // The shader names the numbered copy, so the name the user gave is kept here for
    // GetMaskStencilFile and the default name.
    stencilSource_ = name ? name : "";
    return result;
}

int16_t qenRenderDecal::SetLogoImageFile(const char* name) {
    if (!SetLogoMode(DECAL_LOGO_IMAGE, 0))
        return 0;
    const int16_t result = MakeNumberedCopy("_Logo", &logoCopy_, name, &logo_);
    logoSource_ = name ? name : "";
    return result;
}

const char* qenRenderDecal::GetMaskStencilFile(char* buffer, size_t length) const {
    // Each of these getters has its own fallback buffer, so the mask and logo names can be used
    // side by side without a buffer from the caller.
    static char shared[256];
    return Deliver(place_.maskMode == DECAL_MASK_STENCIL ? LastComponent(stencilSource_) : "", buffer,
                   length, shared, sizeof shared);
}

const char* qenRenderDecal::GetLogoImageFile(char* buffer, size_t length) const {
    static char shared[256];
    return Deliver(place_.logoMode == DECAL_LOGO_IMAGE ? LastComponent(logoSource_) : "", buffer,
                   length, shared, sizeof shared);
}

int16_t qenRenderDecal::SetMaskText(const char* text, int16_t font) {
    // A text mask has no shader: the mode is refused, so nothing changes.
    if (!SetMaskMode(DECAL_MASK_TEXT, 0))
        return 0;
    std::snprintf(place_.maskText, sizeof place_.maskText, "%s", text ? text : "");
    place_.maskFont = font;
    return 1;
}

bool qenRenderDecal::GetMaskFont(int16_t* font) const {
    if (place_.maskMode != DECAL_MASK_TEXT)
        return false;
    if (font)
        *font = place_.maskFont;
    return true;
}

const char* qenRenderDecal::GetMaskText(char* buffer, size_t length) const {
    static char shared[256];
    return Deliver(place_.maskMode == DECAL_MASK_TEXT ? place_.maskText : "", buffer, length, shared,
                   sizeof shared);
}

// Builds two files from one picture: a mask made from its alpha times the factor, and a plain copy
// for the logo. Nothing changes when the picture cannot be loaded.
int16_t qenRenderDecal::SetTransparentImage(const char* resolvedFile, double factor) {
    DecalPicture picture;
    if (!resolvedFile || !DECAL_LoadPicture(resolvedFile, &picture))
        return 0;
    // Every picture is held with 32 bits per pixel; one without alpha counts as opaque.
    DecalPicture mask = picture;
    // The bound on i + 3 leaves out an incomplete pixel at the end of the data.
    for (size_t i = 0; i + 3 < mask.bgra.size(); i += 4) {
        uint8_t* p = &mask.bgra[i];
        // Bytes lie in the order blue, green, red, alpha, and the mask strength goes into blue
        // alone. Alpha 200 with factor 0.5 gives 100; alpha 255 with factor 1.2 gives 306, which
        // is cut to 255 because converting an out-of-range double to a byte is undefined.
        const double blue = p[3] * factor;
        p[0] = static_cast<uint8_t>(blue <= 0.0 ? 0.0 : blue >= 255.0 ? 255.0 : blue);
        p[1] = 0;
        p[2] = 0;
        p[3] = 255;
    }
    maskCopy_.reset();
    logoCopy_.reset();
    const std::string base = TempBaseName();
    maskCopy_ = NewPictureCopy(DECAL_CreateNumberedFile(base + "_Mask", ".bmp"));
    logoCopy_ = NewPictureCopy(DECAL_CreateNumberedFile(base + "_Logo", ".bmp"));
    if (maskCopy_)
        DECAL_WritePicture(*maskCopy_, mask);
    if (logoCopy_)
        DECAL_WritePicture(*logoCopy_, picture);
    // Since the mode ends as Factor below, running this again finds a different mode here and
    // creates a fresh mask shader each time.
    SetMaskMode(DECAL_MASK_STENCIL, 0);
    mask_.SetArgString("file name", MaskCopyPath().c_str());
    // The decal reports the Factor mask while its shader is the mask of the generated picture.
    place_.maskMode = DECAL_MASK_FACTOR;
    logo_.SetArgString("file name", LogoCopyPath().c_str());
    inner_.SetArgShader("decal transparency", mask_);
    return 1;
}

// Both levels get the same base colour, and both calls are made before the results are tested.
int16_t qenRenderDecal::SetBaseColour(const qenShaderColor& colour) {
    const int16_t a = outer_.SetArgShader("base colour", colour);
    const int16_t b = inner_.SetArgShader("base colour", colour);
    return a && b ? 1 : 0;
}

int16_t qenRenderDecal::BuildFactorMask(const char* imageName, double factor) {
    if (!imageName || !*imageName)
        return 0;
    // A local buffer keeps the resolved name independent of the shared one inside
    // _FixTextureFileName.
    char resolved[256];
    _FixTextureFileName(imageName, resolved, sizeof resolved);
    return SetTransparentImage(resolved, factor);
}

const char* qenRenderDecal::_FixTextureFileName(const char* name, char* buffer, size_t length) {
    static char shared[255];
    char* out = buffer && length ? buffer : shared;
    const size_t size = buffer && length ? length : sizeof shared;
    if (!name || !*name) {
        out[0] = 0;
        return out;
    }
    // A name with a separator counts as a path and is passed on as it is, with no search and no
    // test that the file exists.
    if (std::strchr(name, '\\') || std::strchr(name, '/')) {
        std::snprintf(out, size, "%s", name);
        return out;
    }
    char found[256];
    // An empty result means that the name was not found. The name is then logged and returned
    // unchanged, so the caller still gets text to try.
    if (*RENDER_FixFileName(name, found, sizeof found)) {
        std::snprintf(out, size, "%s", found);
        return out;
    }
    LOGGER_Error("qenRenderDecal::_FixTextureFileName, !folder.GetFullName(SrcFile, fullname)", __FILE__,
                 __LINE__);
    std::snprintf(out, size, "%s", name);
    return out;
}

// ---- entity operations -----------------------------------------------------------------------

const char* qenRenderDecal::GetDefaultName(char* dst, int32_t len, int16_t withId) {
    static char shared[300];
    IStringRef text(3644);
    // A mode without a table row gives null, which is printed as nothing. With an id, a Factor
    // decal numbered 12 ends in "Factor_12", while a stencil decal ends in the name of its source
    // picture.
    const char* mode = DECAL_MaskModeName(place_.maskMode);
    char name[256];
    std::snprintf(name, sizeof name, "%s%s", text.Text(), mode ? mode : "");
    char full[300];
    if (!withId)
        std::snprintf(full, sizeof full, "%s", name);
    else if (place_.maskMode == DECAL_MASK_STENCIL)
        std::snprintf(full, sizeof full, "%s_%s", name, LastComponent(stencilSource_));
    else
        std::snprintf(full, sizeof full, "%s_%ld", name, static_cast<long>(GetId()));
    if (dst && len > 0) {
        std::snprintf(dst, static_cast<size_t>(len), "%s", full);
        return dst;
    }
    std::snprintf(shared, sizeof shared, "%s", full);
    return shared;
}

void qenRenderDecal::SetPen(RGB8 colour) {
    EntData::SetPen(colour);
    // The colour is read back from the header after the base class has run, so the logo follows
    // the pen as it was stored.
    logo_.SetColor(Header.lineStyle.GetColor(), 1);
}

void qenRenderDecal::SetPenRecord(const RGB8* colour) {
    EntData::SetPenRecord(colour);
    // Taken from the header too, so the pointer is not followed here.
    logo_.SetColor(Header.lineStyle.GetColor(), 1);
}

int16_t qenRenderDecal::UndoAction(int16_t kind, int32_t argument) {
    if (!(UNDO_MIN_ACTION_TYPE < kind && kind < UNDO_MAX_ACTION_TYPE))
        LOGGER_Assert("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", __FILE__, __LINE__);
    UndoList* undo = DocUndo();
    if (!undo)
        return 0;
    switch (kind) {
    case UNDO_PTS: {
        // The whole placement is saved although the restore uses three of its fields. It needs no
        // free function because the block owns nothing.
        const bool a = undo->SaveMiscData(this, &place_, sizeof place_, &RestorePlacement, nullptr);
        const bool b = undo->SavePts(this);
        return a && b ? 1 : 0;
    }
    case UNDO_FLAGS: return undo->SaveFlags(this) ? 1 : 0;
    case UNDO_REMOVE: return undo->SaveRemove(this, argument) ? 1 : 0;
    case UNDO_FLAG: return undo->SaveFlag(this, argument) ? 1 : 0;
    case UNDO_MISC_DATA: {
        // The snapshot shares the picture copies, so their files stay on disk even if the decal
        // moves on to other pictures.
        auto* copy = new qenRenderDecal(*this);
        // What is saved is the pointer, not the decal. Once this succeeds the undo record owns the
        // copy and gives it up through RestoreCopy or FreeCopy; on failure it is still owned here
        // and must be deleted.
        if (!undo->SaveMiscData(this, &copy, sizeof copy, &RestoreCopy, &FreeCopy)) {
            delete copy;
            return 0;
        }
        return 1;
    }
    default: return 0;
    }
}
