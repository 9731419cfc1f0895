// The renderer's start loads the colour preferences' background picture when it is switched on,
// named and not held yet; a later world or a picture held already loads nothing.
#include "renderdata/render_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/prefs_view_link.h"
#include "renderdata_fixture.h"

namespace zdtest {
namespace {

// Counts the picture loads caused by constructing a RenderWorld, using a file source that records
// each path. The fixture resets the renderer, creates the preference store and installs that
// source; the test then sets the colour group's switch and name, constructs worlds and reads the
// count.
class Loaded : public BackgroundPicture {
public:
    PictClass* Picture() const override { return nullptr; }
    bool LoadFailed() const override { return false; }
};

class Files : public BackgroundPictureFiles {
public:
    int16_t FixTextureFileName(const std::string&, int16_t) override { return 1; }
    std::unique_ptr<BackgroundPicture> Load(const std::string& path) override {
        loads.push_back(path);
        return std::make_unique<Loaded>();
    }
    std::vector<std::string> loads;
};

class StartUpPicture : public RenderData {
protected:
    void SetUp() override {
        RenderData::SetUp();
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        ResetIniFileDocuments();
        // Opening an output stream does not create missing folders, so the folder has to exist
        // before the settings are written.
        std::filesystem::create_directories(std::filesystem::path(RENDER_IniPath()).parent_path());
        std::ofstream(RENDER_IniPath(), std::ios::trunc) << "[LightWorks]\nDeviceConfig=isa=sse2\n";
        ASSERT_TRUE(PREFS_CreateStore());
        before_ = PREFS_InstallPictureFiles(&files_);
        colours_ = gPrefsStore->ColorGroup();
        ASSERT_NE(colours_, nullptr);
    }
    void TearDown() override {
        // files_ dies with the fixture, so the earlier source goes back before then.
        PREFS_InstallPictureFiles(before_);
        PREFS_DestroyStore();
        RenderData::TearDown();
    }
    Files files_;
    BackgroundPictureFiles* before_ = nullptr;
    qenColorPrefsGroup* colours_ = nullptr;
};

TEST_F(StartUpPicture, LoadedOnlyWhenSwitchedOnNamedAndNotHeld) {
    struct Row {
        bool enabled;
        const char* name;
        size_t loads;
    };
    for (const Row& r : {Row{false, "sky.png", 0}, Row{true, "", 0}, Row{true, "sky.png", 1}}) {
        // A picture still held would by itself prevent a load and mask the effect of the row's
        // switch and name.
        colours_->FreeBackgroundImage();
        files_.loads.clear();
        colours_->SetBackgroundImageEnabled(r.enabled ? 1 : 0);
        colours_->SetBackgroundImageFile(r.name);
        {
            // Both worlds end with this block, letting the next row start the renderer afresh. The
            // third row expects one load from the two.
            RenderWorld first;
            RenderWorld second;  // the renderer is started once
        }
        EXPECT_EQ(files_.loads.size(), r.loads) << r.enabled << " " << r.name;
        EXPECT_EQ(colours_->GetBackgroundImage() != nullptr, r.loads == 1);
    }
    // Held already: the next start keeps it.
    files_.loads.clear();
    { RenderWorld again; }
    // The last row left the switch on and the name set, so only the held picture can account for
    // no load here.
    EXPECT_TRUE(files_.loads.empty());
}

}  // namespace
}  // namespace zdtest
