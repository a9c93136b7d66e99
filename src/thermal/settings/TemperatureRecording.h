#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "link/PageContext.h"

namespace tavrion {

// Temperature recording of the cycler page: while it is on, the status poll runs every 500 ms
// and every status record goes into two files, "PELTemp_" and "PITemp_" + stamp + ".txt".
class TemperatureRecording {
  public:
    // The poll timer belongs to `window`; `onTick` runs the poll.
    TemperatureRecording(PageContext& context, const void* window, std::function<void()> onTick)
        : context_(context), window_(window), onTick_(std::move(onTick)) {}

    std::string ButtonText = "Start / Stop";
    bool On() const { return on_; }
    const std::string& Stamp() const { return stamp_; }

    // "Start / Stop": needs the instrument; starts or stops the poll and the files.
    void Toggle();
    // Appends a record to both files, at once on disk.
    void Write(std::string_view record);

  private:
    void Start();
    void Stop();
    void Open(std::ofstream& file, const std::string& prefix);

    PageContext& context_;
    const void* window_;
    std::function<void()> onTick_;
    bool on_ = false;
    std::string stamp_;
    std::ofstream peltierFile_;
    std::ofstream piFile_;
};

} // namespace tavrion
