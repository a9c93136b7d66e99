/*
 * Finds the window for a dialog's logic by looking up its template name in a table of factory
 * functions.
 */
#include "ui/DialogWindows.h"

#include <string_view>

#include "acquisition/IntTimeDlg.h"
#include "sensor/SerialNumDlg.h"
#include "shell/CAboutDlg.h"
#include "shell/CParsaveDlg.h"
#include "ui/AboutDialog.h"
#include "ui/FactorySetupDialog.h"
#include "ui/SaveDataDialog.h"
#include "ui/SerialNumberDialog.h"

namespace tavrion::ui {

namespace {

// The name alone does not prove the type: the cast checks it, and logic of another class gives
// null instead of a window.
template <class Logic, class Window>
std::unique_ptr<QDialog> Make(DialogLogic& logic, QWidget* parent) {
    auto* bound = dynamic_cast<Logic*>(&logic);
    return bound ? std::make_unique<Window>(*bound, parent) : nullptr;
}

struct DialogWindow {
    std::string_view templateName;
    std::unique_ptr<QDialog> (*make)(DialogLogic&, QWidget*);
};

// Each name is paired with the logic class its window needs; the first match decides.
constexpr DialogWindow DialogWindows[] = {
    {"About", Make<CAboutDlg, AboutDialog>},
    {"FactoryTestSetup", Make<IntTimeDlg, FactorySetupDialog>},
    {"SaveData", Make<CParsaveDlg, SaveDataDialog>},
    {"SerialNumber", Make<SerialNumDlg, SerialNumberDialog>},
};

} // namespace

std::unique_ptr<QDialog> MakeDialogWindow(DialogLogic& logic, QWidget* parent) {
    for (const DialogWindow& window : DialogWindows) {
        if (window.templateName == logic.Template())
            return window.make(logic, parent);
    }
    return nullptr;
}

} // namespace tavrion::ui
