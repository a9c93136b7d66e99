/*
 * Checks what the save dialog writes and when it reports a problem instead. Save stands for the
 * operator who fills in both fields and presses OK, and Read returns the file byte for byte. File
 * names are relative, so each test makes a temporary folder the current one and goes back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "shell/CParsaveDlg.h"
#include "shell/CTavrionDlg.h"
#include "support/FakeToolkit.h"
#include "support/ScriptedBackend.h"

namespace tavrion {
namespace {

class SaveDataTest : public ::testing::Test {
  protected:
    testing::FakeToolkit toolkit;
    testing::ScriptedBackend backend;
    CTavrionDlg dlg{toolkit, backend};
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavrion-save-" + std::to_string(::getpid()));
    // Initialised when the fixture is built, before SetUp changes the current folder.
    std::filesystem::path oldDir = std::filesystem::current_path();

    void SetUp() override {
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        // Leave the folder first, then delete it; otherwise the process would stand in a folder
        // that no longer exists.
        std::filesystem::current_path(oldDir);
        std::filesystem::remove_all(dir);
    }
    void Save(const std::string& creator, const std::string& name) {
        CParsaveDlg saveDialog(dlg);
        saveDialog.CreatorName = creator;
        saveDialog.FileName = name;
        saveDialog.OnOK();
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(SaveDataTest, WritesCreatorAndProtocolWithoutLineEnd) {
    dlg.Operation.ProtocolParamText = "95 60 ";
    Save("Ann", "run1");
    Save("Ann", "run1"); // the same file again, not "run1.txt.txt"
    // The text appears once although it was saved twice, so the second save replaces the file and
    // does not append. Nothing separates the creator's name from "builder: ".
    EXPECT_EQ(Read(dir / "run1.txt"), "Annbuilder: 95 60 ");
    EXPECT_FALSE(std::filesystem::exists(dir / "run1.txt.txt"));
    EXPECT_TRUE(toolkit.shown.empty());
}

TEST_F(SaveDataTest, AnEmptyNameWritesNothing) {
    Save("Ann", "");
    EXPECT_EQ(toolkit.ShownTexts(), std::vector<std::string>{"Please fill the filename"});
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(SaveDataTest, AnUnwritableFileIsReported) {
    Save("Ann", "missing-folder/run1");
    ASSERT_EQ(toolkit.shown.size(), 1U);
    EXPECT_EQ(toolkit.shown[0].icon, MessageIcon::Error);
}

} // namespace
} // namespace tavrion
