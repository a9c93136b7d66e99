#include "cli/ManualOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "cli/CommandTree.h"
#include "cli/StandardOutput.h"

namespace tavrion {

namespace {

// Help text as roff reads it: a backslash is printed, not an escape; a dash that begins a word
// or follows one (an option's name) is a minus sign, so that it can be searched and pasted.
std::string Roff(const std::string& text) {
    std::string roff;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool wordStart = i == 0 || text[i - 1] == ' ' || text[i - 1] == '(' ||
                               text[i - 1] == '-' || text[i - 1] == ',';
        if (c == '\\')
            roff += "\\e";
        else if (c == '-' && wordStart)
            roff += "\\-";
        else
            roff += c;
    }
    return roff;
}

// A line of text that roff cannot take for a request.
std::string TextLine(const std::string& text) {
    const std::string roff = Roff(text);
    const bool request = !roff.empty() && (roff.front() == '.' || roff.front() == '\'');
    return (request ? "\\&" : "") + roff + "\n";
}

std::string Sentence(std::string text) {
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text;
}

std::string Bold(const std::string& text) {
    return "\\fB" + Roff(text) + "\\fR";
}

std::string Italic(const std::string& text) {
    return "\\fI" + Roff(text) + "\\fR";
}

// "csv|json" for a value that is one of those words, else the kind of value ("TEXT", "DATE",
// "INT").
std::string ValueWords(const CLI::Option& option) {
    if (std::string choices = ValueChoices(option); !choices.empty()) {
        std::replace(choices.begin(), choices.end(), ',', '|');
        return Bold(choices);
    }
    // "INT:INT in [1 - 10000]" and "TEXT:DATE" name the kind after the colon, "FLOAT:0..1"
    // before it.
    const std::string type = option.get_type_name();
    const std::string base = type.substr(0, type.find(':'));
    const std::size_t colon = type.find(':');
    if (colon == std::string::npos)
        return Italic(base);
    const std::string named = type.substr(colon + 1, type.find(' ', colon) - colon - 1);
    const bool isKind = !named.empty() && std::all_of(named.begin(), named.end(),
                                                      [](char c) { return c >= 'A' && c <= 'Z'; });
    return Italic(isKind ? named : base);
}

// " (from 1 to 10000)" for a value checked against a range, whose type reads "INT in [1 - 10000]".
std::string RangeNote(const CLI::Option& option) {
    const std::string type = option.get_type_name();
    const std::size_t open = type.find(" in [");
    const std::size_t dash = type.find(" - ", open);
    const std::size_t close = type.find(']', dash);
    if (open == std::string::npos || dash == std::string::npos || close == std::string::npos)
        return {};
    return " (from " + type.substr(open + 5, dash - open - 5) + " to " +
           type.substr(dash + 3, close - dash - 3) + ")";
}

// An option's name in bold, each dash a minus sign.
std::string OptionName(const std::string& name) {
    std::string roff;
    for (const char c : name)
        roff += c == '-' ? std::string("\\-") : std::string(1, c);
    return "\\fB" + roff + "\\fR";
}

std::string OptionTag(const CLI::Option& option) {
    const std::string many = option.get_expected_max() > 1 ? "..." : "";
    if (!option.nonpositional())
        return ValueChoices(option).empty() ? Italic(option.get_name()) + many : ValueWords(option);
    std::string tag;
    for (const std::string& name : option.get_snames())
        tag += (tag.empty() ? "" : ", ") + OptionName("-" + name);
    for (const std::string& name : option.get_lnames())
        tag += (tag.empty() ? "" : ", ") + OptionName("--" + name);
    return option.get_expected_max() == 0 ? tag : tag + " " + ValueWords(option) + many;
}

std::string OptionEntry(const CLI::Option& option) {
    std::string description = option.get_description() + RangeNote(option);
    if (const std::string value = option.get_default_str();
        !value.empty() && description.find("default") == std::string::npos)
        description += " (default " + value + ")";
    return ".TP\n" + OptionTag(option) + "\n" + TextLine(Sentence(description));
}

void AppendCommand(std::string& section, const CLI::App& command, const std::string& path,
                   bool isProgram) {
    section += ".SS \"" + Roff(path) + "\"\n";
    if (!isProgram)
        section += TextLine(Sentence(command.get_description()));
    // Arguments first, as the usage line gives them; a command's own --help is said once.
    for (const bool named : {false, true})
        for (const CLI::Option* option : command.get_options([&](const CLI::Option* option) {
                 return ShownInHelp(option->get_group()) && option->nonpositional() == named &&
                        (isProgram || option != command.get_help_ptr());
             }))
            section += OptionEntry(*option);
    for (const CLI::App* sub :
         command.get_subcommands([](const CLI::App* sub) { return ShownInHelp(sub->get_group()); }))
        AppendCommand(section, *sub, path + ' ' + sub->get_name(), false);
}

} // namespace

std::string ManualOptions(const CLI::App& app) {
    std::string section = ".SH OPTIONS\n";
    AppendCommand(section, app, app.get_name(), true);
    return section;
}

void AddManualOptionsOption(CLI::App& app) {
    app.add_flag_callback("--manual-options",
                          [&app] {
                              StandardOutput::Write(ManualOptions(app));
                              throw CLI::Success();
                          })
        ->group("");
}

} // namespace tavrion
