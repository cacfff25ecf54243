#include "app/startup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/connect.h"
#include "app/handover.h"
#include "app/program.h"
#include "app/reset.h"
#include "data/config_file.h"
#include "data/data_file.h"
#include "data/defaults.h"
#include "data/dialogs.h"
#include "data/history.h"
#include "data/image.h"
#include "data/model.h"
#include "data/settings.h"
#include "menu/menu_bar.h"
#include "output/help/help_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screens/list/list_screen.h"
#include "text/language.h"
#include "ui/colour.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/window_table.h"

namespace vrd {
namespace {

enum class Exit { none, no_memory, no_language };

void copy_text(char* to, size_t size, const std::string& text) {
    std::snprintf(to, size, "%s", text.c_str());
}

// Start-up preparation.
void prepare() {
    cur_save_shape();
    detect_display();
    copy_text(g_settings.start_dir, sizeof g_settings.start_dir, plat::current_dir());

    Settings& p = g_settings;
    copy_text(p.data_dir, sizeof p.data_dir, ".");
    copy_text(p.install_dir, sizeof p.install_dir, plat::install_dir(kLanguageFile));
    copy_text(p.companion_dir, sizeof p.companion_dir, ".");
    std::snprintf(p.companion_check, sizeof p.companion_check, "FLDR.EXE");
    name_default_data_file();
    for (int i = 0; i < 8; ++i) std::snprintf(p.help_files[i], sizeof p.help_files[i], "VRD72M_%d.HLP", i + 1);

    p.port = 0;
    g_keys.quit = 0;
    p.colour_mode = 1;
    colours_default();
    colours_mono();
    cur_hide();
    for (int i = 0; i <= 170; ++i) std::snprintf(g_program.numbers[i], sizeof g_program.numbers[i], "%3d", i);
    std::memset(g_image.bytes, 0xFF, sizeof g_image.bytes);
    // The history starts with the image the first key finds.
    history_clear();
    std::snprintf(p.ext_data, sizeof p.ext_data, ".DAT");
    std::snprintf(p.ext_system, sizeof p.ext_system, ".SDT");
}

void read_options(const std::vector<std::string>& args) {
    g_edit.memmap_option = 0;
    g_edit.step_option = 0;
    g_edit.v100_mode = 0;
    for (size_t i = 1; i < args.size() && i <= 2; ++i) {
        if (strcasecmp(args[i].c_str(), "memmap") == 0)
            g_edit.memmap_option = 1;
        else if (strcasecmp(args[i].c_str(), "step") == 0)
            g_edit.step_option = 1;
    }
}

void draw_title_screen() {
    win_open(win_base);
    win_fill_chars(win_base, 0);
    win_fill_attrs(win_base, colour_screen);
    win_full_frame(win_base, 0, 24);
    win_text(win_base, 21, 5, " VRD-72M RADIO PROGRAMMING SOFTWARE");
    win_text(win_base, 17, 7, "   FOR QM-612/614/212/214/616/617/216/217");
    win_text(win_base, 21, 11, "        VERSION    3.01");
    win_text(win_base, 21, 12, "        RELEASE    05/22/2001");
    char line[79];
    center_text(msg(0), line, 78);
    win_text(win_base, 1, 20, line);
    win_close(win_base);
}

// How the run begins: a restore from a state file, or a cold start.
void begin_run() {
    const bool vrd_tmp = plat::file_exists(plat::find_file(".", kStateFile));
    const bool sysed_tmp = plat::file_exists(plat::find_file(".", kSystemStateFile));
    if (!vrd_tmp && !sysed_tmp) {
        // An undo history without its state file belongs to no data now.
        delete_history_file();
        draw_title_screen();
        wait_any_key_quiet();
        if (g_settings.config_trunked) {
            std::memcpy(g_image.run(kModelCodeAndBand), g_settings.remembered_model, kModelCodeAndBand.size);
            g_edit.handover_return = 0;
            hand_over(3, 0);
        }
    }
    g_settings.config_trunked = 0;
    if (vrd_tmp) {
        restore_from_state_file();
    } else if (sysed_tmp) {
        restore_from_system_state_file();
    } else {
        std::memcpy(g_image.run(kModelBlock), g_settings.remembered_model, kModelBlockSize);
        g_image.set_bits(kSignallingBits, kSignalNone);
        default_data(g_settings.remembered_missing != 0);
        mark_image_saved();
        reset_list_position();
        show_base_screen(menu_bar_line);
    }
}

void main_loop() {
    for (;;) {
        if (g_edit.main_mode == 0) {
            run_list_screen();
            g_keys.help_topic = 1000;
        }
        if (g_edit.main_mode == 1) {
            win_open(win_base);
            run_menu_bar();
            update_clock(2);
            win_close(win_base);
        }
        if (g_keys.quit) return;
        g_edit.main_mode = g_edit.main_mode == 0 ? 1 : 0;
    }
}

// Changes that no file has are kept when a signal ends the run, before
// anything else of the shutdown; the path is told once the terminal is
// back.
enum class Rescue { none, written, failed };

Rescue rescue_unsaved_changes(char* written, size_t size) {
    if (g_program.startup_step < 21 || plat::ending_signal() == 0 || !image_unsaved()) return Rescue::none;
    return write_rescue_file(written, size) ? Rescue::written : Rescue::failed;
}

// config_failure receives the errno of a configuration file that could
// not be written, 0 when it was (or was not to be).
void shutdown(int& config_failure) {
    win_release_all();
    // The texts stay until the configuration file is written, so that a
    // critical error writing it is shown with its message.
    config_failure = 0;
    try {
        if (g_program.startup_step >= 21) write_config_file(&config_failure);
    } catch (const plat::InputEnded&) {
        // A key script that ended inside the error box: the file is as written.
    }
    help_buffer_release();
    release_pool();
    win_open(win_base);
    win_fill_chars(win_base, ' ');
    win_fill_attrs(win_base, 7);
    win_close(win_base);
    cur_restore_shape();
    cur_goto(0, 0);
}

// Start-up from the memory check to the main loop; returns how it ended
// early, if it did.
Exit start_up(const std::vector<std::string>& args, const StartFile& file) {
    g_edit.handover_return = 0;
    g_screen.clock_off = 0;
    if (memory_check() != 0) return Exit::no_memory;
    if (!help_buffer_reserve()) return Exit::no_memory;
    read_options(args);
    // The configuration file is read before the texts exist: a critical
    // error reading it is shown once they do.
    const ConfigRead config = read_config_file(false);
    if (config.applied) colours_from_settings();
    // Saves that a kill or a power loss cut short left their temporaries
    // where the program writes: its own files here, the data beside them.
    plat::remove_stale_temporaries(".");
    plat::remove_stale_temporaries(plat::native_dir(g_settings.data_dir));
    g_edit.mobile = model_is_mobile(model_index(program_view(), g_settings.remembered_model + 1)) ? 1 : 0;
    if (load_language(g_settings.install_dir, false) != load_ok) return Exit::no_language;
    if (config.unshown_crit) dialog_critical_error(config.unshown_crit);
    build_menu_tables();
    g_program.startup_step = 21;
    begin_run();
    open_start_file(file);
    // From here on the image holds data that a crash must not lose.
    prepare_rescue_file();
    build_menu_tables();
    g_settings.config_trunked = 0;
    return Exit::none;
}

}  // namespace

int vrd_main(int argc, char** argv) {
    plat::Options options;
    std::string error;
    if (!plat::parse_options(argc, argv, options, error)) {
        std::fprintf(stderr, "vrd72m: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(plat::help_text().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("vrd72m 3.01");
        return 0;
    }
    // Told before the terminal is taken, so that the lines stay readable.
    std::vector<std::string> told;
    const StartFile file = read_start_words(options.args, told);
    for (const std::string& t : told) std::fprintf(stderr, "vrd72m: %s\n", t.c_str());
    if (!plat::start(options, error)) {
        std::fprintf(stderr, "vrd72m: %s\n", error.c_str());
        return 2;
    }

    reset_all();
    release_pool();
    help_buffer_release();
    connect_dialogs();
    connect_global_tasks();
    connect_setup();
    prepare();
    Exit exit = Exit::none;
    try {
        exit = start_up(options.args, file);
        if (exit == Exit::none) main_loop();
    } catch (const plat::InputEnded&) {
        // The key script is used up: the run ends as if the user quit.
    }
    char rescued[kDirSize + 16] = {};
    const Rescue rescue = rescue_unsaved_changes(rescued, sizeof rescued);
    // Kept once is enough; a crash after a failed try tries again.
    if (rescue == Rescue::written) forget_rescue_file();
    int config_failure = 0;
    shutdown(config_failure);
    plat::stop();
    forget_rescue_file();
    if (rescue == Rescue::written) plat::tell(std::string(kRescueWrittenText) + rescued + "\n");
    if (rescue == Rescue::failed) plat::tell(std::string(kRescueFailedText) + "\n");
    if (config_failure != 0)
        plat::tell(std::string("vrd72m: cannot write ") + kConfigName + ": " + std::strerror(config_failure) + "\n");
    plat::end_by_signal();

    int status = 0;
    switch (exit) {
    case Exit::no_memory:
        std::fputs("Program too big to fit in memory.\n", stdout);
        status = 1;
        break;
    case Exit::no_language:
        std::printf("\nERROR: \"%s\" \n", kLanguageFile);
        status = 1;
        break;
    case Exit::none:
        break;
    }
    // Lost snapshots fail the run whatever else it ended with, since the
    // screen file is what a script's caller reads.
    std::string lost = plat::screen_file_error();
    if (!lost.empty()) {
        plat::tell("vrd72m: " + lost + "\n");
        status = 2;
    }
    return status;
}

}  // namespace vrd
