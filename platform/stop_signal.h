// Termination signals (SIGTERM, SIGINT, SIGHUP) as a flag the main loop
// reads: a logout or a kill is not a window close request, so it must not
// go through the close box's table of prompts and refusals.
#pragma once

#include <csignal>

namespace zx {

// Installs the handlers; main calls it once before SDL starts (which is
// told to leave these signals alone). Returns the flag the handlers set.
const volatile std::sig_atomic_t* InstallStopSignals();

}  // namespace zx
