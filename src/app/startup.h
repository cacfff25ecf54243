// The program's entry, start-up, main loop and shutdown.
#pragma once

namespace vrd {

// The whole run: platform options, start-up, main loop, shutdown. Returns
// the process exit status. Tests call it in-process with --keys.
int vrd_main(int argc, char** argv);

}  // namespace vrd
