// The file filter base: identity, default names and the line-end rewrite.
#include "files/filters/file_filter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "document/ent_data.h"
#include "files/doc_save.h"
#include "files/doc_writer.h"
#include "files/file_progress.h"
#include "files/file_replace.h"
#include "files/open_dispatcher.h"
#include "platform/plat/diag.h"

namespace {

constexpr int16_t kIgesType = 6;

// At most maxBytes bytes, never inside a UTF-8 sequence.
std::string Cut(const char* text, size_t maxBytes) {
    // A null text counts as empty, so a filter may be built without a description or extension.
    std::string s = text ? text : "";
    if (s.size() <= maxBytes)
        return s;
    // s[end] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut would
    // split a character, so the end moves back to that character's lead byte. With maxBytes 16 and
    // a two-byte character at bytes 15 and 16, s[16] is a continuation byte and 15 bytes remain.
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end;
    return s.substr(0, end);
}

// Appends to bytes, so the caller passes an empty string. After a read error bytes may hold part
// of the file, and only the answer tells.
bool ReadWhole(const std::string& path, std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    // fread gives 0 both at the end of the file and on an error; ferror tells them apart and has
    // to be asked before the stream is closed.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// A write may take fewer bytes than offered, so the loop goes on from done until everything is
// out. An interrupted call (EINTR) is simply repeated.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

const char* FILTER_LineEnd(int16_t choice) {
    switch (choice) {
    case 0: return "\r";
    case 2: return "\n";
    default: return "\r\n";
    }
}

int16_t FILTER_RewriteLineEnds(const std::string& path, const char* lineEnd, bool force,
                               bool dropEmpty) {
    if (!lineEnd || path.empty())
        return 0;
    const std::string end(lineEnd);
    // Without force, "\r\n" and an empty text answer 0 here and the file stays as it was written;
    // 0 therefore does not always mean that something failed.
    if (!force && end.size() != 1)
        return 0;
    std::string bytes;
    struct stat st {};
    // The mode read here is used again below to give the new file the permissions of the old one.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !ReadWhole(path, bytes))
        return 0;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    size_t start = 0;
    // Each turn takes one line. "a\r\n\nb" with the end "\n" gives "a", an empty line and "b", so
    // "a\n\nb\n", or "a\nb\n" with dropEmpty. A last line without an end receives one; an empty
    // file stays empty.
    while (start < bytes.size()) {
        size_t stop = bytes.find_first_of("\r\n", start);
        const size_t lineStop = stop == std::string::npos ? bytes.size() : stop;
        if (!(dropEmpty && lineStop == start)) {
            out.append(bytes, start, lineStop - start);
            out += end;
        }
        if (stop == std::string::npos)
            break;
        // CR LF is stepped over as one end; taken singly, its LF would add an empty line after
        // every line.
        start = stop + (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n'
                            ? 2
                            : 1);
    }
    // A temporary file of its own beside the original, renamed over it once it is whole.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The same folder keeps both names on one file system, which rename needs. mkstemp replaces
    // the six X in place, so temp holds the real name afterwards.
    std::string temp = folder + "." + name + ".zdrewrite-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return 0;
    // mkstemp creates the file readable and writable by its owner only, hence the fchmod. The
    // fsync comes before the rename so that the name is not moved to data that never reached the
    // disk.
    bool ok = WriteAll(fd, out) && ::fchmod(fd, st.st_mode & 07777) == 0 && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed; an
    // error it reports counts as a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    return 1;
}

qenFileFilterC::qenFileFilterC(FilterOwner* owner, FilterOptionsPage* page, int16_t typeId,
                               const char* description, const char* extension, int16_t canImport,
                               int16_t canExport, int16_t isText)
    : owner_(owner),
      page_(page),
      typeId_(typeId),
      description_(Cut(description, kDescriptionSize)),
      extension_(Cut(extension, kExtensionSize)),
      canImport_(canImport),
      canExport_(canExport),
      isText_(isText) {}

qenFileFilterC::~qenFileFilterC() = default;

const char* qenFileFilterC::GetDescription(int16_t forImport) const {
    const bool offered = forImport ? CanImport() != 0 : CanExport() != 0;
    return offered ? description_.c_str() : nullptr;
}

int16_t qenFileFilterC::RewriteLineEnds(const std::string& path, const char* lineEnd,
                                        int16_t force) {
    return FILTER_RewriteLineEnds(path, lineEnd, force != 0, GetTypeId() == kIgesType);
}

int16_t qenFileFilterC::BuildOptionControls(int16_t forImport) {
    direction_ = forImport ? 1 : 0;
    return 0;
}

std::string qenFileFilterC::GetDefaultFileName(const std::string& documentName) const {
    std::string stem = documentName;
    // The folders go first, because a point in a folder name would otherwise end the stem:
    // "/a.b/part.v2.zd" becomes "part.v2.zd", then "part". A name that begins with its point, such
    // as ".zd", leaves nothing and takes the untitled text.
    if (const size_t slash = stem.find_last_of('/'); slash != std::string::npos)
        stem.erase(0, slash + 1);
    if (const size_t dot = stem.find('.'); dot != std::string::npos)
        stem.erase(dot);
    if (stem.empty()) {
        IStringRef untitled(605);
        stem = untitled.Text();
    }
    return stem + "." + extension_;
}

bool qenFileFilterC::ChooseImportFile(const FileSpec* spec, FileSpec* chosen) const {
    if (spec) {
        *chosen = *spec;
        return true;
    }
    return FILTER_AskOpenFile(chosen, GetTypeId()) != 0;
}

// The marks are set only while write runs, and both calls must use the same mode so that what was
// marked is unmarked.
int16_t qenFileFilterC::ExportMarked(const std::function<int16_t(int16_t mode)>& write) {
    const int16_t mode = mergeOrSelection ? 3 : 2;
    MarkEntitiesForWrite(mode, 1);
    const int16_t result = write(mode);
    MarkEntitiesForWrite(mode, 0);
    return result;
}

int16_t qenFileFilterC::Import(const FileSpec* spec) {
    FileSpec chosen;
    // The untitled name is already in chosen when the question is asked; a given spec overwrites
    // it.
    const std::string untitled = IStringRef(605).Text() + std::string(".") + extension_;
    std::snprintf(chosen.name, sizeof chosen.name, "%s", untitled.c_str());
    if (!ChooseImportFile(spec, &chosen))
        return 0;
    return FILE_OpenOrImport(&chosen, GetTypeId(), mergeOrSelection ? kOpenModeMerge : kOpenModeOpen);
}

int16_t qenFileFilterC::Export(const FileSpec& spec) {
    const int16_t mode = mergeOrSelection ? FILE_SAVE_SELECTION : -1;
    char path[2 * kFileSpecTextSize] = {};
    // Leaves before anything is highlighted or marked, so there is nothing to undo.
    if (!spec.GetFullPath(path, sizeof path))
        return 0;
    qenList attachments;
    // The list remembers the entities highlighted for this export, so that the loop after the save
    // can clear just those again, whether or not the file was written.
    HighlightRenderAttachments(&attachments);
    MarkEntitiesForWrite(mode, 1);
    const bool written = FILE_SaveDocumentAs(path, GetTypeId(), mode);
    MarkEntitiesForWrite(mode, 0);
    for (int32_t i = 0; i < attachments.GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(attachments.GetItem(i)))
            e->Header.highlight = 0;
    return written ? 1 : 0;
}

namespace {

// The boxes shown while an export writes: questions are asked at once, messages are held until
// the export is over, and the hidden folder's path in any text is shown as the file's.
class HeldExportAlerts : public AlertSink {
public:
    // shown_ is taken before this sink is installed; asked for later, Alerts() would give this
    // object and the forwarded calls would never end. previous_ may be null and serves only to
    // reinstall.
    HeldExportAlerts(std::string staged, std::string target)
        : staged_(std::move(staged)), target_(std::move(target)), shown_(&Alerts()) {
        previous_ = Alerts_Install(this);
    }
    // Leaving without Release still puts the former sink back; boxes held until then are dropped.
    ~HeldExportAlerts() override {
        if (!released_)
            Alerts_Install(previous_);
    }
    HeldExportAlerts(const HeldExportAlerts&) = delete;
    HeldExportAlerts& operator=(const HeldExportAlerts&) = delete;

    int32_t Ask(int32_t kind, const char* text, const char* title) override {
        // An OK box has one possible answer, so it can be given at once and the text shown later.
        // Other kinds need the user's choice while the writer waits.
        if (kind == kMessageBoxOk) {
            held_.emplace_back(Shown(text), Shown(title));
            return kAnswerOk;
        }
        return Previous().Ask(kind, Shown(text).c_str(), Shown(title).c_str());
    }
    int32_t RunBox(const char* text, const char* title, int32_t style) override {
        // Only the button values 2 and 4 go to the user at once; every other style is held and
        // answered with 1.
        const int32_t buttons = style & 0x7F;
        if (buttons != 4 && buttons != 2) {
            held_.emplace_back(Shown(text), Shown(title));
            return 1;
        }
        return Previous().RunBox(Shown(text).c_str(), Shown(title).c_str(), style);
    }
    void OutOfMemory() override { Previous().OutOfMemory(); }
    void MemoryFiguresChanged() override { Previous().MemoryFiguresChanged(); }
    void ShowMessage(int16_t kind, const char* text) override {
        Previous().ShowMessage(kind, Shown(text).c_str());
    }
    // Ends the holding; shows the held boxes (show) or writes them to the log.
    void Release(bool show) {
        // The former sink returns before the held boxes are shown. released_ keeps the destructor
        // from installing it a second time over a sink set since.
        Alerts_Install(previous_);
        released_ = true;
        for (const auto& [text, title] : held_) {
            if (show)
                Previous().Ask(kMessageBoxOk, text.c_str(), title.c_str());
            else
                LOGGER_Error(("Export: " + plat::LogSafeText(text)).c_str(), __FILE__, __LINE__);
        }
        held_.clear();
    }
    bool HeldAny() const { return !held_.empty(); }

private:
    AlertSink& Previous() { return *shown_; }
    std::string Shown(const char* text) const {
        std::string s = text ? text : "";
        // The search resumes behind the inserted text, so a target that contains the staged path
        // cannot be replaced endlessly. An empty staged path would match everywhere and is left
        // out.
        for (size_t at = s.find(staged_); !staged_.empty() && at != std::string::npos;
             at = s.find(staged_, at + target_.size()))
            s.replace(at, staged_.size(), target_);
        return s;
    }
    std::string staged_, target_;
    AlertSink* shown_;              // where the boxes go: the sink in place before
    AlertSink* previous_ = nullptr; // what was installed before (null: the default)
    std::vector<std::pair<std::string, std::string>> held_;
    bool released_ = false;
};

}  // namespace

std::string FILTER_ExportFailureText(const std::string& path, int reason) {
    std::string why;
    if (reason == ENOENT || reason == ENOTDIR)
        why = "its folder does not exist";
    else if (reason != 0)
        why = std::strerror(reason);
    else
        why = "the writer could not finish it (the log says why)";
    return "The file \"" + path + "\" could not be written: " + why + ".";
}

int16_t qenFileFilterC::ExportFile(const FileSpec& spec, const char* lineEnd) {
    char path[2 * kFileSpecTextSize] = {};
    if (!spec.GetFullPath(path, sizeof path))
        return 0;
    const std::string title = FILE_MessageText(3760);
    ExportStaging staging(path);
    FileSpec staged;
    // Two failures meet here: a staging that is not ready brings its own reason, while a staged
    // path the FileSpec does not accept is reported as ENAMETOOLONG.
    if (!staging.Ready() || !staged.SetFullPath(staging.StagedPath().c_str())) {
        const int reason = staging.Ready() ? ENAMETOOLONG : staging.Reason();
        LOGGER_Error(("Export failed: " + plat::LogSafeText(path) + ": " + std::strerror(reason)).c_str(),
                     __FILE__, __LINE__);
        AlertBox(kMessageBoxOk, FILTER_ExportFailureText(path, reason).c_str(), title.c_str());
        return 0;
    }
    std::snprintf(staged.displayName, sizeof staged.displayName, "%s", spec.displayName);
    HeldExportAlerts held(staging.StagedPath(), path);
    // Cleared so that an old error is not blamed on this export, and read right after Export,
    // before another call can change it.
    errno = 0;
    bool written = Export(staged) != 0;
    const int writerError = errno;
    // The rewrite works on the staged file and so must come before Finish gives the files their
    // names.
    if (written && lineEnd && IsTextFormat())
        RewriteLineEnds(staging.StagedPath(), lineEnd, 0);
    // Finish is called after a failed export too, and its answer replaces the writer's: a file
    // written well can still fail here.
    written = staging.Finish(written, writerError);
    // A failure with a reason of the system's is told by its box alone: what the writer said
    // meanwhile came of it and goes to the log. Without one, the writer's own boxes tell it.
    const bool told = !written && staging.Reason() == 0 && held.HeldAny();
    // Release has to precede the failure box below, which would otherwise be held itself instead
    // of shown.
    held.Release(written || told);
    if (!written && !told) {
        LOGGER_Error(("Export failed: " + plat::LogSafeText(path) + ": " +
                      (staging.Reason() ? std::strerror(staging.Reason()) : "no reason given"))
                         .c_str(),
                     __FILE__, __LINE__);
        AlertBox(kMessageBoxOk, FILTER_ExportFailureText(path, staging.Reason()).c_str(), title.c_str());
    }
    return written ? 1 : 0;
}

uint32_t qenFileFilterC::ReadSetting(const char* key, uint32_t def) const {
    if (!owner_ || !page_)
        return def;
    IniFile ini(page_->SettingsFile(), false);
    return ini.GetUINT32(Section().c_str(), key, def);
}

void qenFileFilterC::WriteSetting(const char* key, uint32_t value) const {
    if (!owner_ || !page_)
        return;
    IniFile ini(page_->SettingsFile());
    ini.SetUINT32(Section().c_str(), key, value);
}

namespace {
// Not owned: whoever installs a question keeps it alive until another, or null, takes its place.
FilterFileQuestion* gFileQuestion = nullptr;
}  // namespace

FilterFileQuestion* FILTER_InstallFileQuestion(FilterFileQuestion* question) {
    FilterFileQuestion* before = gFileQuestion;
    gFileQuestion = question;
    return before;
}

bool FILTER_AskOpenFile(FileSpec* spec, int16_t fileTypeId) {
    // Without an installed question this is false, so an Import called without a file answers 0.
    return gFileQuestion && spec && gFileQuestion->AskOpenFile(spec, fileTypeId);
}
