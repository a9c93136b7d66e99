/*
 * Moves calibrations between the program, the instrument's flash and image files. A flash read
 * goes through RequestAllPages: while its relay runs, OnFlashReply fills pages_ and arrivals_,
 * which the callers then check and decode. A write encodes the calibration in force, sends it page
 * by page and reads it back to compare. Pages are decoded into copies, and InstallFlashContents,
 * shared by flash reads and image files, puts them in force only when enough pages were read.
 */
#include "sensor/TrimFlash.h"

#include <algorithm>
#include <optional>

#include "common/AtomicFile.h"
#include "common/RegularFile.h"
#include "common/TextFormat.h"
#include "link/Commands.h"
#include "link/HidPorts.h"
#include "link/ReplyRouter.h"
#include "ports/Toolkit.h"
#include "sensor/SerialNumDlg.h"
#include "sensor/TrimRelay.h"

namespace tavrion {

namespace {

constexpr const char* KymoNotAttached = "Kymo8 Device Not Attached";
constexpr const char* SensorNotAttached = "KVT88 Device Not Attached";
// Labels and patterns alternate between single bars; the double bar ends the list.
constexpr const char* SaveImageFilter =
    "Text(*.txt)|*.txt|Word doc(*.doc)|*.doc|All Files(*.*)|*.*||";
constexpr const char* OpenImageFilter = "Text File(*.txt)|*.txt|Data File(*.dat)|*.dat||";
constexpr std::uint8_t FlashReplyType = 0x2D;

// A flash page reply: total page count, page index, then data and parity.
constexpr std::size_t ReplyTotalAt = 6;
constexpr std::size_t ReplyIndexAt = 7;
constexpr std::size_t ReplyPageAt = 8;

} // namespace

TrimFlash::TrimFlash(PageContext& context, CalibrationState& calibration,
                     MainControlTarget& mainControl, FlashPageHost& host)
    : context_(context), calibration_(calibration), mainControl_(mainControl), host_(host) {}

// A refusal is recorded as a failed operation without pages, so an attempt with no instrument
// attached leaves a record too.
bool TrimFlash::DeviceAttached(const char* notAttachedText, FlashOperationKind operation) {
    if (context_.ports.HidConnected)
        return true;
    Record(operation, {}, false, notAttachedText);
    context_.toolkit.ShowMessage(notAttachedText);
    return false;
}

// Recorded before the outcome's box, which waits for the operator.
void TrimFlash::Record(FlashOperationKind operation, std::vector<FlashPage> image, bool ok,
                       const std::string& message, const std::optional<std::string>& instrument) {
    // When the caller knows no identity for the instrument, the record falls back on SystemIdText.
    if (recorder_ != nullptr)
        recorder_->FlashOperated({operation, std::move(image), imageFile_, ok, message,
                                  instrument.value_or(calibration_.SystemIdText)},
                                 context_.toolkit.Now());
}

TrimSet& TrimFlash::Trim() {
    // Start-up points the reference at the main trim before any page acts.
    return calibration_.currentTrim ? *calibration_.currentTrim : calibration_.mainTrim;
}

void TrimFlash::EraseFlash() {
    if (!DeviceAttached(KymoNotAttached, FlashOperationKind::Erase))
        return;
    // A reply that never comes must not pass for an earlier one.
    context_.router.Reply.Clear();
    commands::FlashErase(context_.tx);
    RelayTrim(context_, RegisterMode);
    const ReplyBuffer& reply = context_.router.Reply;
    // Error code 0 counts only in a reply of the flash type, so a reply of another kind does not
    // confirm the erase.
    const bool erased = reply.ErrorCode() == 0 && reply.Type() == FlashReplyType;
    Record(FlashOperationKind::Erase, {}, erased,
           erased ? "Flash Erased" : "the instrument did not confirm the erase");
    if (erased)
        context_.toolkit.ShowMessage("Flash Erased");
}

// Reads the flash first to learn whose it is, asks if the identity would change, then writes and
// reads back. writeDeclined_ becomes true only when the operator refuses that change; a missing
// link leaves it false.
void TrimFlash::WriteFlash() {
    writeDeclined_ = false;
    if (!DeviceAttached(SensorNotAttached, FlashOperationKind::Write))
        return;
    // What the flash holds decides whose flash this is, whatever the program loaded.
    RequestAllPages(PageReports::Silent);
    if (!DeviceAttached(SensorNotAttached, FlashOperationKind::Write))
        return; // the read lost the link
    // Has to be taken before SendPages, after which the flash carries the identity of the image.
    // It is empty when the read was incomplete or a page failed its parity.
    const std::optional<std::string> instrument = IdentityOfPagesRead();
    if (!IdentityChangeAgreed(instrument)) {
        writeDeclined_ = true;
        return;
    }
    DataPositions& table = Positions();
    // The page's compensation values enter the table only after the operator has agreed, so a
    // declined write leaves the table's values alone. They must be set before EncodeImage to get
    // into the image: 1.5 degC becomes 96.
    table.compensation95 = CompensationByte(host_.Compensation95Celsius());
    table.compensation55 = CompensationByte(host_.Compensation55Celsius());
    const FlashImage image = EncodeImage();
    SendPages(image.pages);
    // The record names the instrument as it was before the write; if that could not be read, the
    // identity of the image written is used.
    CompareWithFlash(FlashOperationKind::Write, image.pages, "Flash program failed. err count: %d",
                     "Flash program success!", instrument.value_or(SystemIdentification(table)));
}

bool TrimFlash::IdentityChangeAgreed(const std::optional<std::string>& instrument) {
    const std::string image = SystemIdentification(Positions());
    // An identity that could not be read raises no question, and neither does an equal one.
    if (!instrument || image == *instrument)
        return true;
    return context_.toolkit.Ask(
               Question::WriteOtherInstrumentImage,
               "The calibration to write is of instrument " + image + ", not of this instrument, " +
                   *instrument + ". Write it and make this instrument " + image + "?",
               {}, MessageButtons::YesNo, MessageIcon::Warning) == MessageAnswer::Yes;
}

void TrimFlash::VerifyFlash() {
    if (!DeviceAttached(SensorNotAttached, FlashOperationKind::Verify))
        return;
    // Compares with the table as it stands: unlike WriteFlash, it does not take over the
    // compensation values entered on the page first.
    CompareWithFlash(FlashOperationKind::Verify, EncodeImage().pages,
                     "Flash verify failed. err count: %d", "Flash verify success!");
}

void TrimFlash::OnReadFlash() {
    if (const auto identification = ReadTrimFromFlash())
        context_.toolkit.ShowMessage("Flash read success!\n" + *identification);
}

std::optional<std::string> TrimFlash::ReadTrimFromFlash() {
    if (!DeviceAttached(SensorNotAttached, FlashOperationKind::Read))
        return std::nullopt;
    RequestAllPages();
    readProblem_.clear();
    std::optional<std::string> identification;
    // The page count is trusted only after Shortfall finds nothing: until then Total may be 0 or
    // one of several totals announced.
    if (const auto shortfall = arrivals_.Shortfall())
        KeepCalibrationInForce(*shortfall);
    else
        identification = InstallFlashContents(static_cast<std::size_t>(arrivals_.Total()));
    // imageFile_ names the source of the calibration in force, so it is cleared only once the
    // flash contents have replaced that calibration. After a failed read the old source still
    // holds.
    if (identification)
        imageFile_.clear();
    // A failed read is recorded with the pages it did bring and the reason KeepCalibrationInForce
    // left in readProblem_.
    Record(FlashOperationKind::Read, PagesRead(), identification.has_value(),
           identification ? "Flash read success!" : readProblem_, identification);
    return identification;
}

void TrimFlash::SaveFlashImage() {
    const FlashImage image = ShowingProblems(BuildFlashImageFile(Positions(), Trim()));
    FileChooserRequest request;
    request.save = true;
    request.filter = SaveImageFilter;
    request.defaultExtension = ".txt";
    request.defaultName = "fimg_" + calibration_.SystemIdText;
    request.overwritePrompt = true;
    const auto path = context_.toolkit.ChooseFile(request);
    if (!path)
        return;
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    file << FormatFlashImageText(image.pages);
    // Flushing brings out write errors while they can still be shown. A file that could not be
    // opened fails here as well, since the stream keeps its error state.
    if (!file.flush())
        context_.toolkit.ShowMessage("Can't write " + *path, {}, MessageButtons::Ok,
                                     MessageIcon::Error);
}

void TrimFlash::ReadFlashImage() {
    std::string path;
    const auto file = OpenImageFile(path);
    if (!file)
        return;
    const int parityFailures = StoreImagePages(*file);
    const auto identification = InstallFlashContents(file->pages.size());
    context_.toolkit.ShowMessage(parityFailures > 0 || !identification
                                     ? "Flash image read failure"
                                     : "Flash image read success");
    // Nothing was installed, so the source file and the texts shown must go on describing the
    // calibration still in force.
    if (!identification)
        return;
    imageFile_ = path;
    calibration_.SystemIdText = *identification;
    const DataPositions& table = calibration_.flashPositions;
    // 96 wells, 4 channels and well format 1 read "96-4-well_format(1)".
    calibration_.WellsChannelsText =
        Format("%d-%d-well_format(%d)", table.nwells, table.nchannels, table.wellformat);
    if (ShowInformation)
        ShowInformation(InformationText(calibration_));
}

// Returns how many pages fail their parity. It replaces pages_ but not arrivals_, which still
// describes the last flash read, so callers must take the page count from the file.
int TrimFlash::StoreImagePages(const FlashImageFile& file) {
    pages_.Clear();
    int parityFailures = 0;
    for (std::size_t i = 0; i < file.pages.size(); ++i) {
        pages_.Store(i, file.pages[i]);
        // CheckPage reads the page from pages_, so it has to be stored first.
        parityFailures += CheckPage(i, "flash image read data: %d") ? 0 : 1;
    }
    return parityFailures;
}

std::optional<InstrumentIdentity> TrimFlash::ReadAttachedIdentity() {
    // Asked directly rather than through DeviceAttached, so that a missing instrument brings
    // neither a message box nor a record.
    if (!context_.ports.HidConnected)
        return std::nullopt;
    RequestAllPages(PageReports::Silent);
    if (!IdentityOfPagesRead())
        return std::nullopt;
    // Works on decoded copies, so finding out whose instrument is attached does not change the
    // calibration in force.
    const DecodedFlash flash = DecodePages();
    return IdentityOf(flash.table, flash.trim);
}

std::string TrimFlash::KeepCalibration(const std::filesystem::path& file) {
    const FlashImage image = BuildFlashImageFile(Positions(), Trim());
    std::error_code error;
    // The error code keeps this call from throwing on a file system error. If the folder could not
    // be made, the write below fails and reports it.
    std::filesystem::create_directories(file.parent_path(), error);
    if (!WriteFileAtomically(file, FormatFlashImageText(image.pages)))
        return "the instrument's trim data cannot be kept in " + file.string();
    return {};
}

// Returns false without a message when the file cannot be used. Unlike ReadFlashImage, it refuses
// a file with even one parity failure before anything is installed, though pages_ has been
// overwritten by then.
bool TrimFlash::InstallKeptCalibration(const std::filesystem::path& file) {
    const LimitedFileText text = ReadRegularFile(file, MaxFlashImageFileBytes);
    if (!text.Read())
        return false;
    const FlashImageFile image = ParseFlashImageText(text.text);
    if (image.status != FlashImageFile::Status::Read)
        return false;
    // Silences only the page checks; the setting must go back to Shown before any return, or later
    // reads would stay quiet.
    pageReports_ = PageReports::Silent;
    const int parityFailures = StoreImagePages(image);
    pageReports_ = PageReports::Shown;
    if (parityFailures > 0)
        return false;
    const auto identification = InstallFlashContents(image.pages.size());
    if (!identification)
        return false;
    imageFile_ = file.string();
    calibration_.SystemIdText = *identification;
    return true;
}

void TrimFlash::EditModelText() {
    SerialNumDlg::Edit(context_.toolkit, Positions().modelText);
}

// Handles one page reply while RequestAllPages is relaying. The page is stored and counted as
// arrived even if its parity fails; parityFailures_ keeps that apart for IdentityOfPagesRead.
void TrimFlash::OnFlashReply(const ReplyBuffer& reply) {
    const std::size_t index = reply.Data(ReplyIndexAt);
    const int total = reply.Data(ReplyTotalAt);
    // Takes 53 bytes from offset 8, so the parity byte is at offset 60 of the reply.
    pages_.Store(index, std::span(reply.Bytes).subspan(ReplyPageAt).first<FlashPageSize>());
    if (!CheckPage(index, "eeprom read data: %d"))
        ++parityFailures_;
    arrivals_.Record(total, index);
    // The last index ends the read whatever came before it: with 10 pages, index 9 clears the
    // flag. Gaps are left for Shortfall to find.
    readPending_ = static_cast<int>(index) < total - 1;
}

FlashImage TrimFlash::EncodeImage() {
    return ShowingProblems(BuildFlashImage(Positions(), Trim()));
}

FlashImage TrimFlash::ShowingProblems(FlashImage image) {
    ShowProblems("The flash cannot hold all of the calibration", image.problems);
    return image;
}

void TrimFlash::SendPages(const std::vector<FlashPage>& pages) {
    // The count fits its byte: the positions take at most 1024 / 52 + 1 = 20 pages and each chip
    // four, so four channels make at most 36.
    const auto total = static_cast<std::uint8_t>(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const FlashPage& page = pages[i];
        mainControl_.AppendDebugLog(Format("eeprom write data: %d", static_cast<int>(i)));
        mainControl_.AppendDebugLog(PageLogLine(page));
        commands::FlashPageWrite(context_.tx, total, static_cast<std::uint8_t>(i),
                                 std::span(page).first<FlashPageDataSize>(), page.back());
        // Each page is relayed before the next one is built in the same tx buffer.
        RelayTrim(context_, RegisterMode);
    }
}

void TrimFlash::RequestAllPages(PageReports reports) {
    // Pages of an earlier read must not pass for pages that never came.
    pages_.Clear();
    arrivals_.Clear();
    parityFailures_ = 0;
    pageReports_ = reports;
    readPending_ = false;
    commands::FlashRead(context_.tx);
    // OnFlashReply works during this relay, so the buffers, counters and report setting have to be
    // ready before it, and reports may return to Shown only afterwards.
    RelayTrim(context_, FlashReadMode);
    pageReports_ = PageReports::Shown;
}

// Counts differing data bytes, not pages. Parity is left out because it follows from the data. A
// page that never came reads as zeros, so it adds one for each non-zero byte expected there.
int TrimFlash::CountDifferences(const std::vector<FlashPage>& pages) const {
    int count = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto read = pages_.Page(i);
        for (std::size_t b = 0; b < FlashPageDataSize; ++b)
            count += read[b] != pages[i][b] ? 1 : 0;
    }
    return count;
}

std::vector<FlashPage> TrimFlash::PagesRead() const {
    std::vector<FlashPage> pages;
    // Before any reply the total is 0 and the result is empty. Announced pages that did not arrive
    // are included as zeros.
    const auto announced = static_cast<std::size_t>(std::max(arrivals_.Total(), 0));
    for (std::size_t i = 0; i < std::min(announced, PageBuffer::Capacity); ++i) {
        const auto page = pages_.Page(i);
        pages.emplace_back();
        std::copy(page.begin(), page.end(), pages.back().begin());
    }
    return pages;
}

// Reads the flash anew and compares it with the given pages, then records and shows the outcome.
// The read replaces pages_ and arrivals_, so anything needed from an earlier read must be taken
// before the call.
bool TrimFlash::CompareWithFlash(FlashOperationKind operation, const std::vector<FlashPage>& pages,
                                 const char* failedFormat, const char* successText,
                                 const std::optional<std::string>& instrument) {
    RequestAllPages();
    const int differences = CountDifferences(pages);
    std::string outcome =
        differences > 0 ? Format(failedFormat, differences) : std::string(successText);
    bool same = differences == 0;
    // A verify judges the calibration; a write's read-back must match byte for byte.
    if (!same && operation == FlashOperationKind::Verify)
        if (const auto flashVersion = VersionOfTheSameCalibration()) {
            same = true;
            outcome = std::string(successText) +
                      Format(" Only the form differs: the flash holds the data positions as "
                             "version %d, the image as version %d; writing the image puts its "
                             "form into the flash.",
                             *flashVersion, static_cast<int>(Positions().version));
        }
    // Without an identity from the caller, the pages just read supply it. After a write those
    // would already name the new identity, which is why WriteFlash passes the earlier one.
    Record(operation, pages, same, outcome, instrument ? instrument : IdentityOfPagesRead());
    context_.toolkit.ShowMessage(outcome);
    return same;
}

// Gives an identity only if the announced pages all came, none failed its parity and they cover
// the whole decoded image; otherwise the name could come from damaged or missing data.
std::optional<std::string> TrimFlash::IdentityOfPagesRead() const {
    if (arrivals_.Shortfall() || parityFailures_ > 0)
        return std::nullopt;
    const DecodedFlash flash = DecodePages();
    if (FlashImagePageCount(flash.table) > static_cast<std::size_t>(arrivals_.Total()))
        return std::nullopt;
    return SystemIdentification(flash.table);
}

// Answers whether the flash holds the same calibration in another position image version, and
// returns that version if so. It may fill in the integer form of the trims it compares, since
// building an image derives it.
std::optional<int> TrimFlash::VersionOfTheSameCalibration() {
    if (arrivals_.Shortfall())
        return std::nullopt;
    DecodedFlash flash = DecodePages();
    // With equal versions the form cannot explain the differing bytes, so the difference is a real
    // one.
    if (FlashImagePageCount(flash.table) > static_cast<std::size_t>(arrivals_.Total()) ||
        flash.table.version == Positions().version)
        return std::nullopt;
    // Both in the form image files take: equal exactly when identity, cells and trim are.
    if (BuildFlashImageFile(flash.table, flash.trim).pages !=
        BuildFlashImageFile(Positions(), Trim()).pages)
        return std::nullopt;
    return static_cast<int>(flash.table.version);
}

TrimFlash::DecodedFlash TrimFlash::DecodePages() const {
    // Decoding starts from copies of the last flash calibration, so fields the pages do not carry,
    // such as the floating-point coefficients, keep their earlier values.
    DecodedFlash decoded{calibration_.flashPositions, calibration_.flashTrim, {}};
    decoded.problems = DecodeFlashImage(pages_, decoded.table, decoded.trim);
    return decoded;
}

bool TrimFlash::CheckPage(std::size_t index, const char* logFormat) {
    const auto page = pages_.Page(index);
    // The sum wraps at 256: data bytes 200 and 100 with the rest zero give 300, so the parity byte
    // must be 44.
    const bool parityOk = PageParity(page.first<FlashPageDataSize>()) == page.back();
    // Silent drops the log lines and the box but not the verdict, so callers can still count
    // failures.
    if (pageReports_ == PageReports::Silent)
        return parityOk;
    mainControl_.AppendDebugLog(Format(logFormat, static_cast<int>(index)));
    mainControl_.AppendDebugLog(PageLogLine(page) + (parityOk ? " Parity OK." : " Parity fail"));
    if (!parityOk)
        context_.toolkit.ShowMessage("Packet parity error!");
    return parityOk;
}

std::optional<std::string> TrimFlash::InstallFlashContents(std::size_t pageCount) {
    // Decoded aside first: an image that falls short must not replace what is in force.
    DecodedFlash flash = DecodePages();
    // The decoded table tells how many pages its calibration needs: 5 position pages and four
    // channels need 5 + 16 = 21. With 20 read, the last chip's trim would be incomplete.
    if (FlashImagePageCount(flash.table) > pageCount) {
        KeepCalibrationInForce(Format("its calibration needs %d pages, %d were read",
                                      static_cast<int>(FlashImagePageCount(flash.table)),
                                      static_cast<int>(pageCount)));
        return std::nullopt;
    }
    ShowProblems("The calibration in the flash holds more than the instrument can have; the rest "
                 "is used",
                 flash.problems);
    // Positions and trim are replaced together, and both current pointers move to them, so one
    // calibration's wells are never paired with another's trim.
    calibration_.flashPositions = std::move(flash.table);
    calibration_.flashTrim = std::move(flash.trim);
    calibration_.currentTrim = &calibration_.flashTrim;
    calibration_.currentPositions = &calibration_.flashPositions;
    // Has to follow the switch of currentTrim: a reset that writes trim registers, as
    // SensorControl's does, would otherwise send the old calibration's values to the chips.
    host_.ResetSensorParameters();
    host_.ShowConfiguredChannels(calibration_.flashPositions.nchannels);
    host_.ShowPositionFormats();
    return SystemIdentification(calibration_.flashPositions);
}

// Only notes and logs the reason; readProblem_ is what ReadTrimFromFlash later puts into its
// record.
void TrimFlash::KeepCalibrationInForce(const std::string& reason) {
    readProblem_ = reason;
    mainControl_.AppendDebugLog("Flash read: " + reason +
                                "; the trim and data positions in force are kept");
}

// Returns nothing both when the operator cancels and when the file is unusable; in the second case
// the operator has already been told. The path is set as soon as a file is chosen, so it is
// meaningful as a source only with a result.
std::optional<FlashImageFile> TrimFlash::OpenImageFile(std::string& path) {
    FileChooserRequest request;
    request.filter = OpenImageFilter;
    const auto chosen = context_.toolkit.ChooseFile(request);
    if (!chosen)
        return std::nullopt;
    path = *chosen;
    const LimitedFileText text = ReadRegularFile(path, MaxFlashImageFileBytes);
    if (!text.Read()) {
        context_.toolkit.ShowMessage("The flash image file " + path + " " +
                                     DescribeFileProblem(text.problem) + ".");
        return std::nullopt;
    }
    FlashImageFile file = ParseFlashImageText(text.text);
    // Surplus values are logged but do not reject the file by themselves; the status decides that.
    if (file.valuesDropped)
        mainControl_.AppendDebugLog(
            Format("flash image file: more than %d values, the rest is not read",
                   static_cast<int>(MaxFlashImageTokens)));
    if (file.status == FlashImageFile::Status::WrongFormat)
        context_.toolkit.ShowMessage("Wrong format or unsupported version- flash image file");
    else if (file.status == FlashImageFile::Status::Corrupted)
        context_.toolkit.ShowMessage("File corrupted- flash image file");
    else
        return file;
    return std::nullopt;
}

// Gathers the problems into one box, one per line, and shows nothing when there are none.
void TrimFlash::ShowProblems(const char* heading, const std::vector<std::string>& problems) {
    if (problems.empty())
        return;
    std::string text = std::string(heading) + ":";
    for (const auto& problem : problems)
        text += "\n- " + problem;
    context_.toolkit.ShowMessage(text, {}, MessageButtons::Ok, MessageIcon::Warning);
}

// Uses the texts as they stand in the state, so they must be updated first, as ReadFlashImage does
// before it calls ShowInformation.
std::string InformationText(const CalibrationState& calibration) {
    return "System ID: " + calibration.SystemIdText + "\r\nTest Time: " + calibration.TestTimeText +
           "\r\nNum of Wells and Channels: " + calibration.WellsChannelsText;
}

} // namespace tavrion
