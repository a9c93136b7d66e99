/*
 * Turns the end of a factory test or flash operation into an archive script and hands it to the
 * writer. The key and the instrument's stamp are taken in the callback itself, and only the
 * finished script is passed on. A calibration or firmware that changes later does not alter the
 * record, and a script run again still carries the same key.
 */
#include "archive/InstrumentArchiver.h"

#include "archive/ArchiveValues.h"
#include "archive/ImageDigest.h"
#include "archive/InstrumentScripts.h"
#include "archive/RecordKey.h"
#include "archive/RunArchiver.h"
#include "common/TextConversion.h"
#include "sensor/CalibrationState.h"

namespace tavrion {

InstrumentArchiver::InstrumentArchiver(ArchiveWriter& writer, InstrumentSources sources)
    : writer_(writer), sources_(sources) {}

InstrumentStamp InstrumentArchiver::Stamp(const LocalTime& at) const {
    return {ArchiveTime(at), sources_.operatorName ? sources_.operatorName() : OperatorName(),
            sources_.calibration.SystemIdText, OneLine(sources_.firmware),
            TrimDescription(sources_.calibration)};
}

void InstrumentArchiver::Submit(ArchiveScript script, const std::string& record) {
    // The lambda owns the script and returns a copy at each call, so it can be asked for the
    // script more than once.
    writer_.Submit([script = std::move(script)] { return script; }, "record the " + record,
                   "this " + record + " is not archived");
}

void InstrumentArchiver::CalibrationFinished(const CalibrationResult& result, const LocalTime& at) {
    Submit(CalibrationScript(NewRecordKey(), Stamp(at), result), "calibration");
}

void InstrumentArchiver::LidPowerStopped(const LidPowerResult& result, const LocalTime& at) {
    Submit(LidPowerScript(NewRecordKey(), Stamp(at), result), "lid and power test");
}

void InstrumentArchiver::FlashOperated(const FlashOperationResult& result, const LocalTime& at) {
    InstrumentStamp stamp = Stamp(at);
    // The operation brings the system id it worked with, which replaces the one of the calibration
    // in force.
    stamp.systemId = result.systemId;
    // The 0 fills the id, which FlashScript leaves out. An operation without an image gets a page
    // count of 0 and an empty digest.
    Submit(FlashScript(NewRecordKey(), {0, std::move(stamp), result.operation, result.imageFile,
                                        static_cast<int>(result.image.size()),
                                        ImageDigest(result.image), result.ok, result.message}),
           "flash operation");
}

} // namespace tavrion
