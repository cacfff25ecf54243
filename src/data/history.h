// The undo history of the image: each step is what changed between two
// points at which the program asked for a key (a field stored, a list
// operation, a byte of the memory map, a model change), kept as the
// changed byte runs before and after, with the model's derived flags on
// both sides. Undo puts the image back as it was before the last step,
// redo makes the step again. Open and New data start it afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vrd {

// Steps are dropped oldest first beyond either bound; a usual step (a field,
// a channel) takes a few dozen bytes, a model change that empties the tables
// some 34 KB.
constexpr int kHistoryMostSteps = 10000;
constexpr size_t kHistoryBudget = 1536 * 1024;  // the steps' bytes

// Forgets every step; the image as it stands at the next checkpoint is the
// start.
void history_clear();

// Called before each key is read: an image that differs from the last
// checkpoint makes one step (and drops what could have been redone). The
// first checkpoint after an undo or redo takes what the screens set while
// they drew again (a mark that no longer counts) without a step of its
// own, so that redo stays possible.
void history_checkpoint();

// Undoes or redoes one step; false when there is none. `what` names what
// the step changed ("group 2 channel 5 receive frequency").
bool history_undo(std::string* what = nullptr);
bool history_redo(std::string* what = nullptr);

int history_undo_steps();  // steps that can be undone
int history_redo_steps();

// Counts the fresh starts (Open, New data).
unsigned history_starts();

// Counts undos and redos, so that a screen can tell that its picture no
// longer shows the image.
unsigned history_generation();

// Bytes the history holds: the steps with their bookkeeping and the
// image copy of the last checkpoint.
size_t history_bytes();

// The history as bytes, so that it can travel across a hand-over, which
// replaces the program: the image of the last checkpoint with its flags,
// every step and how many are done, and `saved` (the image as last opened
// or saved) as its difference from that image. A history larger than
// `most` bytes loses its oldest steps, then its last redo steps. The
// pending change is made a step first.
std::vector<uint8_t> history_to_bytes(const uint8_t* saved, size_t most);

// Takes back such a history: its last image is the start of the next
// checkpoint, so that an image that differs by then is one more step.
// False, with the history and `saved` untouched, when the bytes are no
// such history.
bool history_from_bytes(const uint8_t* bytes, size_t size, uint8_t* saved);

// What changed from `before` to `after` (two whole images), named by the
// fields of the catalogue.
std::string describe_change(const uint8_t* before, const uint8_t* after);

}  // namespace vrd
