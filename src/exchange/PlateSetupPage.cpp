/*
 * Holds the state of the plate set-up window and turns the operator's actions into calls on the
 * plate editor. Typed fields gather in a pending edit until Apply; plate changes and their
 * refusals then go through Took, which shows the message or refreshes the fields and notifies the
 * rest of the program. The anchor well is the last one clicked without Shift: blocks start from
 * it, and the fields return to it after a change.
 */
#include "exchange/PlateSetupPage.h"

#include "acquisition/files/CompanionFile.h"
#include "common/AtomicFile.h"
#include "common/NumberText.h"
#include "common/TextFormat.h"
#include "exchange/PlateSheet.h"
#include "plate/SamplesText.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

// Light shades, so that the names stay readable: standards green, controls amber and blue.
ChartColour TypeColour(SampleType type) {
    // A value that matches no case falls through to white, the colour of an unknown.
    switch (type) {
    case SampleType::Unknown:
        return {255, 255, 255};
    case SampleType::Standard:
        return {200, 235, 200};
    case SampleType::NoTemplate:
    case SampleType::NoAmplification:
    case SampleType::NoTarget:
    case SampleType::MinusRt:
        return {255, 228, 181};
    case SampleType::Positive:
        return {190, 215, 245};
    case SampleType::OpticalCalibrator:
        return {225, 210, 240};
    }
    return {255, 255, 255};
}

// "1e6" rather than "1e+06", as a dilution series is written.
std::string DilutionText(double quantity) {
    std::string text = ShortestText(quantity);
    // The order matters: trying "e+" first would turn "1e+06" into "1e06". With "e+0" first it
    // becomes "1e6", while "1e+10" falls to the second form and "1e-05" to the third, giving
    // "1e-5". Text without an exponent stays as it is.
    for (const char* padded : {"e+0", "e+", "e-0"}) {
        const std::size_t at = text.find(padded);
        if (at != std::string::npos) {
            text.replace(at, std::string(padded).size(), padded[1] == '-' ? "e-" : "e");
            break;
        }
    }
    return text;
}

} // namespace

PlateSetupPage::PlateSetupPage(const PlateSetupContext& context)
    : context_(context), editor_(context.plate, context.nWells) {
    // The first well is selected at the start, matching the initial anchor, so Apply has a target
    // before any click.
    editor_.Select(0);
    ShowWell(0);
}

void PlateSetupPage::OnWell(int well, bool toggle, bool block) {
    if (block)
        editor_.SelectBlock(anchor_, well);
    else if (toggle)
        editor_.Toggle(well);
    else
        editor_.Select(well);
    // A block click leaves the anchor in place, so a further Shift click stretches the block from
    // the same well.
    if (!block)
        anchor_ = well;
    ShowWell(well);
}

void PlateSetupPage::OnNameEdited(const std::string& text) {
    // Setting the pending name marks the field as changed. Fields left alone stay unset, and Apply
    // then keeps each well's own value for them.
    pending_.name = NameText = text;
}

void PlateSetupPage::OnTypeChosen(const std::string& code) {
    pending_.type = TypeText = code;
}

void PlateSetupPage::OnQuantityEdited(const std::string& text) {
    pending_.quantity = QuantityText = text;
}

void PlateSetupPage::OnApply() {
    const std::string refusal = editor_.Edit(pending_);
    // After a refusal the pending edit stays, so the operator can correct one field and apply
    // again.
    if (refusal.empty())
        pending_ = {};
    Took(refusal);
}

void PlateSetupPage::OnTarget(int channel, const std::string& name, bool used) {
    Took(editor_.SetTarget(channel, name, used));
}

void PlateSetupPage::OnCopy() {
    context_.toolkit.CopyToClipboard(editor_.CopyBlock());
}

void PlateSetupPage::OnPaste(const std::string& clipped) {
    Took(editor_.Paste(clipped));
}

void PlateSetupPage::OnUndo() {
    editor_.Undo();
    // An empty refusal makes Took refresh the fields and announce the restored plate.
    Took({});
}

void PlateSetupPage::OnImport() {
    FileChooserRequest request;
    request.title = "Import samples";
    request.filter = SamplesFilter;
    const auto path = context_.toolkit.ChooseFile(request);
    if (!path)
        return;
    try {
        // Reading and converting both finish before Replace is called, so a SampleSheetError from
        // either leaves the plate unchanged and becomes the message.
        Took(editor_.Replace(PlateOf(SampleSheet::Read(*path), *path)));
    } catch (const SampleSheetError& error) {
        Took(error.what());
    }
}

void PlateSetupPage::OnExport() {
    FileChooserRequest request;
    request.save = true;
    request.title = "Export samples";
    request.filter = SamplesFilter;
    request.defaultExtension = "csv";
    request.defaultName = "samples.csv";
    request.overwritePrompt = true;
    const auto path = context_.toolkit.ChooseFile(request);
    // Cancelling the dialog skips the write without a message.
    if (path && !WriteFileAtomically(*path, SamplesText(editor_.Current())))
        Took(*path + ": cannot be written.");
}

void PlateSetupPage::OnSaveWithRun() {
    // This callback is called without a test and so must be set; changed and correctArchivedRun
    // may be left empty.
    const std::filesystem::path dataFile = context_.runDataFile();
    if (dataFile.empty()) {
        context_.toolkit.ShowMessage(NoRun);
        return;
    }
    const std::filesystem::path path = PlateFilePath(dataFile);
    const std::string question =
        Format(SaveWithRunQuestion, dataFile.filename().c_str(), path.string().c_str());
    if (context_.toolkit.Ask(Question::SavePlateWithRun, question, Title, MessageButtons::YesNo,
                             MessageIcon::Question) != MessageAnswer::Yes)
        return;
    // The archive first: a correction it refuses leaves the file as it was, so the two never
    // tell different plates.
    Message.clear();
    // Without a callback for the archive, just the plate file is written.
    if (context_.correctArchivedRun) {
        const std::string refusal =
            context_.correctArchivedRun(dataFile, editor_.Current(), ReasonText);
        if (!refusal.empty()) {
            Message = refusal;
            return;
        }
    }
    if (!WriteFileAtomically(path, SamplesText(editor_.Current())))
        Took(path.string() + ": cannot be written.");
}

std::string PlateSetupPage::CellText(int well) const {
    const Sample& sample = editor_.Current().wells.at(static_cast<std::size_t>(well));
    std::string text = SampleName(editor_.Current(), well) + "\n" + SampleTypeCode(sample.type);
    // A standard of 1000000 reads "std 1e6" on the second line; without a quantity the type stands
    // alone.
    if (sample.quantity)
        text += " " + DilutionText(*sample.quantity);
    return text;
}

ChartColour PlateSetupPage::CellColour(int well) const {
    return TypeColour(editor_.Current().wells.at(static_cast<std::size_t>(well)).type);
}

void PlateSetupPage::Took(const std::string& refusal) {
    Message = refusal;
    if (!refusal.empty())
        return;
    // The fields are reloaded before the callback runs, so they already show the stored values,
    // trimmed of blanks, when others react. An accepted change that altered nothing also gets
    // here.
    ShowWell(anchor_);
    if (context_.changed)
        context_.changed();
}

void PlateSetupPage::ShowWell(int well) {
    // Dropping the pending edit keeps text typed for one well from being applied to the next
    // selection.
    pending_ = {};
    const Sample& sample = editor_.Current().wells.at(static_cast<std::size_t>(well));
    NameText = sample.name;
    TypeText = SampleTypeCode(sample.type);
    QuantityText = sample.quantity ? DilutionText(*sample.quantity) : std::string();
}

} // namespace tavrion
