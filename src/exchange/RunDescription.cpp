/*
 * Describes a run for the exchange files from its data file's path and the current time.
 * DescribeRun takes the run's date from the first source that gives one: the stamp in the file
 * name, the file's last change, then `now`. Both lookups return nullopt instead of failing, which
 * is what lets the next one take over.
 */
#include "exchange/RunDescription.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <regex>

#include "common/TextFormat.h"
#include "ports/ProductInfo.h"

namespace tavrion {

namespace {

constexpr const char* ProductName = "Tavrion";
constexpr const char* UnnamedRun = "Run";

std::optional<LocalTime> StampInName(const std::filesystem::path& dataFile) {
    static const std::regex stamp("(\\d{4})-(\\d{2})-(\\d{2})_(\\d{2})(\\d{2})(\\d{2})");
    // Kept in a variable because the match holds iterators into it.
    const std::string name = dataFile.filename().string();
    std::smatch match;
    if (!std::regex_search(name, match, stamp))
        return std::nullopt;
    // Each group is two or four digits, so stoi can neither fail nor overflow.
    const auto part = [&](int i) { return std::stoi(match[i].str()); };
    const LocalTime time{part(1), part(2), part(3), part(4), part(5), part(6), 0};
    // Digits that fit the pattern may still be no date: month 13 gives nullopt, and the file's
    // last change is used.
    if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31 || time.hour > 23 ||
        time.minute > 59 || time.second > 59)
        return std::nullopt;
    return time;
}

std::optional<LocalTime> LastChange(const std::filesystem::path& dataFile) {
    // With an error code a missing or unreadable file does not throw.
    std::error_code error;
    const auto written = std::filesystem::last_write_time(dataFile, error);
    if (error)
        return std::nullopt;
    // The file clock may count from another epoch than the system clock, so the time is converted
    // first.
    return LocalTimeAt(std::chrono::file_clock::to_sys(written));
}

} // namespace

LocalTime LocalTimeAt(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0: 124 and 4 become 2024 and 5.
    return LocalTime{local.tm_year + 1900,
                     local.tm_mon + 1,
                     local.tm_mday,
                     local.tm_hour,
                     local.tm_min,
                     local.tm_sec,
                     0};
}

std::string IsoDateTime(const LocalTime& time) {
    return Format("%04d-%02d-%02dT%02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
}

RunDescription DescribeRun(const std::filesystem::path& dataFile, const LocalTime& now,
                           int nWells) {
    RunDescription run;
    // An empty path has an empty stem and so gets the fallback name.
    run.id = dataFile.stem().empty() ? UnnamedRun : dataFile.stem().string();
    run.instrument = ProductName;
    run.software = ProductName;
    run.version = ProductVersion;
    std::optional<LocalTime> date;
    if (!dataFile.empty())
        date = StampInName(dataFile);
    if (!date && !dataFile.empty())
        date = LastChange(dataFile);
    run.runDate = IsoDateTime(date.value_or(now));
    run.dateMade = IsoDateTime(now);
    run.nWells = nWells;
    return run;
}

} // namespace tavrion
