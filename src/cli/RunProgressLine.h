#pragma once

#include <string>

namespace tavrion {

class CTavrionDlg;
class WellSeries;

// The captures of the run so far: each 12 x 12 frame adds a factor to its channel's list.
int CapturesTaken(const WellSeries& wells);

// A run's progress on stderr: on a terminal one bar rewritten in place with the cycle, the
// block and lid temperatures and the remaining time; elsewhere one line per capture. A capture
// whose data files could not be opened adds a line saying why.
class RunProgressLine {
  public:
    RunProgressLine(const CTavrionDlg& dlg, bool terminal) : dlg_(dlg), terminal_(terminal) {}

    void Update();
    // Ends the bar's line, so that what follows starts on a line of its own.
    void Finish();
    // Takes the bar off its line, so that a message is written on a clean line; the next
    // Update draws it again below.
    void Clear();

  private:
    std::string Text(int captures) const;
    void ReportUnwrittenCapture();

    const CTavrionDlg& dlg_;
    bool terminal_;
    int shownCaptures_ = 0;
    std::string shownText_;
};

} // namespace tavrion
