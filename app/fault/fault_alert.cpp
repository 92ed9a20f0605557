/*
 * Starts an external helper program after a crash report, passing it the application name, a
 * support address and the log to show. prepareFaultAlert runs ahead of time and copies all of
 * these into the static fixed arrays of prepared. startFaultAlert, on the fault path, only reads
 * them and calls posix_spawn. With no helper path, given or found, no alert is started.
 */
#include "app/fault/fault_alert.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include "app/fault/safe_text.h"
#include "support/log.h"

// environ hands the process's own environment to the helper.
extern char** environ;

namespace tagwr::app::fault {
namespace {

// Held as fixed arrays so that the fault path reads them without any
// allocation or construction.
struct PreparedAlert {
  char helper[4096] = "";
  char name[256] = "";
  char address[256] = "";
  char fallbackLog[4096] = "";
};

// Filled by prepareFaultAlert; while the helper path is empty, startFaultAlert returns at once.
PreparedAlert prepared;

std::string programFolder() {
  char path[4096];
  const ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
  if (size <= 0) return "";
  const std::string program(path, static_cast<std::size_t>(size));
  // The folder is the executable's path up to its last slash. A readlink failure gives empty text,
  // which makes the helper search fail.
  return program.substr(0, program.rfind('/'));
}

}  // namespace

std::string findFaultAlertHelper() {
  const std::string folder = programFolder();
  if (folder.empty()) return "";
  // The libexec location is tried before the program's own folder; the first executable candidate
  // is used.
  for (const std::string& candidate :
       {folder + "/../libexec/tagwright/Messaging", folder + "/Messaging"}) {
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

void prepareFaultAlert(const FaultAlertProgram& program) {
  const std::string helper =
      program.helperPath.empty() ? findFaultAlertHelper() : program.helperPath;
  copyText(prepared.helper, sizeof prepared.helper, helper.c_str());
  copyText(prepared.name, sizeof prepared.name, program.applicationName.c_str());
  copyText(prepared.address, sizeof prepared.address, program.supportAddress.c_str());
  const std::string fallback =
      program.fallbackLogPath.empty() ? defaultLogPath() : program.fallbackLogPath;
  copyText(prepared.fallbackLog, sizeof prepared.fallbackLog, fallback.c_str());
}

void startFaultAlert(const FaultInfo& info) {
  if (prepared.helper[0] == '\0') return;
  // The argument vector needs writable char arrays, so the option strings are local copies.
  char dashN[] = "-n";
  char dashE[] = "-e";
  char dashFs[] = "-fs";
  // A null or empty crash log path falls back to the prepared fallback log.
  char* log = info.crashLogPath != nullptr && info.crashLogPath[0] != '\0'
                  ? const_cast<char*>(info.crashLogPath)
                  : prepared.fallbackLog;
  char* arguments[] = {prepared.helper,  dashN,  prepared.name, dashE,
                       prepared.address, dashFs, log,           nullptr};

  // The helper starts with every signal at its default and none blocked: the
  // crashing thread has the fault's signal blocked.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // POSIX_SPAWN_SETSID also starts the helper in a session of its own.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  pid_t child = 0;
  posix_spawn(&child, prepared.helper, nullptr, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
}

}  // namespace tagwr::app::fault
