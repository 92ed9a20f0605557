/*
 * Hands undo, naming and completion settings to a LineEditBehaviour on the combo box's line edit.
 * The edit text is read and written through LatinText. The box is made editable before the
 * behaviour is created, because lineEdit() only exists for an editable combo box.
 */
#include "app/controls/undo_combo_box.h"

#include <QLineEdit>

#include "app/controls/latin_text.h"
#include "app/controls/line_edit_behaviour.h"

namespace tagwr::app {

UndoComboBox::UndoComboBox(QWidget* parent) : QComboBox(parent), m_pBehaviour(nullptr) {
  setObjectName(QStringLiteral("undoComboBox"));
  setAccessibleName(QStringLiteral("Text"));
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  // The behaviour's parent is the line edit, so it is deleted with it and never here.
  m_pBehaviour = new LineEditBehaviour(lineEdit());
}

void UndoComboBox::setUndoStack(QUndoStack* stack) { m_pBehaviour->undo().setUndoStack(stack); }

void UndoComboBox::setTextFieldName(const QString& name) {
  m_pBehaviour->undo().setTextFieldName(name);
  // The accessible name follows the field name only while it is empty or still the default "Text";
  // any other name is kept.
  if (accessibleName().isEmpty() || accessibleName() == u"Text") setAccessibleName(name);
}

QString UndoComboBox::undoActionName() const { return m_pBehaviour->undo().undoActionName(); }

void UndoComboBox::setAutoCompleteState(bool on, const QStringList& list) {
  m_pBehaviour->completer().setAutoCompleteState(on, list);
}

void UndoComboBox::setISOLatin1StringValue(const char* latin1) {
  // Text set this way fires no textEdited, so it starts no undo edit and becomes the text before
  // the next user change.
  setEditText(LatinText::convertToISOLatin1String(latin1));
}

void UndoComboBox::setUnicodeStringValue(const char16_t* units) {
  setEditText(LatinText::convertToUnicodeString(units));
}

void UndoComboBox::setUISOStringValue(const void* data, bool asUnicode) {
  setEditText(LatinText::convertToUISOString(data, asUnicode));
}

void UndoComboBox::setTagText(const UnicodeText& value) {
  setEditText(LatinText::fromTagText(value));
}

QByteArray UndoComboBox::getISOLatin1StringValue() const {
  // Characters above 207 are dropped here: "Café" gives the bytes of "Caf", since é is 233.
  return LatinText::createISOLatin1String(currentText()).bytes;
}

std::u16string UndoComboBox::getUnicodeStringValue() const {
  return currentText().toStdU16String();
}

// True for é (233) as well, not only for characters Latin-1 cannot hold.
bool UndoComboBox::isUnicode() const { return LatinText::isStringUnicode(currentText()); }

void UndoComboBox::getTagText(bool allowUnicode, UnicodeText& value) const {
  // An empty edit text leaves the value absent.
  LatinText::toTagText(currentText(), allowUnicode, value);
}

}  // namespace tagwr::app
