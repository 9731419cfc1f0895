// Exports that cannot be written, through the Import/Export dialog's every export format: into a
// folder that does not exist, under a file-size limit (a child process, SIGXFSZ ignored by the
// export) and onto a full file system (a small tmpfs in a mount namespace of the child's own,
// where the system lets the test make one). Each says so in a box naming the file and the
// reason, and leaves the target absent or as it was, and nothing of the export beside it.
#include "dialogs/exchange/import_export_dlg.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "dialog_lists.h"
#include "curves/line_class.h"
#include "display/view_tools_fixture.h"
#include "entities/text_class.h"
#include "files/doc_save.h"
#include "files/stl_files.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "platform/w32/user.h"
#include "solids/solid_class.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

namespace fs = std::filesystem;

class ExportFailures : public ViewToolsTest {
protected:
    using Dlg = qenImportExportDlgC;
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        MSGBOX_Reset();
        FILE_SetDocumentPath("");
        // A block, a line and a text: something for every format to write.
        auto* solid = new SolidClass();
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), &body).ok());
        GEI_SetEntity(solid, body, 1);
        DocEntities()->Add(solid);
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(5, 5, 0)));
        DocEntities()->Add(new TextClass(Pt3D(1, 1, 0), "Label"));
    }
    void TearDown() override {
        FILE_SetDocumentPath("");
        ViewToolsTest::TearDown();
    }
    static void Show(Dlg& dlg) {
        qenEventDlg shown(kEvDlgShown);
        qenDialog::DispatchEvent(&dlg, Dlg::kDialogId, &shown);
    }
public:
    // Every box shown since the last reset, one after the other.
    static std::string Boxes() {
        std::string all;
        for (const MessageBoxQuestion& q : MSGBOX_Questions())
            all += q.text + "\n";
        return all;
    }
    // What is in the folder besides the names given (leftovers of an export).
    static std::vector<std::string> Others(const std::string& folder, const std::vector<std::string>& known) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            const std::string name = e.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end())
                out.push_back(name);
        }
        return out;
    }
protected:
    TempDir temp;
};

// Runs the export of one format in a child process whose writes are limited (limitBytes > 0:
// RLIMIT_FSIZE; else onto a full tmpfs mounted at the folder, when the system lets the child
// make one): a file of the target's name with "earlier" in it is there before. The child's
// report: "<written> <target untouched> <leftovers>|<boxes>", or "no tmpfs".
std::string ExportUnderLimit(qenImportExportDlgC& dlg, const std::string& folder,
                             const std::string& name, rlim_t limitBytes) {
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        Kernel_InForkedChild();
        std::string report;
        bool ready = true;
        if (limitBytes == 0) {
            // A mount namespace of its own, nothing of it shown outside; a tmpfs of 64 KB made
            // full by a filler file.
            ready = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
            if (!ready)
                report = "no tmpfs";
        }
        const std::string target = folder + "/" + name;
        if (ready) {
            ready = WriteFileBytes(target, "earlier");
            if (limitBytes == 0) {
                std::FILE* filler = std::fopen((folder + "/filler").c_str(), "wb");
                const std::string block(4096, 'f');
                while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
                       std::fflush(filler) == 0) {
                }
                if (filler)
                    std::fclose(filler);
            } else {
                struct rlimit limit {};
                limit.rlim_cur = limit.rlim_max = limitBytes;
                ready = ready && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            }
        }
        if (ready) try {
            MSGBOX_Reset();
            const bool written = dlg.ExportTo(target);
            const bool untouched = ReadFileBytes(target) == "earlier";
            std::string leftovers;
            for (const std::string& other : ExportFailures::Others(folder, {name, "filler"}))
                leftovers += other + ",";
            report = std::to_string(written ? 1 : 0) + " " + std::to_string(untouched ? 1 : 0) + " [" +
                     leftovers + "]|" + ExportFailures::Boxes();
        } catch (const std::exception& e) {
            report = std::string("exception: ") + e.what();  // the child never goes on with the test
        }
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status)) : report;
}

TEST_F(ExportFailures, EveryExportFormatTellsTheFileAndTheReasonAndLeavesNothing) {
    // STL's facet question is a dialog of its own: the export takes the bodies' own facets.
    StlMeshQuestion* question = STL_InstallMeshQuestion(nullptr);
    struct PutBack {
        StlMeshQuestion* q;
        ~PutBack() { STL_InstallMeshQuestion(q); }
    } putBack{question};
    Dlg dlg(nullptr, 0, 0, 0);
    Show(dlg);
    // Every export filter: the rows of the list by format, then those by application.
    std::vector<std::pair<int32_t, std::string>> formats;
    for (const int32_t list : {Dlg::kFormatList, Dlg::kApplicationList})
        for (const std::string& item : ListItems(dlg, list))
            formats.emplace_back(list, item);
    ASSERT_GT(formats.size(), 20u);
    for (const char* wanted : {"*.DXF", "*.DWG", "*.STP, *.STEP", "*.IGS, *.IGES", "*.STL", "*.PDF",
                               "*.EPS", "*.AI", "*.WRL", "*.W3D", "*.DRM, *.DR6"})
        EXPECT_TRUE(std::any_of(formats.begin(), formats.end(), [&](const auto& f) { return f.second == wanted; }))
            << wanted;
    bool tmpfsTried = false;
    for (size_t i = 0; i < formats.size(); ++i) {
        const std::string& format = formats[i].second;
        SCOPED_TRACE(format);
        PickListItem(dlg, formats[i].first, format);
        ASSERT_NE(dlg.CurrentFilter(), nullptr);
        // A format this system cannot write (Parasolid) says so before any file is asked for.
        MSGBOX_Reset();
        if (!dlg.CurrentFilter()->CheckTransfer(0)) {
            EXPECT_NE(Boxes().find("cannot be read or written on this system"), std::string::npos) << Boxes();
            continue;
        }
        const std::string name = "part." + dlg.CurrentFilter()->Extension();
        // Written where it can be: the format exports here at all.
        const std::string ok = temp.path().string() + "/ok" + std::to_string(i);
        fs::create_directories(ok);
        MSGBOX_Reset();
        if (!dlg.ExportTo(ok + "/" + name)) {
            // CATIA V4 has no translator on this system and says so.
            if (Boxes().find("cannot be written on this system") == std::string::npos)
                ADD_FAILURE() << "does not export here: " << Boxes();
            continue;
        }
        EXPECT_FALSE(Others(ok, {}).empty()) << "a file is written";

        // A folder that does not exist.
        const std::string missing = temp.path().string() + "/missing" + std::to_string(i) + "/" + name;
        MSGBOX_Reset();
        EXPECT_FALSE(dlg.ExportTo(missing));
        EXPECT_NE(Boxes().find(missing), std::string::npos) << Boxes();
        EXPECT_NE(Boxes().find("its folder does not exist"), std::string::npos) << Boxes();
        EXPECT_FALSE(fs::exists(fs::path(missing).parent_path()));

        // A file-size limit of 8 bytes (the text export of three entities is short), over a
        // file of the same name.
        const std::string limited = temp.path().string() + "/limited" + std::to_string(i);
        fs::create_directories(limited);
        const std::string target = limited + "/" + name;
        std::string report = ExportUnderLimit(dlg, limited, name, 8);
        EXPECT_EQ(report.substr(0, report.find('|')), "0 1 []") << report;
        EXPECT_NE(report.find(target), std::string::npos) << report;
        EXPECT_NE(report.find("File too large"), std::string::npos) << report;

        // A full disk.
        const std::string full = temp.path().string() + "/full" + std::to_string(i);
        fs::create_directories(full);
        report = ExportUnderLimit(dlg, full, name, 0);
        if (report == "no tmpfs")
            continue;  // the system lets no test mount one: the size limit stands for it
        tmpfsTried = true;
        EXPECT_EQ(report.substr(0, report.find('|')), "0 1 []") << report;
        EXPECT_NE(report.find(full + "/" + name), std::string::npos) << report;
        EXPECT_NE(report.find("No space left on device"), std::string::npos) << report;
    }
    if (::geteuid() == 0)
        EXPECT_TRUE(tmpfsTried) << "as root the test mounts a tmpfs of its own";
}

}  // namespace
}  // namespace zdtest
