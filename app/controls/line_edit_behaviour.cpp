/*
 * Watches one line edit and drives its TextFieldUndo and AutoCompleter. Key presses note whether
 * the last key deleted text. textChanged keeps the text seen before the user's first change.
 * textEdited opens the undo edit and asks for a completion. editingFinished closes the edit and
 * starts over from the current text.
 */
#include "app/controls/line_edit_behaviour.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tagwr::app {

LineEditBehaviour::LineEditBehaviour(QLineEdit* edit)
    : QObject(edit),
      m_pEdit(edit),
      m_undo([edit](const QString& text) { edit->setText(text); }),
      m_nsTextBeforeEdit(edit->text()) {
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textChanged, this, &LineEditBehaviour::textChanged);
  connect(edit, &QLineEdit::textEdited, this, &LineEditBehaviour::textEdited);
  connect(edit, &QLineEdit::editingFinished, this, &LineEditBehaviour::editingFinished);
}

bool LineEditBehaviour::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Each key press overwrites the flag, so only the key just before a change counts.
    m_bLastKeyDeleted = key == Qt::Key_Backspace || key == Qt::Key_Delete;
  }
  return QObject::eventFilter(watched, event);
}

// A line edit reports a user's change with textEdited before textChanged,
// so while no edit runs the text seen last is the one before the change.
void LineEditBehaviour::textChanged(const QString& text) {
  if (!m_undo.isEditing()) m_nsTextBeforeEdit = text;
}

void LineEditBehaviour::textEdited(const QString& text) {
  if (m_bCompleting) return;
  if (!m_undo.isEditing()) m_undo.beginEdit(m_nsTextBeforeEdit);
  // The flag is read and cleared before completing, so a later change by paste is not taken as a
  // deletion.
  const bool byDelete = m_bLastKeyDeleted;
  m_bLastKeyDeleted = false;
  const std::optional<Completion> completion = m_completer.completeWithList(text, byDelete);
  if (!completion) return;
  // While the completed text and its selection are set, m_bCompleting makes textEdited return at
  // once. The edit already begun keeps its start text.
  m_bCompleting = true;
  m_pEdit->setText(completion->text);
  m_pEdit->setSelection(completion->selectionStart, completion->selectionLength);
  m_bCompleting = false;
}

void LineEditBehaviour::editingFinished() {
  // With no edit begun this records nothing. The finished text then becomes the starting point of
  // the next edit.
  m_undo.endEdit(m_pEdit->text());
  m_nsTextBeforeEdit = m_pEdit->text();
}

}  // namespace tagwr::app
