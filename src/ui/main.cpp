#include <iostream>
#include <optional>

#include <QApplication>

#include "link/TraceFile.h"
#include "ports/ProductInfo.h"
#include "shell/CTavrionApp.h"
#include "shell/CTavrionDlg.h"
#include "shell/InstanceGuard.h"
#include "sim/FastClockToolkit.h"
#include "sim/ScenarioFile.h"
#include "sim/VirtualInstrument.h"
#include "ui/CommandLine.h"
#include "ui/InstrumentConnection.h"
#include "ui/MainWindow.h"
#include "ui/QtToolkit.h"

using namespace tavrion;

namespace {

constexpr int WriteFailureStatus = 4; // as tavrion-cli's

// The operator can take the virtual instrument away and bring it back, as with a USB cable.
void AddPluggingActions(ui::MainWindow& window, sim::VirtualInstrument& instrument) {
    window.AddContextSeparator();
    window.AddContextAction("Unplug virtual instrument", [&instrument] { instrument.Unplug(); });
    window.AddContextAction("Plug in virtual instrument", [&instrument] { instrument.PlugIn(); });
}

// The lid switch and the main power, for the lid and power test.
void AddThermalFaultActions(ui::MainWindow& window, sim::VirtualInstrument& instrument) {
    window.AddContextSeparator();
    window.AddContextAction("Open lid", [&instrument] { instrument.OpenLid(); });
    window.AddContextAction("Close lid", [&instrument] { instrument.CloseLid(); });
    window.AddContextAction("Cut main power", [&instrument] { instrument.CutMainPower(); });
    window.AddContextAction("Restore main power", [&instrument] { instrument.RestoreMainPower(); });
}

// The plate the virtual instrument shows; what is wrong with its file is told before start-up.
// False, said on stderr, when the file named on the command line cannot be used at all.
bool UsePlateScenario(sim::VirtualInstrument& instrument, const QString& file, Toolkit& toolkit) {
    const sim::ScenarioReading reading =
        sim::LoadPlateScenario(file.toStdString(), toolkit.Locations().WorkFolder());
    if (!file.isEmpty() && !reading.document) {
        std::cerr << reading.Refusal() << '\n';
        return false;
    }
    instrument.SetScenario(reading.scenario);
    std::string text;
    for (const std::string& problem : reading.problems)
        text += problem + "\n";
    if (!text.empty())
        toolkit.ShowMessage(text, {}, MessageButtons::Ok, MessageIcon::Warning);
    return true;
}

// An installed program's user folders are made and given the shipped defaults first.
void PrepareUserFolders(Toolkit& toolkit) {
    std::string text;
    for (const std::string& problem : toolkit.Locations().PrepareUserFolders())
        text += problem + "\n";
    if (!text.empty())
        toolkit.ShowMessage(text, {}, MessageButtons::Ok, MessageIcon::Warning);
}

// Runs are kept in the archive from start-up on; without it, in their data files only.
void OpenArchive(CTavrionDlg& dlg, const QString& url, Toolkit& toolkit) {
    const std::string problem =
        dlg.OpenArchive(dlg.ArchiveToUse(url.toStdString()),
                        [&dlg](const std::string& failure) { dlg.Gra.AppendDebugLog(failure); });
    if (!problem.empty())
        toolkit.ShowMessage(problem + "\nRuns are kept in their data files only.", {},
                            MessageButtons::Ok, MessageIcon::Warning);
}

int Run(QApplication& app, const ui::CommandLine& options, TraceFile* trace) {
    ui::QtToolkit qtToolkit(FileLocations(FactsOfThisProcess(options.dataFolder.toStdString())));
    PrepareUserFolders(qtToolkit);
    InstanceGuard guard;
    if (!CTavrionApp(guard, qtToolkit).InitInstance())
        return 0;
    // A sped-up virtual instrument is polled and timed on a clock sped up as much.
    sim::FastClockToolkit simulatorClock(qtToolkit, options.simSpeed);
    Toolkit& toolkit = options.simulator ? static_cast<Toolkit&>(simulatorClock) : qtToolkit;
    ui::InstrumentConnection instrument(options.simulator, toolkit, trace);
    CTavrionDlg dlg(toolkit, instrument.Backend());
    ui::MainWindow window(dlg);
    qtToolkit.SetOwner(&window);
    qtToolkit.beforeBlocking = [&window] { window.Refresh(); };
    qtToolkit.afterTick = [&window] { window.Refresh(); };
    instrument.SetNoticeHandler([&window](DeviceNotice notice) { window.OnDeviceNotice(notice); });
    if (instrument.Simulator()) {
        if (!UsePlateScenario(*instrument.Simulator(), options.scenarioFile, toolkit))
            return 2;
        AddPluggingActions(window, *instrument.Simulator());
        AddThermalFaultActions(window, *instrument.Simulator());
    }
    // Start-up runs before the window shows, as a dialog's initialisation does.
    window.OnInitDialog();
    OpenArchive(dlg, options.archive, toolkit);
    window.show();
    if (!options.dataFile.isEmpty())
        window.OpenDataFile(options.dataFile.toStdString());
    return app.exec();
}

// Help and version answer before the window's application exists: over a remote shell or on a
// console there is no display to start it on. Their exit status, or nothing when neither was
// asked; an answer that does not reach standard output whole fails, as tavrion-cli's do.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv) {
    const ui::CommandLine asked = ui::ParseCommandLine(ui::RawArguments(argc, argv));
    if (!asked.help && !asked.version)
        return std::nullopt;
    const QCoreApplication console(argc, argv); // names the program in the usage line
    std::cout << (asked.help ? ui::CommandLineUsage() : ui::VersionLine()).toStdString()
              << std::flush;
    if (std::cout)
        return 0;
    std::cerr << "tavrion: standard output: the answer could not be written\n";
    return WriteFailureStatus;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = AnswerHelpOrVersion(argc, argv))
        return *status;
    // Before the options are read, so that Qt takes its own (-platform, -style) off the line.
    QApplication app(argc, argv);
    // Docks and launchers match the windows to the menu entry by these: the class whatever name
    // the program was started by, and the entry's id where the desktop asks for it.
    QCoreApplication::setApplicationName(WindowProgramName);
    QGuiApplication::setDesktopFileName(DesktopEntryId);
    const ui::CommandLine options = ui::ParseCommandLine(app.arguments());
    if (!options.error.isEmpty()) {
        std::cerr << options.error.toStdString() << '\n' << ui::CommandLineUsage().toStdString();
        return 2;
    }
    // Refused before the window opens, as the command line refuses it.
    TraceFile trace;
    if (!options.traceFile.isEmpty())
        if (const std::string problem = trace.Open(options.traceFile.toStdString());
            !problem.empty()) {
            std::cerr << "Cannot write the trace file " << problem << '\n';
            return 2;
        }
    return Run(app, options, trace.IsOpen() ? &trace : nullptr);
}
