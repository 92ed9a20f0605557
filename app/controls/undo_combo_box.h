// An editable combo box of the editors (the V2 genre): the same undo steps,
// completion and Latin-1/Unicode access as UndoTextField, on its edit text.
// Qt's own completion and insertion of typed entries are off, so the list
// of choices only changes when the program sets it.
#pragma once

#include <QByteArray>
#include <QComboBox>
#include <QStringList>
#include <string>

#include "support/unicode_text.h"

class QUndoStack;

namespace tagwr::app {

class LineEditBehaviour;

class UndoComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit UndoComboBox(QWidget* parent = nullptr);

  void setUndoStack(QUndoStack* stack);
  void setTextFieldName(const QString& name);
  QString undoActionName() const;
  void setAutoCompleteState(bool on, const QStringList& list);

  void setISOLatin1StringValue(const char* latin1);
  void setUnicodeStringValue(const char16_t* units);
  void setUISOStringValue(const void* data, bool asUnicode);
  void setTagText(const UnicodeText& value);

  QByteArray getISOLatin1StringValue() const;
  std::u16string getUnicodeStringValue() const;
  bool isUnicode() const;
  void getTagText(bool allowUnicode, UnicodeText& value) const;

 private:
  LineEditBehaviour* m_pBehaviour;  // child of the line edit
};

}  // namespace tagwr::app
