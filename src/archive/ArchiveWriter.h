#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "archive/ArchiveScript.h"
#include "archive/ArchiveSpool.h"
#include "archive/CallDeadline.h"

namespace tavrion {

class ArchiveConnection;

// What the writer can say of its archive.
struct ArchiveStatus {
    bool connected = false;
    long long pending = 0; // records not in the archive yet
    std::string lastError; // the last failure to reach the archive; empty when none
};
// "connected, nothing pending", "not connected, 3 records pending; last error: ...".
std::string ArchiveStatusText(const ArchiveStatus& status);

// How long the writer lets a call to the archive take, and how long it waits between tries.
struct ArchiveWriterTiming {
    std::chrono::milliseconds callBound{5000};
    std::chrono::milliseconds firstRetry{250};
    std::chrono::milliseconds longestRetry{4000};
};

// Writes the archive off the instrument's path. Records are handed over without waiting: a
// thread of the writer's own keeps each in the archive's spool, then sends the spool to the
// archive in order. An archive slow, locked or gone keeps the records in the spool; the
// writer connects again by itself, waiting longer each time, and sends them when it can. Every
// connection and statement is bounded in time. A record the archive refuses (not one it could
// not take now) is dropped and reported.
class ArchiveWriter {
  public:
    // Makes a record's script; called on the writer's thread, so it may take its time.
    using Record = std::function<ArchiveScript()>;
    using Timing = ArchiveWriterTiming;

    // Throws ArchiveError for an address that names no archive or a spool that cannot be kept.
    ArchiveWriter(const std::string& url, const std::filesystem::path& spoolFolder,
                  Timing timing = {});
    // Keeps what is queued in the spool, for the next program that opens this archive.
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Never waits for the archive. `doing` and `lost` make the report when the archive refuses
    // the record: "the archive could not <doing>: <why>; <lost>".
    void Submit(Record record, std::string doing, std::string lost);
    // Waits at most `bound` until every record reached the archive; whether they all did.
    bool Drain(std::chrono::milliseconds bound);
    ArchiveStatus Status() const;
    // The records the archive refused since the last call, as lines for the operator.
    std::vector<std::string> TakeProblems();

  private:
    struct Queued {
        Record record;
        std::string doing;
        std::string lost;
    };

    void Loop();
    void SpoolQueued(std::deque<Queued> batch);
    // Sends the spool's oldest record; false when the archive could not be reached.
    bool SendOldest();
    void SendRecord(const ArchiveSpool::Record& record);
    bool Sent(const std::optional<ArchiveSpool::Record>& record);
    bool Connect();
    void Disconnect(const std::string& error);
    void Report(const std::string& line);

    std::string url_;
    Timing timing_;
    ArchiveSpool spool_; // the writer thread's alone
    std::unique_ptr<ArchiveConnection> connection_;
    CallDeadline deadline_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable progress_;
    std::deque<Queued> queue_;
    long long spooled_ = 0;
    bool sending_ = false;
    bool connected_ = false;
    bool stopping_ = false;
    std::string lastError_;
    std::vector<std::string> problems_;
    std::string lastReported_;
    std::chrono::steady_clock::time_point retryAt_;
    std::chrono::milliseconds retryAfter_;
    std::thread thread_; // last: starts once everything above is there
};

} // namespace tavrion
