// vrdtool: the radio data of the data files as readable text and back,
// channel lists in CSV, differences by field, checks and a printed plan,
// on the same radio data core as the program's screens.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <new>

#include "data/model.h"
#include "tool/commands.h"

namespace {

// A word where a command belongs that names none; CLI11 itself would only
// say that a command is required. Empty when the words name commands.
std::string unknown_command(CLI::App& app, int argc, char** argv) {
    // Starts at the program itself and steps down one command a word: for "csv exprt" it first
    // matches csv, then searches csv's own commands, so the message can say "of csv".
    CLI::App* at = &app;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // The filter that accepts everything matters: without one, CLI11 returns only the
        // subcommands already parsed, and nothing has been parsed at this point.
        const std::vector<CLI::App*> commands = at->get_subcommands([](CLI::App*) { return true; });
        // An option, an empty word or a command without subcommands ends the walk, and the rest is
        // left to the parser. In "dump a.dat", dump has no subcommands, so a.dat is not taken for
        // a misspelt command.
        if (word.empty() || word[0] == '-' || commands.empty()) return "";
        CLI::App* next = nullptr;
        std::string names;
        for (CLI::App* c : commands) {
            // The loop runs on after a match, so names is complete whenever the message below
            // needs it.
            if (c->get_name() == word) next = c;
            names += (names.empty() ? "" : ", ") + c->get_name();
        }
        if (!next) {
            const std::string of = at == &app ? "" : " of " + at->get_name();
            return "no command \"" + word + "\"" + of + "; the commands are " + names + " (see --help)";
        }
        at = next;
    }
    // Every word named a command, or there were none; a command still missing is then the parser's
    // to report.
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vrd::tool;
    CLI::App app{"vrdtool: the radio data of vrd72m data files as text, CSV, differences, checks and a printed plan"};
    // Exactly one command is required, so one callback sets status and the commands can share the
    // variables below without mixing their values.
    app.require_subcommand(1);
    app.footer("Exit status: 0 done (diff: the files are equal; check: nothing found or warnings only); 1 diff: the files "
               "differ, check: errors found; 2 an error stopped the command, told on standard error. See vrdtool(1).");
    app.set_version_flag("--version", "vrdtool 3.01");
    // CLI11 callbacks return nothing, so each one leaves its command's exit status here for the
    // end of main.
    int status = 0;
    // The options bind to these variables by reference and parse fills them, so they must live
    // until it returns. The values given here stand when an option is left out.
    std::string data, text, model = vrd::kModels[vrd::kDefaultModel].name, format = "list", csv, pdf;
    std::vector<std::string> files;
    bool skip_bad = false, finest_step = false;
    // As the program's "step" word: VHF frequencies may lie on the finest step.
    const char* const step_help = "Let VHF frequencies lie on the finest step (1.25 kHz), as the program's step word does";

    CLI::App* dump = app.add_subcommand("dump", "Write whole data files as YAML on standard output (several: one document each)");
    dump->add_option("FILE.DAT", files, "The data files")->required();
    // The callback captures by reference and runs inside app.parse, so it sees the files as
    // parsed, not the list that is empty now.
    dump->callback([&] { status = dump_command(files); });

    CLI::App* apply = app.add_subcommand("apply", "Build a data file from YAML text; nothing is written on any error");
    apply->add_option("TEXT.yaml", text, "The text, as dump writes it (- for standard input)")->required();
    apply->add_option("FILE.DAT", data, "The data file to write")->required();
    apply->add_flag("--step", finest_step, step_help);
    apply->callback([&] { status = apply_command(text, data, finest_step); });

    std::vector<std::string> fields;
    CLI::App* get = app.add_subcommand("get", "Print fields by name (2.5.receive, common_options.operation_mode) as dump writes them");
    get->add_option("FILE.DAT", data, "The data file")->required();
    get->add_option("NAME", fields, "The fields")->required();
    get->callback([&] { status = get_command(data, fields); });

    CLI::App* set = app.add_subcommand("set", "Set fields by name with the screens' rules; nothing is written on any refusal");
    set->add_option("FILE.DAT", data, "The data file to change")->required();
    set->add_option("NAME=VALUE", fields, "The fields and their values")->required();
    set->callback([&] { status = set_command(data, fields); });

    CLI::App* fresh = app.add_subcommand("new", "Write a data file with the defaults of a model");
    // The default's name goes into the help while model still holds it; parse may overwrite the
    // variable later.
    fresh->add_option("--model", model, vrd::tool::model_names() + "; " + model + " when not given");
    fresh->add_option("FILE.DAT", data, "The data file to write")->required();
    fresh->callback([&] { status = new_command(model, data); });

    CLI::App* csv_cmd = app.add_subcommand("csv", "Channel lists in CSV");
    // csv has no callback of its own; the work hangs on export or import, and exactly one of them
    // must follow.
    csv_cmd->require_subcommand(1);
    // 0 stands for no --group. A typed 0 cannot be mistaken for it, as the range check refuses
    // anything below 1.
    int csv_group = 0;
    std::string power_watts;
    const char* const watts_help = "The watts of high and low power (Power column), as 25,5; the model's class gives them by default";
    CLI::App* exp = csv_cmd->add_subcommand("export", "Write the channels as CSV on standard output");
    exp->add_option("FILE.DAT", data, "The data file")->required();
    exp->add_option("--format", format, "list (the list screen's columns) or chirp")
        ->check(CLI::IsMember({"list", "chirp"}));
    exp->add_option("--group", csv_group, "Only this group (1 to 250); chirp Locations are then its channel numbers")
        ->check(CLI::Range(1, 250));
    exp->add_option("--power-watts", power_watts, watts_help);
    exp->callback([&] { status = csv_export_command(data, format, csv_group, power_watts); });
    CLI::App* imp = csv_cmd->add_subcommand("import", "Read channels from CSV (list or chirp columns) into the data file");
    imp->add_option("FILE.DAT", data, "The data file to change")->required();
    imp->add_option("CHANNELS.csv", csv, "The channel list (- for standard input)")->required();
    imp->add_option("--group", csv_group, "The group the rows go into (1 to 250): list rows at their channel numbers, chirp rows by Location; "
                                          "without it, the group and channel each row names (chirp: its Group cell, else group 1)")
        ->check(CLI::Range(1, 250));
    imp->add_flag("--skip-bad", skip_bad, "Import the rows the radio can hold, leave out the others");
    imp->add_flag("--step", finest_step, step_help);
    // The std::string is needed for the joining, since two plain character pointers cannot be
    // added.
    imp->add_option("--power-watts", power_watts, watts_help + std::string("; a power at or above the midpoint is high"));
    imp->callback([&] { status = csv_import_command(data, csv, csv_group, skip_bad, finest_step, power_watts); });

    bool json = false;
    CLI::App* diff = app.add_subcommand("diff", "The differences of data files by field, each FILE against BASE; exit status 1 when they differ");
    diff->add_option("BASE.DAT", data, "The data file the others are compared with")->required();
    diff->add_option("FILE.DAT", files, "The data files compared with it")->required();
    diff->add_flag("--json", json, "Write the differences as a JSON array of {place, field, from, to}");
    diff->callback([&] { status = diff_command(data, files, json); });

    std::string target;
    std::vector<int> groups;
    // 0 stands for no --to, and merge_command then keeps each group's own number.
    int to = 0;
    bool replace = false;
    CLI::App* merge = app.add_subcommand("merge", "Copy groups of one data file into another; nothing is written on any error");
    merge->add_option("SOURCE.DAT", data, "The data file the groups come from")->required();
    merge->add_option("TARGET.DAT", target, "The data file they go into, re-checked against its model")->required();
    // The comma splits one word into several numbers, and the range check is applied to each.
    // Their order counts with --to: "3,1" with --to 10 puts group 3 at 10 and group 1 at 11.
    merge->add_option("--groups", groups, "The groups to copy, as 1,3")->required()->delimiter(',')->check(CLI::Range(1, 250));
    // The range bounds only the first number; run_merge refuses a later group whose number would
    // pass kMaxGroups.
    merge->add_option("--to", to, "Put the first group at this number, the next ones after it")->check(CLI::Range(1, 250));
    merge->add_flag("--replace", replace, "Replace a group the target has already");
    merge->callback([&] { status = merge_command(data, target, groups, to, replace); });

    CLI::App* check = app.add_subcommand("check", "Check data files; one line per finding, exit status 1 on any error (warnings alone give 0)");
    check->add_option("FILE.DAT", files, "The data files")->required();
    check->add_flag("--json", json, "Write the findings as a JSON array of {file, severity, place, message}");
    check->callback([&] { status = check_command(files, json); });

    CLI::App* print = app.add_subcommand("print", "The channel plan and key assignment as text, or as PDF with -o");
    print->add_option("FILE.DAT", files, "The data files, a plan for each")->required();
    // Without -o the path stays empty, and that is all print_command is given to choose between
    // text and PDF.
    print->add_option("-o", pdf, "Write the plans as one PDF file instead of text on standard output");
    print->callback([&] { status = print_command(files, pdf); });

    // Must come before parse, which would otherwise answer a misspelt command with its own, vaguer
    // error. No command has run yet when this returns.
    if (const std::string why = unknown_command(app, argc, argv); !why.empty()) {
        std::fprintf(stderr, "vrdtool: %s\n", why.c_str());
        return 2;
    }
    try {
        // Parsing also runs the chosen command's callback, so the handlers below cover the
        // command's own work, running out of memory included.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests arrive as a ParseError too, with code 0. exit prints the text
        // or the error and returns the code; CLI11's other codes all become 2, which keeps 1 free
        // for what diff and check report.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    } catch (const std::bad_alloc&) {
        std::fputs("vrdtool: out of memory; nothing was written\n", stderr);
        return 2;
    }
    return status;
}
