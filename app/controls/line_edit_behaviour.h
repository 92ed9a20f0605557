// What UndoTextField and UndoComboBox add to a line edit: the undo step at
// the end of each edit and the completion from a list while typing. The
// edit begins with the user's first change (the text before it is kept);
// it ends when the line edit finishes editing (Return or focus leaving).
// Texts put in by the program are not edits.
#pragma once

#include <QObject>
#include <QString>

#include "app/controls/auto_completer.h"
#include "app/controls/text_field_undo.h"

class QLineEdit;

namespace tagwr::app {

class LineEditBehaviour : public QObject {
  Q_OBJECT

 public:
  // Attaches to `edit`, which becomes the parent.
  explicit LineEditBehaviour(QLineEdit* edit);

  TextFieldUndo& undo() { return m_undo; }
  AutoCompleter& completer() { return m_completer; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void textChanged(const QString& text);
  void textEdited(const QString& text);
  void editingFinished();

  QLineEdit* m_pEdit;
  TextFieldUndo m_undo;
  AutoCompleter m_completer;
  QString m_nsTextBeforeEdit;
  bool m_bLastKeyDeleted = false;
  bool m_bCompleting = false;
};

}  // namespace tagwr::app
