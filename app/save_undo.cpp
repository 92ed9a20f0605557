/*
 * Wraps the save journal's byte-path calls for Qt callers: each path goes through
 * QFile::encodeName, and journal results come back as a bool or a SaveUndoResult.
 */
#include "app/save_undo.h"

#include <algorithm>

#include <QFile>

#include "support/save_journal.h"

namespace tagwr::app {

bool canUndoLastSave(const QString& path) {
  if (path.isEmpty()) return false;
  const std::vector<JournalRecord> history = journalHistory(QFile::encodeName(path).toStdString());
  // Any complete save record qualifies, wherever it sits in the history; records of other kinds or
  // states are ignored.
  return std::any_of(history.begin(), history.end(), [](const JournalRecord& record) {
    return record.kind == JournalKind::kSave && record.state == JournalState::kComplete;
  });
}

SaveUndoResult undoLastSaveOf(const QString& path) {
  const UndoOutcome outcome = undoLastWrite(QFile::encodeName(path).toStdString());
  SaveUndoResult result;
  result.undone = outcome.result == UndoResult::kUndone;
  result.message = QString::fromStdString(outcome.message);
  return result;
}

}  // namespace tagwr::app
