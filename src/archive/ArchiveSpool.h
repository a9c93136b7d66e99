#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soci {
class session;
}

namespace tavrion {

// The records on their way to one archive, oldest first, in an SQLite file on the station's
// own disk: they wait there while the archive is slow, locked or gone, and outlive the program
// that made them. Throws ArchiveError.
class ArchiveSpool {
  public:
    struct Record {
        long long sequence = 0; // given by Append
        std::string script;     // ArchiveScript::Encoded()
        // For the report when the archive refuses it: "record the run's end", and what is then
        // lost: "this run is kept in its data files only".
        std::string doing;
        std::string lost;
    };

    explicit ArchiveSpool(const std::filesystem::path& file);
    ~ArchiveSpool();
    ArchiveSpool(const ArchiveSpool&) = delete;
    ArchiveSpool& operator=(const ArchiveSpool&) = delete;

    // Keeps `scripts` after every record there, all or none.
    void Append(const std::vector<Record>& records);
    std::optional<Record> Oldest();
    void Remove(long long sequence);
    long long Count();

  private:
    std::unique_ptr<soci::session> session_;
};

// The spool of the archive at `url` in `folder`: one file per archive, named by a digest of
// its address (an SQLite file's by its absolute path), so that any program that opens the same
// archive finds what another left for it.
std::filesystem::path SpoolFileOf(std::string_view url, const std::filesystem::path& folder);

} // namespace tavrion
