#include "cli/FlashCommand.h"

#include <iostream>
#include <memory>

#include "cli/ConsoleSession.h"
#include "cli/ExitStatus.h"
#include "cli/FlashProgress.h"
#include "cli/InputFailure.h"
#include "shell/CTavrionDlg.h"

namespace tavrion {

namespace {

struct FlashOptions {
    InstrumentOptions instrument;
    std::string operation;
    std::string image;
};

// The flash buttons tell their outcome in a message box only.
bool Shown(const ConsoleToolkit& toolkit, const std::string& text) {
    return toolkit.LastMessage().starts_with(text);
}

class FlashOperation {
  public:
    FlashOperation(const FlashOptions& options, ConsoleToolkit& toolkit)
        : options_(options), toolkit_(toolkit), session_(options.instrument, toolkit),
          flash_(session_.Dlg().Trim.Flash) {}

    int Run();

  private:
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
};

int FlashOperation::Run() {
    session_.Start();
    session_.WatchReports(ShowFlashPage);
    toolkit_.chosenFile = options_.image;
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
    if (!Shown(toolkit_, "Can't write"))
        return ExitStatus::Success;
    return ExitStatus::BadInput;
}

// Nothing is written from an image whose pages fail their parity, although the page would.
int FlashOperation::Write() {
    if (!TakeImageFile())
        return ExitStatus::BadInput;
    flash_.WriteFlash();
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
        std::cerr << "tavrion-cli: no instrument link (" << session_.LinkProblem() << ")\n";
        return ExitStatus::LinkFailed;
    }
    return Shown(toolkit_, successText) ? ExitStatus::Success : ExitStatus::CheckFailed;
}

int RunFlash(const FlashOptions& options) {
    if (options.operation != "erase" && options.image.empty()) {
        std::cerr << "tavrion-cli: flash " << options.operation << " needs an IMAGE file\n";
        return ExitStatus::BadInput;
    }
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
    AddInstrumentOptions(*flash, options->instrument);
    flash->final_callback([options, &status] { status = RunFlash(*options); });
}

} // namespace tavrion
