// Undo for one text field: when an edit ends with a text other than the one
// the field had when the edit began, one step goes onto the window's undo
// stack, named by the field ("Title" shows as "Undo Title" and "Redo
// Title"). Undoing puts the old text back, redoing the new one.
#pragma once

#include <QString>
#include <functional>

class QUndoStack;

namespace tagwr::app {

class TextFieldUndo {
 public:
  // `apply` puts a text into the field when a step is undone or redone.
  explicit TextFieldUndo(std::function<void(const QString&)> apply);

  // The stack of the window the field belongs to; none records nothing.
  void setUndoStack(QUndoStack* stack) { m_pUndoStack = stack; }
  QUndoStack* undoStack() const { return m_pUndoStack; }

  void setTextFieldName(const QString& name) { m_nsFieldName = name; }
  // The name of the field's undo steps.
  const QString& undoActionName() const { return m_nsFieldName; }

  // The text before the user's first change.
  void beginEdit(const QString& text);
  bool isEditing() const { return m_bEditing; }
  // Ends the edit; records a step when the text changed. Returns whether it
  // did. Without a begun edit nothing happens.
  bool endEdit(const QString& text);

 private:
  std::function<void(const QString&)> m_apply;
  QUndoStack* m_pUndoStack = nullptr;
  QString m_nsFieldName;
  QString m_nsTextAtStart;
  bool m_bEditing = false;
};

}  // namespace tagwr::app
