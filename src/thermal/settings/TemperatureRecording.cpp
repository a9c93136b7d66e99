/*
 * Runs recording sessions: Start and Stop change the button text, the flag, the poll timer and the
 * two files together. While a session is on, the timer calls the callback given at construction,
 * and Write puts each record into both files. Nothing else links the poll to the files.
 */
#include "thermal/settings/TemperatureRecording.h"

#include "link/HidPorts.h"
#include "ports/FileStamp.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

constexpr int StatusPollTimer = 1;
constexpr int StatusPollPeriodMs = 500;

} // namespace

void TemperatureRecording::Toggle() {
    if (!context_.ports.HidConnected) {
        context_.toolkit.ShowMessage("Kymo8 Device Not Attached");
        return;
    }
    if (on_)
        Stop();
    else
        Start();
}

void TemperatureRecording::Start() {
    ButtonText = "Stop";
    on_ = true;
    context_.toolkit.StartTimer({window_, StatusPollTimer}, StatusPollPeriodMs, onTick_);
    // Taken once and before the files are opened, since Open builds both names from it and they
    // must match.
    stamp_ = FileStamp(context_.toolkit.Now());
    Open(peltierFile_, "PELTemp_");
    Open(piFile_, "PITemp_");
}

void TemperatureRecording::Stop() {
    ButtonText = "Start";
    on_ = false;
    context_.toolkit.StopTimer({window_, StatusPollTimer});
    peltierFile_.close();
    piFile_.close();
}

// A file that cannot be made is reported; recording goes on into the other one and the display.
void TemperatureRecording::Open(std::ofstream& file, const std::string& prefix) {
    const std::string name =
        (context_.toolkit.Locations().WorkFolder() / (prefix + stamp_ + ".txt")).string();
    file.open(name, std::ios::binary | std::ios::trunc);
    if (!file)
        context_.toolkit.ShowMessage("Cannot create the recording file " + name);
}

void TemperatureRecording::Write(std::string_view record) {
    for (std::ofstream* file : {&peltierFile_, &piFile_}) {
        // Skips a file that could not be created; after Stop both are closed and a record goes
        // nowhere.
        if (!file->is_open())
            continue;
        file->write(record.data(), static_cast<std::streamsize>(record.size()));
        file->flush();
    }
}

} // namespace tavrion
