/*
 * Builds the texts of the open-failure alert. Each path is shown by its file name, one failure
 * gets a full sentence, and several are listed one per line, cut short when the list is long.
 */
#include "app/open_failures.h"

#include <QFileInfo>
#include <QStringList>

namespace tagwr::app {
namespace {

// Longer lists name only their first few paths, so the alert stays on the
// screen.
constexpr std::size_t kListedInFull = 5;
constexpr std::size_t kListedWhenLong = 3;

}  // namespace

// QFileInfo gives an empty file name when the path ends in a separator, so '/music/' is shown
// whole rather than as nothing.
QString displayNameOfPath(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  return name.isEmpty() ? path : name;
}

QString describeOpenFailure(const OpenFailure& failure) {
  const QString name = displayNameOfPath(failure.path);
  if (failure.reason.isEmpty())
    return QStringLiteral("The file '%1' could not be opened.").arg(name);
  return QStringLiteral("The file '%1' could not be opened: %2.").arg(name, failure.reason);
}

Question openFailureQuestion(const std::vector<OpenFailure>& failures, bool someSucceeded) {
  Question question;
  if (failures.size() == 1) {
    question.title = QStringLiteral("Could not open the file");
    question.text = describeOpenFailure(failures.front());
    return question;
  }
  question.title = someSucceeded ? QStringLiteral("Could not open some of the specified files")
                                 : QStringLiteral("Could not open any of the specified files");
  // Example: 4 failures are all listed, while 7 failures list only the first 3 and the next step
  // adds the '(And others)' line. The caller must pass at least one failure, else the text is
  // empty.
  const std::size_t listed = failures.size() <= kListedInFull ? failures.size() : kListedWhenLong;
  QStringList lines;
  for (std::size_t i = 0; i < listed; ++i) {
    const OpenFailure& failure = failures[i];
    const QString name = displayNameOfPath(failure.path);
    lines << (failure.reason.isEmpty() ? name
                                       : QStringLiteral("%1 (%2)").arg(name, failure.reason));
  }
  if (listed < failures.size()) lines << QStringLiteral("(And others)");
  question.text = lines.join(QLatin1Char('\n'));
  return question;
}

}  // namespace tagwr::app
