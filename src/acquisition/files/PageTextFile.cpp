/*
 * Asks for a save path through the toolkit, then writes the text there atomically and shows an
 * error box on failure.
 */
#include "acquisition/files/PageTextFile.h"

#include "common/AtomicFile.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

// Labels and patterns alternate between bars and a double bar ends the list, so a new type needs
// both parts.
constexpr const char* TextFileFilter =
    "Text(*.txt)|*.txt|Word doc(*.doc)|*.doc|All Files(*.*)|*.*||";

} // namespace

void SavePageText(Toolkit& toolkit, std::string_view text, const std::string& suggestedName) {
    FileChooserRequest request;
    request.save = true;
    request.filter = TextFileFilter;
    request.defaultExtension = ".txt";
    request.defaultName = suggestedName;
    request.overwritePrompt = true;
    const auto path = toolkit.ChooseFile(request);
    if (path && !WriteFileAtomically(*path, text))
        toolkit.ShowMessage("Can't write " + *path, {}, MessageButtons::Ok, MessageIcon::Error);
}

} // namespace tavrion
