/*
 * Turns the fault alert program's argument list into MessagingOptions in one left-to-right pass,
 * after isVersionRequest has had the first say. Value options take the next argument as their
 * value, so a later option overwrites an earlier one, and -t and -n combine according to their
 * order. Fields that the command line does not name keep whatever the caller's MessagingOptions
 * already held.
 */
#include "messaging/messaging_options.h"

#include <QDir>

namespace tagwr::messaging {
namespace {

bool is(const QString& argument, const char* option) {
  return argument.compare(QLatin1String(option), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool isVersionRequest(const QStringList& arguments) {
  if (arguments.isEmpty()) return true;
  if (arguments.size() == 1 && (is(arguments[0], "-h") || is(arguments[0], "/h"))) return true;
  // Any list whose last entry starts with "-", such as "-n X -w", is a version request, so a bare
  // name or an option's value must come last.
  return arguments.last().startsWith(QLatin1Char('-'));
}

QString expandTilde(const QString& path) {
  // Only "~" and "~/..." expand; "~name" forms are returned unchanged.
  if (path == QLatin1String("~")) return QDir::homePath();
  if (path.startsWith(QLatin1String("~/"))) return QDir::homePath() + path.mid(1);
  return path;
}

StartMode readMessagingArguments(const QStringList& arguments, MessagingOptions& options) {
  if (isVersionRequest(arguments)) return StartMode::kVersion;
  const qsizetype count = arguments.size();
  for (qsizetype i = 0; i < count; ++i) {
    const QString& argument = arguments[i];
    if (is(argument, "-psn")) {
      // "-psn" in first place ends the program; anywhere else it is skipped and takes no value.
      if (i == 0) return StartMode::kQuit;
      continue;
    }
    const bool hasValue = i + 1 < count;
    const auto takesValue = [&](const char* option) { return is(argument, option); };
    if (takesValue("-a") || takesValue("-t") || takesValue("-m") || takesValue("-n") ||
        takesValue("-f") || takesValue("-fs") || takesValue("-e") || takesValue("-is") ||
        takesValue("-r")) {
      if (!hasValue) continue;
      // The value is taken even if it starts with "-": "-m -w" makes "-w" the message.
      const QString& value = arguments[++i];
      if (takesValue("-a")) {
        options.m_nsApplication = value;
      } else if (takesValue("-t")) {
        options.m_nsTitle = value;
        options.m_nsFaultTitle = value;
      } else if (takesValue("-m")) {
        options.m_nsMessage = value;
      } else if (takesValue("-n")) {
        options.m_nsName = value;
        // "-t Crash -n App" gives both titles "App Crash", while "-n App -t Crash" ends with
        // "Crash", because -t overwrites both titles.
        options.m_nsTitle = value + QLatin1Char(' ') + options.m_nsTitle;
        options.m_nsFaultTitle = value + QLatin1Char(' ') + options.m_nsFaultTitle;
      } else if (takesValue("-f") || takesValue("-fs")) {
        options.m_nsLogFile = expandTilde(value);
        // -f leaves offerLogButtons as it was; -fs with an empty value turns it off.
        if (takesValue("-fs")) options.offerLogButtons = !value.isEmpty();
      } else if (takesValue("-e")) {
        options.m_nsEmail = value;
      } else if (takesValue("-is")) {
        options.runRequest = RunRequest::kAskThenRun;
        options.runPath = value;
      } else {
        options.runRequest = RunRequest::kRunWithoutAsking;
        options.runPath = value;
      }
      continue;
    }
    if (is(argument, "-w")) {
      options.m_bForceToTop = true;
    } else if (is(argument, "-i")) {
      options.runRequest = RunRequest::kAskThenRun;
      options.runPath.clear();
    } else if (is(argument, "-d")) {
      options.m_bDebugMode = true;
    } else if (!argument.startsWith(QLatin1Char('-')) && i == count - 1) {
      options.m_nsName = argument;
    }
  }
  return StartMode::kRun;
}

}  // namespace tagwr::messaging
