/*
 * Moves records from callers to the archive in two steps on one thread: Submit queues them in
 * memory, Loop has SpoolQueued encode and store them, then SendOldest delivers one at a time and
 * Sent removes it from the spool. The mutex guards the queue, the counters and the status, and is
 * released during spool and archive calls so that callers are not held up. The spool and the
 * connection are used by that thread alone once it runs. Failures end either in a later try, with
 * the record still spooled, or in a line for TakeProblems.
 */
#include "archive/ArchiveWriter.h"

#include <soci/soci.h>

#include <algorithm>

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveError.h"
#include "common/TextConversion.h"

namespace tavrion {

namespace {

using Clock = std::chrono::steady_clock;

// Records wait here only while the writer keeps the ones before them in the spool: a few at a
// time. A writer that cannot even do that (its disk stuck) drops, and says so, rather than
// let the program grow without end.
constexpr std::size_t MostQueued = 10000;

} // namespace

std::string ArchiveStatusText(const ArchiveStatus& status) {
    std::string text = status.connected ? "connected" : "not connected";
    if (status.pending == 0)
        text += ", nothing pending";
    else
        text += ", " + std::to_string(status.pending) +
                (status.pending == 1 ? " record pending" : " records pending");
    // The last error outlives a new connection, so it is shown only while there is none.
    if (!status.connected && !status.lastError.empty())
        text += "; last error: " + status.lastError;
    return text;
}

// Counting the spool first makes records left by an earlier program pending from the start, before
// the thread runs.
ArchiveWriter::ArchiveWriter(const std::string& url, const std::filesystem::path& spoolFolder,
                             Timing timing)
    : url_(url), timing_(timing), spool_(SpoolFileOf(url, spoolFolder)), spooled_(spool_.Count()),
      retryAfter_(timing.firstRetry), thread_([this] { Loop(); }) {}

ArchiveWriter::~ArchiveWriter() {
    {
        // Set under the lock, so that the thread cannot miss it between its check and its wait.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ArchiveWriter::Submit(Record record, std::string doing, std::string lost) {
    {
        const std::lock_guard lock(mutex_);
        // The texts are moved only when there is room, so the report below still has them; it
        // comes after the lock is released because Report takes the same mutex.
        if (queue_.size() < MostQueued) {
            queue_.push_back({std::move(record), std::move(doing), std::move(lost)});
            wake_.notify_one();
            return;
        }
    }
    Report("the archive could not " + doing + ": its writer is " + std::to_string(MostQueued) +
           " records behind; " + lost);
}

bool ArchiveWriter::Drain(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    // Whoever waits would rather the next try came now than after the pause between tries.
    retryAt_ = Clock::now();
    wake_.notify_all();
    // The sending flag covers a batch that has left the queue but is not yet counted as spooled;
    // without it the wait could end too early.
    return progress_.wait_for(lock, bound,
                              [this] { return queue_.empty() && spooled_ == 0 && !sending_; });
}

ArchiveStatus ArchiveWriter::Status() const {
    const std::lock_guard lock(mutex_);
    return {connected_, static_cast<long long>(queue_.size()) + spooled_, lastError_};
}

std::vector<std::string> ArchiveWriter::TakeProblems() {
    const std::lock_guard lock(mutex_);
    return std::exchange(problems_, {});
}

// The last line is remembered even after TakeProblems, so only a different line in between lets it
// through again: A, A, B, A gives A, B, A.
void ArchiveWriter::Report(const std::string& line) {
    const std::lock_guard lock(mutex_);
    // A run whose start was refused has each of its captures refused for the same reason.
    if (line != lastReported_)
        problems_.push_back(line);
    lastReported_ = line;
}

void ArchiveWriter::Loop() {
    Connect();
    std::unique_lock lock(mutex_);
    while (true) {
        // Queued records go to disk before anything is sent and before a stop is heeded, so that
        // stopping leaves them in the spool.
        if (!queue_.empty()) {
            std::deque<Queued> batch;
            batch.swap(queue_);
            sending_ = true;
            lock.unlock();
            SpoolQueued(std::move(batch));
            lock.lock();
            sending_ = false;
            continue;
        }
        if (stopping_)
            return;
        // Nothing to send, or too early to try: whoever drains is told to look again, then the
        // thread sleeps until woken or until the next try is due.
        if (spooled_ == 0 || Clock::now() < retryAt_) {
            progress_.notify_all();
            if (spooled_ == 0)
                wake_.wait(lock);
            else
                wake_.wait_until(lock, retryAt_);
            continue;
        }
        sending_ = true;
        lock.unlock();
        const bool reached = SendOldest();
        lock.lock();
        sending_ = false;
        if (reached) {
            retryAfter_ = timing_.firstRetry;
            continue;
        }
        // With the default timing the pauses after failures in a row are 250, 500, 1000, 2000 and
        // then 4000 ms; a success starts again at 250.
        retryAt_ = Clock::now() + retryAfter_;
        retryAfter_ = std::min(2 * retryAfter_, timing_.longestRetry);
    }
}

void ArchiveWriter::SpoolQueued(std::deque<Queued> batch) {
    std::vector<ArchiveSpool::Record> records;
    for (Queued& queued : batch) {
        try {
            // The script is made here, on the writer's thread; one that throws is reported and
            // costs only its own record.
            records.push_back({0, queued.record().Encoded(), queued.doing, queued.lost});
        } catch (const std::exception& e) {
            Report("the archive could not " + queued.doing + ": " + OneLine(e.what()) + "; " +
                   queued.lost);
        }
    }
    try {
        spool_.Append(records);
    } catch (const ArchiveError& e) {
        // The batch is stored whole or not at all, so a failure reports each of its records as
        // lost.
        for (const ArchiveSpool::Record& record : records)
            Report(std::string(e.what()) + "; " + record.lost);
        return;
    }
    const std::lock_guard lock(mutex_);
    spooled_ += static_cast<long long>(records.size());
}

bool ArchiveWriter::SendOldest() {
    if (!connection_ && !Connect())
        return false;
    std::optional<ArchiveSpool::Record> oldest;
    try {
        oldest = spool_.Oldest();
        if (oldest)
            SendRecord(*oldest);
    } catch (const soci::soci_error& e) {
        // An archive out of reach keeps the record for the next try. Other errors count as a
        // refusal: the record is reported and then removed below, or it would block those behind
        // it.
        if (connection_->Unreachable(e)) {
            Disconnect(OneLine(e.get_error_message()));
            return false;
        }
        Report("the archive could not " + oldest->doing + ": " + OneLine(e.get_error_message()) +
               "; " + oldest->lost);
    } catch (const ArchiveError& e) {
        // With no record in hand the spool itself could not be read, so there is nothing to drop
        // and the loop tries later.
        if (!oldest) {
            Report(e.what());
            return false;
        }
        Report(std::string(e.what()) + "; " + oldest->lost);
    }
    return Sent(oldest);
}

void ArchiveWriter::SendRecord(const ArchiveSpool::Record& record) {
    const ArchiveScript script = ArchiveScript::Decoded(record.script);
    // The interrupt comes from the deadline's thread while this one is still inside Run.
    deadline_.Within(
        timing_.callBound, [this] { connection_->Interrupt(); },
        [&] { script.Run(connection_->Session()); });
}

// The record went (or was refused for good): the spool lets it go.
bool ArchiveWriter::Sent(const std::optional<ArchiveSpool::Record>& record) {
    long long left = 0;
    try {
        if (record)
            spool_.Remove(record->sequence);
        // Counted anew rather than lowered by one, since another program may add to or empty the
        // same spool.
        left = spool_.Count();
    } catch (const ArchiveError& e) {
        Report(e.what());
        return false;
    }
    const std::lock_guard lock(mutex_);
    spooled_ = left;
    connected_ = true;
    return true;
}

bool ArchiveWriter::Connect() {
    try {
        // Before its session exists a connection is bounded by the driver's own time-out.
        connection_ = std::make_unique<ArchiveConnection>(url_, ArchiveAccess::Background);
    } catch (const ArchiveError& e) {
        Disconnect(OneLine(e.what()));
        return false;
    }
    const std::lock_guard lock(mutex_);
    connected_ = true;
    return true;
}

void ArchiveWriter::Disconnect(const std::string& error) {
    // Dropping the connection is what makes the next SendOldest connect again.
    connection_.reset();
    const std::lock_guard lock(mutex_);
    connected_ = false;
    lastError_ = error;
}

} // namespace tavrion
