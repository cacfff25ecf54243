// The setup menu's dialogs (the port, the colours with their editor, the
// language and help directory, the companion directory) and the DOS
// shell of the file menu. Settings change in memory; the configuration
// file keeps them at the end of the run.
#pragma once

namespace vrd {

// What the dialogs need of the menus above them, connected at start-up.
struct SetupHooks {
    // The open setup menu drawn into window n, for the colour preview.
    void (*draw_setup_menu)(int n) = nullptr;
    // After a language reload: the menu tables built again from the new
    // texts.
    void (*rebuild_menus)() = nullptr;
    // The menu bar line into row 0 of window n.
    void (*bar_line)(int n) = nullptr;
};

inline SetupHooks g_setup_hooks;

void setup_port();
void setup_colours();
void setup_install_dir();
void setup_companion_dir();
void shell_to_dos();

// Where the colour editor's box stands for the longest of its labels.
struct ColourEditorBox {
    int x;
    int width;
};
ColourEditorBox colour_editor_box(int longest_label);

}  // namespace vrd
