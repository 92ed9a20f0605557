// Every question the desktop application asks goes through Dialogs: alerts
// with their buttons, and the open, save and folder panels. Controllers hold
// a Dialogs& and never create a dialog themselves, so that tests can answer
// every question with a script and read back exactly what was asked.
//
// Threading: a Dialogs object belongs to the main thread. Work on another
// thread that needs an answer hands the question to the main thread (a
// blocking queued call) and waits.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tagwr::app {

// One alert: a title (the bold first line), an informative text and the
// buttons in the order they appear; `defaultButton` is the index of the one
// Return presses. A window-modal alert (a sheet) names its window.
struct Question {
  QString title;
  QString text;
  QStringList buttons{QStringLiteral("OK")};
  int defaultButton = 0;
  QWidget* window = nullptr;
};

// What an open or save panel asks: its title, the folder or file name it
// starts with and the name filters ("Tracks (*.mp3 *.aif)").
struct FilePanel {
  QString title;
  QString start;
  QStringList filters;
  QWidget* window = nullptr;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Shows the alert and returns the index of the button pressed (the last
  // button when the alert is closed without one).
  virtual int ask(const Question& question) = 0;

  // Paths chosen in an open panel; empty when cancelled.
  virtual QStringList openFiles(const FilePanel& panel, bool multiple) = 0;
  // A folder chosen in a folder panel; empty when cancelled.
  virtual QString openFolder(const FilePanel& panel) = 0;
  // The path chosen in a save panel; empty when cancelled.
  virtual QString saveFile(const FilePanel& panel) = 0;

  // An alert with the single button "OK".
  void tell(const QString& title, const QString& text, QWidget* window = nullptr) {
    ask(Question{title, text, {QStringLiteral("OK")}, 0, window});
  }
};

// The real dialogs: QMessageBox and QFileDialog.
class WidgetDialogs : public Dialogs {
 public:
  int ask(const Question& question) override;
  QStringList openFiles(const FilePanel& panel, bool multiple) override;
  QString openFolder(const FilePanel& panel) override;
  QString saveFile(const FilePanel& panel) override;
};

}  // namespace tagwr::app
