#pragma once

#include <filesystem>
#include <fstream>

#include "link/PageContext.h"

namespace tavrion {

struct ReplyBuffer;

// The thermal board's RAM dump ("Save TestData"): 112 requests, each sent once the reply to
// the one before was recorded, into "RamData_" + stamp + ".txt". The records go into a
// temporary file beside it, which takes that name only when the 112th block is in, so a dump
// cut short never passes for a whole one.
class RamDataDump {
  public:
    static constexpr int Blocks = 112;

    explicit RamDataDump(PageContext& context) : context_(context) {}

    // "Save TestData": starts a dump, or sends one extra request of the dump in progress.
    void Step();
    // After a RAM data reply: the next request of the dump in progress, or its end after the
    // last one. A reply that no dump asked for starts nothing.
    void Continue();
    // Appends the record of a RAM data reply to the file of the dump in progress.
    void Record(const ReplyBuffer& reply);

    int RequestCount() const { return requests_; }
    bool InProgress() const { return requests_ > 0; }
    // The dump's final name, once begun.
    const std::filesystem::path& File() const { return file_; }

  private:
    bool Begin();
    void Finish();

    PageContext& context_;
    int requests_ = 0;
    std::filesystem::path file_;
    std::ofstream out_;
};

// The record a RAM data reply adds to the dump file.
std::string RamDataRecord(const ReplyBuffer& reply);

} // namespace tavrion
