#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "plate/Plate.h"

namespace tavrion {

// One edit of the selected wells: what is given is set in every one of them, as typed.
struct WellEdit {
    std::optional<std::string> name;
    std::optional<std::string> type;     // a type code: unkn, std, ntc, ...
    std::optional<std::string> quantity; // a positive number, or empty for none
};

// The plate set-up's editing: a selection of wells laid out as the plate is, edits of the
// selected wells at once, targets, blocks of tab-separated text to and from a spreadsheet, and
// undo. An edit that would leave anything invalid is refused whole with a message saying what
// is allowed, and the plate stays as it was.
class PlateEditor {
  public:
    PlateEditor(Plate& plate, const int& nWells);

    PlateLayout Layout() const { return LayoutOf(nWells_); }
    int Wells() const; // the instrument's, at most the plate's
    int WellAt(int row, int column) const;

    // Wells outside the instrument's are never selected.
    void Select(int well);                   // this well alone
    void Toggle(int well);                   // in or out of the selection
    void SelectBlock(int corner, int other); // the rectangle the two wells span
    const std::set<int>& Selection() const { return selection_; }

    // Each returns the refusal; empty when the plate took the change.
    std::string Edit(const WellEdit& edit);
    std::string SetTarget(int channel, const std::string& name, bool used);
    // Rows of tab-separated names from the selection's top-left well on, as a spreadsheet's
    // block is laid out. A name already on the plate brings its type and quantity; another
    // keeps the well's. An empty cell clears the well's name.
    std::string Paste(const std::string& block);
    // The selection's bounding rectangle of names, tab-separated rows; empty without one.
    std::string CopyBlock() const;
    // A whole plate in place of the one edited (a samples file read in).
    std::string Replace(const Plate& plate);

    bool CanUndo() const { return !undo_.empty(); }
    void Undo(); // the plate as it was before the last change

    const Plate& Current() const { return plate_; }

  private:
    std::string Store(const Plate& changed);
    std::optional<int> CornerOfSelection(bool last) const;

    Plate& plate_;
    const int& nWells_;
    std::set<int> selection_;
    std::vector<Plate> undo_;
};

} // namespace tavrion
