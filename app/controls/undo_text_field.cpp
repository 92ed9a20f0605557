/*
 * The UndoComboBox counterpart on a plain line edit. The behaviour is attached to the field
 * itself, and every value setter and getter goes through LatinText on text(). Undo, naming and
 * completion settings are handed to the behaviour's TextFieldUndo and AutoCompleter.
 */
#include "app/controls/undo_text_field.h"

#include "app/controls/latin_text.h"
#include "app/controls/line_edit_behaviour.h"

namespace tagwr::app {

UndoTextField::UndoTextField(QWidget* parent)
    : QLineEdit(parent), m_pBehaviour(new LineEditBehaviour(this)) {
  setObjectName(QStringLiteral("undoTextField"));
  setAccessibleName(QStringLiteral("Text"));
}

void UndoTextField::setUndoStack(QUndoStack* stack) { m_pBehaviour->undo().setUndoStack(stack); }

void UndoTextField::setTextFieldName(const QString& name) {
  m_pBehaviour->undo().setTextFieldName(name);
  // The accessible name follows the field name only while it is empty or still the default "Text".
  if (accessibleName().isEmpty() || accessibleName() == u"Text") setAccessibleName(name);
}

QString UndoTextField::undoActionName() const { return m_pBehaviour->undo().undoActionName(); }

void UndoTextField::setAutoCompleteState(bool on, const QStringList& list) {
  m_pBehaviour->completer().setAutoCompleteState(on, list);
}

void UndoTextField::setISOLatin1StringValue(const char* latin1) {
  // setText fires textChanged but not textEdited, so values set by the program become the start
  // text and record no undo step.
  setText(LatinText::convertToISOLatin1String(latin1));
}

void UndoTextField::setUnicodeStringValue(const char16_t* units) {
  setText(LatinText::convertToUnicodeString(units));
}

void UndoTextField::setUISOStringValue(const void* data, bool asUnicode) {
  setText(LatinText::convertToUISOString(data, asUnicode));
}

void UndoTextField::setTagText(const UnicodeText& value) { setText(LatinText::fromTagText(value)); }

QByteArray UndoTextField::getISOLatin1StringValue() const {
  // Without the Unicode flag, characters above 207 are dropped: "Café" gives the bytes of "Caf".
  return LatinText::createISOLatin1String(text()).bytes;
}

// The UTF-16 units of the text as they are, with no byte-order mark.
std::u16string UndoTextField::getUnicodeStringValue() const { return text().toStdU16String(); }

// True for é (233) too, so such texts are stored as UTF-16 where Unicode is allowed.
bool UndoTextField::isUnicode() const { return LatinText::isStringUnicode(text()); }

void UndoTextField::getTagText(bool allowUnicode, UnicodeText& value) const {
  // With allowUnicode false, characters above 207 are left out of the value; an empty field leaves
  // it absent.
  LatinText::toTagText(text(), allowUnicode, value);
}

}  // namespace tagwr::app
