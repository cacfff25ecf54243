// The data file (".DAT": a 50-byte header and the image), the header of a
// system data file (".SDT") and the state file that carries the editing
// state and the image across a hand-over: readers and writers byte for
// byte, with the reader's checks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vrd {

// The state files in the current directory: ours, the one the system
// data companion leaves, and one a companion leaves that is only deleted.
inline constexpr const char* kStateFile = "VRD72M.TMP";
inline constexpr const char* kSystemStateFile = "SYSED.TMP";
inline constexpr const char* kCompanionStateFile = "vrds.tmp";

constexpr int kHeaderSize = 50;
constexpr int kDataFileSize = kHeaderSize + 32768;  // 32,818
constexpr int kStateHeaderSize = 63;
constexpr int kStateFileSize = kStateHeaderSize + 32768;  // 32,831

// Results of the file operations.
enum FileStatus : int { file_done = 0, file_reported = 1, file_invalid = 2 };

// What the last open command opened; the system header reader sets it.
struct FileCommandState {
    uint8_t open_kind = 0;  // 0 none, 1 data file, 2 system data file opened
};

inline FileCommandState g_file_cmd;

// With state_file set, reads the file name as given as a state file;
// otherwise reads name in the data directory as a data file. 0 read, 1 a
// critical error was shown, 2 missing or not a valid file (message 95 for
// a data file that is not one). A failed read leaves the image and the
// editing state as they were.
int read_data_file(const char* name, bool state_file);

// handover_type 0 writes a data file into the data directory, 1 to 9 the
// state file of that type under the name as given. 0 written, 1 a critical
// error was shown, 2 the file could not be created.
int write_data_file(const char* name, int handover_type);

// Reads the header of a system data file (in the data directory, or as
// given): the image takes its model block as trunked data. Results as for
// read_data_file.
int read_system_header(const char* name, bool as_given);

// The rescue file: the image as a data file under the first free name of
// RESCUE01.DAT to RESCUE99.DAT in the data directory, never over an
// existing file, and without any dialog (it is written while the program
// ends). True with the path written in path; false when no name was free
// or the file could not be written.
constexpr int kRescueFiles = 99;
bool write_rescue_file(char* path, size_t path_size);

// What standard error is told after the rescue file was written (its path
// follows) or could not be.
inline constexpr const char* kRescueWrittenText = "vrd72m: the unsaved changes are in ";
inline constexpr const char* kRescueFailedText =
    "vrd72m: the unsaved changes could not be written to the data directory";

// The same file, written by the handler of a crash (a fatal signal) when
// the image then holds unsaved changes: the data directory and the names
// still free there are looked up now, since the handler cannot. Start-up
// prepares it once the image holds data; refresh looks again while it is
// prepared (every save, open or new data, another data directory); forget
// ends it.
void prepare_rescue_file();
void refresh_rescue_file();
void forget_rescue_file();

// The undo history of a hand-over goes beside its state file in the
// current directory, since the hand-over replaces the program. It names
// the state file it belongs to and marks the state the user left (the
// data file name, the type, the options, the list position, the menus):
// a history of another state file, left by an earlier hand-over, is not
// taken.
inline constexpr const char* kHistoryFile = "VRD72M.UND";

// Writes the history (and the image as last saved) for the state file
// just written. False when it could not be written; nothing is shown, as
// only the undo steps are lost then.
bool write_history_file(const char* state_name);

// After the state file was read: takes back its history and the image as
// last saved. False, with the history left empty, when the file is
// missing, damaged or another state file's. The file is removed either
// way.
bool read_history_file(const char* state_name);

void delete_history_file();

// 0 deleted, 1 not deleted.
int delete_data_file(const char* name, bool as_given);

// The model field of a header names a model of the table (in this mode).
bool header_model_check(const uint8_t* model_field);

}  // namespace vrd
