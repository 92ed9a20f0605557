// Entry of tagwrcmd: opens the log, scans the arguments, prints help or the
// version when asked and runs the per-track pipeline. Returns the exit status.
#pragma once

namespace tagwr {

int runTool(int argc, char** argv);

}  // namespace tagwr
