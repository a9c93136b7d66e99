/*
 * Shows a run's progress on stderr from the state the dialog object holds. Update compares the
 * present capture count and text with those last shown, and writes only when something changed. On
 * a terminal the shown text also records whether a bar stands on the line, which Clear and Finish
 * rely on.
 */
#include "cli/RunProgressLine.h"

#include <algorithm>
#include <iostream>

#include "acquisition/run/RemainingTime.h"
#include "common/TextFormat.h"
#include "shell/CTavrionDlg.h"

namespace tavrion {

namespace {

constexpr int BarWidth = 20;

// 10 captures of 40 fill 10 * 20 / 40 = 5 places and leave 15 dashes. A total of 0, as in a melt
// run, leaves the bar empty. The clamp keeps both string lengths from going negative when captures
// exceed the total.
std::string Bar(int captures, int total) {
    const int filled = total > 0 ? std::clamp(captures * BarWidth / total, 0, BarWidth) : 0;
    return "[" + std::string(filled, '#') + std::string(BarWidth - filled, '-') + "] ";
}

std::string LastOf(const std::vector<double>& temperatures) {
    return temperatures.empty() ? std::string("-") : Format("%.1f", temperatures.back());
}

} // namespace

// The longest channel list counts, less its first entry: 41 factors mean 40 captures, and one
// factor or none means 0.
int CapturesTaken(const WellSeries& wells) {
    std::size_t entries = 0;
    for (int channel = 1; channel <= WellSeries::Channels; ++channel)
        entries = std::max(entries, wells.Factors(channel).size());
    return entries > 0 ? static_cast<int>(entries) - 1 : 0;
}

std::string RunProgressLine::Text(int captures) const {
    const RunProgress& run = dlg_.Run;
    // A melt run has no cycle count: it ends when the board says so.
    std::string text = run.TotalCycles > 0 ? Format("cycle %d of %d", captures, run.TotalCycles)
                                           : Format("melt point %d", captures);
    text += ", block " + LastOf(run.History.Well) + " C, lid " + LastOf(run.History.Lid) + " C";
    if (run.TotalCycles > 0) {
        // The page's own text, "12 (Remain: 00:44:20)", from its opening bracket on.
        const std::string remaining =
            RemainingTimeText(captures, run.TotalCycles, run.EstCycleSeconds);
        // The text must hold an opening bracket: without one, find gives npos and substr throws
        // std::out_of_range.
        text += " " + remaining.substr(remaining.find('('));
    }
    return text;
}

void RunProgressLine::Update() {
    const int captures = CapturesTaken(dlg_.Wells);
    const bool newCapture = captures > shownCaptures_;
    // Stored even when the count fell, so a run that starts again from 0 has its captures reported
    // anew.
    shownCaptures_ = captures;
    if (newCapture)
        ReportUnwrittenCapture();
    if (!terminal_) {
        if (newCapture)
            std::cerr << Text(captures) << "\n";
        return;
    }
    const std::string text = Bar(captures, dlg_.Run.TotalCycles) + Text(captures);
    if (text == shownText_)
        return;
    // The line is not ended, so the next "\r" returns to its start; "\033[K" erases what a longer
    // earlier text would leave behind.
    std::cerr << "\r" << text << "\033[K" << std::flush;
    shownText_ = text;
}

// The capture went on without its files.
void RunProgressLine::ReportUnwrittenCapture() {
    const std::string& problem = dlg_.Gra.Files.Problem();
    if (problem.empty())
        return;
    // This also forgets the shown text, so Update draws the bar again below the message even if
    // its text is unchanged.
    Clear();
    std::cerr << "tavrion-cli: " << problem << "\n";
}

void RunProgressLine::Clear() {
    if (terminal_ && !shownText_.empty())
        std::cerr << "\r\033[K";
    shownText_.clear();
}

// Leaves the last bar readable and moves below it, where Clear would erase it.
void RunProgressLine::Finish() {
    if (terminal_ && !shownText_.empty())
        std::cerr << "\n";
    shownText_.clear();
}

} // namespace tavrion
