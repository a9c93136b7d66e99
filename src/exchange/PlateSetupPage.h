#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "exchange/PlateEditor.h"
#include "ports/Chart.h"

namespace tavrion {

class Toolkit;

// What the plate set-up window reaches beyond itself.
struct PlateSetupContext {
    Toolkit& toolkit;
    Plate& plate; // the program's: labels, exports, experiment files and runs read it
    const int& nWells;
    // The data file of the imported run the plate belongs to; empty for the next run.
    std::function<std::filesystem::path()> runDataFile;
    // After every change the plate took: labels and standard curves follow it.
    std::function<void()> changed;
    // Records the plate as a correction, for the reason given, of the archived run of the data
    // file; says why it cannot, or nothing (nothing either when no archived run has the file).
    std::function<std::string(const std::filesystem::path& dataFile, const Plate& plate,
                              const std::string& reason)>
        correctArchivedRun = nullptr;
};

// The "Plate set-up" window: a grid of the wells, the fields that edit the selected ones, the
// channels' targets, and the buttons. The window shows this state and forwards the operator's
// clicks and texts; the message says why the last change was refused.
class PlateSetupPage {
  public:
    static constexpr const char* Title = "Plate set-up";
    static constexpr const char* SamplesFilter = "Samples(*.csv)|*.csv|All Files(*.*)|*.*||";
    static constexpr const char* NoRun =
        "No imported run to save the plate with: it goes with the next run's files, and into "
        "the experiment file when the experiment is saved.";
    static constexpr const char* SaveWithRunQuestion =
        "Save the plate with the run of %s?\n\nThis replaces %s, and the run archive keeps the "
        "changes as a correction of the run, with the reason given.";
    static constexpr std::array<const char*, 8> TypeCodes{"unkn", "std", "ntc", "nac",
                                                          "ntp",  "nrt", "pos", "opt"};

    explicit PlateSetupPage(const PlateSetupContext& context);

    // A click on a well: alone, added to or taken from the selection (Ctrl), or the block from
    // the last well clicked (Shift). The fields show the well clicked.
    void OnWell(int well, bool toggle, bool block);
    // The fields: what the operator changes in them goes to every selected well on "Apply".
    void OnNameEdited(const std::string& text);
    void OnTypeChosen(const std::string& code);
    void OnQuantityEdited(const std::string& text);
    void OnApply(); // "Apply to selected"
    void OnTarget(int channel, const std::string& name, bool used);
    void OnCopy();                            // "Copy"
    void OnPaste(const std::string& clipped); // "Paste", with the clipboard's text
    void OnUndo();                            // "Undo"
    void OnImport();                          // "Import..."
    void OnExport();                          // "Export..."
    void OnSaveWithRun();                     // "Save with run"

    // A cell's text: the sample's name, then its type and quantity.
    std::string CellText(int well) const;
    ChartColour CellColour(int well) const;
    PlateEditor& Editor() { return editor_; }
    const PlateEditor& Editor() const { return editor_; }

    std::string NameText;
    std::string TypeText = TypeCodes[0];
    std::string QuantityText;
    std::string ReasonText; // why the plate saved with its run was corrected
    std::string Message;    // empty while nothing was refused

  private:
    void Took(const std::string& refusal);
    void ShowWell(int well);

    PlateSetupContext context_;
    PlateEditor editor_;
    WellEdit pending_; // the fields the operator changed since the selection did
    int anchor_ = 0;
};

} // namespace tavrion
