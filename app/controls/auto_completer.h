// Completing typed text from a list of earlier entries: after a change that
// made the text longer than at the last completion (and was not a delete),
// the first entry that begins with exactly the typed text is proposed, with
// the added part to be selected so typing on replaces it.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tagwr::app {

struct Completion {
  QString text;        // the whole entry
  int selectionStart;  // the typed length
  int selectionLength;
};

class AutoCompleter {
 public:
  void setAutoCompleteState(bool on, const QStringList& list);
  bool isOn() const { return m_bOn; }

  // Called after every change of the text; `byDelete` when the change came
  // from Delete or Forward Delete. Remembers the typed length.
  std::optional<Completion> completeWithList(const QString& typed, bool byDelete);

 private:
  bool m_bOn = false;
  QStringList m_list;
  qsizetype m_nLastLength = 0;
};

}  // namespace tagwr::app
