/*
 * Tests that HhSettings_C stores values in ravlet/handheld.conf under XDG_CONFIG_HOME as soon as
 * they are written, and that value names match without regard to case. The fixture points that
 * variable at a fresh test folder and puts back the previous state afterwards. The second test
 * runs a table of stored strings through ReadRegDword to fix which texts count as a number.
 */
#include "app/handheld/platform/HhSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "base/settings/Registry.h"
#include "base/vusys/vuText.h"
#include "tests/support/testFolder.h"

namespace {

// Points XDG_CONFIG_HOME at a fresh folder for one test.
class HhSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Whether the variable existed is kept apart from its text, so TearDown can unset it
        // instead of setting it to an empty string.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old, hadOld_ = true;
        ::setenv("XDG_CONFIG_HOME", folder_.Native("config").c_str(), 1);
    }
    void TearDown() override {
        if (hadOld_) ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
    }
    // Reads the whole file. A file that was never written gives an empty string.
    std::string fileText() const {
        std::ifstream in(folder_.Native("config/ravlet/handheld.conf"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testFolder_C folder_{"hhsettings"};
    std::string old_;
    bool hadOld_ = false;
};

TEST_F(HhSettingsTest, ValuesGoToTheHandheldFileAtOnce) {
    // The folder is fresh, so nothing is stored yet.
    EXPECT_TRUE(HhSettings_C::ReadRegString(hhWorkspaceValue).IsEmpty());
    ASSERT_TRUE(HhSettings_C::WriteRegString(hhWorkspaceValue, u"/media/u/CARD/Ravlet_Workspace"));
    ASSERT_TRUE(HhSettings_C::WriteRegDword(hhOverviewValue, 0));
    // The file is read with no close or flush in between, which is what "at once" checks.
    const std::string text = fileText();
    EXPECT_NE(std::string::npos, text.find("[Software/Brenwick/Ravlet]")) << text;
    EXPECT_NE(std::string::npos, text.find("Workspace=/media/u/CARD/Ravlet_Workspace")) << text;
    EXPECT_EQ(u"/media/u/CARD/Ravlet_Workspace", HhSettings_C::ReadRegString(u"workspace").Str())
        << "value names compare without case";
    EXPECT_FALSE(RegSettingsFilePath(RegRoot_E::Desktop).IsEmpty());
    // The desktop root still resolves to a file path, but writing handheld values never creates
    // ravlet.conf.
    EXPECT_FALSE(std::ifstream(folder_.Native("config/ravlet/ravlet.conf")).good()) << "never the desktop's file";
}

// A switch holds only a 32-bit decimal number; anything else counts as missing.
TEST_F(HhSettingsTest, TypedSwitchReads) {
    struct dwordCase {
        // A null stored text means no value is written and the read goes to a name never written.
        const char16_t* stored;  // null: no value
        bool def, expected;
        const char* why;
    };
    for (const dwordCase& c : {
             dwordCase{nullptr, true, true, "missing: the default"},
             dwordCase{nullptr, false, false, "missing: the default"},
             dwordCase{u"0", true, false, "zero is off"},
             dwordCase{u"1", false, true, "one is on"},
             dwordCase{u"4294967295", false, true, "largest 32-bit value"},
             dwordCase{u"4294967296", false, false, "too large for 32 bits: missing"},
             dwordCase{u"off", true, true, "text is not a number: missing, not zero"},
             dwordCase{u"0x1", false, false, "no hexadecimal"},
             dwordCase{u"", true, true, "empty text: missing"},
             dwordCase{u"-1", false, false, "no sign"},
         }) {
        SCOPED_TRACE(c.why);
        // Every row rewrites the same Probe value, so each read sees only that row's text.
        if (c.stored) {
            ASSERT_TRUE(HhSettings_C::WriteRegString(u"Probe", c.stored));
        }
        EXPECT_EQ(c.expected, HhSettings_C::ReadRegDword(c.stored ? u"Probe" : u"Absent", c.def));
    }
}

}  // namespace
