#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/Packet.h"
#include "link/PageContext.h"
#include "link/PageTargets.h"
#include "sensor/CalibrationState.h"
#include "sensor/FlashImage.h"
#include "sensor/FlashRecorder.h"
#include "sensor/InstrumentIdentity.h"
#include "sensor/PageArrivals.h"

namespace tavrion {

// What the flash operations need of the imager page that carries their buttons.
class FlashPageHost {
  public:
    virtual ~FlashPageHost() = default;
    virtual void ResetSensorParameters() = 0;
    // The accepted "Well temp compen" entries @95 and @55, in degC.
    virtual double Compensation95Celsius() const = 0;
    virtual double Compensation55Celsius() const = 0;
    // Disables the Chan box and the integration-time box of channels 3 and 4 beyond
    // `channelCount`.
    virtual void ShowConfiguredChannels(int channelCount) = 0;
    // Shows the compensations (degC, "%0.3f"), the well format and the channel format of the
    // data positions in force.
    virtual void ShowPositionFormats() = 0;
};

// The flash buttons of the "Imager parameters" page: the calibration (data positions, identity
// and each chip's trim) is erased, written, read back and verified in the instrument's flash,
// and saved to or read from flash image files. Reading installs the flash's calibration as
// the current one.
class TrimFlash {
  public:
    // `mainControl` keeps the debug log every page sent and read goes to.
    TrimFlash(PageContext& context, CalibrationState& calibration, MainControlTarget& mainControl,
              FlashPageHost& host);

    void EraseFlash(); // "Erase flash"
    // "Write flash". A calibration whose identity differs from the one the flash holds is
    // written only when the operator agrees to give this instrument that identity.
    void WriteFlash();
    // Whether the last "Write flash" stopped at the operator's No to another instrument's image.
    bool WriteDeclined() const { return writeDeclined_; }
    void VerifyFlash(); // "Verify"
    void OnReadFlash(); // "Read flash": ReadTrimFromFlash, then its result
    // Reads and installs the flash's calibration; returns the system identification text, or
    // nothing when the read fell short and the calibration in force was kept. Start-up and
    // re-attach call it directly.
    std::optional<std::string> ReadTrimFromFlash();
    // The identity of the calibration the instrument's flash holds, read without installing it
    // or logging its pages; nothing when it holds none (erased, unreadable, or not attached).
    std::optional<InstrumentIdentity> ReadAttachedIdentity();
    // Keeps the calibration in force in `file`, as a flash image file; returns the problem.
    std::string KeepCalibration(const std::filesystem::path& file);
    // Makes a calibration kept so the current one; false, with nothing changed, when the file
    // holds no whole image.
    bool InstallKeptCalibration(const std::filesystem::path& file);
    void SaveFlashImage(); // "Save Flash Image"
    void ReadFlashImage(); // "Read Flash Image"
    void EditModelText();  // "Serial Number"

    // One page of a flash read (reply 0x04/0x2D), from the page's reply handler.
    void OnFlashReply(const ReplyBuffer& reply);
    // Set while a flash read expects further pages; the relay keeps reading until it clears.
    bool FlashReadPending() const { return readPending_; }

    // Shows the main window's information text, refreshed by "Read Flash Image".
    std::function<void(const std::string&)> ShowInformation;
    // Told of every erase, write, verify and read of the flash; none keeps no record.
    void SetRecorder(FlashRecorder* recorder) { recorder_ = recorder; }

  private:
    // Asks before the calibration of another instrument replaces the identity of this one,
    // `instrument` (nothing: unknown, such as an erased flash).
    bool IdentityChangeAgreed(const std::optional<std::string>& instrument);
    // The identity the pages last read hold; nothing when the read fell short or a page failed
    // its parity (an erased flash).
    std::optional<std::string> IdentityOfPagesRead() const;
    // Records `operation` as failed when the device is not attached.
    bool DeviceAttached(const char* notAttachedText, FlashOperationKind operation);
    // Kept under `instrument`, else under the program's identity.
    void Record(FlashOperationKind operation, std::vector<FlashPage> image, bool ok,
                const std::string& message, const std::optional<std::string>& instrument = {});
    // The pages the last flash read announced, as they came.
    std::vector<FlashPage> PagesRead() const;
    DataPositions& Positions() { return *calibration_.currentPositions; }
    TrimSet& Trim();
    FlashImage EncodeImage();
    // Shows what `image` had to leave out of the calibration.
    FlashImage ShowingProblems(FlashImage image);
    void SendPages(const std::vector<FlashPage>& pages);
    // Whether the pages read go to the debug log, and a parity failure to a box, or neither.
    enum class PageReports { Shown, Silent };
    void RequestAllPages(PageReports reports = PageReports::Shown);
    int CountDifferences(const std::vector<FlashPage>& pages) const;
    // Reads all pages back and reports how many data bytes differ from `pages`; true when none,
    // or for a verify when the flash holds the same calibration in another form. Recorded under
    // `instrument`, else under the identity read back.
    bool CompareWithFlash(FlashOperationKind operation, const std::vector<FlashPage>& pages,
                          const char* failedFormat, const char* successText,
                          const std::optional<std::string>& instrument = {});
    // The version of the flash's data positions when the pages read hold the calibration in
    // force in another form only; nothing when they differ in what they hold, or not in form.
    std::optional<int> VersionOfTheSameCalibration();
    struct DecodedFlash {
        DataPositions table;
        TrimSet trim;
        std::vector<std::string> problems;
    };
    // The calibration the buffer's pages hold, decoded aside from the one in force.
    DecodedFlash DecodePages() const;
    // Puts an image file's pages into the buffer; returns how many failed their parity.
    int StoreImagePages(const FlashImageFile& file);
    // Logs a page of the buffer and checks its parity; a mismatch is also shown.
    bool CheckPage(std::size_t index, const char* logFormat);
    // Decodes the first `pageCount` pages of the buffer into the flash's calibration and makes
    // it the current one; returns the system identification text. An image that needs more
    // pages installs nothing.
    std::optional<std::string> InstallFlashContents(std::size_t pageCount);
    // Logs why the flash's contents were not installed, and keeps it for the read's record.
    void KeepCalibrationInForce(const std::string& reason);
    // The chosen image file when it holds a readable image; the reason is shown otherwise.
    // `path` is set to the file chosen.
    std::optional<FlashImageFile> OpenImageFile(std::string& path);
    void ShowProblems(const char* heading, const std::vector<std::string>& problems);

    PageContext& context_;
    CalibrationState& calibration_;
    MainControlTarget& mainControl_;
    FlashPageHost& host_;
    PageBuffer pages_;
    PageArrivals arrivals_;
    bool readPending_ = false;
    bool writeDeclined_ = false;
    int parityFailures_ = 0; // pages of the last flash read that failed their parity
    PageReports pageReports_ = PageReports::Shown;
    FlashRecorder* recorder_ = nullptr;
    std::string imageFile_;   // where the calibration in force was read from, if a file
    std::string readProblem_; // why the last read installed nothing
};

// The main window's information text: identity, test time and plate description.
std::string InformationText(const CalibrationState& calibration);

} // namespace tavrion
