#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/WorkingFolder.h"

namespace soci {
class session;
}

namespace tavrion::testing {

enum class TestEngine { SQLite, PostgreSQL };

// Each test gets an empty archive on the engine it is run for.
class EachEngine : public ::testing::TestWithParam<TestEngine> {
  protected:
    explicit EachEngine(WorkingFolder::Contents contents = WorkingFolder::Contents::Empty)
        : folder(contents) {}
    // The same archive at every call.
    const std::string& ArchiveUrl();

    WorkingFolder folder;

  private:
    std::string url_;
};

// A session on `url` that leaves its layout as it is.
std::unique_ptr<soci::session> RawSession(const std::string& url);

// What SQLite's own check finds wrong in the file at `path`: "ok" when nothing.
std::string SQLiteIntegrity(const std::string& path);

std::string EngineName(const ::testing::TestParamInfo<TestEngine>& info);

#define TAVRION_ON_EACH_ENGINE(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(, Suite,                                                              \
                             ::testing::Values(::tavrion::testing::TestEngine::SQLite,             \
                                               ::tavrion::testing::TestEngine::PostgreSQL),        \
                             ::tavrion::testing::EngineName)

} // namespace tavrion::testing
