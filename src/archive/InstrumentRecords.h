#pragma once

#include <string>
#include <variant>
#include <vector>

#include "acquisition/factory/FactoryRecorder.h"
#include "archive/ArchivedRun.h"
#include "sensor/FlashRecorder.h"

namespace tavrion {

// When an instrument record was made, by whom, and the instrument as the runs carry it.
struct InstrumentStamp {
    std::string at; // "YYYY-MM-DDTHH:MM:SS", local time
    std::string operatorName;
    std::string systemId;
    std::string firmware;
    std::string trim; // the trim in force and where it came from
    bool operator==(const InstrumentStamp&) const = default;
};

// A factory test as the archive keeps it.
struct FactoryTestRecord {
    long long id = 0;
    InstrumentStamp stamp;
    std::variant<CalibrationResult, LidPowerResult> result;
};

// A flash operation as the archive keeps it: the image by its pages' digest.
struct FlashRecord {
    long long id = 0;
    InstrumentStamp stamp;
    FlashOperationKind operation = FlashOperationKind::Read;
    std::string imageFile; // empty: the calibration in force came from no image file
    int pages = 0;
    std::string digest; // empty for no pages
    bool ok = false;
    std::string message;
};

// "erase", "write", "verify", "read".
const char* FlashOperationText(FlashOperationKind operation);

// Everything the archive holds of one instrument, each kind oldest first.
struct InstrumentHistory {
    std::vector<RunSummary> runs;
    std::vector<FactoryTestRecord> tests;
    std::vector<FlashRecord> flash;
    bool Empty() const { return runs.empty() && tests.empty() && flash.empty(); }
};

} // namespace tavrion
