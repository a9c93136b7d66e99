/*
 * Builds the folder in which one command is tried: good and bad input files, a place for outputs
 * and, on request, a file system without room. The constructor writes the files, Expand turns
 * placeholders into their paths and makes the archive when one is named, and Inputs takes a
 * snapshot to compare before and after. The paths are relative, so the working folder must stay
 * the current one throughout.
 */
#include "mistakes/MistakeFolder.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "cli/ShortRun.h"
#include "mistakes/CliRun.h"
#include "plate/WellSeries.h"
#include "thermal/configuration/ExperimentJson.h"

namespace tavrion::testing {

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// 16 wells of two channels, 41 captures: a table of several kilobytes.
std::string ExperimentText() {
    // Each curve is a sigmoid with its middle at capture 24. Well 2 starts near 1080, is at 2580
    // for i = 24 and ends near 4080; both channels hold the same values.
    WellSeries wells;
    for (int w = 0; w < 16; ++w)
        for (int channel = 1; channel <= 2; ++channel)
            for (int i = 0; i <= 40; ++i)
                wells.Values(channel, w).push_back(1000 + 40 * w + 3000 / (1 + std::exp(24 - i)));
    return FormatExperiment(ExperimentSettings{}, &wells, 16);
}

// Two captures of two dark 12 x 12 frames, as the program writes them.
std::string DataFileText() {
    std::string text;
    for (int capture = 0; capture < 2; ++capture)
        for (int channel = 1; channel <= 2; ++channel) {
            // An empty line opens each capture, so it comes before channel 1 only.
            text += channel == 1 ? "\r\n" : "";
            text += "Chip#" + std::to_string(channel) + "\r\n";
            for (int row = 0; row < 12; ++row) {
                for (int column = 0; column < 12; ++column)
                    text += "100 ";
                text += " " + std::to_string(row) + "\r\n";
            }
        }
    return text;
}

// No path here holds a placeholder itself; Expand searches again from the start after each
// replacement and would not end otherwise. no-such-folder is not created, so a path under it has
// no parent folder.
const std::map<std::string, std::string> Placeholders = {
    {"{experiment}", "in/run.json"},
    {"{data}", "in/Fluorescence_Data_2026-01-02_030405.txt"},
    {"{samples}", "in/samples.csv"},
    {"{positions}", "in/dataposition.ini"},
    {"{config}", "in/short.json"},
    {"{image}", "in/fimg_backup.txt"},
    {"{archive}", "in/archive.sqlite"},
    {"{missing}", "in/missing.json"},
    {"{empty}", "in/empty.json"},
    {"{folder}", "in/folder"},
    {"{fifo}", "in/fifo"},
    {"{binary}", "in/binary.bin"},
    {"{truncated}", "in/truncated.json"},
    {"{latin1}", "in/latin1.csv"},
    {"{decimalwell}", "in/decimal-well.csv"},
    {"{hugevalue}", "in/huge-value.json"},
    {"{textvalue}", "in/text-value.json"},
    {"{factorsofanother}", "in/another-channel/Fluorescence_Data_2026-01-02_030405.txt"},
    {"{factorsrepeated}", "in/repeated-channel/Fluorescence_Data_2026-01-02_030405.txt"},
    {"{factorsmissing}", "in/missing-channel/Fluorescence_Data_2026-01-02_030405.txt"},
    {"{unwritable}", "no-such-folder"},
    {"{out}", "out"},
    {"{full}", "full"},
};

// The experiment with its first fluorescence value written as `value`.
std::string WithFirstValue(const std::string& experiment, const std::string& value) {
    // Counts on the key being written without spaces and on a comma after the first value:
    // everything between the two is replaced, so `value` may be any JSON text, quotes included.
    const std::string data = "\"FData\":[";
    const std::size_t first = experiment.find(data) + data.size();
    return experiment.substr(0, first) + value + experiment.substr(experiment.find(',', first));
}

// The data file in a folder of its own, with factor lines (after the header) that do not fit
// its frames: two of each of channels 1 and 2.
void WriteDataWithFactors(const std::string& folder, const std::string& lines) {
    std::filesystem::create_directories("in/" + folder);
    WriteText("in/" + folder + "/Fluorescence_Data_2026-01-02_030405.txt", DataFileText());
    WriteText("in/" + folder + "/Factor_Data_2026-01-02_030405.csv", "channel,factor\n" + lines);
}

} // namespace

// folder_ is built before this body runs, so the relative paths below already lie in the working
// folder and Trim/dataposition.ini is there to copy.
MistakeFolder::MistakeFolder() : folder_(WorkingFolder::Contents::InstalledAssets) {
    for (const char* folder : {"in", "in/folder", "out", "full"})
        std::filesystem::create_directories(folder);
    const std::string experiment = ExperimentText();
    WriteText("in/run.json", experiment);
    WriteText("in/Fluorescence_Data_2026-01-02_030405.txt", DataFileText());
    WriteText("in/samples.csv", "well,sample,type,quantity\n1,Std 1e6,std,1000000\n2,NTC,ntc,\n");
    std::filesystem::copy_file("Trim/dataposition.ini", "in/dataposition.ini");
    WriteShortConfig(2);
    // Moved under in/ so that Inputs() watches it too.
    std::filesystem::rename("short.json", "in/short.json");
    WriteText("in/fimg_backup.txt", "a5 01 an earlier backup\n");
    WriteText("in/empty.json", "");
    mkfifo("in/fifo", 0644);
    std::string binary;
    // 7919 is odd, so the 4096 bytes go through each of the 256 values 16 times, beginning 0, 239,
    // 222: zero bytes and invalid UTF-8 are among them.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    WriteText("in/binary.bin", binary);
    WriteText("in/truncated.json", experiment.substr(0, experiment.size() / 2));
    // E9 is an e with acute accent in Latin-1. In UTF-8 it opens a three-byte sequence, which the
    // comma after it breaks.
    WriteText("in/latin1.csv", "well,sample,type,quantity\n1,Caf\xe9,unkn,\n");
    WriteText("in/decimal-well.csv", "well,sample,type,quantity\n1.0,A,unkn,\n");
    // Still below the largest double, about 1.8e308, so it reads as a finite number and has to be
    // refused for its size.
    WriteText("in/huge-value.json", WithFirstValue(experiment, "1e308"));
    WriteText("in/text-value.json", WithFirstValue(experiment, "\"abc\""));
    WriteDataWithFactors("another-channel", "1,1\n3,1\n1,1\n3,1\n");
    WriteDataWithFactors("repeated-channel", "1,1\n1,1\n1,1\n2,1\n2,1\n");
    // Channel 2 gets one factor for its two frames.
    WriteDataWithFactors("missing-channel", "1,1\n2,1\n1,1\n");
}

MistakeFolder::~MistakeFolder() {
    // Done here because folder_ is destroyed after this body, and the mount must be gone by then.
    // MNT_DETACH lets it go even while a file on it is still open.
    if (mounted_)
        umount2("full", MNT_DETACH);
}

std::vector<std::string> MistakeFolder::Expand(const std::vector<std::string>& arguments) {
    std::vector<std::string> expanded;
    for (std::string argument : arguments) {
        // Made only for a command that names it, and once: a second argument with {archive} finds
        // the file there.
        if (argument.find("{archive}") != std::string::npos &&
            !std::filesystem::exists("in/archive.sqlite"))
            MakeArchive();
        for (const auto& [name, path] : Placeholders)
            for (auto at = argument.find(name); at != std::string::npos; at = argument.find(name))
                argument.replace(at, name.size(), path);
        expanded.push_back(argument);
    }
    return expanded;
}

void MistakeFolder::MakeArchive() {
    RunCli({"archive", "import", "in/run.json", "--archive", "in/archive.sqlite"}, {});
}

std::string MistakeFolder::MakeFullDisk() {
    if (geteuid() != 0)
        return "a small file system can be mounted by root only";
    if (mount("tavrion-full", "full", "tmpfs", 0, "size=64k") != 0)
        return std::string("tmpfs cannot be mounted here: ") + std::strerror(errno);
    mounted_ = true;
    // Written before the filler, while there is still room.
    WriteText("full/old.png", "\x89PNG an earlier picture");
    std::ofstream filler("full/filler", std::ios::binary);
    const std::string block(4096, 'x');
    // Flushing each block brings the refusal of the file system to the stream at once; the next
    // write on the failed stream then ends the loop.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
        filler.flush();
    return {};
}

std::map<std::string, std::string> MistakeFolder::Inputs() const {
    std::map<std::string, std::string> files;
    for (const char* folder : {"in", "full", "Trim"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[entry.path().string()] = FileText(entry.path());
    return files;
}

} // namespace tavrion::testing
