// The PDF document: the call order of one PDF file's writing (attachments, images, pages, end)
// over the object writer, the page origin and the mapping of model points to page points.
#include "files/pdf/pdf_document.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/qen_list.h"
#include "base/file_spec.h"
#include "document/active_view.h"
#include "document/doc_extents.h"
#include "document/ent_data.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_render.h"
#include "drafting/pict_class.h"
#include "files/pdf/pdf_draw.h"
#include "files/pdf/pdf_writer.h"

namespace {

// A file of its own in the program's temporary folder, made with a unique name readable by
// this user only and removed when the holder goes.
class PrivateTempFile {
public:
    explicit PrivateTempFile(const std::string& suffix) {
        std::string folder = FILE_GetTempFolder();
        std::error_code ec;
        if (!folder.empty())
            std::filesystem::create_directories(folder, ec);
        if (folder.empty() || ec)
            folder = std::filesystem::temp_directory_path(ec).string();
        if (!folder.empty() && folder.back() != '/')
            folder.push_back('/');
        std::string pattern = folder + "tmp_pdf_im_XXXXXX" + suffix;
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        fd_ = ::mkstemps(buf.data(), static_cast<int>(suffix.size()));
        if (fd_ >= 0)
            path_ = buf.data();
    }
    ~PrivateTempFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;

    // Writes all bytes and closes the file; false when it could not be made or written.
    bool Write(const std::string& bytes) {
        if (fd_ < 0)
            return false;
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }
    // Closes the file, left empty for another writer to fill by its path.
    bool Close() {
        if (fd_ < 0)
            return false;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace

std::string PdfDocument_AttachmentFileName(const std::string& path) {
    for (char separator : {'\\', '/', ':'}) {
        const size_t at = path.rfind(separator);
        if (at != std::string::npos)
            return path.substr(at + 1);
    }
    return path;
}

bool PdfDocument::BeginDocument(const FileSpec& spec) {
    if (!noPageOpen_)
        throw PdfOrderError(kPdfBeginTwice);
    attachAllowed_ = true;
    imagesAllowed_ = true;
    pageAllowed_ = true;
    const std::string path = std::string(spec.folder) + spec.name;
    if (PdfWriter_Begin(path) != 1) {
        AlertBox(kMessageBoxOk, "Cannot open file for reading", "Error creating PDF file");
        return false;
    }
    return true;
}

bool PdfDocument::AttachFile(const std::string& path, const std::string& name,
                             const std::string& fileName) {
    if (!attachAllowed_)
        throw PdfOrderError(kPdfAttachOrder);
    const std::string listed = fileName.empty() ? PdfDocument_AttachmentFileName(path) : fileName;
    if (PdfWriter_EmbeddedFile(path, name, listed, kPdfAttachmentDate) != 0) {
        const std::string text = "Can't load file: '" + path + "'";
        AlertBox(kMessageBoxOk, text.c_str(), "Can't load file");
        return false;
    }
    return true;
}

void PdfDocument::SetPageOrigin() {
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    ComputeDocumentExtents(2, &minX, &minY, &minZ, &maxX, &maxY, &maxZ, 0);
    originX_ = static_cast<float>(-72.0 * minX);
    originY_ = static_cast<float>(-72.0 * minY);
}

void PdfDocument::SetPageOrigin(double x, double y) {
    originX_ = static_cast<float>(-72.0 * x);
    originY_ = static_cast<float>(-72.0 * y);
}

void PdfDocument::AddImage(const EntData* key, int32_t object, int32_t width, int32_t height) {
    images_.emplace(key, PdfImageRecord{key, object, width, height});
}

int32_t PdfDocument::LoadImage(const std::string& path, int32_t width, int32_t height,
                               const EntData* key) {
    if (!imagesAllowed_)
        throw PdfOrderError(kPdfImageOrder);
    attachAllowed_ = false;
    const int32_t object = PdfWriter_WriteImage(path, width, height);
    AddImage(key, object, width, height);
    return object;
}

void PdfDocument::LoadImages(const qenList& entities) {
    // The order is LoadImage's to check: a list without pictures writes nothing.
    for (int32_t i = 0; i < entities.GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(entities.GetItem(i));
        auto* picture = dynamic_cast<PictClass*>(entity);
        // A drawing view in a rendered mode brings the picture printing draws: its print image at
        // the print resolution over the frame's size on the sheet, rendered again only when the
        // one held is coarser. Its screen picture (rendered when it has none yet) places it on
        // the sheet, and stands in for it when no print image can be made.
        if (auto* view = dynamic_cast<AuxViewClass*>(entity); view && DrawingView_ShowsPicture(*view)) {
            if (!view->image)
                view->RenderMembers(false);
            const double resolution = DrawingView_PrintResolution();
            int32_t width = 0, height = 0;
            if (view->image && DrawingView_OutputSize(*view, resolution, &width, &height) &&
                DrawingView_EnsurePrintImage(*view, resolution, width, height)) {
                PrivateTempFile file(".jpg");
                std::string error;
                if (file.Close() && PICT_WriteImageFile(view->printImage, file.Path().c_str(), &error)) {
                    if (LoadImage(file.Path(), view->printImage.width, view->printImage.height, view) < 0)
                        images_.erase(view);
                    continue;
                }
            }
            picture = dynamic_cast<PictClass*>(view->image.get());
        }
        if (picture == nullptr || !picture->IsType(QEN_PICTURE) || picture->Unusable())
            continue;
        PrivateTempFile file(".jpg");
        std::string error;
        if (!file.Close() || !picture->ExportImage(file.Path().c_str(), &error))
            continue;
        const int32_t object = LoadImage(file.Path(), picture->Width(), picture->Height(), picture);
        if (object < 0)
            images_.erase(picture);
    }
}

int32_t PdfDocument::LoadImageBytes(const std::string& jpeg, int32_t width, int32_t height,
                                    const EntData* key) {
    if (!imagesAllowed_)
        throw PdfOrderError(kPdfImageOrder);
    PrivateTempFile file(".jpg");
    // A file that cannot be written leaves a path that does not open: the record keeps -1.
    const std::string path = file.Write(jpeg) ? file.Path() : std::string();
    return LoadImage(path, width, height, key);
}

void PdfDocument::BeginPage(double width, double height, double scale, double offsetX,
                            double offsetY, double /*topMargin*/, double bottomMargin,
                            double leftMargin, double /*rightMargin*/) {
    if (!pageAllowed_)
        throw PdfOrderError(kPdfBeginPageOrder);
    pageAllowed_ = false;
    noPageOpen_ = false;
    attachAllowed_ = false;
    imagesAllowed_ = false;
    pageOpen_ = true;
    PdfWriter_BeginStream(width, height);
    PdfWriter_Translate(static_cast<int32_t>(leftMargin), static_cast<int32_t>(bottomMargin));
    scale_ = scale;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
}

void PdfDocument::DrawEntity(EntData* entity) {
    if (!pageOpen_)
        throw PdfOrderError(kPdfDrawOrder);
    PdfDraw_Entity(*this, entity);
}

void PdfDocument::EndPage() {
    if (!pageOpen_)
        throw PdfOrderError(kPdfEndPageOrder);
    pageOpen_ = false;
    pageAllowed_ = true;
    noPageOpen_ = true;
    PdfWriter_EndStream();
    scale_ = 1.0;
}

int32_t PdfDocument::EndDocument() {
    if (!noPageOpen_)
        throw PdfOrderError(kPdfEndDocumentOpenPage);
    if (attachAllowed_ || imagesAllowed_)
        throw PdfOrderError(kPdfEndDocumentNoPage);
    return PdfWriter_WriteCatalog();
}

void PdfDocument::ModelToPage(Pt3D& point) const {
    Doc_ActiveView().ProjectPoints(1, &point);
    point.x = (point.x * 72.0 + originX_) * scale_ + offsetX_;
    point.y = (point.y * 72.0 + originY_) * scale_ + offsetY_;
}

const PdfImageRecord* PdfDocument::FindImage(const EntData* key) const {
    const auto it = images_.find(key);
    return it == images_.end() ? nullptr : &it->second;
}
