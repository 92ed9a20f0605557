// A Dialogs that answers from a script and records every question, so a test
// can assert the exact title, text and buttons of each alert it caused.
#pragma once

#include <deque>
#include <vector>

#include "app/dialogs.h"

namespace tagwr::app::testing {

class ScriptedDialogs : public Dialogs {
 public:
  // The next alert is answered with the button of this text (the test fails
  // loudly at the alert when that button is not offered).
  void answerNext(const QString& button) { answers_.push_back(button); }
  void chooseNextFiles(const QStringList& paths) { files_.push_back(paths); }

  int ask(const Question& question) override {
    asked.push_back(question);
    if (answers_.empty()) return question.defaultButton;
    const QString answer = answers_.front();
    answers_.pop_front();
    const int index = static_cast<int>(question.buttons.indexOf(answer));
    unexpected += index < 0 ? 1 : 0;
    return index < 0 ? question.defaultButton : index;
  }
  QStringList openFiles(const FilePanel& panel, bool) override { return nextFiles(panel); }
  QString openFolder(const FilePanel& panel) override { return nextFiles(panel).value(0); }
  QString saveFile(const FilePanel& panel) override { return nextFiles(panel).value(0); }

  std::vector<Question> asked;      // every alert, in order
  std::vector<FilePanel> panels;    // every panel, in order
  int unexpected = 0;               // scripted answers that were not offered

 private:
  QStringList nextFiles(const FilePanel& panel) {
    panels.push_back(panel);
    if (files_.empty()) return {};
    QStringList paths = files_.front();
    files_.pop_front();
    return paths;
  }
  std::deque<QString> answers_;
  std::deque<QStringList> files_;
};

}  // namespace tagwr::app::testing
