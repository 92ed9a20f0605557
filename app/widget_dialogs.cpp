/*
 * Carries out the Dialogs questions and file panels with Qt widgets. Each call blocks until the
 * user answers.
 */
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/dialogs.h"

namespace tagwr::app {

int WidgetDialogs::ask(const Question& question) {
  QMessageBox box(question.window);
  box.setObjectName(QStringLiteral("alert"));
  box.setText(question.title);
  box.setInformativeText(question.text);
  // A parent window makes the alert window-modal, so it blocks only that window.
  if (question.window != nullptr) box.setWindowModality(Qt::WindowModal);
  QList<QAbstractButton*> buttons;
  for (int i = 0; i < question.buttons.size(); ++i) {
    // The list records the buttons in the given order so that the clicked one maps back to its
    // index.
    QPushButton* button = box.addButton(question.buttons[i], QMessageBox::ActionRole);
    button->setObjectName(QStringLiteral("alertButton%1").arg(i));
    buttons.append(button);
    if (i == question.defaultButton) box.setDefaultButton(button);
  }
  box.exec();
  const int index = buttons.indexOf(box.clickedButton());
  // A box closed without a click on one of these buttons answers as the last button, which is
  // Cancel for Save, Don't save, Cancel. An empty button list gives -1.
  return index >= 0 ? index : static_cast<int>(question.buttons.size()) - 1;
}

QStringList WidgetDialogs::openFiles(const FilePanel& panel, bool multiple) {
  const QString filter = panel.filters.join(QStringLiteral(";;"));
  if (multiple) return QFileDialog::getOpenFileNames(panel.window, panel.title, panel.start, filter);
  const QString file = QFileDialog::getOpenFileName(panel.window, panel.title, panel.start, filter);
  // An empty name means the panel was cancelled, and it becomes an empty list rather than a list
  // holding an empty string.
  return file.isEmpty() ? QStringList{} : QStringList{file};
}

QString WidgetDialogs::openFolder(const FilePanel& panel) {
  return QFileDialog::getExistingDirectory(panel.window, panel.title, panel.start);
}

QString WidgetDialogs::saveFile(const FilePanel& panel) {
  return QFileDialog::getSaveFileName(panel.window, panel.title, panel.start,
                                      panel.filters.join(QStringLiteral(";;")));
}

}  // namespace tagwr::app
