/*
 * Writes twelve protocol texts as one blank-separated line and reads such a line back into the
 * page. Saving only prepares the text and counts a request, while loading asks for a file, checks
 * it and then fills in the fields. ProtocolParamFields sets the order for both directions, so
 * changing it changes the meaning of existing files.
 */
#include "thermal/protocol/ProtocolParamFile.h"

#include <algorithm>

#include "common/RegularFile.h"
#include "ports/Toolkit.h"
#include "thermal/protocol/ProtocolPageState.h"

namespace tavrion {

namespace {

constexpr char Blank = ' ';
constexpr std::size_t FileBlanks = ProtocolParamFields.size() + 1; // the creator's token too

// A parameter file holds thirteen short texts; anything near this size is some other file.
constexpr std::size_t MaxFileBytes = 64 * 1024;

} // namespace

std::string ProtocolParamTextOf(const ProtocolTexts& texts) {
    std::string text;
    for (ProtocolField field : ProtocolParamFields)
        text += texts[field] + Blank;
    return text;
}

std::optional<ProtocolParamTexts> ReadProtocolParamText(std::string_view content) {
    // Exactly thirteen blanks guarantee that each search below finds one. In "A 105 95 ...", the
    // first text starts at 2 and ends at 5, giving "105", and the next starts at 6. Anything after
    // the last blank is ignored.
    if (static_cast<std::size_t>(std::count(content.begin(), content.end(), Blank)) != FileBlanks)
        return std::nullopt;
    ProtocolParamTexts texts;
    std::size_t start = content.find(Blank) + 1; // past the creator's token
    for (std::string& text : texts) {
        const std::size_t end = content.find(Blank, start);
        text = std::string(content.substr(start, end - start));
        start = end + 1;
    }
    return texts;
}

void RequestProtocolSave(ProtocolPageState& state) {
    state.ProtocolParamText = ProtocolParamTextOf(state.ProtocolText);
    ++state.SaveDataRequests;
}

void LoadProtocolParamFile(ProtocolPageState& state, Toolkit& toolkit) {
    FileChooserRequest request;
    request.title = "Download Filename...";
    request.filter = "TXT|*.txt|DAT|*.dat|All Files (*.*)|*.*||";
    const std::optional<std::string> path = toolkit.ChooseFile(request);
    // A cancelled dialog counts as a missing file, which also means `path` holds a value wherever
    // it is used below.
    const LimitedFileText file =
        path ? ReadRegularFile(*path, MaxFileBytes) : LimitedFileText{FileProblem::Missing, {}};
    if (file.problem == FileProblem::Missing) {
        toolkit.ShowMessage("Can't find the file");
        return;
    }
    if (file.problem != FileProblem::None) {
        toolkit.ShowMessage("The file " + *path + " " + DescribeFileProblem(file.problem) + ".");
        return;
    }
    const std::optional<ProtocolParamTexts> texts = ReadProtocolParamText(file.text);
    if (!texts) {
        toolkit.ShowMessage("The number of parameter is wrong");
        return;
    }
    // Nothing is changed until the whole file has been accepted. Both copies are set so that box
    // and accepted text agree; fields outside the list, such as ramps and annealing2, keep their
    // texts.
    for (std::size_t i = 0; i < ProtocolParamFields.size(); ++i) {
        state.ProtocolText[ProtocolParamFields[i]] = (*texts)[i];
        state.FieldText[ProtocolParamFields[i]] = (*texts)[i];
    }
}

} // namespace tavrion
