#include "cli/FlashCommand.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "archive/ArchiveError.h"
#include "cli/Consent.h"
#include "cli/ConsoleLocations.h"
#include "cli/ConsoleSession.h"
#include "cli/ExitStatus.h"
#include "cli/FlashProgress.h"
#include "cli/FlashWatchdog.h"
#include "cli/InputFailure.h"
#include "cli/OperatorOption.h"
#include "cli/OutputFiles.h"
#include "shell/CTavrionDlg.h"
#include "sim/FlashMemory.h"
#include "sim/VirtualInstrument.h"

namespace tavrion {

namespace {

struct FlashOptions {
    InstrumentOptions instrument;
    std::string operation;
    std::string image;
    std::string archive;      // empty: Config.json's, else the folder layout's
    std::string operatorName; // empty: the login name
    bool yes = false;
    bool otherInstrument = false; // a write may give the instrument the image's identity
    int pagesAnswered = 0;        // the virtual instrument stops after this page of a read (tests)
};

// How often an operation moves every page: a write reads the flash (whose it is), writes it and
// reads it back.
int PassesOf(const std::string& operation) {
    if (operation == "write")
        return 3;
    return operation == "erase" ? 0 : 1;
}

// The flash buttons tell their outcome in a message box only.
bool Shown(const ConsoleToolkit& toolkit, const std::string& text) {
    return toolkit.LastMessage().starts_with(text);
}

class FlashOperation {
  public:
    FlashOperation(const FlashOptions& options, ConsoleToolkit& toolkit)
        : options_(options), toolkit_(toolkit), session_(options.instrument, toolkit),
          flash_(session_.Dlg().Trim.Flash),
          watchdog_(session_.Dlg().Context.toolkit, options.operation,
                    PassesOf(options.operation)) {}

    int Run();

  private:
    void OpenArchive();
    int Operate();
    int Read();
    int Write();
    int Verify();
    int Erase();
    // "Read Flash Image": the image file becomes the calibration in force.
    bool TakeImageFile();
    int Outcome(const char* successText);

    const FlashOptions& options_;
    ConsoleToolkit& toolkit_;
    ConsoleSession session_;
    TrimFlash& flash_;
    FlashWatchdog watchdog_;
};

// The operation goes on without the archive when it cannot be kept there.
void FlashOperation::OpenArchive() {
    if (!options_.operatorName.empty())
        session_.Dlg().Operator = options_.operatorName;
    std::string problem;
    try {
        problem = session_.Dlg().OpenArchive(
            ArchiveUrlOrDefault(options_.archive),
            [](const std::string& failure) { std::cerr << "tavrion-cli: " << failure << "\n"; });
    } catch (const ArchiveError& e) {
        problem = e.what();
    }
    if (!problem.empty())
        std::cerr << "tavrion-cli: " << problem << "; the flash operation is not archived\n";
}

int FlashOperation::Run() {
    session_.Start();
    OpenArchive();
    session_.WatchReports([this](char direction, std::span<const std::uint8_t> report) {
        ShowFlashPage(direction, report);
        watchdog_.Watch(direction, report);
    });
    if (sim::VirtualInstrument* simulator = session_.Simulator();
        simulator && options_.pagesAnswered > 0)
        simulator->Flash().SetPagesAnswered(static_cast<std::size_t>(options_.pagesAnswered));
    toolkit_.chosenFile = options_.image;
    if (options_.otherInstrument)
        toolkit_.questionAnswers[Question::WriteOtherInstrumentImage] = MessageAnswer::Yes;
    watchdog_.Start();
    session_.LimitReads([this](int askedMs) { return watchdog_.ReadLimitMs(askedMs); });
    const int status = Operate();
    if (const std::string problem = session_.TraceProblem(); !problem.empty()) {
        std::cerr << "tavrion-cli: " << problem << "\n";
        return status == ExitStatus::Success ? ExitStatus::WriteFailure : status;
    }
    return status;
}

int FlashOperation::Operate() {
    if (options_.operation == "read")
        return Read();
    if (options_.operation == "write")
        return Write();
    if (options_.operation == "verify")
        return Verify();
    return Erase();
}

// "Read flash", then "Save Flash Image" of what it installed.
int FlashOperation::Read() {
    flash_.OnReadFlash();
    const int read = Outcome("Flash read success!");
    if (read != ExitStatus::Success)
        return read;
    flash_.SaveFlashImage();
    if (Shown(toolkit_, "Can't write"))
        return ExitStatus::WriteFailure;
    if (const int version = session_.Dlg().Calibration.flashPositions.version; version != 1)
        std::cerr << "tavrion-cli: the flash holds data positions of version " << version
                  << "; the image holds them as version 1, the form image files take, and "
                     "writing it back puts that form into the flash\n";
    return ExitStatus::Success;
}

// Nothing is written from an image whose pages fail their parity, although the page would.
int FlashOperation::Write() {
    if (!TakeImageFile())
        return ExitStatus::BadInput;
    flash_.WriteFlash();
    if (flash_.WriteDeclined()) {
        std::cerr << "tavrion-cli: " << options_.image
                  << " is of another instrument; the flash is unchanged (--other-instrument "
                     "writes it)\n";
        return ExitStatus::BadInput;
    }
    return Outcome("Flash program success!");
}

int FlashOperation::Verify() {
    if (!TakeImageFile())
        return ExitStatus::BadInput;
    flash_.VerifyFlash();
    return Outcome("Flash verify success!");
}

int FlashOperation::Erase() {
    flash_.EraseFlash();
    return Outcome("Flash Erased");
}

bool FlashOperation::TakeImageFile() {
    flash_.ReadFlashImage();
    return Shown(toolkit_, "Flash image read success");
}

int FlashOperation::Outcome(const char* successText) {
    if (!session_.Dlg().Ports.HidConnected) {
        if (watchdog_.Expired())
            std::cerr << "tavrion-cli: " << watchdog_.Problem() << "\n";
        else
            session_.ReportNoLink("no instrument link");
        return ExitStatus::LinkFailed;
    }
    return Shown(toolkit_, successText) ? ExitStatus::Success : ExitStatus::CheckFailed;
}

// What an operation replaces that the operator may want to keep, as the question names it.
struct Replacement {
    std::string question;
    std::string what; // "the instrument's flash", "IMAGE"
};

// Erase and write replace the instrument's calibration, and read an image file already there.
std::optional<Replacement> ReplacementOf(const FlashOptions& options) {
    if (options.operation == "erase")
        return Replacement{"Erase the instrument's flash?", "the instrument's flash"};
    if (options.operation == "write")
        return Replacement{"Replace the instrument's flash with " + options.image + "?",
                           "the instrument's flash"};
    std::error_code error;
    if (options.operation == "read" && std::filesystem::exists(options.image, error))
        return Replacement{"Replace the image file " + options.image + "?", options.image};
    return std::nullopt;
}

// Nothing is sent before the operator agrees. Returns the exit status when they did not.
std::optional<int> RefusedChange(const FlashOptions& options) {
    const std::optional<Replacement> replacement = ReplacementOf(options);
    if (options.yes || !replacement)
        return std::nullopt;
    switch (AskConsent(isatty(STDIN_FILENO) != 0, std::cin, std::cerr, replacement->question)) {
    case Consent::Given:
        return std::nullopt;
    case Consent::Declined:
        std::cerr << "tavrion-cli: flash " << options.operation << " not confirmed; "
                  << replacement->what << " is unchanged\n";
        break;
    case Consent::NoOperator:
        std::cerr << "tavrion-cli: flash " << options.operation << " replaces " << replacement->what
                  << ": add --yes to go ahead\n";
        break;
    }
    return ExitStatus::BadInput;
}

// The image is an output of read and an input of write and verify; the archive, when a file,
// is read and written.
void RequireSeparateFiles(const FlashOptions& options) {
    std::vector<CommandFile> inputs = InstrumentInputs(options.instrument);
    std::vector<CommandFile> outputs{{"--trace", options.instrument.traceFile}};
    for (CommandFile& archive : ArchiveInputs(options.archive))
        inputs.push_back(std::move(archive));
    (options.operation == "read" ? outputs : inputs).push_back({"IMAGE", options.image});
    // Reading every page takes a while; an image that cannot be kept is said first.
    RequireSeparateOutputs(inputs, outputs);
}

int RunFlash(const FlashOptions& options) {
    if (options.operation != "erase" && options.image.empty()) {
        std::cerr << "tavrion-cli: flash " << options.operation << " needs an IMAGE file\n";
        return ExitStatus::BadInput;
    }
    if (const int refused = ExitOnInputError([&] {
            RequireSeparateFiles(options);
            return ExitStatus::Success;
        }))
        return refused;
    if (const auto refused = RefusedChange(options))
        return *refused;
    ConsoleToolkit toolkit;
    return ExitOnInputError([&] { return FlashOperation(options, toolkit).Run(); });
}

} // namespace

void AddFlashCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<FlashOptions>();
    CLI::App* flash = app.add_subcommand(
        "flash", "The Imager parameters page's flash buttons: read the instrument's calibration "
                 "into IMAGE, write IMAGE (verified by reading it back), verify against IMAGE, "
                 "or erase");
    flash->add_option("OPERATION", options->operation, "read, write, verify or erase")
        ->required()
        ->check(CLI::IsMember({"read", "write", "verify", "erase"}));
    flash->add_option("IMAGE", options->image, "Flash image file (fimg_*.txt form)");
    flash->add_flag("--yes", options->yes,
                    "Erase, write or read over an existing IMAGE without asking (otherwise "
                    "typed \"yes\" on a terminal)");
    flash->add_flag("--other-instrument", options->otherInstrument,
                    "Write an image of another instrument, giving this one its System ID");
    flash->add_option("--archive", options->archive,
                      "Record the operation in this archive: an SQLite file or "
                      "postgresql://user@host/database (default: Config.json's \"Archive\", "
                      "else archive.sqlite, see Files)");
    AddOperatorOption(*flash, options->operatorName);
    AddInstrumentOptions(*flash, options->instrument);
    // The virtual instrument answers a read's first N pages only, to show what a flash that
    // stops answering leaves.
    flash->add_option("--sim-pages-answered", options->pagesAnswered)->group("");
    flash->final_callback([options, &status] { status = RunFlash(*options); });
}

} // namespace tavrion
