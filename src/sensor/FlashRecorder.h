#pragma once

#include <string>
#include <vector>

#include "sensor/FlashImage.h"

namespace tavrion {

struct LocalTime;

enum class FlashOperationKind { Erase, Write, Verify, Read };

// One operation of the flash buttons on the instrument's flash.
struct FlashOperationResult {
    FlashOperationKind operation = FlashOperationKind::Read;
    // The pages written or compared, or those a read brought; none for an erase.
    std::vector<FlashPage> image;
    // The flash image file the calibration in force was read from; empty when it came from the
    // trim files or the flash.
    std::string imageFile;
    bool ok = false;
    std::string message; // what the operator was told, or why it failed
    // The instrument operated on: its identity before the operation, when known.
    std::string systemId;
};

// Whoever keeps a record of the flash programming. A record that cannot be kept never stops
// the operation.
class FlashRecorder {
  public:
    virtual ~FlashRecorder() = default;
    virtual void FlashOperated(const FlashOperationResult& result, const LocalTime& at) = 0;
};

} // namespace tavrion
