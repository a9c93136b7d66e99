#include "archive/InstrumentArchiver.h"

#include "archive/ArchiveError.h"
#include "archive/ArchiveValues.h"
#include "archive/ImageDigest.h"
#include "archive/RunArchiver.h"
#include "common/TextConversion.h"
#include "sensor/CalibrationState.h"

namespace tavrion {

InstrumentArchiver::InstrumentArchiver(ArchiveConnection& connection, InstrumentSources sources,
                                       Report report)
    : archive_(connection), sources_(sources), report_(std::move(report)) {}

InstrumentStamp InstrumentArchiver::Stamp(const LocalTime& at) const {
    return {ArchiveTime(at), sources_.operatorName ? sources_.operatorName() : OperatorName(),
            sources_.calibration.SystemIdText, OneLine(sources_.firmware),
            TrimDescription(sources_.calibration)};
}

template <typename Work> void InstrumentArchiver::Keep(const char* record, Work work) {
    try {
        work();
    } catch (const ArchiveError& e) {
        report_(std::string(e.what()) + "; this " + record + " is not archived");
    }
}

void InstrumentArchiver::CalibrationFinished(const CalibrationResult& result, const LocalTime& at) {
    Keep("calibration", [&] { archive_.RecordCalibration(Stamp(at), result); });
}

void InstrumentArchiver::LidPowerStopped(const LidPowerResult& result, const LocalTime& at) {
    Keep("lid and power test", [&] { archive_.RecordLidPower(Stamp(at), result); });
}

void InstrumentArchiver::FlashOperated(const FlashOperationResult& result, const LocalTime& at) {
    Keep("flash operation", [&] {
        InstrumentStamp stamp = Stamp(at);
        stamp.systemId = result.systemId;
        archive_.RecordFlash({0, std::move(stamp), result.operation, result.imageFile,
                              static_cast<int>(result.image.size()), ImageDigest(result.image),
                              result.ok, result.message});
    });
}

} // namespace tavrion
