/*
 * Checks what the program does at start for three outcomes of the instance guard: acquired, held
 * by another copy, or impossible to make. Of these, only a guard held elsewhere makes InitInstance
 * return false; the fake toolkit records the messages shown on the way. Each test has a fresh
 * folder for the guard, so a copy running on the machine cannot disturb it.
 */
#include "shell/CTavrionApp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ports/ProductInfo.h"
#include "shell/InstanceGuard.h"
#include "support/FakeToolkit.h"

namespace tavrion {
namespace {

class CTavrionAppTest : public ::testing::Test {
  protected:
    CTavrionAppTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "guardXXXXXX").string();
        // mkdtemp writes the name it picked over the X's, so it needs the string's own writable
        // buffer.
        directory = mkdtemp(pattern.data());
    }
    ~CTavrionAppTest() override { std::filesystem::remove_all(directory); }

    std::filesystem::path directory;
    testing::FakeToolkit toolkit;
};

TEST_F(CTavrionAppTest, FirstCopyStartsWithoutAsking) {
    InstanceGuard guard(directory);
    EXPECT_TRUE(CTavrionApp(guard, toolkit).InitInstance());
    EXPECT_TRUE(toolkit.shown.empty());
}

TEST_F(CTavrionAppTest, SecondCopyIsToldAndEndsWhateverTheAnswer) {
    InstanceGuard first(directory);
    ASSERT_TRUE(CTavrionApp(first, toolkit).InitInstance());
    // The guard object itself keeps hold, so it outlasts the temporary app above. Both answers
    // have to end the second copy.
    for (const MessageAnswer answer : {MessageAnswer::Ok, MessageAnswer::Cancel}) {
        InstanceGuard second(directory);
        toolkit.answers = {answer};
        toolkit.shown.clear();
        EXPECT_FALSE(CTavrionApp(second, toolkit).InitInstance());
        ASSERT_EQ(toolkit.shown.size(), 1u);
        EXPECT_EQ(toolkit.shown[0].text, "The application is already running");
        EXPECT_EQ(toolkit.shown[0].caption, ProductTitle);
        EXPECT_EQ(toolkit.shown[0].buttons, MessageButtons::OkCancel);
    }
    // The first copy still holds the guard: nobody else gets it until it lets go.
    InstanceGuard third(directory);
    EXPECT_EQ(third.Acquire(), InstanceGuard::Result::HeldElsewhere);
    first.Release();
    EXPECT_EQ(third.Acquire(), InstanceGuard::Result::Acquired);
}

TEST_F(CTavrionAppTest, AGuardThatCannotBeMadeIsReportedAndTheProgramRuns) {
    const std::filesystem::path missing = directory / "missing" / "deeper";
    // The guard does not create the two missing folder levels, so it cannot be made there.
    InstanceGuard guard(missing);
    EXPECT_TRUE(CTavrionApp(guard, toolkit).InitInstance());
    ASSERT_EQ(toolkit.shown.size(), 1u);
    EXPECT_NE(toolkit.shown[0].text, "The application is already running");
    EXPECT_THAT(toolkit.shown[0].text, ::testing::HasSubstr(missing.string()));
    EXPECT_EQ(toolkit.shown[0].icon, MessageIcon::Warning);
}

} // namespace
} // namespace tavrion
