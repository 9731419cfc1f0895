// Render spec files: the common keys, derived file names kept inside the kind's folder, the
// preview picture, and the preview scene built in a render world of its own and rendered into a
// 64 x 64 BMP file.
#include "renderdata/render_spec.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "base/ds_line_font.h"
#include "base/app_folders.h"
#include "base/folder_search.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "base/qen_folder.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"
#include "raytrace/li_driver.h"
#include "raytrace/li_image.h"
#include "raytrace/li_primitive.h"
#include "raytrace/li_render.h"
#include "raytrace/li_shader.h"
#include "raytrace/li_system.h"
#include "raytrace/li_view.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/render_material.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_world.h"
#include "renderdata/shader.h"

using namespace rt;

namespace {

// Used for both sides of a picture: RenderPreview asks for this size, and SPEC_RenderWorldToBmp
// falls back to it for a width or height that is zero or negative.
constexpr int32_t kPreviewSide = 64;
// ReadSpecFile refuses a path longer than this, while WriteSpecFile cuts it to this length.
constexpr size_t kMaxPath = 254;
// With the name's 63 bytes, a joined category and name come to at most 94 bytes, well inside the
// 200 that BaseName accepts.
constexpr size_t kMaxCategory = 31;
constexpr size_t kMaxName = 63;

bool IsNone(const std::string& text) { return ::strcasecmp(text.c_str(), qenRenderSpec::kNone) == 0; }

// Without a buffer the result points into `text` itself, so it lasts only as long as that string
// stays alive and unchanged; pass a member or a static then, not a temporary. With a buffer the
// text is cut to size - 1 bytes and terminated.
const char* CopyOut(const std::string& text, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return text.c_str();
    std::snprintf(buffer, size, "%s", text.c_str());
    return buffer;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The trailing slash is kept so that a file name can be appended directly: "a/b.dsm" gives "a/",
// and "b.dsm" gives an empty string, which leaves the name relative to the current directory.
std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

DPt3D Point(const IniFile& ini, const char* section, const char* key, DPt3D def) {
    double x = def.x, y = def.y, z = def.z;
    // The numbers go into copies first, so a key that is missing or cannot be read in full gives
    // the whole default point, not a mixture of both.
    if (ini.GetDFLOAT3(section, key, &x, &y, &z))
        return DPt3D(x, y, z);
    return def;
}

// The preview sections that override a material's shaders, by slot.
template <typename Shader>
void ReadOver(Shader* shader, const IniFile& ini, const std::string& section) {
    if (shader)
        shader->ReadSection(ini, section.c_str());
}

// The section name is the prefix plus the slot's name, for example "PreviewColor" or "FloorColor".
// Each cast relies on the slot holding the shader class that belongs to its index; GetShader's
// result is not checked for its real type.
void ReadMaterialSections(qenRenderMaterial& m, const IniFile& ini, const char* prefix) {
    const std::string p = prefix;
    ReadOver(static_cast<qenShaderRefl*>(m.GetShader(kShaderClassRefl)), ini, p + "Reflectance");
    ReadOver(static_cast<qenShaderColor*>(m.GetShader(kShaderClassColor)), ini, p + "Color");
    ReadOver(static_cast<qenShaderTrans*>(m.GetShader(kShaderClassTrans)), ini, p + "Transparency");
    ReadOver(static_cast<qenShaderDispl*>(m.GetShader(kShaderClassDispl)), ini, p + "Displacement");
    ReadOver(static_cast<qenShaderTxSpace*>(m.GetShader(kShaderClassTxSpace)), ini, p + "TextureSpace");
}

// A material file named by a spec file, found in the materials folder by its last component.
bool FindMaterialFile(const std::string& name, std::string* path) {
    // Folders written in the spec file are ignored: "mats\Oak.dsm" is looked up as "Oak.dsm".
    const std::string leaf = SPEC_ConfinedFileName(name, 255);
    if (leaf.empty())
        return false;
    FolderDesc desc;
    desc.folderId = kSpecKindMaterial;
    qenFolder folder(desc);
    return folder.GetFullName(leaf, *path) != 0;
}

// Where the files a spec makes go: the kind's folder below the user's data folder (the program
// tree may be read-only, and previews are never shipped); the program tree's when there is no
// user folder.
std::string MadeFilePath(int32_t kind, const char* sub, const std::string& file) {
    const std::string user = FILE_GetUserRoot();
    const std::string subFolder = sub && *sub ? std::string(sub) + "/" : std::string();
    // This branch only builds the text of the path and does not test whether the folder exists;
    // RenderPreview creates the folder before it writes there.
    if (!user.empty())
        return FILE_RootFolderPath(user, static_cast<int16_t>(kind)) + subFolder + file;
    FolderDesc desc;
    desc.folderId = static_cast<int16_t>(kind);
    desc.subPath = subFolder;
    qenFolder folder(desc);
    std::string out;
    // An empty string means no path could be made, and callers must test for it.
    return folder.MakeFullPath(file, out) ? out : std::string();
}

}  // namespace

// Cuts at the last separator of either kind, so "..\x\Oak.dsm" and "x/Oak.dsm" both give
// "Oak.dsm". A name ending in a separator, "." or "..", and a last component over `longest` bytes
// give an empty string; nothing is shortened to fit.
std::string SPEC_ConfinedFileName(const std::string& name, size_t longest) {
    const size_t cut = name.find_last_of("\\/");
    const std::string leaf = cut == std::string::npos ? name : name.substr(cut + 1);
    if (leaf.empty() || leaf == "." || leaf == ".." || leaf.size() > longest)
        return std::string();
    return leaf;
}

// ---- the preview picture -------------------------------------------------------------------

bool SpecPreviewImage::Load(const std::string& path) {
    if (path.empty() || !IsFile(path))
        return false;
    const LiHandle image = LiImageRead(path.c_str());
    if (!image)
        return false;
    // The old picture is given up only once the new one has been read, so a failed load leaves the
    // previous picture in place. Callers that must not keep a stale picture call Release first.
    Release();
    image_ = image;
    return true;
}

// Makes a picture of its own instead of sharing the handle, because each object destroys the
// handle it holds. If the source is empty or the copy fails, this object ends up without a
// picture.
void SpecPreviewImage::Assign(const SpecPreviewImage& other) {
    if (this == &other)
        return;
    Release();
    if (!other.image_)
        return;
    int32_t w = 0, h = 0, bpp = 0;
    if (LiImageEnquire(other.image_, &w, &h, &bpp) != kLiOk)
        return;
    image_ = LiImageCreate(w, h, bpp);
    if (image_ && LiImageDup(other.image_, image_) != kLiOk)
        Release();
}

void SpecPreviewImage::Release() {
    if (image_)
        LiImageDestroy(image_);
    // Clearing the handle makes a second Release do nothing.
    image_ = 0;
}

int32_t SpecPreviewImage::Width() const {
    int32_t w = 0, h = 0, bpp = 0;
    // 0 stands both for no picture and for an enquiry that failed.
    return image_ && LiImageEnquire(image_, &w, &h, &bpp) == kLiOk ? w : 0;
}

int32_t SpecPreviewImage::Height() const {
    int32_t w = 0, h = 0, bpp = 0;
    return image_ && LiImageEnquire(image_, &w, &h, &bpp) == kLiOk ? h : 0;
}

// Works in two stages: the scene is rendered into an image in memory, then that image is copied
// through the BMP driver into the file. If `picture` is given, it is loaded back from the finished
// file. Returns 1 only when every requested stage succeeded.
int16_t SPEC_RenderWorldToBmp(RenderWorld& world, const std::string& path, SpecPreviewImage* picture) {
    const int32_t width = world.outputWidth > 0 ? world.outputWidth : kPreviewSide;
    const int32_t height = world.outputHeight > 0 ? world.outputHeight : kPreviewSide;
    const LiVec3 eye{static_cast<float>(world.eye.x), static_cast<float>(world.eye.y), static_cast<float>(world.eye.z)};
    const LiVec3 target{static_cast<float>(world.target.x), static_cast<float>(world.target.y),
                        static_cast<float>(world.target.z)};
    const LiVec3 up{static_cast<float>(world.up.x), static_cast<float>(world.up.y), static_cast<float>(world.up.z)};
    const bool parallel = world.viewKind == 2;
    // The last argument changes meaning with the projection: the size of the view for a parallel
    // one, the field of view for a perspective one. A failure here returns before any list, image
    // or style exists, so there is nothing to undo.
    if (LiViewSetPinhole(0, eye, target, up, parallel ? kLiProjectionParallel : kLiProjectionPerspective,
                         parallel ? world.parallelSize : world.fieldOfView) != kLiOk) {
        LOGGER_Assert("PreviewWorld.SetViewCamera() failed", __FILE__, __LINE__);
        return 0;
    }
    LiViewSetResolution(0, width, height, 1.0);
    LiViewAutoClipping(0);

    std::vector<LiHandle> primitives = world.Primitives();
    const LiHandle list = LiPrimitiveListCreate(static_cast<int32_t>(primitives.size()), primitives.data());
    LiPrimitiveListSet(list);
    // The list starts as 0 and grows by one reference for each light that has a handle; a scene
    // without such lights leaves it 0, which is why its destruction below is conditional.
    LiHandle lights = 0;
    for (const auto& light : world.Lights())
        if (light && light->GetHandle())
            lights = LiShaderReferenceAppend(lights, LiShaderReferenceCreate(light->GetHandle()));
    LiLightListSet(lights);

    const LiHandle image = LiImageCreate(width, height, 24);
    LiImageAllocateData(image);
    LiHandle memory = 0, bmp = 0;
    int16_t ok = 0;
    const LiHandle style = LiShaderCreate(kLiClassInterface, world.renderMode == 5 ? "photorealistic" : "simple shaded");
    // The conditions run from left to right and stop at the first failure: the image driver must
    // be found and made current before the image can be set as its target, and only then is the
    // style executed.
    if (image && style && LiDriverFindFromName("lidrvimg", &memory) == kLiOk && LiDriverSet(memory) == kLiOk &&
        LiDriverSetControl(memory, kLiControlTargetImage, LiValue::Handle(image)) == kLiOk) {
        // The world's settings record reaches the renderer only in mode 5; the "simple shaded"
        // style runs without it.
        if (world.renderMode == 5)
            RENDER_ApplySettingsToStyle(world.Settings(), style);
        ok = LiRenderStyleExecute(style) == kLiOk ? 1 : 0;
    }
    if (ok) {
        // The picture file through the renderer's BMP driver.
        const LiHandle file = LiFileOpen(path.c_str(), 2);
        ok = file && LiDriverFindFromName("lidrvbmp", &bmp) == kLiOk && LiDriverSet(bmp) == kLiOk &&
                     LiDriverSetControl(bmp, kLiControlOutputFile, LiValue::Handle(file)) == kLiOk &&
                     LiDriverCopyImage(image) == kLiOk
                 ? 1
                 : 0;
        // The file is closed before the picture is read back from the same path further down.
        if (file)
            LiFileClose(file);
        if (!ok)
            LOGGER_Error(("The preview picture could not be written: " + path).c_str(), __FILE__, __LINE__);
    }
    if (style)
        LiShaderDestroy(style);
    // The driver, the primitive list and the light list are taken out of use before the objects
    // behind them are destroyed, so the renderer is not left with handles to things that are gone.
    // The image goes last, after the driver that drew into it has been unset.
    LiDriverSet(0);
    LiPrimitiveListSet(0);
    LiPrimitiveReferenceDestroy(list);
    LiLightListSet(0);
    if (lights)
        LiShaderReferenceDestroy(lights, 0);
    if (ok && picture) {
        // Load keeps the old picture when it fails, so it is dropped first; otherwise a failed
        // read would leave the former preview looking like the new one.
        picture->Release();
        if (!picture->Load(path))
            ok = 0;
    }
    if (image)
        LiImageDestroy(image);
    return ok;
}

// ---- the spec ------------------------------------------------------------------------------

qenRenderSpec::qenRenderSpec(int32_t kind, const char* path, const char* infoSection) : kind_(kind) {
    // A null or empty section name leaves the member at its initial value; a longer one is cut to
    // 31 bytes.
    if (infoSection && *infoSection)
        infoSection_ = std::string(infoSection).substr(0, 31);
    if (path && *path)
        ReadSpecFile(path);
    // This has to follow ReadSpecFile, because the picture's file name is built from the category
    // and name read there. Without a file name the empty path makes Load return at once, and the
    // spec simply has no picture.
    preview_.Load(FindFileName("bmp", "dsi") ? FindFileName("bmp", "dsi") : "");
}

qenRenderSpec::qenRenderSpec(const qenRenderSpec& other) { CopyValues(other); }

qenRenderSpec::~qenRenderSpec() = default;

void qenRenderSpec::CopyValues(const qenRenderSpec& other) {
    if (this == &other)
        return;
    path_ = other.path_;
    imageFile_ = other.imageFile_;
    category_ = other.category_;
    name_ = other.name_;
    infoSection_ = other.infoSection_;
    sysDefined_ = other.sysDefined_;
    imgAllowed_ = other.imgAllowed_;
    preview_.Assign(other.preview_);
    kind_ = other.kind_;
}

// The members are assigned only after all checks have passed, so a refused file leaves the spec as
// it was. Both the category and the name are required.
int16_t qenRenderSpec::ReadSpecFile(const char* path) {
    if (!path || !*path)
        return 0;
    IniFile ini(path, false);
    const std::string category = ini.GetString(GetInfoSection(), "Category", std::string());
    if (category.empty())
        return 0;
    const std::string name = ini.GetString(GetInfoSection(), "Name", std::string());
    if (name.empty())
        return 0;
    // The category and the name make file names: over-long ones are refused, not cut.
    if (category.size() > kMaxCategory || name.size() > kMaxName || std::strlen(path) > kMaxPath) {
        LOGGER_Error((std::string("A spec's category or name is too long: ") + path).c_str(), __FILE__, __LINE__);
        return 0;
    }
    category_ = category;
    name_ = name;
    path_ = path;
    // The two switches have opposite defaults: a missing "SysDefined" means off, a missing
    // "ImgAllowed" means on. WriteSpecFile relies on this when it leaves the keys out.
    sysDefined_ = ini.GetBOOL(GetInfoSection(), "SysDefined", false) ? 1 : 0;
    imgAllowed_ = ini.GetBOOL("Preview", "ImgAllowed", true) ? 1 : 0;
    return 1;
}

// A null or empty path means the spec's own path, and a null category or name keeps the present
// one. The new category and name are taken over, cut to 31 and 63 bytes, before the check for
// empty values, so they stay changed even when 0 is returned.
int16_t qenRenderSpec::WriteSpecFile(const char* path, const char* category, const char* name) {
    std::string target = path && *path ? path : path_;
    if (category)
        category_ = std::string(category).substr(0, kMaxCategory);
    if (name)
        name_ = std::string(name).substr(0, kMaxName);
    if (target.empty() || category_.empty() || name_.empty())
        return 0;
    if (target != path_)
        path_ = target.substr(0, kMaxPath);
    IniFile ini(path_);
    ini.Clear();
    ini.SetString(GetInfoSection(), "Category", category_);
    ini.SetString(GetInfoSection(), "Name", name_);
    // Only a value that differs from the reader's default is written; ReadSpecFile turns the
    // missing key back into the same value.
    if (sysDefined_)
        ini.SetBOOL(GetInfoSection(), "SysDefined", 1);
    else
        ini.DeleteEntry(GetInfoSection(), "SysDefined");
    if (imgAllowed_ == 1)
        ini.DeleteEntry("Preview", "ImgAllowed");
    else
        ini.SetBOOL("Preview", "ImgAllowed", 0);
    return 1;
}

// Looks for a picture in three steps: a ready-made one named by the spec file, then a new
// rendering if `render` is set and pictures are allowed, then a file rendered earlier. With a
// `spec` given, that one supplies the scene, but the picture still lands in this object.
const SpecPreviewImage& qenRenderSpec::GetPreviewImage(qenRenderSpec* spec, int16_t render) {
    qenRenderSpec* test = spec ? spec : this;
    if (!test->IsValid())
        return preview_;
    // kNilFile marks that the key has not been read yet. After the first read the member holds a
    // name or is empty, so the file is consulted again only when a rendering is asked for.
    if (render || imageFile_ == kNilFile) {
        IniFile ini(path_, false);
        imageFile_ = ini.GetString("Preview", "ImgFile", std::string());
        if (!imageFile_.empty()) {
            // A ready-made picture beside the spec file, or in its "dsi" folder; never rendered.
            const std::string leaf = SPEC_ConfinedFileName(imageFile_, 255);
            const std::string folder = FolderOf(path_);
            // For "/specs/Oak.dsm" with the picture "oak.bmp", this tries "/specs/oak.bmp" and
            // then "/specs/dsi/oak.bmp".
            if (!leaf.empty() && !preview_.Load(folder + leaf))
                preview_.Load(folder + "dsi/" + leaf);
            return preview_;
        }
    }
    if (render && imgAllowed_) {
        // Dropping the old picture lets the test below notice a failed rendering and try the file
        // on disk instead.
        preview_.Release();
        RenderPreview(spec);
    }
    if (!preview_.IsValid()) {
        const char* file = FindFileName("bmp", "dsi");
        if (file)
            preview_.Load(file);
    }
    return preview_;
}

// -1 means no file name could be formed. Otherwise the result is that of std::remove: 0 when the
// file was deleted, non-zero when it could not be, which includes a name for which no file exists.
int16_t qenRenderSpec::DeletePreviewImage() {
    const char* file = FindFileName("bmp", "dsi");
    if (!file)
        return -1;
    return static_cast<int16_t>(std::remove(file));
}

int16_t qenRenderSpec::IsValid() const { return !path_.empty() && !category_.empty() && !name_.empty() ? 1 : 0; }

int16_t qenRenderSpec::CanApplyToType(int16_t type, int16_t) const {
    return type == 2 || type == 3 || type == 4 || type == 15 || type == 22 ? 1 : 0;
}

const char* qenRenderSpec::GetCategory(char* buffer, size_t size) const { return CopyOut(category_, buffer, size); }
const char* qenRenderSpec::GetName(char* buffer, size_t size) const { return CopyOut(name_, buffer, size); }

const char* qenRenderSpec::GetFullName(char* buffer, size_t size) const {
    // The joined text needs storage that outlives the call. Without a buffer, the next call on any
    // spec overwrites the result.
    static std::string shared;
    // Category "Wood" and name "Oak" give "Wood.Oak"; without a category it is just "Oak". File
    // names differ: BaseName joins the two without the dot, as "WoodOak".
    shared = category_.empty() || IsNone(category_) ? name_ : category_ + "." + name_;
    return CopyOut(shared, buffer, size);
}

int16_t qenRenderSpec::HasNoCategory() const { return IsNone(category_) ? 1 : 0; }
int16_t qenRenderSpec::HasNoName() const { return IsNone(name_) ? 1 : 0; }

// A given `base` replaces the category and name altogether. The joined text is then confined as a
// whole, so a slash inside a category also cuts it: "A/B" with "Oak" gives "BOak".
std::string qenRenderSpec::BaseName(const char* base) const {
    std::string joined;
    if (base && *base)
        joined = base;
    else if (category_.empty() || IsNone(category_))
        joined = name_;
    else
        joined = category_ + name_;
    return SPEC_ConfinedFileName(joined, 200);
}

const char* qenRenderSpec::FindFileName(const char* ext, const char* sub, const char* base, char* buffer,
                                        size_t size) const {
    // Shared by all specs: a result returned without a caller's buffer holds only until the next
    // such call, so copy it before calling again.
    static char shared[256];
    if (!buffer || size == 0) {
        buffer = shared;
        size = sizeof shared;
    }
    if (!ext)
        return nullptr;
    const std::string leaf = BaseName(base);
    if (leaf.empty())
        return nullptr;
    const std::string file = leaf + "." + ext;
    // This placeholder name is returned bare, without a folder and without looking for a file. The
    // comparison is case-sensitive, unlike IsNone.
    if (file.find("<None>.bmp") != std::string::npos)
        return CopyOut(file, buffer, size);
    if (kind_ < 0)
        return nullptr;
    // The user's file first, then the program tree's.
    std::string out = MadeFilePath(kind_, sub, file);
    // If the file is in neither place, the path in the user's folder stands. A non-null result is
    // therefore no proof that the file exists.
    if (!IsFile(out)) {
        FolderDesc desc;
        desc.folderId = static_cast<int16_t>(kind_);
        desc.subPath = sub ? std::string(sub) + "/" : std::string();
        qenFolder folder(desc);
        std::string found;
        if (folder.GetFullName(file, found))
            out = found;
    }
    // A path that does not fit is refused, not cut, since a shortened one would name another file.
    // The shared 256-byte buffer takes at most 255 bytes and the terminator.
    if (out.empty() || out.size() >= size)
        return nullptr;
    return CopyOut(out, buffer, size);
}

// Gives the place to write to, where FindFileName gives the place to read from: it does not search
// the program tree for an existing file. Its static buffer is separate from FindFileName's, but is
// overwritten in the same way by the next call without a buffer.
const char* qenRenderSpec::_MakeFileName(const char* ext, const char* sub, const char* base, char* buffer,
                                         size_t size) const {
    static char shared[256];
    if (!buffer || size == 0) {
        buffer = shared;
        size = sizeof shared;
    }
    if (!ext || kind_ < 0)
        return nullptr;
    const std::string leaf = BaseName(base);
    if (leaf.empty())
        return nullptr;
    const std::string out = MadeFilePath(kind_, sub, leaf + "." + ext);
    if (out.empty() || out.size() >= size) {
        LOGGER_Assert("qenRenderSpec::_MakeFileName, !folder.GetFullName(FName, fullname)", __FILE__, __LINE__);
        return nullptr;
    }
    return CopyOut(out, buffer, size);
}

// ---- the preview scene ---------------------------------------------------------------------

int16_t qenRenderSpec::_InitPrevMaterial(const IniFile& ini, qenRenderMaterial& material) {
    // Without a "GeomDSMFile" key the spec's own file name is used, so a material spec shows
    // itself. The built-in name is the default only for a spec whose path gives no file name.
    const std::string own = SPEC_ConfinedFileName(path_, 255);
    const std::string name =
        ini.GetString("Preview", "GeomDSMFile", own.empty() ? std::string("PlasticOpaqueRough.dsm") : own);
    if (name.empty())
        return 0;
    std::string found;
    if (!FindMaterialFile(name, &found)) {
        LOGGER_Assert("qenRenderSpec::_InitPrevMaterial, folder.GetFullName(DSMFile, fullname)", __FILE__, __LINE__);
        // A material file that cannot be found is logged but is not a failure: the result is still
        // 1, so RenderPreview goes on to apply the shader sections of the spec file.
        material.Init("");
    } else {
        material.Init(found.c_str());
    }
    return 1;
}

int16_t qenRenderSpec::_InitFloorMaterial(const IniFile& ini, qenRenderMaterial& material) {
    const std::string name = ini.GetString("Preview", "FloorDSMFile", std::string());
    // The floor has no default material. On 0 RenderPreview also skips the "Floor" shader
    // sections.
    if (name.empty())
        return 0;
    std::string found;
    if (!FindMaterialFile(name, &found)) {
        LOGGER_Assert("qenRenderSpec::_InitFloorMaterial , !folder.GetFullName(MatFileName, fullname) ", __FILE__,
                      __LINE__);
        material.Init("");
    } else {
        material.Init(found.c_str());
    }
    return 1;
}

// Adds one shape and, if asked for, a floor. The result concerns the floor alone: 0 without one,
// even though the shape was added.
int16_t qenRenderSpec::InitPreviewGeometry(const IniFile& ini, RenderWorld& world, qenRenderMaterial& material,
                                           qenRenderMaterial& floor) {
    RenderPrimitiveFlags flags;
    flags.castShadows = ini.GetBOOL("Preview", "ShadowCast", true) ? 1 : 0;
    flags.receiveShadows = ini.GetBOOL("Preview", "ShadowReceive", true) ? 1 : 0;
    flags.twoSided = ini.GetBOOL("Preview", "DoubleSided", false) ? 1 : 0;
    flags.backdrop = ini.GetBOOL("Preview", "BackDrop", false) ? 1 : 0;
    const bool showFloor = ini.GetBOOL("Preview", "ShowFloor", false);
    char shape[8] = {};
    ini.GetString("Preview", "Shape", "CUBE", shape, sizeof shape);
    const double x = ini.GetDFLOAT("Preview", "XOffset", 0.0);
    const double y = ini.GetDFLOAT("Preview", "YOffset", 0.0);
    const double z = ini.GetDFLOAT("Preview", "ZOffset", 0.0);
    const double r = ini.GetDFLOAT("Preview", "Radius", 0.7);
    const char second = shape[0] ? static_cast<char>(std::toupper(static_cast<unsigned char>(shape[1]))) : 0;
    // Remembers where the new primitives begin, so the material is applied only to those this call
    // adds, however many a shape consists of.
    const size_t before = world.Primitives().size();
    const LiHandle m = material.GetMaterialHandle();
    switch (second) {
    case 'Y': {
        const double h = ini.GetDFLOAT("Preview", "Height", 1.0);
        // The offsets give the corner of the square around the base, not the axis. With no offsets
        // and the default radius 0.7, the axis stands at 0.7, 0.7 and the body reaches from height
        // 0.23 to 1.23.
        world.AddCylinder(Pt3D(x + r, y + r, z + 0.23), Pt3D(x + r, y + r, z + 0.23 + h), r, m, flags);
        break;
    }
    case 'O': {
        const double h = ini.GetDFLOAT("Preview", "Height", 1.2);
        // The default second radius of 0 brings one end of the cone to a point.
        const double r2 = ini.GetDFLOAT("Preview", "Radius2", 0.0);
        world.AddCone(Pt3D(x + r, y + r, z + 0.23), Pt3D(x + r, y + r, z + 0.23 + h), r, r2, m, flags);
        break;
    }
    case 'P':
        // The centre rises with the radius, so the lowest point stays at z - 0.07 for any size; a
        // radius of 0.7 puts the centre at z + 0.63.
        world.AddSphere(Pt3D(x + r, y + r, z + r - 0.07), r, m, flags);
        break;
    case 'I':
        break;
    default: {
        // The view points set here replace the camera read from the spec file, so RenderPreview
        // has to set its camera before it calls this method. The tile itself is then added as an
        // ordinary block.
        if (second == 'L') {
            // A flat tile seen from above.
            world.SetViewPoints(DPt3D(0.5, 0.5, 4), DPt3D(0.5, 0.5, 0), DPt3D(0, 1, 0));
            world.SetParallelSize(1.0);
        }
        const DPt3D corner = Point(ini, "Preview", "Corner", DPt3D(0, 0, 0));
        // Corner and offsets add up: a corner at x = 1 with an XOffset of 0.5 starts the block at
        // 1.5.
        world.AddBlock(Pt3D(corner.x + x, corner.y + y, corner.z + z), ini.GetDFLOAT("Preview", "Width", 1.0),
                       ini.GetDFLOAT("Preview", "Length", 1.0), ini.GetDFLOAT("Preview", "Height", 1.0), m, flags);
        break;
    }
    }
    for (size_t i = before; i < world.Primitives().size(); ++i)
        material.ApplyToPrimitive(world.Primitives()[i]);
    if (!showFloor)
        return 0;
    RenderPrimitiveFlags floorFlags;
    floorFlags.twoSided = 0;
    const size_t floorAt = world.Primitives().size();
    // A slab centred under the origin, from -3 to 3 both ways and from height -0.3 to -0.2, just
    // below a sphere that rests at -0.07.
    const int16_t result = world.AddBlock(Pt3D(-3, -3, -0.3), 6, 6, 0.1, floor.GetMaterialHandle(), floorFlags);
    for (size_t i = floorAt; i < world.Primitives().size(); ++i)
        floor.ApplyToPrimitive(world.Primitives()[i]);
    return result;
}

namespace {

template <typename Shader>
int16_t ReadSectionShader(const IniFile& ini, const char* section, Shader& shader) {
    char type[64] = {};
    ini.GetString(section, "Type", "", type, sizeof type);
    // The shader must be created with its type before the section can fill in its arguments. A
    // missing "Type" ends the test early, and the caller moves on to its next source.
    return type[0] && shader.Create(type) && shader.ReadSection(ini, section) ? 1 : 0;
}

}  // namespace

// Tries the spec file, then RenderFix.ini. Unlike the background there is no built-in value after
// that: 0 means the preview is drawn without a foreground.
int16_t qenRenderSpec::InitPreviewForeground(const IniFile& ini, qenShaderForeground& shader) {
    if (ReadSectionShader(ini, "PreviewForeground", shader))
        return 1;
    IniFile fix(SHADER_RenderFixPath(), false);
    return ReadSectionShader(fix, "PreviewForeground", shader);
}

int16_t qenRenderSpec::InitPreviewBackground(const IniFile& ini, qenShaderBackground& shader) {
    if (ReadSectionShader(ini, "PreviewBackground", shader))
        return 1;
    IniFile fix(SHADER_RenderFixPath(), false);
    if (ReadSectionShader(fix, "PreviewBackground", shader))
        return 1;
    // The last resort is a built-in gradation from light grey below to darker grey above, so 0 is
    // returned only if that shader cannot be created or given its colours.
    if (!shader.Create("graduated"))
        return 0;
    return shader.SetArgColour("bottom colour", RGB8(222, 222, 222)) && shader.SetArgColour("top colour", RGB8(148, 148, 148))
               ? 1
               : 0;
}

int16_t qenRenderSpec::InitPreviewEnvironment(const IniFile& ini, EnvMapSettings& settings) {
    if (settings.ReadIni(ini))
        return 1;
    IniFile fix(SHADER_RenderFixPath(), false);
    return settings.ReadIni(fix);
}

int16_t qenRenderSpec::InitPreviewLights(const IniFile& ini, RenderWorld& world) {
    // The first source that yields at least one light wins; the sources are not combined.
    if (world.AddLightsFromIni(ini, "PreviewLights", 1) > 0)
        return 1;
    IniFile fix(SHADER_RenderFixPath(), false);
    if (world.AddLightsFromIni(fix, "PreviewLights", 1) > 0)
        return 1;
    // The built-in lighting: three distant white lights aimed at the origin, the one at a low
    // angle being the strongest at 0.6, and a weak ambient light for the sides they miss.
    world.AddDistantLight(0.4, 1, 1, 1, Pt3D(9, 0.5, 9), Pt3D(0, 0, 0));
    world.AddDistantLight(0.4, 1, 1, 1, Pt3D(0.5, 9, 9), Pt3D(0, 0, 0));
    world.AddDistantLight(0.6, 1, 1, 1, Pt3D(5, 5, 1), Pt3D(0, 0, 0));
    world.AddAmbientLight(0.3, 1, 1, 1);
    return 1;
}

// `spec` supplies the file, the materials and the scene, while this object supplies the output
// file name, the environment switch and the picture that receives the result. A null `spec` makes
// this object both.
int16_t qenRenderSpec::RenderPreview(qenRenderSpec* spec) {
    qenRenderSpec& s = spec ? *spec : *this;
    RenderWorld world;
    IniFile ini(s.path_, false);
    const DPt3D eye = Point(ini, "Preview", "CameraEyePt", DPt3D(10, 10, 7));
    const DPt3D ref = Point(ini, "Preview", "CameraRefPt", DPt3D(0, 0, 0.15));
    const DPt3D upPoint = Point(ini, "Preview", "CameraUpPt", DPt3D(0, 0, 10));
    // The up point is taken as seen from the reference point.
    if (!world.SetViewPoints(eye, ref, DPt3D(upPoint.x - ref.x, upPoint.y - ref.y, upPoint.z - ref.z))) {
        LOGGER_Assert("PreviewWorld.SetViewCamera() failed", __FILE__, __LINE__);
        return 0;
    }
    qenRenderMaterial material(nullptr);
    qenRenderMaterial floor(nullptr);
    // The overriding sections are read before InitPreviewGeometry, which applies the finished
    // materials to the primitives.
    if (s._InitPrevMaterial(ini, material))
        ReadMaterialSections(material, ini, "Preview");
    if (s._InitFloorMaterial(ini, floor))
        ReadMaterialSections(floor, ini, "Floor");
    s.InitPreviewGeometry(ini, world, material, floor);
    qenShaderForeground foreground;
    const bool hasForeground = s.InitPreviewForeground(ini, foreground) != 0;
    qenShaderBackground background;
    const bool hasBackground = s.InitPreviewBackground(ini, background) != 0;
    // The foreground and background are renderer-wide state that refers to the local shaders
    // above. Each way out after this point must set both back to 0 before those shaders are
    // destroyed.
    LiForegroundSet(hasForeground ? foreground.GetHandle() : 0);
    LiBackgroundSet(hasBackground ? background.GetHandle() : 0);
    if (envInPreview_) {
        // The environment surrounds the scene behind the preview's own background.
        EnvMapSettings environment;
        if (s.InitPreviewEnvironment(ini, environment))
            world.SetEnvironment(&environment, hasBackground ? &background : nullptr);
    }

    const char* out = _MakeFileName("bmp", "dsi");
    if (!out) {
        // PreviewRendered is called on this path too, although nothing was drawn, so an override
        // must not count on a finished picture.
        s.PreviewRendered(ini, material, world);
        world.SetEnvironment(nullptr, nullptr);
        LiForegroundSet(0);
        LiBackgroundSet(0);
        return 0;
    }
    // `out` points into the static buffer of _MakeFileName, which a later call would overwrite, so
    // the path is copied at once.
    const std::string file = out;
    std::error_code ec;
    // The error code form does not throw when the folder cannot be made. The error is not examined
    // here; the failure shows when the BMP file cannot be opened.
    std::filesystem::create_directories(FolderOf(file), ec);
    const bool raytrace = ini.GetBOOL("Preview", "RenderFeatFollow", false) || ini.GetBOOL("Preview", "RenderRaytrace", false);
    // Either key selects mode 5, the photorealistic style; otherwise mode 1 gives simple shading.
    world.renderMode = raytrace ? 5 : 1;
    world.outputFileName = file;
    world.outputType = 19;
    world.outputWidth = kPreviewSide;
    world.outputHeight = kPreviewSide;
    // These values count only in mode 5, since SPEC_RenderWorldToBmp hands the record to the style
    // only then. Compared with the record's initial values, they allow 5 reflections instead of 3
    // and double the sample cutoff from 0.1 to 0.2.
    world.Settings().maxReflections = 5;
    world.Settings().sampleCutoff = 0.2;
    world.Settings().transparentShadows = 1;
    world.Settings().autoClip = 1;
    const bool ortho = ini.GetBOOL("Preview", "ProjectAsOrtho", true);
    // One key serves both projections: the size of the view in a parallel one, the field of view
    // in a perspective one. Zero, a negative value or a missing key selects 1.6 or 6.25
    // respectively.
    const double fov = ini.GetDFLOAT("Preview", "CameraFOV", 0.0);
    world.SetViewKind(ortho ? 2 : 1);
    if (ortho)
        world.SetParallelSize(fov > 0 ? fov : 1.6);
    else
        world.SetFieldOfView(fov > 0 ? fov : 6.25);
    s.InitPreviewLights(ini, world);
    // Besides writing the file, this loads it into preview_, so GetPreviewImage finds the new
    // picture there without searching for it.
    const int16_t status = SPEC_RenderWorldToBmp(world, file, &preview_);
    s.PreviewRendered(ini, material, world);
    // The environment, foreground and background are released whatever the status, so that the
    // next rendering does not inherit them.
    world.SetEnvironment(nullptr, nullptr);
    LiForegroundSet(0);
    LiBackgroundSet(0);
    return status;
}
