#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuText.h"
#include "base/settings/Registry.h"
#include "tests/support/testFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view optionsKey = u"Software\\Brenwick Applications\\Ravlet\\OptionsSetting";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    }
    void TearDown() override {
        if (hadOld_) ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
    }
    std::string confPath() const { return root_ + "/config/ravlet/ravlet.conf"; }
    testFolder_C folder_{"registry"};
    const std::string root_ = folder_.Native();
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace

TEST_F(RegistryTest, SetGetAcrossInstancesAndCase) {
    EXPECT_EQ(vuUtf8ToUtf16(confPath()), RegSettingsFilePath(RegRoot_E::Desktop));
    {
        CRegistry reader(0);
        EXPECT_FALSE(reader.Open(optionsKey)) << "a missing key is not made without mode 1";
        EXPECT_FALSE(reader[u"Workspace_Location"].HasValue());
    }
    const std::u16string longValue = std::u16string(5000, u'w') + u"\u00E9";
    {
        CRegistry writer(CRegistry::modeCreate);
        ASSERT_TRUE(writer.Open(optionsKey));
        EXPECT_TRUE(writer[u"Workspace_Location"].SetString(u"/home/u/Documents/Ravlet_Workspace"));
        EXPECT_TRUE(writer[u"Long"].SetString(longValue));
        EXPECT_TRUE(writer[u"Odd"].SetString(u"  $HOME/x \\ \"q\"\nline two  "));
        EXPECT_TRUE(writer[u"AppViewOptions_ShowCalibPoint"].SetNumber(1));
        EXPECT_EQ(&writer[u"long"], &writer[u"LONG"]) << "one entry whatever the case";
    }
    CRegistry reader(0);
    ASSERT_TRUE(reader.Open(u"software/brenwick applications/RAVLET/optionssetting"))
        << "key parts compare without case";
    EXPECT_EQ(u"/home/u/Documents/Ravlet_Workspace", reader[u"WORKSPACE_location"].GetString());
    EXPECT_EQ(longValue, reader[u"long"].GetString()) << "a long value comes back whole";
    EXPECT_EQ(u"  $HOME/x \\ \"q\"\nline two  ", reader[u"odd"].GetString()) << "no expansion, no trimming";
    EXPECT_EQ(u"1", reader[u"AppViewOptions_ShowCalibPoint"].GetString());
    EXPECT_EQ(1u, reader[u"AppViewOptions_ShowCalibPoint"].GetNumber());
    EXPECT_FALSE(reader[u"NotThere"].HasValue());

    // The file on disk holds the writes (another process would read them).
    std::ifstream in(confPath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("[Software/Brenwick\\ Applications/Ravlet/OptionsSetting]"));
    EXPECT_NE(std::string::npos, text.str().find("Long=" + std::string(5000, 'w') + "\xC3\xA9\n"));

    // A write in another letter case replaces the value rather than adding a second one.
    CRegistry again(CRegistry::modeCreate);
    ASSERT_TRUE(again.Open(optionsKey));
    again[u"workspace_LOCATION"].SetString(u"/new");
    CRegistry fresh(0);
    ASSERT_TRUE(fresh.Open(optionsKey));
    EXPECT_EQ(u"/new", fresh[u"Workspace_Location"].GetString());
    EXPECT_EQ(4, fresh.GetEntryCount());
}

TEST_F(RegistryTest, RereadModeAndUnwritableNames) {
    CRegistry watcher(CRegistry::modeCreate | CRegistry::modeReread);
    ASSERT_TRUE(watcher.Open(u"Software\\Brenwick\\Ravlet", RegRoot_E::Handheld));
    EXPECT_EQ(u"", watcher[u"Workspace"].GetString());
    CRegistry writer(CRegistry::modeCreate);
    ASSERT_TRUE(writer.Open(u"\\Software\\Brenwick\\Ravlet", RegRoot_E::Handheld));
    writer[u"workspace"].SetString(u"/media/u/card/Ravlet_Workspace");
    EXPECT_EQ(u"/media/u/card/Ravlet_Workspace", watcher[u"Workspace"].GetString()) << "mode 4 reads again";
    EXPECT_TRUE(fs::exists(root_ + "/config/ravlet/handheld.conf"));
    EXPECT_FALSE(fs::exists(confPath())) << "the two programs keep separate files";

    EXPECT_FALSE(writer[u"a/b"].SetString(u"x")) << "a slash would name a group";
    EXPECT_FALSE(writer[u""].SetString(u"x"));
    CRegistry bad(CRegistry::modeCreate);
    EXPECT_FALSE(bad.Open(u"Software\\..\\Other"));
    {
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Write; });
        EXPECT_FALSE(writer[u"x"].SetString(u"y")) << "a file that cannot be written is reported";
    }
    CRegistry closed(0);
    EXPECT_FALSE(closed[u"x"].SetString(u"y")) << "no key open";
    EXPECT_EQ(u"y", closed[u"x"].GetString()) << "the entry still holds the value";
}

TEST_F(RegistryTest, AByteThatIsNotUtf8LosesNoOtherSetting) {
    // One hand-edited Latin-1 byte once made the whole file read as empty, and the next write
    // then replaced every other setting with nothing.
    fs::create_directories(root_ + "/config/ravlet");
    std::ofstream(confPath(), std::ios::binary)
        << "[Software/Ravlet]\nWorkspace_Location=/home/u/ws\nCity=Z\xFCrich\n";
    CRegistry reg(CRegistry::modeCreate);
    ASSERT_TRUE(reg.Open(u"Software\\Ravlet"));
    EXPECT_EQ(u"/home/u/ws", reg[u"Workspace_Location"].GetString());
    ASSERT_TRUE(reg[u"New"].SetString(u"x"));
    std::ifstream in(confPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ("[Software/Ravlet]\nWorkspace_Location=/home/u/ws\nCity=Z\xFCrich\nNew=x\n", text.str())
        << "the byte goes back as it was";
}
