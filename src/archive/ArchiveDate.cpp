#include "archive/ArchiveDate.h"

#include <chrono>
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
    if (!day.ok())
        return std::nullopt;
    std::string date = text;
    if (date.size() > 10)
        date[10] = 'T';
    return date;
}

} // namespace tavrion
