// The commands of the tool, each returning its exit status: 0 done (or,
// for diff and check, nothing found), 1 differences or findings, 2 an
// error that stopped the command (shown on standard error).
#pragma once

#include <string>
#include <vector>

namespace vrd::tool {

int dump_command(const std::vector<std::string>& files);
int apply_command(const std::string& text, const std::string& data, bool finest_step);
// One field by its name, as dump writes it; and fields set, all or none.
int get_command(const std::string& data, const std::vector<std::string>& names);
int set_command(const std::string& data, const std::vector<std::string>& assignments);
int new_command(const std::string& model, const std::string& data);
// The model names in the model menu's order, "QM-612, QM-614, ...".
std::string model_names();
// Each FILE against BASE; with more than one FILE each block is headed by
// its file name (in JSON each difference names its file).
int diff_command(const std::string& base, const std::vector<std::string>& files, bool json);
int check_command(const std::vector<std::string>& files, bool json);

// The groups of SOURCE (1-based) copied into TARGET, the first to group
// `to` and the next ones after it (0: each keeps its number); an existing
// target group is replaced only with replace. Nothing is written when any
// group or channel does not fit the target's model.
int merge_command(const std::string& source, const std::string& target, const std::vector<int>& groups, int to, bool replace);
// group 0: every group; power_watts "HIGH,LOW" or empty for the model's class.
int csv_export_command(const std::string& data, const std::string& format, int group, const std::string& power_watts);
int csv_import_command(const std::string& data, const std::string& csv, int group, bool skip_bad, bool finest_step,
                       const std::string& power_watts);
int print_command(const std::vector<std::string>& files, const std::string& pdf);

}  // namespace vrd::tool
