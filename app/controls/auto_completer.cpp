/*
 * Proposes a completion from the stored list when the text grew without a delete, and keeps each
 * call's length as the baseline for the next call.
 */
#include "app/controls/auto_completer.h"

namespace tagwr::app {

void AutoCompleter::setAutoCompleteState(bool on, const QStringList& list) {
  m_bOn = on;
  m_list = list;
}

std::optional<Completion> AutoCompleter::completeWithList(const QString& typed, bool byDelete) {
  const qsizetype lastLength = m_nLastLength;
  // Updated before the early return, so deletes and shorter texts still lower the baseline.
  m_nLastLength = typed.size();
  if (!m_bOn || byDelete || typed.isEmpty() || typed.size() <= lastLength) return std::nullopt;
  for (const QString& entry : m_list) {
    if (entry.startsWith(typed, Qt::CaseSensitive)) {
      return Completion{entry, static_cast<int>(typed.size()),
                        static_cast<int>(entry.size() - typed.size())};
    }
  }
  return std::nullopt;
}

}  // namespace tagwr::app
