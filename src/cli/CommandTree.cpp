/*
 * Writes a CLI11 command hierarchy as text, one line for the root and one for each command below
 * it that the help shows, parents before children. CommandTree starts the recursion at the root
 * with its name as the path; AppendCommand collects the words for one line, then descends with the
 * path one word longer. AddCommandTreeOption ties this to a flag, and the tree is built only when
 * that flag is parsed.
 */
#include "cli/CommandTree.h"

#include <CLI/CLI.hpp>

#include "cli/StandardOutput.h"

namespace tavrion {

namespace {

std::string OptionWord(const CLI::Option& option) {
    // front() requires a long name, so a visible option with only a short one must not get here.
    const std::string word = "--" + option.get_lnames().front();
    return option.get_expected_max() == 0 ? word : word + "=" + ValueChoices(option);
}

void AppendWords(std::string& list, const std::string& word) {
    list += (list.empty() ? "" : " ") + word;
}

void AppendCommand(std::string& tree, const CLI::App& command, const std::string& path) {
    std::string commands;
    std::vector<const CLI::App*> subcommands =
        command.get_subcommands([](const CLI::App* sub) { return ShownInHelp(sub->get_group()); });
    for (const CLI::App* sub : subcommands)
        AppendWords(commands, sub->get_name());
    std::string options;
    std::string words;
    for (const CLI::Option* option : command.get_options(
             [](const CLI::Option* option) { return ShownInHelp(option->get_group()); })) {
        // The first positional that has a set of choices supplies the words; one without a set
        // leaves them empty for the next.
        if (option->nonpositional())
            AppendWords(options, OptionWord(*option));
        else if (words.empty())
            words = ValueChoices(*option);
    }
    tree += path + '|' + commands + '|' + options + '|' + words + '\n';
    for (const CLI::App* sub : subcommands)
        AppendCommand(tree, *sub, path + ' ' + sub->get_name());
}

} // namespace

bool ShownInHelp(const std::string& group) {
    return !group.empty();
}

// A value checked against a set has the type "TEXT:{csv,json}".
std::string ValueChoices(const CLI::Option& option) {
    const std::string type = option.get_type_name();
    const std::size_t open = type.find(":{");
    const std::size_t close = type.find('}', open);
    if (open == std::string::npos || close == std::string::npos)
        return {};
    // For "TEXT:{csv,json}" open is 4 and close is 14, so 8 characters from position 6 give
    // "csv,json".
    return type.substr(open + 2, close - open - 2);
}

std::string CommandTree(const CLI::App& app) {
    std::string tree;
    AppendCommand(tree, app, app.get_name());
    return tree;
}

void AddCommandTreeOption(CLI::App& app) {
    app.add_flag_callback("--command-tree",
                          [&app] {
                              StandardOutput::Write(CommandTree(app));
                              // Leaves the parse by exception, so the tree must already be
                              // written.
                              throw CLI::Success();
                          })
        ->group("");
}

} // namespace tavrion
