// The file commands and their dialogs: the directory dialog, the path
// check, the free space check, the sorted file list, the name entry, the
// file actions (open, save, delete) with their questions and notices, the
// file menu's open, save under a new name and delete, and the F4 quick
// save.
#pragma once

#include <cstdint>

namespace vrd {

// Commands of the directory dialog and the file list. The file list of
// the save command only picks a name for the name entry.
enum FileCommand : int { command_open = 0, command_save_as = 1, command_delete = 2 };

// Kinds of file action.
enum FileAction : int { action_open = 0, action_save_chosen = 1, action_delete = 2, action_save_current = 3 };

// Free bytes a save needs before it creates a file, and a hand-over before
// it writes its state file.
constexpr uint32_t kNewFileSpace = 16700;
constexpr uint32_t kHandOverSpace = 32868;

constexpr int kChosenSize = 13;    // 8 characters of base name, the extension, NUL
constexpr int kFileListMost = 400;
constexpr int kDirTextWidth = 28;  // what the directory field takes

// The name picked in the file list or typed in the name entry; it stays
// until the next dialog.
inline char g_chosen_name[kChosenSize] = {};

// Forgets the chosen name and the dialogs' state.
void reset_file_dialogs();

// Path check results; the negative ones have been shown. The results of
// a missing second floppy drive (-2) and of a critical error while looking
// for the file (-4) do not arise on this system.
enum PathResult : int {
    path_found = 0,     // the directory (and the file) exist
    path_no_file = 1,   // the directory exists, the file does not
    path_no_root = -1,  // the text starts with none of "/", "." and "~"
    path_no_dir = -3,   // no such directory, or a critical error looking for it
};

// Checks a directory text and, unless name is empty, a file in it. The
// text is brought to the form the system uses, in place and never longer:
// cut at its first blank, backslashes as "/", a trailing separator
// removed, and each directory that does not exist as typed written as it
// is named on the disk when only the case differs.
int path_check(char* dir, const char* name);

// 0 when the file system of dir has bytes free; -1 after message 100.
int free_space_check(const char* dir, uint64_t bytes);

// The directory dialog (windows 20 and 21) and the command of its kind
// once a directory is accepted.
void directory_dialog(int kind);

// The file list of the data directory (windows 22 and 23): 0 done, -1 left
// with Esc, -2 left with Alt alone, -10 no files (message 90 shown).
int file_list(int kind);

// One file action on the chosen name: 0 done (or given up with Esc, which
// leaves CMD_ESC in cmd), 1 declined or failed.
int file_action(int kind);

// The save-under-a-new-name dialog (windows 24 and 25).
void name_entry();

// Opens name in the data directory as Open does once the name is chosen
// and the question answered: its notice over the screen, the messages of
// the read, and the hand-over of trunked data. Used for the data file
// named on the command line.
void open_named_file(const char* name);

// The file menu's commands.
void open_command();
void save_as_command();
void delete_command();

// The F4 task: save under the current name.
void quick_save();

}  // namespace vrd
