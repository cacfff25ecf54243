// Shared helpers for the test programs live in support/; this unit keeps
// the directory a valid part of every test program.
