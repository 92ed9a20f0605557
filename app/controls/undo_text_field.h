// A one-line text field of the editors: undo steps named by the field,
// completion from a list of earlier entries, and the field's text read and
// written as ISO Latin-1 or Unicode tag text (see LatinText).
#pragma once

#include <QByteArray>
#include <QLineEdit>
#include <QStringList>
#include <string>

#include "support/unicode_text.h"

class QUndoStack;

namespace tagwr::app {

class LineEditBehaviour;

class UndoTextField : public QLineEdit {
  Q_OBJECT

 public:
  explicit UndoTextField(QWidget* parent = nullptr);

  // The window's undo stack; without one no steps are recorded.
  void setUndoStack(QUndoStack* stack);
  // Names the undo steps and, unless one is set, the accessible name.
  void setTextFieldName(const QString& name);
  QString undoActionName() const;
  void setAutoCompleteState(bool on, const QStringList& list);

  // Texts put in by the program; none of them is an undoable edit.
  void setISOLatin1StringValue(const char* latin1);
  void setUnicodeStringValue(const char16_t* units);
  void setUISOStringValue(const void* data, bool asUnicode);
  void setTagText(const UnicodeText& value);

  // The text as Latin-1 bytes ending in two zero bytes (characters above
  // 207 dropped) and as UTF-16.
  QByteArray getISOLatin1StringValue() const;
  std::u16string getUnicodeStringValue() const;
  // True when the text needs Unicode (a character above 207).
  bool isUnicode() const;
  // The text as a tag text: Unicode only where needed and allowed.
  void getTagText(bool allowUnicode, UnicodeText& value) const;

 private:
  LineEditBehaviour* m_pBehaviour;  // child object
};

}  // namespace tagwr::app
