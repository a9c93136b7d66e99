#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/ArchivedRun.h"
#include "archive/RunListing.h"

namespace tavrion {

class ArchiveConnection;

// The runs of an archive: each written as it happens, every change in one transaction, so the
// archive of a program stopped at any point holds whole captures only. Throws ArchiveError.
class RunArchive {
  public:
    explicit RunArchive(ArchiveConnection& connection) : connection_(connection) {}

    // The new run's id.
    long long BeginRun(const RunHeader& header);
    // The captures of `wells` beyond the `stored` ones per channel, which then count them.
    void AppendCaptures(long long run, const WellSeries& wells, int nWells,
                        std::array<std::size_t, WellSeries::Channels>& stored);
    // The run's plate: its wells' samples and its channels' targets.
    void RecordPlate(long long run, const std::vector<ArchivedSample>& samples,
                     const std::vector<ArchivedTarget>& targets);
    // The run's end: the temperatures as they settled since their captures, and `end`.
    void EndRun(long long run, const RunClosing& end, const WellSeries& wells);

    // Marks `run` as imported from a file whose content has `digest`.
    void RecordImport(long long run, const std::string& digest);
    // The first run imported from a file whose content has `digest`, if any.
    std::optional<long long> ImportedAs(const std::string& digest);

    // Records `changes` of `run` as corrections made with `stamp`, each with the value it
    // replaces, in one transaction; a change to the value the run has is left out. The number
    // recorded. Throws ArchiveError when there is no run `run`.
    int Correct(long long run, const CorrectionStamp& stamp,
                const std::vector<FieldChange>& changes);
    // The latest run recorded with the data file `dataFile`, if any.
    std::optional<long long> RunOfDataFile(const std::filesystem::path& dataFile);
    // The first run whose data file has the name of `dataFile` (in any folder) and whose
    // captures are `wells`: the same run's data, whatever its plate file says.
    std::optional<long long> RunWithData(const std::filesystem::path& dataFile,
                                         const WellSeries& wells);

    // The runs `filter` lets through in `order`, all of them or the `stretch` of them.
    std::vector<RunSummary> List(const RunFilter& filter, const RunOrder& order = {},
                                 std::optional<RunStretch> stretch = std::nullopt);
    // Nothing when there is no run `id`.
    std::optional<ArchivedRun> Load(long long id);

  private:
    ArchiveConnection& connection_;
};

} // namespace tavrion
