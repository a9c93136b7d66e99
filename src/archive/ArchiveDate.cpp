/*
 * Turns a listing's date text into the one form the archive compares, and works out the exclusive
 * end of the span it names. ArchiveDateOf checks and normalises the text; ArchiveDateAfter relies
 * on that form and checks nothing itself, so text has to pass through the first before the second.
 */
#include "archive/ArchiveDate.h"

#include <chrono>
#include <cstdio>
#include <regex>

namespace tavrion {

std::optional<std::string> ArchiveDateOf(const std::string& text) {
    static const std::regex form(
        R"((\d{4})-(\d{2})-(\d{2})(?:[T ]([01]\d|2[0-3]):[0-5]\d(?::[0-5]\d)?)?)");
    std::smatch parts;
    if (!std::regex_match(text, parts, form))
        return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year(std::stoi(parts[1])),
                                          std::chrono::month(std::stoul(parts[2])),
                                          std::chrono::day(std::stoul(parts[3]))};
    // The pattern checks digits only: "2023-02-30" matches it and is refused here.
    if (!day.ok())
        return std::nullopt;
    std::string date = text;
    // ArchiveDateAfter's sscanf wants the "T": at a space it would stop after the day and take a
    // time for a whole day.
    if (date.size() > 10)
        date[10] = 'T';
    return date;
}

std::string ArchiveDateAfter(const std::string& date) {
    using namespace std::chrono;
    int y = 0;
    unsigned mo = 0, d = 0;
    int h = 0, mi = 0, s = 0;
    const int parts = std::sscanf(date.c_str(), "%d-%u-%uT%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    const sys_seconds start =
        sys_days{year(y) / month(mo) / day(d)} + hours(h) + minutes(mi) + seconds(s);
    // The count of fields read gives the step: "2024-02-28T23:59" yields 5, so a minute is added
    // and the result is "2024-02-29T00:00".
    const sys_seconds after = start + (parts <= 3   ? seconds(days(1))
                                       : parts == 5 ? minutes(1)
                                                    : seconds(1));
    const sys_days afterDay = floor<days>(after);
    const year_month_day ymd(afterDay);
    const hh_mm_ss time(after - afterDay);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()));
    // As long as the date given: a day's, a minute's or a second's form.
    return std::string(text).substr(0, date.size());
}

} // namespace tavrion
