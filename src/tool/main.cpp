// vrdtool: the radio data of the data files as readable text and back,
// channel lists in CSV, differences by field, checks and a printed plan,
// on the same radio data core as the program's screens.
#include <CLI/CLI.hpp>

#include "tool/commands.h"

// Parsing does the work: the subcommand named on the command line fills the locals below, then its
// callback runs the command and leaves the result in status. Options and callbacks hold these
// locals by reference, so they must outlive app.parse.
int main(int argc, char** argv) {
    using namespace vrd::tool;
    CLI::App app{"vrdtool: the radio data of vrd72m data files as text, CSV, differences, checks and a printed plan"};
    // One subcommand must be named, so a bare call ends as a parse error and status is never
    // returned without a command having run.
    app.require_subcommand(1);
    int status = 0;
    // Several subcommands bind the same variable, which works because just one of them runs per
    // call. The initial values are what a command gets when its option is left out: model QM-612,
    // format list, group 1.
    std::string data, text, other, model = "QM-612", format = "list", csv, pdf;
    std::vector<std::string> files;
    int group = 1;
    bool skip_bad = false, finest_step = false;
    // As the program's "step" word: VHF frequencies may lie on the finest step.
    const char* const step_help = "Let VHF frequencies lie on the finest step (1.25 kHz), as the program's step word does";

    CLI::App* dump = app.add_subcommand("dump", "Write the whole data file as YAML on standard output");
    dump->add_option("FILE.DAT", data, "The data file")->required();
    dump->callback([&] { status = dump_command(data); });

    CLI::App* apply = app.add_subcommand("apply", "Build a data file from YAML text; nothing is written on any error");
    apply->add_option("TEXT.yaml", text, "The text, as dump writes it (- for standard input)")->required();
    apply->add_option("FILE.DAT", data, "The data file to write")->required();
    apply->add_flag("--step", finest_step, step_help);
    apply->callback([&] { status = apply_command(text, data, finest_step); });

    CLI::App* fresh = app.add_subcommand("new", "Write a data file with the defaults of a model");
    fresh->add_option("--model", model, "QM-612 (the default), QM-614, QM-616, QM-617, QM-212, QM-214, QM-216, QM-217");
    fresh->add_option("FILE.DAT", data, "The data file to write")->required();
    fresh->callback([&] { status = new_command(model, data); });

    CLI::App* csv_cmd = app.add_subcommand("csv", "Channel lists in CSV");
    // The same rule one level down: csv alone is refused, export or import has to follow.
    csv_cmd->require_subcommand(1);
    CLI::App* exp = csv_cmd->add_subcommand("export", "Write the channels as CSV on standard output");
    exp->add_option("FILE.DAT", data, "The data file")->required();
    // Any other word is refused while parsing, so csv_export_command sees only these two.
    exp->add_option("--format", format, "list (the list screen's columns) or chirp")
        ->check(CLI::IsMember({"list", "chirp"}));
    exp->callback([&] { status = csv_export_command(data, format); });
    CLI::App* imp = csv_cmd->add_subcommand("import", "Read channels from CSV (list or chirp columns) into the data file");
    imp->add_option("FILE.DAT", data, "The data file to change")->required();
    imp->add_option("CHANNELS.csv", csv, "The channel list")->required();
    // Both ends count: 1 and 250 pass, 0 and 251 end as parse errors before the import starts.
    imp->add_option("--group", group, "The group that chirp rows go into (1 to 250)")->check(CLI::Range(1, 250));
    imp->add_flag("--skip-bad", skip_bad, "Import the rows the radio can hold, leave out the others");
    imp->add_flag("--step", finest_step, step_help);
    imp->callback([&] { status = csv_import_command(data, csv, group, skip_bad, finest_step); });

    CLI::App* diff = app.add_subcommand("diff", "The differences of two data files by field; exit status 1 when they differ");
    diff->add_option("A.DAT", data, "The first data file")->required();
    diff->add_option("B.DAT", other, "The second data file")->required();
    diff->callback([&] { status = diff_command(data, other); });

    CLI::App* check = app.add_subcommand("check", "Check data files; one line per finding, exit status 1 on any");
    // A vector option takes one or more paths, and being required it never hands check_command an
    // empty list.
    check->add_option("FILE.DAT", files, "The data files")->required();
    check->callback([&] { status = check_command(files); });

    CLI::App* print = app.add_subcommand("print", "The channel plan and key assignment as text, and as PDF with -o");
    print->add_option("FILE.DAT", data, "The data file")->required();
    // Without -o the string stays empty, and print_command receives it so.
    print->add_option("-o", pdf, "Also write the plan as a PDF file");
    print->callback([&] { status = print_command(data, pdf); });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives here as an exception, with code 0. Real errors have
        // various codes and are folded into 2, which keeps them apart from the 1 that diff and
        // check use for differences and findings.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    return status;
}
