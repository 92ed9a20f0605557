/*
 * Records one field edit on a QUndoStack as a command that holds the text before, the text after
 * and the field's apply function. beginEdit and endEdit must bracket each edit. endEdit pushes
 * only when the text differs and a stack is set.
 */
#include "app/controls/text_field_undo.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace tagwr::app {
namespace {

class FieldEditCommand : public QUndoCommand {
 public:
  FieldEditCommand(const QString& name, QString before, QString after,
                   std::function<void(const QString&)> apply)
      : QUndoCommand(name),
        m_before(std::move(before)),
        m_after(std::move(after)),
        m_apply(std::move(apply)) {}

  void undo() override { m_apply(m_before); }
  void redo() override {
    // The first redo comes from the push itself: the field shows the new
    // text already.
    if (m_bPushed) m_apply(m_after);
    // From here on, each redo applies the new text again.
    m_bPushed = true;
  }

 private:
  QString m_before;
  QString m_after;
  std::function<void(const QString&)> m_apply;
  bool m_bPushed = false;
};

}  // namespace

TextFieldUndo::TextFieldUndo(std::function<void(const QString&)> apply)
    : m_apply(std::move(apply)) {}

void TextFieldUndo::beginEdit(const QString& text) {
  m_nsTextAtStart = text;
  m_bEditing = true;
}

bool TextFieldUndo::endEdit(const QString& text) {
  if (!m_bEditing) return false;
  // Cleared before the checks, so an edit that ends unchanged or without a stack is still closed.
  m_bEditing = false;
  if (text == m_nsTextAtStart || m_pUndoStack == nullptr) return false;
  // The stack owns the pushed command; its copy of m_apply keeps working after later edits.
  m_pUndoStack->push(new FieldEditCommand(m_nsFieldName, m_nsTextAtStart, text, m_apply));
  return true;
}

}  // namespace tagwr::app
