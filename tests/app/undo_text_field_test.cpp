/*
 * Drives the undo-aware text controls and the completer with synthetic key events sent straight to
 * a widget, so no window has to be shown. press, type and finishEditing build those events. The
 * tests then check four things: a finished edit becomes one undo step named after its field; texts
 * set by the program, or edits that end where they began, record nothing; Latin-1 and Unicode
 * values convert both ways; and completion proposes a list entry with the added part selected.
 */
#include "app/controls/undo_text_field.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QUndoStack>
#include <memory>

#include "app/controls/auto_completer.h"
#include "app/controls/undo_combo_box.h"

namespace tagwr::app {
namespace {

// sendEvent delivers synchronously, so the widget has handled both the press and the release
// before this returns. The text argument carries the character that gets inserted.
void press(QWidget& widget, int key, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&widget, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(&widget, &up);
}

void type(QWidget& widget, const QString& text) {
  // Qt letter key codes match the upper-case character, so typing 'x' sends Qt::Key_X as the key
  // with "x" as its text, and case survives in the inserted text.
  for (QChar c : text) press(widget, c.toUpper().unicode(), QString(c));
}

// Return closes the edit. The tests expect all typing since the last close to become a single undo
// step at this point.
void finishEditing(QWidget& widget) { press(widget, Qt::Key_Return); }

TEST(UndoTextField, AnEditRecordsOneStepNamedByTheField) {
  QUndoStack stack;
  UndoTextField field;
  field.setUndoStack(&stack);
  field.setTextFieldName("Title");
  field.setText("Old");

  // Two separate typing runs before one Return still count as one edit. The step is named by the
  // field name, and QUndoStack's actions prefix it with Undo or Redo.
  type(field, " one");
  type(field, "x");
  finishEditing(field);
  EXPECT_EQ(field.text(), "Old onex");
  ASSERT_EQ(stack.count(), 1);
  EXPECT_EQ(stack.undoText(), "Title");
  // The actions are created without a parent, so the unique_ptrs own and delete them.
  const std::unique_ptr<QAction> undoAction(stack.createUndoAction(nullptr));
  const std::unique_ptr<QAction> redoAction(stack.createRedoAction(nullptr));
  EXPECT_EQ(undoAction->text(), "Undo Title");

  stack.undo();
  EXPECT_EQ(field.text(), "Old");
  EXPECT_EQ(redoAction->text(), "Redo Title");
  stack.redo();
  EXPECT_EQ(field.text(), "Old onex");
  stack.undo();

  // The undone text is where the next edit starts from.
  type(field, "!");
  finishEditing(field);
  // Pushing a new step after an undo discards the pending redo step, so the stack still holds one
  // command.
  EXPECT_EQ(stack.count(), 1) << "the redo step is replaced";
  stack.undo();
  EXPECT_EQ(field.text(), "Old");
}

TEST(UndoTextField, TextsFromTheProgramAndUnchangedEditsRecordNothing) {
  QUndoStack stack;
  UndoTextField field;
  field.setUndoStack(&stack);
  field.setTextFieldName("Artist");
  field.setText("Band");
  // Both setText and setISOLatin1StringValue count as program texts, so pressing Return right
  // after them has no user edit to record.
  field.setISOLatin1StringValue("Other band");
  finishEditing(field);
  EXPECT_EQ(stack.count(), 0);

  type(field, "x");
  // Typing "x" and deleting it again leaves the text unchanged, so this edit is not recorded
  // either.
  press(field, Qt::Key_Backspace);
  finishEditing(field);
  EXPECT_EQ(field.text(), "Other band");
  EXPECT_EQ(stack.count(), 0);
}

TEST(UndoTextField, ReadsAndWritesLatinAndUnicodeTexts) {
  UndoTextField field;
  // The leading U+FEFF byte-order mark is dropped from the shown text. The Latin-1 read-back is
  // compared as exactly five bytes, so any trailing zero bytes are part of the expectation.
  field.setUnicodeStringValue(u"\uFEFFCaf\u00E9");
  EXPECT_EQ(field.text(), QString::fromUtf16(u"Caf\u00E9"));
  EXPECT_TRUE(field.isUnicode());
  EXPECT_EQ(field.getUnicodeStringValue(), u"Caf\u00E9");
  EXPECT_EQ(field.getISOLatin1StringValue(), QByteArray("Caf\0\0", 5));

  // The literal is split so that "\xC7" ends the hex escape; written as one string, the following
  // "a" would be read as another hex digit.
  field.setUISOStringValue(
      "\xC7"
      "a",
      false);
  EXPECT_FALSE(field.isUnicode());
  UnicodeText value;
  // With a non-Unicode value, asking for the tag text fills the narrow form, which must come back
  // byte for byte.
  field.getTagText(true, value);
  ASSERT_NE(value.narrow(), nullptr);
  EXPECT_STREQ(value.narrow(),
               "\xC7"
               "a");
}

TEST(UndoComboBox, EditsOfItsTextAreUndoneByName) {
  QUndoStack stack;
  UndoComboBox combo;
  combo.addItems({"Blues", "Rock"});
  combo.setUndoStack(&stack);
  combo.setTextFieldName("Genre");
  combo.setEditText("Blues");

  // Typing goes to the combo's line edit, where the undo recording happens. The count check below
  // shows that typed texts are not added as items.
  type(*combo.lineEdit(), "y");
  finishEditing(*combo.lineEdit());
  EXPECT_EQ(combo.currentText(), "Bluesy");
  ASSERT_EQ(stack.count(), 1);
  EXPECT_EQ(stack.undoText(), "Genre");
  stack.undo();
  EXPECT_EQ(combo.currentText(), "Blues");
  EXPECT_EQ(combo.count(), 2) << "typed texts are not added to the choices";
}

// A proposal is the first entry, in list order, that begins with the typed text, matched with
// case. For "R" that is "Rock" ahead of "Rockabilly", and the selection covers the added "ock"
// (start 1, length 3).
TEST(AutoCompleter, ProposesTheFirstEntryBeginningWithTheTypedText) {
  AutoCompleter completer;
  completer.setAutoCompleteState(true, {"Rock", "Rockabilly", "rap", "Rap"});
  std::optional<Completion> completion = completer.completeWithList("R", false);
  ASSERT_TRUE(completion);
  EXPECT_EQ(completion->text, "Rock");
  EXPECT_EQ(completion->selectionStart, 1);
  EXPECT_EQ(completion->selectionLength, 3);

  completion = completer.completeWithList("Ra", false);
  ASSERT_TRUE(completion) << "exact case: \"rap\" is passed over";
  EXPECT_EQ(completion->text, "Rap");

  // A deletion never completes, and neither does a text that is not longer than the one completed
  // last. After "Ra", a plain "R" is refused, while "Ro" is accepted.
  EXPECT_FALSE(completer.completeWithList("R", true)) << "a delete never completes";
  EXPECT_FALSE(completer.completeWithList("R", false)) << "no longer than last time";
  EXPECT_TRUE(completer.completeWithList("Ro", false));
  EXPECT_FALSE(completer.completeWithList("Rox", false)) << "no entry begins so";
  EXPECT_FALSE(completer.completeWithList("", false));

  // With completion switched off, even a matching prefix gets no proposal.
  completer.setAutoCompleteState(false, {"Rock"});
  EXPECT_FALSE(completer.completeWithList("Roc", false));
}

// Each typed character replaces the selected proposal and completes again: "R" gives "Rock", then
// "Re" gives "Reggae". Delete removes only the selected added part.
TEST(UndoTextField, CompletesWhileTypingWithTheAddedPartSelected) {
  UndoTextField field;
  field.setAutoCompleteState(true, {"Rock", "Reggae"});
  type(field, "R");
  EXPECT_EQ(field.text(), "Rock");
  EXPECT_EQ(field.selectedText(), "ock");
  type(field, "e");  // replaces the selection
  EXPECT_EQ(field.text(), "Reggae");
  EXPECT_EQ(field.selectedText(), "ggae");
  press(field, Qt::Key_Delete);  // removes the proposal
  EXPECT_EQ(field.text(), "Re");
}

}  // namespace
}  // namespace tagwr::app
