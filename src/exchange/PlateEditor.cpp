/*
 * Edits the plate held by reference through a selection of wells, and keeps whole earlier plates
 * for undo. Edit, SetTarget and Paste each build a changed copy, and Replace takes a finished
 * plate; all four hand it to Store, which checks it, remembers the old plate and then assigns the
 * new one. A refusal therefore returns before the shared plate is touched. Wells are numbered row
 * by row from 0, so the layout's column count turns a well into its row and column and back.
 */
#include "exchange/PlateEditor.h"

#include <algorithm>
#include <sstream>

#include "common/NumberText.h"

namespace tavrion {

namespace {

// Wording for Edit's refusal; SampleTypeOf decides what is accepted, so a new type code has to be
// added here as well.
constexpr const char* TypeChoices = "unkn, std, ntc, nac, ntp, nrt, pos or opt";

// Carriage returns are cut too, because getline leaves one on each line of a block whose lines end
// in CR LF.
std::string WithoutBlanksAround(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A spreadsheet's block: rows by line, cells by tab; the line end after the last row adds none.
std::vector<std::vector<std::string>> BlockCells(const std::string& block) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(block);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            row.push_back(WithoutBlanksAround(cell));
        // getline reports no cell after a final tab, so "a", tab gives one cell; the empty second
        // one is added here, or its well would keep its old name.
        if (!line.empty() && line.back() == '\t')
            row.emplace_back();
    }
    return rows;
}

// The well's sample with the name, and the type and quantity the name has elsewhere on the
// plate when it has any.
Sample Renamed(const Plate& plate, int well, const std::string& name) {
    // Starting from the well's own sample keeps its type and quantity when the name is empty or
    // found in no other well.
    Sample sample = plate.wells[static_cast<std::size_t>(well)];
    sample.name = name;
    // The loop runs to the end, so when several wells share the name the highest-numbered one
    // decides the type and quantity.
    for (int other = 0; other < Plate::Wells; ++other)
        if (other != well && !name.empty() &&
            plate.wells[static_cast<std::size_t>(other)].name == name) {
            const Sample& known = plate.wells[static_cast<std::size_t>(other)];
            sample.type = known.type;
            sample.quantity = known.quantity;
        }
    return sample;
}

} // namespace

// Both references must outlive the editor; a later change of the well count is seen at once.
PlateEditor::PlateEditor(Plate& plate, const int& nWells) : plate_(plate), nWells_(nWells) {}

int PlateEditor::Wells() const {
    return std::clamp(nWells_, 1, Plate::Wells);
}

int PlateEditor::WellAt(int row, int column) const {
    return row * Layout().columns + column;
}

void PlateEditor::Select(int well) {
    selection_.clear();
    Toggle(well);
}

// Ignoring wells out of range here keeps the selection valid for Select and SelectBlock as well,
// since both add through this method.
void PlateEditor::Toggle(int well) {
    if (well < 0 || well >= Wells())
        return;
    if (!selection_.erase(well))
        selection_.insert(well);
}

// The corners may come in either order: with 4 columns, wells 6 and 1 span rows 0 to 1 and columns
// 1 to 2, so wells 1, 2, 5 and 6 are selected. The selection is cleared first so that each Toggle
// adds.
void PlateEditor::SelectBlock(int corner, int other) {
    const int columns = Layout().columns;
    selection_.clear();
    for (int row = std::min(corner, other) / columns; row <= std::max(corner, other) / columns;
         ++row)
        for (int column = std::min(corner % columns, other % columns);
             column <= std::max(corner % columns, other % columns); ++column)
            Toggle(WellAt(row, column));
}

std::string PlateEditor::Edit(const WellEdit& edit) {
    if (selection_.empty())
        return "Select one or more wells first.";
    // Type and quantity are parsed before any well is changed, so one bad field refuses the whole
    // edit.
    Sample given;
    if (edit.type) {
        const auto type = SampleTypeOf(WithoutBlanksAround(*edit.type));
        if (!type)
            return "Type \"" + *edit.type + "\" is not allowed: choose " + TypeChoices + ".";
        given.type = *type;
    }
    if (edit.quantity) {
        const std::string text = WithoutBlanksAround(*edit.quantity);
        given.quantity = WholeNumber(text);
        // Empty text passes and clears the quantity, while 0, a negative number or text that is no
        // number is refused.
        if (!text.empty() && !(given.quantity && *given.quantity > 0))
            return "Quantity \"" + *edit.quantity +
                   "\" is not allowed: enter a positive number such as 1e5 or 250, or leave it "
                   "empty.";
    }
    Plate changed = plate_;
    for (int well : selection_) {
        Sample& sample = changed.wells[static_cast<std::size_t>(well)];
        if (edit.name)
            sample.name = WithoutBlanksAround(*edit.name);
        if (edit.type)
            sample.type = given.type;
        if (edit.quantity)
            sample.quantity = given.quantity;
    }
    return Store(changed);
}

std::string PlateEditor::SetTarget(int channel, const std::string& name, bool used) {
    Plate changed = plate_;
    // A channel counts from 0 here; at() throws for one outside the targets.
    changed.targets.at(static_cast<std::size_t>(channel)) = {WithoutBlanksAround(name), used};
    return Store(changed);
}

std::string PlateEditor::Paste(const std::string& block) {
    const auto corner = CornerOfSelection(false);
    if (!corner)
        return "Select the well where the block begins first.";
    const PlateLayout layout = Layout();
    const auto rows = BlockCells(block);
    Plate changed = plate_;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const int row = *corner / layout.columns + static_cast<int>(r);
            const int column = *corner % layout.columns + static_cast<int>(c);
            const int well = WellAt(row, column);
            // The column needs its own test: a cell past the right edge would otherwise get the
            // number of a well in the next row.
            if (column >= layout.columns || well >= Wells())
                return "The block does not fit from well " + std::to_string(*corner + 1) +
                       " on: the plate has " + std::to_string(layout.rows) + " rows of " +
                       std::to_string(layout.columns) + " wells.";
            // Names are looked up in the plate as it was before the paste, so the cells of one
            // block do not influence each other.
            changed.wells[static_cast<std::size_t>(well)] = Renamed(plate_, well, rows[r][c]);
        }
    return Store(changed);
}

std::string PlateEditor::CopyBlock() const {
    const auto first = CornerOfSelection(false);
    const auto last = CornerOfSelection(true);
    if (!first || !last)
        return {};
    const int columns = Layout().columns;
    std::string block;
    for (int row = *first / columns; row <= *last / columns; ++row) {
        for (int column = *first % columns; column <= *last % columns; ++column)
            block += (column > *first % columns ? "\t" : "") +
                     plate_.wells[static_cast<std::size_t>(WellAt(row, column))].name;
        block += "\n";
    }
    return block;
}

std::string PlateEditor::Replace(const Plate& plate) {
    return Store(plate);
}

void PlateEditor::Undo() {
    if (undo_.empty())
        return;
    plate_ = undo_.back();
    undo_.pop_back();
}

std::string PlateEditor::Store(const Plate& changed) {
    if (std::string problem = PlateProblem(changed); !problem.empty())
        return problem + ".";
    // A change that alters nothing is accepted without an undo step, so each Undo has a visible
    // effect.
    if (changed == plate_)
        return {};
    undo_.push_back(plate_);
    plate_ = changed;
    return {};
}

// The top-left (or bottom-right) corner of the rectangle the selection spans.
std::optional<int> PlateEditor::CornerOfSelection(bool last) const {
    if (selection_.empty())
        return std::nullopt;
    const int columns = Layout().columns;
    // The starting values lie beyond any selected well, so the first one replaces them. With 4
    // columns, wells 2 and 5 give the corners 1 and 6, neither of which need be selected itself.
    int row = last ? 0 : Plate::Wells;
    int column = last ? 0 : columns;
    for (int well : selection_) {
        row = last ? std::max(row, well / columns) : std::min(row, well / columns);
        column = last ? std::max(column, well % columns) : std::min(column, well % columns);
    }
    return WellAt(row, column);
}

} // namespace tavrion
