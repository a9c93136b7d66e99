/*
 * Adds the `archive` command, whose subcommands list, show, export, import, amend, back up and
 * check archived runs, print an instrument's history and send waiting records. The subcommands
 * write into one shared ArchiveOptions, and the callback of the chosen one passes it to its worker
 * and stores the exit status. Most workers go through WithArchive, which opens the connection,
 * runs their lambda and turns failures into a status. Those that write but must not create an
 * archive open it for reading first. Results go to standard output, while archive errors and notes
 * go to stderr.
 */
#include "cli/ArchiveCommand.h"

#include <charconv>
#include <chrono>
#include <iostream>
#include <memory>
#include <type_traits>

#include "acquisition/files/CompanionFile.h"
#include "acquisition/files/FactorFile.h"
#include "archive/ArchiveBackup.h"
#include "archive/ArchiveCheck.h"
#include "archive/ArchiveConnection.h"
#include "archive/ArchiveDate.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveSpool.h"
#include "archive/ArchiveWriter.h"
#include "archive/ArchivedPlate.h"
#include "archive/ContentDigest.h"
#include "archive/InstrumentArchive.h"
#include "archive/RecordedText.h"
#include "archive/RunArchive.h"
#include "archive/RunArchiver.h"
#include "archive/RunCorrection.h"
#include "cli/AnalysisInput.h"
#include "cli/ArchivedPlateTable.h"
#include "cli/ConsoleLocations.h"
#include "cli/CorrectionList.h"
#include "cli/ExitStatus.h"
#include "cli/ExportCommand.h"
#include "cli/InputFailure.h"
#include "cli/InstrumentHistoryList.h"
#include "cli/OperatorOption.h"
#include "cli/OutputFiles.h"
#include "cli/RunList.h"
#include "cli/StandardOutput.h"
#include "exchange/PlateSheet.h"
#include "exchange/ReportFormat.h"

namespace tavrion {

namespace {

// One object serves every subcommand, so a field such as `format` or `run` is bound by several of
// them. They do not disturb each other because a command line chooses exactly one subcommand.
struct ArchiveOptions {
    std::string url; // empty: the archive of the folder layout
    RunFilter filter;
    // Kept as text so that an empty one can mean no filter; List turns it into the filter's
    // thermalPassed.
    std::string verdict;
    std::string format = "csv";
    // Zero is below the smallest id RunId() accepts, so it cannot stand for a run asked for.
    long long run = 0;
    std::string rdml;
    std::string csv;
    std::vector<std::string> files;
    std::string positions;
    bool melt = false;
    bool again = false; // import files the archive already holds once more
    std::string instrument;
    std::string backup;   // the file a backup is written to
    bool history = false; // show a run's corrections
    CorrectionRequest correction;
    std::string reason;
    std::string operatorName; // empty: the login name
};

// Opens the archive for `work` (an ArchiveConnection& for work on the connection itself); an
// archive that cannot be used ends the command with its reason. Only import writes: the other
// commands read an archive that is there.
template <typename Archive = RunArchive>
int WithArchive(const ArchiveOptions& options, ArchiveAccess access,
                const std::function<int(std::type_identity_t<Archive>&)>& work) {
    // Two layers sort the failures: ExitOnInputError deals with what is wrong in the request, such
    // as an unknown run, and the outer catch with an ArchiveError, which opening the connection
    // can raise before any work begins. The connection lives until `work` has returned, so nothing
    // that refers to it may be kept longer.
    try {
        ArchiveConnection connection(ArchiveUrlOrDefault(options.url), access);
        // With ArchiveConnection& as the type this line only gives the open connection a second
        // name; with RunArchive or InstrumentArchive it builds that object on top of it.
        Archive archive(connection);
        return ExitOnInputError([&] { return work(archive); });
    } catch (const ArchiveError& e) {
        std::cerr << "tavrion-cli: " << e.what() << "\n";
        return ExitStatus::BadInput;
    }
}

// Turns an id without a run into an InputError, so callers can use the result without a test. It
// is called inside the work given to WithArchive, where that error becomes an exit status.
ArchivedRun LoadRun(RunArchive& archive, long long id) {
    std::optional<ArchivedRun> run = archive.Load(id);
    if (!run)
        throw InputError("the archive holds no run " + std::to_string(id) +
                         " (archive list shows the runs)");
    // The move is spelled out because the run sits inside the optional; returning *run alone would
    // copy it with its captures.
    return std::move(*run);
}

int List(const ArchiveOptions& options) {
    // A copy, as the verdict is added to it and the shared options are const here.
    RunFilter filter = options.filter;
    // The option accepts pass and fail alone, so whatever is not \"pass\" is a fail. Without
    // --verdict the filter's thermalPassed stays as it was, and runs are not chosen by it.
    if (!options.verdict.empty())
        filter.thermalPassed = options.verdict == "pass";
    return WithArchive(options, ArchiveAccess::Read, [&](RunArchive& archive) {
        const auto runs = archive.List(filter);
        StandardOutput::Write(options.format == "json" ? FormatRunListJson(runs)
                                                       : FormatRunListCsv(runs));
        return ExitStatus::Success;
    });
}

int Show(const ArchiveOptions& options) {
    return WithArchive(options, ArchiveAccess::Read, [&](RunArchive& archive) {
        const ArchivedRun run = LoadRun(archive, options.run);
        // JSON is answered before the history is looked at. The two cannot meet here, since the
        // callback in AddShow refuses --history together with json.
        if (options.format == "json") {
            Json::Value shown(Json::objectValue);
            shown["plate"] = ArchivedPlateJson(run.samples, run.targets);
            shown["analysis"] = CurveRowsJson(run.analysis);
            StandardOutput::Write(RenderedJson(shown));
            return ExitStatus::Success;
        }
        if (options.history) {
            StandardOutput::Write(FormatCorrectionsCsv(run.corrections));
            return ExitStatus::Success;
        }
        // Three parts of different shape, the summary, the plate and the analysis table, are
        // joined into one text with a line break between them.
        StandardOutput::Write(DescribeArchivedRun(run) + "\n" +
                              FormatArchivedPlateCsv(run.samples) + "\n" + FormatCsv(run.analysis));
        return ExitStatus::Success;
    });
}

int Export(const ArchiveOptions& options) {
    return WithArchive(options, ArchiveAccess::Read, [&](RunArchive& archive) {
        const ArchivedRun run = LoadRun(archive, options.run);
        // The run's own files stay as they are: they are all that is left of it outside the
        // archive.
        const std::filesystem::path dataFile = run.summary.header.dataFile;
        // The separation check needs the run's data file name, so it can only follow the loading.
        // It comes before the analysis and the writing, so a clash of names ends the command with
        // no output begun.
        std::vector<CommandFile> inputs = ArchiveInputs(options.url);
        inputs.insert(inputs.end(), {{"the run's data file", dataFile},
                                     {"the run's factor file", FactorFilePath(dataFile)},
                                     {"the run's plate file", PlateFilePath(dataFile)}});
        RequireSeparateOutputs(inputs, {{"--rdml", options.rdml}, {"--csv", options.csv}});
        const RunHeader& h = run.summary.header;
        // The curves are analysed anew from the stored captures, with the well count, thresholds
        // and kind of run recorded at the start; the analysis rows kept in the archive are not
        // used. Log thresholds are left unset, as Import leaves them.
        const auto rows = AnalyseCurves(run.wells, {h.nWells, h.thresholds, h.melt, std::nullopt});
        const PlateReport report =
            BuildPlateReport(rows, SheetOf(PlateOfArchive(run.samples, run.targets)));
        // The time in the description is that of the export, not of the run.
        const RunDescription description =
            DescribeRun(h.dataFile, LocalTimeAt(std::chrono::system_clock::now()), h.nWells);
        return WritePlateExports({options.rdml, options.csv}, report, run.wells, description);
    });
}

// "Fluorescence_Data_2026-12-15_093005.txt" started at 2026-12-15T09:30:05; a file named
// otherwise at its last change.
std::string StartOf(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    // The stamp is the last 17 characters of the stem. \"Fluorescence_Data_2026-12-15_093005\" has
    // 35, so it starts at 18 and gives \"2026-12-15_093005\". A shorter stem is taken whole, since
    // the unsigned subtraction would wrap, and then fails the length test below.
    const std::size_t stamp = stem.size() >= 17 ? stem.size() - 17 : 0;
    const std::string s = stem.substr(stamp);
    // The length is tested first, so the places looked at exist. In the example the time is cut
    // from places 11, 13 and 15 as 09, 30 and 05.
    if (s.size() == 17 && s[4] == '-' && s[7] == '-' && s[10] == '_')
        return s.substr(0, 10) + "T" + s.substr(11, 2) + ":" + s.substr(13, 2) + ":" +
               s.substr(15, 2);
    // A file's change time is counted on the file system's own clock, which may differ from the
    // system clock in epoch and precision, so it is converted and then cast before it can be shown
    // as local time.
    const auto changed = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(std::filesystem::last_write_time(file)));
    return ArchiveTime(LocalTimeAt(changed));
}

// Stores one file as a complete run in the order a live run would arrive: start, captures, plate,
// end. BeginRun comes first because the later calls need the id it returns.
long long Import(RunArchive& archive, const std::filesystem::path& file, const AnalysisInput& input,
                 bool melt, const std::string& digest) {
    RunHeader header;
    header.stamp = file.stem().string();
    header.startedAt = StartOf(file);
    header.melt = melt;
    header.operatorName = OperatorName();
    header.trim = "imported";
    header.dataFile = std::filesystem::absolute(file).string();
    header.nWells = input.nWells;
    header.thresholds = input.thresholdFraction;
    const long long id = archive.BeginRun(header);
    // Zero for each channel says nothing is stored yet, so the captures are appended from the
    // first on.
    std::array<std::size_t, WellSeries::Channels> stored{};
    archive.AppendCaptures(id, input.wells, input.nWells, stored);
    archive.RecordPlate(id, ArchivedSamples(input.plate, input.nWells),
                        ArchivedTargets(input.plate));
    RunClosing end;
    // The end is set to the start, as the input gives no time at which the run finished.
    end.endedAt = header.startedAt;
    end.analysis =
        AnalyseCurves(input.wells, {input.nWells, input.thresholdFraction, melt, std::nullopt});
    // Built from the rows just computed, so the standard curves and the archived analysis rest on
    // the same Ct values.
    end.standardCurves = StandardCurvesOf(end.analysis, input.plate, melt);
    archive.EndRun(id, end, input.wells);
    // Last, so that an import cut short is not taken for one done.
    archive.RecordImport(id, digest);
    return id;
}

int ImportFiles(const ArchiveOptions& options) {
    return WithArchive(options, ArchiveAccess::Write, [&](RunArchive& archive) {
        // The file is read and stored before its line is printed, so a refused file gets none.
        for (const std::string& file : options.files) {
            // An unusable file throws here, which ends the whole command: the files named after it
            // are not tried.
            const AnalysisInput input = ReadAnalysisInput(file, options.positions, options.melt);
            const std::string digest = FileContentDigest(file);
            // Two questions tell whether the file is known: first whether its content was imported
            // before, then, if not, whether a run exists with this data file and these captures.
            // The second finds runs that were recorded without an import.
            std::optional<long long> earlier = archive.ImportedAs(digest);
            if (!earlier)
                earlier = archive.RunWithData(file, input.wells);
            // A known file is skipped with a note and does not count as a failure: the loop goes
            // on and the command can still succeed. With --again the earlier run stays and a
            // further one is added.
            if (earlier && !options.again) {
                std::cerr << "tavrion-cli: " << file << " is archived already as run " << *earlier
                          << "; not imported again (--again imports it once more)\n";
                continue;
            }
            const long long id = Import(archive, file, input, options.melt, digest);
            StandardOutput::Write(file + ": run " + std::to_string(id) + "\n");
        }
        return ExitStatus::Success;
    });
}

int Amend(const ArchiveOptions& options) {
    // A correction is kept in an archive that is there: a missing one is refused as the
    // readers refuse it, and none is made.
    if (const int status = WithArchive(options, ArchiveAccess::Read,
                                       [](RunArchive&) { return ExitStatus::Success; });
        status != ExitStatus::Success)
        return status;
    // Opens the archive a second time, now for writing, after the read-only attempt has shown that
    // it exists.
    return WithArchive(options, ArchiveAccess::Write, [&](RunArchive& archive) {
        const ArchivedRun run = LoadRun(archive, options.run);
        // One stamp is made for the whole request, so changes asked for together share their time,
        // operator and reason.
        const CorrectionStamp stamp{ArchiveTime(LocalTimeAt(std::chrono::system_clock::now())),
                                    OperatorOrLogin(options.operatorName),
                                    KeptText(options.reason)};
        // `problem` serves both checks: it takes the stamp's answer here, and RequestedChanges
        // fills it below. It is empty when the second check begins, because any text has thrown by
        // then.
        std::string problem = StampProblem(stamp);
        if (!problem.empty())
            throw InputError(problem);
        // The run's present values are gathered because the request is worked out against them; a
        // correction keeps the value it replaced.
        const CorrectableRun current{PlateOfArchive(run.samples, run.targets), run.name,
                                     run.comment};
        const std::vector<FieldChange> changes =
            RequestedChanges(current, run.summary.header.nWells, options.correction, problem);
        if (!problem.empty())
            throw InputError("run " + std::to_string(options.run) + ": " + problem);
        // Reached only when the stamp and the changes have both passed, so a refused request
        // leaves the archive as it was. The number returned is what the operator is told, as in
        // \"run 12: 2 value(s) corrected\".
        const int recorded = archive.Correct(options.run, stamp, changes);
        StandardOutput::Write("run " + std::to_string(options.run) + ": " +
                              std::to_string(recorded) + " value(s) corrected\n");
        return ExitStatus::Success;
    });
}

int Instrument(const ArchiveOptions& options) {
    return WithArchive<InstrumentArchive>(
        options, ArchiveAccess::Read, [&](InstrumentArchive& archive) {
            const InstrumentHistory history = archive.History(options.instrument);
            // An empty history is refused instead of printed, so a mistyped System ID does not
            // look like an instrument that has done nothing.
            if (history.Empty())
                throw InputError("the archive holds nothing of instrument \"" + options.instrument +
                                 "\" (archive list shows the instruments of the runs)");
            StandardOutput::Write(options.format == "json" ? FormatInstrumentHistoryJson(history)
                                                           : FormatInstrumentHistoryCsv(history));
            return ExitStatus::Success;
        });
}

int Backup(const ArchiveOptions& options) {
    // The check stands outside WithArchive, so it needs its own ExitOnInputError. It runs before
    // the archive is opened and keeps the copy from being written over the archive it is made
    // from.
    const int refused = ExitOnInputError([&] {
        RequireSeparateOutputs(ArchiveInputs(options.url), {{"FILE", options.backup}});
        return ExitStatus::Success;
    });
    if (refused != ExitStatus::Success)
        return refused;
    return WithArchive<ArchiveConnection&>(
        options, ArchiveAccess::Read, [&](ArchiveConnection& connection) {
            // A trouble with the copy is told apart from one with the archive: it is thrown on as
            // an OutputError that names the file to write. An ArchiveError is not caught here and
            // passes on.
            try {
                const long long runs = BackUpArchive(connection, options.backup);
                StandardOutput::Write(options.backup + ": " + std::to_string(runs) +
                                      (runs == 1 ? " run\n" : " runs\n"));
                return ExitStatus::Success;
            } catch (const BackupFileError& e) {
                throw OutputError(options.backup + ": " + e.what());
            }
        });
}

// Writes one line for each finding: the integrity result, the runs now marked interrupted, such as
// \"run 7: interrupted\", and the runs left as running with the reason. With no such runs the
// integrity line stands alone.
std::string CheckLines(const ArchiveCheckReport& report) {
    std::string lines = "integrity: " + report.integrity + "\n";
    for (const long long id : report.interrupted)
        lines += "run " + std::to_string(id) + ": interrupted\n";
    for (const RunLeftRunning& run : report.leftRunning)
        lines += "run " + std::to_string(run.id) + ": running, " + run.reason + "\n";
    return lines;
}

int Check(const ArchiveOptions& options) {
    // A mistyped archive is said, not made and found healthy.
    const int missing = WithArchive<ArchiveConnection&>(
        options, ArchiveAccess::Read, [](ArchiveConnection&) { return ExitStatus::Success; });
    if (missing != ExitStatus::Success)
        return missing;
    // Needs write access because the check also changes the outcome of runs whose program is gone.
    return WithArchive<ArchiveConnection&>(
        options, ArchiveAccess::Write, [&](ArchiveConnection& connection) {
            const ArchiveCheckReport report =
                CheckArchive(connection, std::chrono::system_clock::now());
            // The lines are printed before the status is chosen, so a failed check still shows its
            // findings. Only `intact` decides the status; interrupted runs by themselves do not
            // make the command fail.
            StandardOutput::Write(CheckLines(report));
            return report.intact ? ExitStatus::Success : ExitStatus::CheckFailed;
        });
}

// How long `archive status` gives the records waiting in the spool to reach the archive.
constexpr std::chrono::seconds StatusSendingWait{10};

// Sends what waits in the spool for the archive, then says where it stands. Without a spool
// the archive is only read, so a mistyped address makes nothing.
int Status(const ArchiveOptions& options) {
    try {
        const std::string url = ArchiveUrlOrDefault(options.url);
        const std::filesystem::path spoolFolder = ConsoleLocations().ArchiveSpoolFolder();
        // The spool file belongs to one archive url, so records waiting for another archive are
        // not touched.
        if (!std::filesystem::exists(SpoolFileOf(url, spoolFolder))) {
            // The connection is opened for its failure alone: if the archive cannot be used, it
            // throws and the catch below reports it. Getting past this line is what allows the
            // fixed answer of connected, nothing pending and no error.
            const ArchiveConnection connection(url, ArchiveAccess::Read);
            StandardOutput::Write(ArchiveStatusText({true, 0, {}}) + "\n");
            return ExitStatus::Success;
        }
        ArchiveWriter writer(url, spoolFolder);
        // Waits at most StatusSendingWait, so an archive that cannot be reached does not hold the
        // command up for good.
        const bool sent = writer.Drain(StatusSendingWait);
        for (const std::string& problem : writer.TakeProblems())
            std::cerr << "tavrion-cli: " << problem << "\n";
        StandardOutput::Write(ArchiveStatusText(writer.Status()) + "\n");
        // Three results can be told apart by a calling script: everything sent, records still
        // waiting after the time limit, and an ArchiveError, which gives BadInput.
        return sent ? ExitStatus::Success : ExitStatus::CheckFailed;
    } catch (const ArchiveError& e) {
        std::cerr << "tavrion-cli: " << e.what() << "\n";
        return ExitStatus::BadInput;
    }
}

// A listing's bound as the archive compares it; any other text is refused.
CLI::Validator DateBound() {
    // The validator also rewrites the text into the form ArchiveDateOf returns. It therefore has
    // to be attached with transform(); under check() CLI11 would drop the rewritten text and the
    // filter would get what was typed. An empty return string means accepted.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const std::optional<std::string> date = ArchiveDateOf(text);
            if (!date)
                return "\"" + text + "\" is no date: give YYYY-MM-DD or YYYY-MM-DDTHH:MM";
            text = *date;
            return {};
        },
        "DATE");
}

// A run id as the archive gives them: a whole number from 1 up, never wrapped or limited to
// another run's id.
CLI::Validator RunId() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            long long id = 0;
            // from_chars skips no blanks and reports a number too large for long long instead of
            // wrapping it. Comparing `end` with the end of the text refuses trailing characters:
            // \"12x\" stops at the x and is refused, \"12\" passes, and \"0\" or \"-3\" fails the
            // lower bound.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
            if (error != std::errc() || end != text.data() + text.size() || id < 1)
                return "\"" + text + "\" is no run id: give the id archive list shows";
            return {};
        },
        "RUN");
}

// Each subcommand gets its own --archive that writes to the same url. Left out, the url stays
// empty and ArchiveUrlOrDefault chooses the archive.
void AddArchiveOption(CLI::App& command, ArchiveOptions& options) {
    command.add_option(
        "--archive", options.url,
        "The run archive: an SQLite file or postgresql://user@host/database "
        "(default: Config.json's \"Archive\", else archive.sqlite, see Files below)");
}

void AddList(CLI::App& archive, const std::shared_ptr<ArchiveOptions>& options, int& status) {
    CLI::App* list = archive.add_subcommand(
        "list", "The archived runs, oldest first; a run whose program stopped before its end is "
                "\"running\" with the captures it got");
    AddArchiveOption(*list, *options);
    // The options below write straight into the shared filter, so no copying is needed after
    // parsing. One that is not given leaves its field at the default.
    RunFilter& filter = options->filter;
    list->add_option("--instrument", filter.systemId, "Runs of the instrument (its System ID)");
    list->add_option("--sample", filter.sample,
                     "Runs with a well whose sample name holds this text, in any case");
    list->add_option("--since", filter.since, "Runs started on or after DATE (YYYY-MM-DD)")
        ->transform(DateBound());
    list->add_option("--until", filter.until, "Runs started on or before DATE (YYYY-MM-DD)")
        ->transform(DateBound());
    list->add_option("--verdict", options->verdict, "Runs whose thermal test gave this verdict")
        ->check(CLI::IsMember({"pass", "fail"}));
    list->add_option("--format", options->format, "Format of the list")
        ->check(CLI::IsMember({"csv", "json"}));
    // The lambda's copy of the shared pointer keeps the options alive after this function returns;
    // the parser writes into them through plain references. The other subcommands rely on the same
    // arrangement.
    list->final_callback([options, &status] { status = List(*options); });
}

void AddShow(CLI::App& archive, const std::shared_ptr<ArchiveOptions>& options, int& status) {
    CLI::App* show = archive.add_subcommand(
        "show", "An archived run's summary, its plate and its analysis table");
    AddArchiveOption(*show, *options);
    show->add_option("RUN", options->run, "The run's id (archive list)")
        ->required()
        ->check(RunId());
    show->add_option("--format", options->format,
                     "csv: the summary, the plate and the analysis table; json: the plate and "
                     "the analysis table")
        ->check(CLI::IsMember({"csv", "json"}));
    show->add_flag("--history", options->history,
                   "The run's corrections instead, oldest first: when, who, why, the field and "
                   "its old and new value (CSV)");
    show->final_callback([options, &status] {
        // Tested here because neither option can see the other while it is being parsed. Throwing
        // a CLI11 error makes it a usage error, raised before the archive is opened.
        if (options->history && options->format == "json")
            throw CLI::ValidationError("--history", "the trail is written as CSV only");
        status = Show(*options);
    });
}

void AddInstrument(CLI::App& archive, const std::shared_ptr<ArchiveOptions>& options, int& status) {
    CLI::App* command = archive.add_subcommand(
        "instrument", "An instrument's history in time order: its runs, its factory tests "
                      "(calibrations with each channel's integration time and largest well value "
                      "and the optical verdict; lid and power counts) and its flash operations "
                      "(image file, pages and SHA-256 of the image, result)");
    AddArchiveOption(*command, *options);
    command->add_option("ID", options->instrument, "The instrument's System ID")->required();
    command->add_option("--format", options->format, "Format of the history")
        ->check(CLI::IsMember({"csv", "json"}));
    command->final_callback([options, &status] { status = Instrument(*options); });
}

void AddExport(CLI::App& archive, const std::shared_ptr<ArchiveOptions>& options, int& status) {
    CLI::App* command =
        archive.add_subcommand("export", "An archived run written as export writes a plate");
    AddArchiveOption(*command, *options);
    command->add_option("RUN", options->run, "The run's id (archive list)")
        ->required()
        ->check(RunId());
    CLI::Option* rdml = command->add_option("--rdml", options->rdml, "RDML archive to write");
    CLI::Option* csv = command->add_option("--csv", options->csv, "CSV table to write");
    // Neither output is required by itself, so the rule that at least one is given has to wait
    // until both have been parsed. The option pointers stay valid because the subcommand owns
    // them.
    command->final_callback([options, &status, rdml, csv] {
        if (rdml->empty() && csv->empty())
            throw CLI::RequiredError("--rdml or --csv");
        status = Export(*options);
    });
}

void AddAmend(CLI::App& archive, const std::shared_ptr<ArchiveOptions>& options, int& status) {
    CLI::App* command = archive.add_subcommand(
        "amend", "Correct an archived run: a well's sample, the run's name or comment; each "
                 "correction is kept with who, when, why and the value it replaced");
    AddArchiveOption(*command, *options);
    command->add_option("RUN", options->run, "The run's id (archive list)")
        ->required()
        ->check(RunId());
    CorrectionRequest& request = options->correction;
    CLI::Option* well = command->add_option("--well", request.well, "The well to correct (from 1)");
    // The three edits of a well differ only in name, field and help, so one loop adds them, and
    // needs() makes the parser refuse each without --well. The fields tell \"not given\" from
    // \"given as empty\", which is how --name \"\" can clear a name while leaving the option out
    // keeps it.
    for (auto [name, field, help] :
         {std::tuple{"--name", &request.edit.name, "The well's sample name (\"\": unnamed)"},
          std::tuple{"--type", &request.edit.type, "The well's sample type: unkn, std, ntc, ..."},
          std::tuple{"--quantity", &request.edit.quantity,
                     "The well's quantity (\"\": none; a standard needs one)"}})
        command->add_option(name, *field, help)->needs(well);
    command->add_option("--run-name", request.runName, "The run's name (\"\": none)");
    command->add_option("--comment", request.comment, "The run's comment (\"\": none)");
    command->add_option("--reason", options->reason, "Why the run is corrected")->required();
    AddOperatorOption(*command, options->operatorName);
    command->final_callback([options, &status, well] {
        const CorrectionRequest& asked = options->correction;
        const WellEdit& edit = asked.edit;
        // --well must come with something to change in that well. \"--well 3\" alone is refused
        // here, and so is \"--well 3\" with just a comment, because the well would have no
        // purpose.
        if (!well->empty() && !edit.name && !edit.type && !edit.quantity)
            throw CLI::RequiredError("--name, --type or --quantity with --well");
        // Without a well there must be a change to the run itself. A comment given as an empty
        // text counts, since what is tested is whether it was given, not what it holds.
        if (well->empty() && !asked.runName && !asked.comment)
            throw CLI::RequiredError("--well, --run-name or --comment");
        status = Amend(*options);
    });
}

void AddImport(CLI::App& archive, const std::shared_ptr<ArchiveOptions>& options, int& status) {
    CLI::App* command = archive.add_subcommand(
        "import", "Archive fluorescence data or experiment files as runs, with their analysis");
    AddArchiveOption(*command, *options);
    command->add_option("FILE", options->files, "The files")->required();
    command->add_option("--positions", options->positions,
                        "Data-position file of the data files (default Trim/dataposition.ini)");
    // Applies to all files of the command, so amplification and melt files have to be imported in
    // separate calls.
    command->add_flag("--melt", options->melt, "The files hold melt runs");
    command->add_flag("--again", options->again,
                      "Import a file whose content the archive holds already once more");
    command->final_callback([options, &status] { status = ImportFiles(*options); });
}

void AddCheck(CLI::App& archive, const std::shared_ptr<ArchiveOptions>& options, int& status) {
    CLI::App* command = archive.add_subcommand(
        "check",
        "Check the archive's file and mark the runs whose program is gone \"interrupted\", "
        "with the analysis of the captures they got");
    AddArchiveOption(*command, *options);
    command->final_callback([options, &status] { status = Check(*options); });
}

void AddBackup(CLI::App& archive, const std::shared_ptr<ArchiveOptions>& options, int& status) {
    CLI::App* command = archive.add_subcommand(
        "backup", "A copy of the SQLite archive as it stands, consistent while runs write to it "
                  "(a PostgreSQL archive: pg_dump)");
    AddArchiveOption(*command, *options);
    command->add_option("FILE", options->backup, "The copy to write")->required();
    command->final_callback([options, &status] { status = Backup(*options); });
}

void AddStatus(CLI::App& archive, const std::shared_ptr<ArchiveOptions>& options, int& status) {
    CLI::App* command = archive.add_subcommand(
        "status", "Send the records waiting for the archive, then say whether it is connected, "
                  "how many records are still pending and the last error");
    AddArchiveOption(*command, *options);
    command->final_callback([options, &status] { status = Status(*options); });
}

} // namespace

void AddArchiveCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<ArchiveOptions>();
    CLI::App* archive =
        app.add_subcommand("archive", "The run archive: list, show, export, import and amend runs, "
                                      "an instrument's history; back it up, check it and say "
                                      "whether its records arrived");
    // Exactly one subcommand must be named. This is what lets them share the options and the one
    // `status`, as a single callback runs.
    archive->require_subcommand(1);
    AddList(*archive, options, status);
    AddShow(*archive, options, status);
    AddExport(*archive, options, status);
    AddImport(*archive, options, status);
    AddAmend(*archive, options, status);
    AddInstrument(*archive, options, status);
    AddBackup(*archive, options, status);
    AddCheck(*archive, options, status);
    AddStatus(*archive, options, status);
}

} // namespace tavrion
