#include "acquisition/files/FrameBlock.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "acquisition/wells/WellSums.h"

namespace tavrion {

namespace {

constexpr int NarrowRowWidth = 12;
constexpr std::int32_t DarkLevel = 100;

// Pixel values this high are not light but a capture's settings.
constexpr std::int32_t MetadataBase = 5000;
constexpr int MetadataColumn = 11;
constexpr int FactorRow = 11;
constexpr int TemperatureRow = 10;
constexpr double FactorScale = 10000.0;
constexpr double TemperatureScale = 100.0;

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '?' || c == '\n';
}

} // namespace

std::int32_t SaturatingDecimal(std::string_view digits) {
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    std::int32_t value = 0;
    for (const char c : digits) {
        const int digit = c - '0';
        if (value > (largest - digit) / 10)
            return largest;
        value = value * 10 + digit;
    }
    return value;
}

void FrameBlockParser::FeedLine(std::string_view line) {
    LineBreak();
    std::size_t at = 0;
    while (at < line.size()) {
        if (IsLineBreak(line[at])) {
            LineBreak();
            ++at;
        } else if (IsDigit(line[at])) {
            const std::size_t end = std::find_if_not(line.begin() + static_cast<std::ptrdiff_t>(at),
                                                     line.end(), IsDigit) -
                                    line.begin();
            Number(SaturatingDecimal(line.substr(at, end - at)));
            at = end;
        } else {
            ++at;
        }
    }
}

bool FrameBlockParser::Complete() const {
    for (const int width : {NarrowRowWidth, FrameWidth}) {
        const Rows beyondTheFrame = Rows().set() << static_cast<std::size_t>(width);
        if ((WholeRows(width) | beyondTheFrame).all())
            return true;
    }
    return false;
}

int FrameBlockParser::WholeRowWidth() const {
    for (const int width : {NarrowRowWidth, FrameWidth})
        if (numbersInLine_ == width + 1)
            return width;
    return 0;
}

FrameBlockParser::Rows FrameBlockParser::WholeRows(int width) const {
    Rows rows = width == NarrowRowWidth ? narrowRows_ : wideRows_;
    if (WholeRowWidth() == width && row_ >= 0 && row_ < FrameWidth)
        rows.set(static_cast<std::size_t>(row_));
    return rows;
}

void FrameBlockParser::LineBreak() {
    const int width = WholeRowWidth();
    if (width != 0)
        (width == NarrowRowWidth ? narrowRows_ : wideRows_) = WholeRows(width);
    numbersInLine_ = 0;
    if (row_ > 0 && last_ != row_ && last_ < FrameWidth)
        row_ = last_;
    // Rows beyond the frame are not stored; counting stops there so that no file overflows it.
    row_ = std::min(row_ + 1, FrameWidth);
    column_ = 0;
}

void FrameBlockParser::Number(std::int32_t value) {
    fed_ = true;
    ++numbersInLine_;
    if (column_ == NarrowRowWidth || column_ == FrameWidth)
        last_ = value;
    if (column_ == FrameWidth)
        return;
    if (row_ >= 0 && row_ < FrameWidth)
        frame_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)] = value;
    ++column_;
}

std::optional<double> CarriedFactor(const PixelFrame& frame) {
    const std::int32_t pixel = frame[FactorRow][MetadataColumn];
    if (pixel >= MetadataBase)
        return (pixel - MetadataBase) / FactorScale;
    return std::nullopt;
}

std::optional<double> CarriedTemperature(const PixelFrame& frame) {
    const std::int32_t pixel = frame[TemperatureRow][MetadataColumn];
    if (pixel > MetadataBase)
        return (pixel - MetadataBase) / TemperatureScale;
    return std::nullopt;
}

double LoadedTemperature(const PixelFrame& frame, std::size_t entriesBefore) {
    return CarriedTemperature(frame).value_or(WellSeries::StandInTemperature(entriesBefore));
}

void AppendLoadedCapture(const PixelFrame& frame, int channel, double factor,
                         const DataPositions& positions, int nWells, WellSeries& wells) {
    const auto& cells = positions.cells[static_cast<std::size_t>(channel - 1)];
    const WellSumResult sums = SumWells(frame, cells, nWells, DarkLevel);
    const int wellCount = std::clamp(nWells, 0, MaxWells);
    for (int w = 0; w < wellCount; ++w)
        wells.AppendValue(channel, w, sums.sums[static_cast<std::size_t>(w)]);
    wells.AppendFactor(channel, factor);
    WellSeries::List& temperatures = wells.Temperatures(channel);
    WellSeries::AppendCapture(temperatures, LoadedTemperature(frame, temperatures.size()));
}

} // namespace tavrion
