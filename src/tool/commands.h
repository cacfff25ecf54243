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
int diff_command(const std::string& a, const std::string& b);
int check_command(const std::vector<std::string>& files, bool json);
// group 0: every group; power_watts "HIGH,LOW" or empty for the model's class.
int csv_export_command(const std::string& data, const std::string& format, int group, const std::string& power_watts);
int csv_import_command(const std::string& data, const std::string& csv, int group, bool skip_bad, bool finest_step,
                       const std::string& power_watts);
int print_command(const std::vector<std::string>& files, const std::string& pdf);

}  // namespace vrd::tool
