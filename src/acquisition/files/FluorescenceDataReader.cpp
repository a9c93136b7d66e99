/*
 * Turns the text of a data file into captures in the well series and reports what it left out.
 * Read resets what belongs to one read, then ReadBlocks looks for block headers and hands each
 * body to a parser through ReadBody, which gives the next header back for the loop to find. The
 * line source, the recorded factors and the per-channel block counts live as long as the reader,
 * so successive steps continue one pass over the file. The free functions read everything at once,
 * while FluorescenceDataSteps keeps file and reader between calls.
 */
#include "acquisition/files/FluorescenceDataReader.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <streambuf>

#include "acquisition/files/FrameBlock.h"
#include "acquisition/files/PositionBlock.h"
#include "common/RegularFile.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

constexpr std::size_t MaxProblems = 20;

// What a line containing "Chip" opens: a channel 1-4, a data-position block, or nothing.
struct BlockKind {
    // 0 means no channel, as real ones start at 1; arrays per channel are therefore indexed by
    // channel - 1.
    int channel = 0;
    bool positions = false;
    bool IsBlock() const { return channel > 0 || positions; }
};

bool Contains(std::string_view line, std::string_view part) {
    return line.find(part) != std::string_view::npos;
}

bool IsHeader(std::string_view line) {
    return Contains(line, "Chip");
}

// The marks are tried in order and before "dp", so a header with both "#2" and "dp" opens channel
// 2, and one with "#12" opens channel 1.
BlockKind KindOf(std::string_view header) {
    static constexpr std::array<std::string_view, 4> channelMarks = {"#1", "#2", "#3", "#4"};
    for (std::size_t i = 0; i < channelMarks.size(); ++i)
        if (Contains(header, channelMarks[i]))
            return {static_cast<int>(i) + 1, false};
    return {0, Contains(header, "dp")};
}

bool StartsWithDigit(std::string_view line) {
    return !line.empty() && line.front() >= '0' && line.front() <= '9';
}

// A data file is read as it streams by, however long; only a regular file is one.
bool OpenDataFile(std::ifstream& file, const std::filesystem::path& path) {
    return OpenRegularFile(path, file) == FileProblem::None;
}

// The body of a block that is not read.
struct SkippedBody {
    void FeedLine(std::string_view) {}
};

// Reads a text in place.
class TextBuffer : public std::streambuf {
  public:
    explicit TextBuffer(std::string_view text) {
        // The cast only satisfies setg, which takes non-const pointers; no put area is set, so the
        // text is not written to. It must outlive the buffer.
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

} // namespace

void FluorescenceDataReader::ReadAll(const DataFileTarget& target) {
    Read(target, false);
}

void FluorescenceDataReader::ReadStep(const DataFileTarget& target) {
    Read(target, true);
}

void FluorescenceDataReader::Read(const DataFileTarget& target, bool oneStep) {
    problems_.clear();
    for (LeftOutBlocks* tally : {&hollow_, &cutShort_, &holdingCutLines_, &beyondRoom_})
        tally->Clear();
    // blocksSeen_ is not reset with these tallies: factor lines are matched by a block's place in
    // the whole file, not in the step.
    withoutFactor_ = 0;
    withoutTemperature_ = 0;
    if (!recorded_.Problem().empty() && !factorProblemSaid_)
        Report(recorded_.FileName() + " " + recorded_.Problem() + "; its factors were not used");
    // Set on the first read, so later steps don't repeat a message about the same factor file.
    factorProblemSaid_ = true;
    const std::uint64_t linesCutBefore = lines_.LinesCut();
    atEnd_ = !ReadBlocks(target, oneStep);
    ReportReadingProblems(linesCutBefore);
    if (atEnd_)
        CheckFactorCounts();
}

// Only the whole data file tells whether each of its frames had a line of its own.
void FluorescenceDataReader::CheckFactorCounts() {
    if (!recorded_.Present() || !recorded_.Problem().empty())
        return;
    factorCountProblem_ = recorded_.CountProblem(blocksSeen_);
    if (!factorCountProblem_.empty())
        Report(recorded_.FileName() + " " + factorCountProblem_);
}

bool FluorescenceDataReader::ReadBlocks(const DataFileTarget& target, bool oneStep) {
    std::bitset<MaxChannels> taken;
    std::string_view line;
    while (lines_.Next(line)) {
        if (!IsHeader(line))
            continue;
        const BlockKind kind = KindOf(line);
        if (!kind.IsBlock())
            continue;
        if (kind.positions) {
            ReadPositionBlock(target);
            continue;
        }
        const std::size_t bit = static_cast<std::size_t>(kind.channel - 1);
        // With headers #1, #2, #1, a step takes the first two blocks and gives the third header
        // back, so the next step starts with it.
        if (oneStep && taken.test(bit)) {
            lines_.GiveBack();
            return true;
        }
        // A block left out is no capture: the step reads on to one that is.
        if (ReadChannelBlock(kind.channel, target))
            taken.set(bit);
    }
    return false;
}

void FluorescenceDataReader::ReportReadingProblems(std::uint64_t linesCutBefore) {
    if (lines_.LinesCut() > linesCutBefore) {
        std::string cut = Format("lines longer than %d characters were cut",
                                 static_cast<int>(DataFileLines::MaxLineLength));
        if (holdingCutLines_.Count() > 0)
            cut += "; " + holdingCutLines_.Describe();
        Report(cut);
    }
    for (const LeftOutBlocks* tally : {&hollow_, &cutShort_, &beyondRoom_})
        if (tally->Count() > 0)
            Report(tally->Describe());
    if (atEnd_ && lines_.ReadFailed())
        Report("the file could not be read to its end");
}

// Any line with "Chip" ends the body, even one that opens no known block; ReadBlocks then skips
// ahead to the next header it knows.
template <typename Parser> void FluorescenceDataReader::ReadBody(Parser& parser) {
    std::string_view line;
    while (lines_.Next(line)) {
        if (IsHeader(line)) {
            lines_.GiveBack();
            return;
        }
        if (StartsWithDigit(line))
            parser.FeedLine(line);
    }
}

bool FluorescenceDataReader::ReadChannelBlock(int channel, const DataFileTarget& target) {
    // Taken before the body is read, because reading moves the line number on.
    const std::uint64_t header = lines_.LineNumber();
    // Counted before any check, so a block left out still uses up its factor line: if a channel's
    // block 1 is cut short, the next one still looks up index 2.
    const std::size_t block = blocksSeen_[static_cast<std::size_t>(channel - 1)]++;
    if (target.wells.Factors(channel).size() >= MaxEntriesPerList) {
        SkippedBody skipped;
        ReadBody(skipped);
        beyondRoom_.Add(header);
        return false;
    }
    const std::uint64_t linesCutBefore = lines_.LinesCut();
    // The parser writes straight into target.frame, so even a block that is then left out changes
    // the frame.
    FrameBlockParser parser(target.frame);
    ReadBody(parser);
    if (parser.Complete()) {
        // FactorOf looks at pixels of the frame, so it must run after the body is read; called
        // only here, it counts missing factors for captures alone.
        AppendLoadedCapture(target.frame, channel, FactorOf(channel, block, target.frame),
                            *target.positions, target.nWells, target.wells);
        if (!CarriedTemperature(target.frame))
            ++withoutTemperature_;
        return true;
    }
    // The order decides the tally: a block without numbers counts as hollow even if one of its
    // lines was cut.
    if (parser.Empty())
        hollow_.Add(header);
    else if (lines_.LinesCut() > linesCutBefore)
        holdingCutLines_.Add(header);
    else
        cutShort_.Add(header);
    return false;
}

// The frame's own factor wins over the recorded one: a pixel (11, 11) of 10000 gives (10000 -
// 5000) / 10000 = 0.5.
double FluorescenceDataReader::FactorOf(int channel, std::size_t block, const PixelFrame& frame) {
    if (const std::optional<double> carried = CarriedFactor(frame))
        return *carried;
    if (const std::optional<double> recorded = recorded_.At(channel, block))
        return *recorded;
    ++withoutFactor_;
    return 1.0;
}

void FluorescenceDataReader::ReadPositionBlock(const DataFileTarget& target) {
    PositionBlockParser parser;
    ReadBody(parser);
    if (parser.HasSurplus())
        Report(Format("a data-position block holds more than %d values; the rest were ignored",
                      static_cast<int>(PositionBlockParser::MaxValues)));
    for (const std::string& problem : parser.Install(*target.positions))
        Report(problem);
}

// Repeats are dropped, and so is any new problem once MaxProblems are held, which also keeps the
// search short.
void FluorescenceDataReader::Report(const std::string& problem) {
    if (problems_.size() < MaxProblems &&
        std::find(problems_.begin(), problems_.end(), problem) == problems_.end())
        problems_.push_back(problem);
}

std::vector<std::string> ReadFluorescenceText(std::string_view text, const DataFileTarget& target) {
    TextBuffer buffer(text);
    std::istream input(&buffer);
    FluorescenceDataReader reader(input);
    reader.ReadAll(target);
    return reader.Problems();
}

std::optional<DataFileReading> ReadFluorescenceFile(const std::filesystem::path& path,
                                                    const DataFileTarget& target) {
    std::ifstream file;
    if (!OpenDataFile(file, path))
        return std::nullopt;
    FluorescenceDataReader reader(file, RecordedFactors::ReadBeside(path));
    reader.ReadAll(target);
    return DataFileReading{reader.Problems(), reader.CapturesWithoutFactor(),
                           reader.CapturesWithoutTemperature(), reader.FactorProblem()};
}

bool FluorescenceDataSteps::Open(const std::filesystem::path& path) {
    // Closing first means a failed open leaves no reader behind, so IsOpen is false.
    Close();
    if (!OpenDataFile(file_, path))
        return false;
    reader_.emplace(file_, RecordedFactors::ReadBeside(path));
    return true;
}

DataFileReading FluorescenceDataSteps::Step(const DataFileTarget& target) {
    if (!reader_)
        return {};
    reader_->ReadStep(target);
    // Copied out before Close, which destroys the reader that holds these results.
    DataFileReading reading{reader_->Problems(), reader_->CapturesWithoutFactor(),
                            reader_->CapturesWithoutTemperature(), reader_->FactorProblem()};
    if (reader_->AtEnd())
        Close();
    return reading;
}

void FluorescenceDataSteps::Close() {
    // The reader goes first, as it was built on file_.
    reader_.reset();
    file_.close();
}

} // namespace tavrion
