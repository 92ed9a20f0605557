#include "cmd/tool.h"

#include <cstring>
#include <vector>

#include "cmd/help.h"
#include "cmd/journal_commands.h"
#include "cmd/pipeline_options.h"
#include "cmd/version.h"
#include "support/log.h"
#include "support/save_journal.h"
#include "support/strings.h"

namespace tagwr {

std::string programDirectory(const char* argv0) {
  if (argv0 == nullptr) return "";
  const char* slash = std::strrchr(argv0, '/');
  return slash == nullptr ? "" : std::string(argv0, slash);
}

int runCommandLine(CommandLine& commandLine, std::FILE* out, const TrackPass& pass) {
  ToolOptions& options = commandLine.options;
  // A file that was named but not found, or an option that refused its value
  // and did nothing, leaves the run unsuccessful.
  bool scanFailed = commandLine.fileMissing || commandLine.valueMissing;
  auto finish = [&](int status) {
    return status == kTrackOk && scanFailed ? kTrackOpenFailed : status;
  };

  if (options.versionWanted > 0 || options.helpWanted > 0) std::fputs(versionLine().c_str(), out);
  if (options.helpWanted > 0) {
    std::fputs(usageText().c_str(), out);
    return finish(kTrackOk);
  }
  // Only the requested numbers may reach standard output.
  if (showsMpegValues(options)) {
    logSetLevelLimit(kLogAlways);
    options.verbosity = 0;
  }
  if (commandLine.tracks.empty()) {
    std::fputs("No target track specified (use -h for help)\n", out);
    return finish(kTrackOk);
  }
  int status = kTrackOk;
  for (const std::string& path : commandLine.tracks) {
    std::fflush(out);
    TrackPassResult result = pass(options, path);
    status = result.status;
    if (result.stopRun) break;
    if (status != kTrackOk && options.stopOnError > 0) break;
  }
  return finish(status);
}

int runTool(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  logOpen(defaultLogPath(), LogSettings{kLogWarning, "", 0, false, kLettersNone});
  // Echo first, so that the header also reaches standard output.
  logSetEcho(stdout);
  logMessage(kLogAlways, "\n# %s CMD Version %d.%d.%d (%s)", kProductName, kVersionMajor,
             kVersionMinor, kVersionPatch, buildIdentifier().c_str());

  // An in-place save that a crash interrupted is rolled back or completed
  // before any track is read; what cannot be is logged (and echoed).
  recoverInterruptedWrites();

  int status = 0;
  if (runJournalCommand(arguments, stdout, &status)) {
    std::fflush(stdout);
    logClose();
    return status;
  }

  CommandLine commandLine = scanCommandLine(arguments, stdout);
  commandLine.options.programDirectory = programDirectory(argc > 0 ? argv[0] : nullptr);
  {
    // The tracks saved in place are made durable together before the run
    // ends, not one by one; a run that ends successfully has made them all
    // durable.
    InPlaceSyncBatch durability;
    status = runCommandLine(commandLine, stdout);
    int error = 0;
    if (!durability.finish(&error)) {
      logMessage(kLogError, "Failed to make the saved tracks durable (error: %s)",
                 systemErrorText(error).c_str());
      status = kTrackUpdateFailed;
    }
  }

  std::fflush(stdout);
  logClose();
  return status;
}

}  // namespace tagwr
