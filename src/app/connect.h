// The one place where the layers are connected: the data core's dialog
// hooks to the toolkit's boxes, and the key layer's global tasks to the
// screens and the program frame that carry them out. Called once at
// start-up, before anything can report.
#pragma once

namespace vrd {

// The dialog hooks of the data core.
void connect_dialogs();

// The window of the box that shows a message the data core reports (the
// first message of its lines).
int core_box_window(int message);

// The tasks of the global keys: end of work (F3), quick save (F4), the
// hand-overs (F5, Ctrl-R, Ctrl-W) and the list rows redrawn after one.
void connect_global_tasks();

// What the setup dialogs draw of the menus.
void connect_setup();

}  // namespace vrd
