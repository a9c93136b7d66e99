#include "cli/PlotCommand.h"

#include <QApplication>
#include <QBuffer>
#include <QPixmap>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "acquisition/frames/PixelFrame.h"
#include "analysis/window/CCurveShow.h"
#include "analysis/window/CurveReport.h"
#include "cli/AnalysisInput.h"
#include "cli/ConsoleToolkit.h"
#include "cli/ExitStatus.h"
#include "cli/InputFailure.h"
#include "cli/NumberList.h"
#include "cli/PlateInput.h"
#include "common/AtomicFile.h"
#include "common/TextFormat.h"
#include "link/RunProgress.h"
#include "plate/DataPositions.h"
#include "ui/ChartView.h"
#include "ui/CurveWindow.h"

namespace tavrion {

namespace {

struct PlotOptions {
    PlateInputOptions plate;
    std::string png;
    bool melt = false;
    bool log = false;
    std::string wells;
    std::string channels = "1,2";
    std::string size = "1200x800";
};

// The curve window reduced to its chart, drawn off-screen at the size asked for.
class OffscreenCurveFrame : public CurveWindowFrame {
  public:
    OffscreenCurveFrame(int width, int height) {
        ui::PrepareCurveChart(view_);
        view_.resize(width, height);
    }
    Chart& BuildWindow() override { return view_; }
    void PresentWindow() override {}
    void CloseWindow() override {}
    // Replaced whole, as the exports are: a full disk never leaves half a picture.
    bool SavePng(const std::string& path) {
        QByteArray png;
        QBuffer buffer(&png);
        return view_.grab().save(&buffer, "PNG") &&
               WriteFileAtomically(path, std::string_view(png.constData(), png.size()));
    }

  private:
    ui::ChartView view_;
};

// Without a display Qt draws off-screen.
void UseOffscreenWithoutDisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// Drawing a picture needs no runtime folder, so Qt's word that there is none is not passed on;
// every other message is.
QtMessageHandler qtOwnHandler = nullptr;
void PassOnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set"))
        qtOwnHandler(type, context, text);
}

// A well whose box the window offers disabled would be left out of the picture without a word.
void RequireWellOffered(const CCurveShow& show, int well, const PlotOptions& options, int nWells) {
    if (!show.WellEnabled[well - 1])
        throw InputError(Format("%s: the plate has %d wells, so well %d cannot be plotted",
                                options.plate.file.c_str(), nWells, well));
}

// The boxes of the window as the command line sets them; wells and channels not named are
// unchecked.
void CheckBoxes(CCurveShow& show, const PlotOptions& options, int nWells) {
    if (!options.wells.empty()) {
        show.WellChecked.fill(false);
        const auto wells = ParseNumberList(options.wells, 1, CCurveShow::WellBoxes);
        for (int well : wells.value_or(std::vector<int>{})) {
            RequireWellOffered(show, well, options, nWells);
            show.WellChecked[well - 1] = true;
        }
    }
    show.ChannelChecked.fill(false);
    const auto channels = ParseNumberList(options.channels, 1, CurveChannels);
    for (int channel : channels.value_or(std::vector<int>{}))
        show.ChannelChecked[channel - 1] = true;
    if (options.log) {
        show.Options.logScale = true;
        show.OnLogScale();
    }
    if (options.melt) {
        show.Options.meltMode = true;
        show.OnMeltCurve();
    }
}

// A well named on the command line without a value in any checked channel is left out of the
// picture; the picture alone would not say why.
void WarnOfEmptyWells(const CCurveShow& show, const WellSeries& wells, const PlotOptions& options) {
    if (options.wells.empty())
        return;
    for (int w = 0; w < CCurveShow::WellBoxes; ++w) {
        bool hasValues = false;
        for (int c = 0; c < CurveChannels; ++c)
            hasValues = hasValues || (show.ChannelChecked[c] && !wells.Values(c + 1, w).empty());
        if (show.WellChecked[w] && !hasValues)
            std::cerr << "tavrion-cli: " << options.plate.file << ": well " << w + 1
                      << " has no values in the channels checked, so nothing of it is drawn\n";
    }
}

int Plot(const PlotOptions& options) {
    RequireSeparateOutputs(PlateInputFiles(options.plate), {{"--png", options.png}});
    auto [input, samples, named] = ReadPlateInput(options.plate, options.melt);
    // The curves are named as the plate set-up names them.
    const Plate plate = PlateOfSamples(
        samples, options.plate.samples.empty() ? options.plate.file : options.plate.samples);
    UseOffscreenWithoutDisplay();
    qtOwnHandler = qInstallMessageHandler(PassOnQtMessage);
    int argc = 1;
    char name[] = "tavrion-cli";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    const auto [width, height] = *ParseSize(options.size);
    OffscreenCurveFrame frame(width, height);
    ConsoleToolkit toolkit;
    const RunProgress noRun;
    PixelFrame pixels{};
    DataPositions* const noPositions = nullptr; // the wells were extracted when the file was read
    CCurveShow show({toolkit,
                     noRun,
                     {pixels, input.wells, noPositions, input.nWells},
                     input.thresholdFraction,
                     frame,
                     nullptr,
                     &plate});
    show.ShowCurveWindow();
    CheckBoxes(show, options, input.nWells);
    RefreshUntilSettled([&] { show.Refresh(); }, show.Analysis());
    WarnOfEmptyWells(show, input.wells, options);
    if (frame.SavePng(options.png))
        return ExitStatus::Success;
    std::cerr << "tavrion-cli: " << options.png << ": cannot be written\n";
    return ExitStatus::WriteFailure;
}

CLI::Validator ListOf(int highest, const char* what) {
    return CLI::Validator(
        [highest, what](const std::string& text) {
            return ParseNumberList(text, 1, highest) ? std::string()
                                                     : std::string("not a list of ") + what;
        },
        "LIST", what);
}

} // namespace

void AddPlotCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<PlotOptions>();
    CLI::App* plot = app.add_subcommand(
        "plot", "Draw what the curve window shows after an import into a PNG, off-screen");
    AddPlateInputOptions(*plot, options->plate,
                         "Samples file (well,sample,type,quantity): names the curves (default: "
                         "the plate the run recorded)");
    plot->add_option("--png", options->png, "The image to write")->required();
    CLI::Option* melt =
        plot->add_flag("--melt", options->melt, "Melt curves, as with \"Melt curve\" checked");
    plot->add_flag("--log", options->log,
                   "Amplification curves on the log scale, as with \"Log scale\" checked: the "
                   "value axis shows log10 of the values, and values of 0 or below are drawn at 0")
        ->excludes(melt);
    plot->add_option("--wells", options->wells,
                     "Wells whose boxes are checked, e.g. 1-16 or 1,3,9 (default: as the window "
                     "opens, 1-4); a well the plate does not have is refused")
        ->check(ListOf(CCurveShow::WellBoxes, "wells 1-16"));
    plot->add_option("--channels", options->channels, "Channels checked, e.g. 1,2 (default)")
        ->check(ListOf(CurveChannels, "channels 1-4"));
    plot->add_option("--size", options->size, "Image size WxH (default 1200x800)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return ParseSize(text) ? std::string() : std::string("not a size WxH");
            },
            "WxH", "size"));
    plot->final_callback(
        [options, &status] { status = ExitOnInputError([&] { return Plot(*options); }); });
}

} // namespace tavrion
