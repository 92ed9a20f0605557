// TagController is the base of the two editors, the single-track editor
// (ID3TagController) and the group editor (MultipleTagController). It holds
// what both share and nothing that needs a window, so that either editor
// can be driven and tested headless:
//
//  - the document state: the current track's path (`fileName`), its index
//    (`tagPos`), the number of tracks shown in the "%d of %d" counter
//    (`trackCount`), whether there are unsaved changes (`isChanged`) and
//    whether this is the one shared window that collects tracks when "Edit
//    in multiple windows" is off (`isSingleEditWindow`);
//  - the save-before-close question ("Do you want to save changes?" with
//    "Save", "Don't save", "Cancel"), asked through the editor's Dialogs;
//  - the progress panel: a text and a bar, shown, changed and hidden
//    through showProgress/setProgress/hideProgress. The controller keeps the
//    state (ProgressPanel) and announces every change with progressChanged;
//    a window draws the panel from it, a test reads it back;
//  - the operations every editor must provide, declared pure virtual
//    (initialise, updateTag, loadTag, revert, addFile, closeTrack,
//    nextTrack, previousTrack, addPicture, updateTagData,
//    setTagFromPosition). An editor that has no use for one (the group
//    editor has no current track to step from) implements it as doing
//    nothing and says so.
//
// Because the operations are pure virtual the base cannot be created on its
// own and a subclass cannot forget one: the compiler refuses both, which
// takes the place of a run-time "abstract class" error.
//
// Threading: main thread only. Subclasses that run work elsewhere hand every
// change of this state back to the main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

namespace tagwr {
class ID3Tag;
}

class QWidget;

namespace tagwr::app {

class Dialogs;
class PreferencesController;

// Called when a save question or an update ends: true "go on", false "stop".
// Quitting chains the documents' questions through it.
using Continuation = std::function<void(bool goOn)>;

// What the progress panel shows. `maximum` 0 is an indeterminate (busy) bar.
struct ProgressPanel {
  bool visible = false;
  QString text;
  int value = 0;
  int maximum = 0;
  bool animating = false;
};

// What loadTag is asked to do.
struct LoadOptions {
  bool showError = true;     // alert "Open failed" when the track cannot be read
  bool getTrackInfo = true;  // scan the whole audio stream for the track information
};

class TagController : public QObject {
  Q_OBJECT

 public:
  // The answers to the save-before-close question.
  enum class SaveAnswer { kSave, kDontSave, kCancel };

  TagController(Dialogs& dialogs, PreferencesController& preferences, QObject* parent = nullptr);
  ~TagController() override;
  TagController(const TagController&) = delete;
  TagController& operator=(const TagController&) = delete;

  // ---- Document state ------------------------------------------------------
  const QString& fileName() const { return fileName_; }
  int tagPos() const { return tagPos_; }
  int trackCount() const { return trackCount_; }
  bool isChanged() const { return changed_; }
  bool isSingleEditWindow() const { return singleEditWindow_; }
  void setSingleEditWindow(bool single) { singleEditWindow_ = single; }
  // "%d of %d" (position + 1, count); empty when one track or none is held.
  QString positionText() const;

  // ---- Questions -----------------------------------------------------------
  // "Do you want to save changes?" / "If you do not save, your changes will
  // be lost." with "Save" (default), "Don't save" and "Cancel", as a sheet
  // on `window` when one is given.
  SaveAnswer askToSaveChanges(QWidget* window = nullptr);

  // ---- Progress panel ------------------------------------------------------
  const ProgressPanel& progress() const { return progress_; }
  // Shows the panel with `text`; `maximum` 0 makes the bar indeterminate.
  void showProgress(const QString& text, int maximum = 0);
  void setProgress(const QString& text, int value, int maximum);
  void setProgressText(const QString& text);
  void hideProgress();

  // ---- What every editor provides -------------------------------------------
  // Sets the window up for the tracks held (called once, after the first load).
  virtual void initialise() = 0;
  // Saves the changes (the save command). Returns false when nothing was
  // started because the editor cannot save now.
  virtual bool updateTag() = 0;
  // Loads `path` into `track` with the editor's switches; false on failure
  // (alerted when `options.showError`).
  virtual bool loadTag(ID3Tag& track, const QString& path, const LoadOptions& options) = 0;
  // Drops the edits and reads the track(s) again from the file(s).
  virtual void revert() = 0;
  // Adds a file to this window; false when it could not be added.
  virtual bool addFile(const QString& path) = 0;
  virtual void closeTrack() = 0;
  virtual void nextTrack() = 0;
  virtual void previousTrack() = 0;
  // Adds picture file bytes (already checked to be a picture) to the tag
  // shown; `forceAppend` puts it at the end whatever "Add picture to end" says.
  virtual bool addPicture(const QByteArray& data, bool forceAppend) = 0;
  // Copies the window's values into `track`.
  virtual void updateTagData(ID3Tag& track) = 0;
  // Makes the track at `position` the current one and shows it.
  virtual void setTagFromPosition(int position) = 0;
  // The question before the document goes away (quitting): "Save" saves and
  // goes on once the save has succeeded, "Don't save" closes the window and
  // goes on, "Cancel" stops. An unchanged document goes on without asking.
  // `continuation` may be empty.
  virtual void askToUpdate(Continuation continuation) = 0;
  // The preferences were saved: an editor that shows something they shape
  // takes it up again. Nothing by default.
  virtual void preferencesChanged() {}

 signals:
  void changedStateChanged(bool changed);
  void progressChanged(const tagwr::app::ProgressPanel& panel);
  void positionChanged(int position, int count);
  // The editor asks its window to close (after "Don't save", after an update
  // with "Close window after update").
  void closeRequested();

 protected:
  Dialogs& dialogs() const { return dialogs_; }
  PreferencesController& preferences() const { return preferences_; }

  void setFileName(const QString& path) { fileName_ = path; }
  // Sets position and count together and announces them.
  void setPosition(int position, int count);
  // Marks the document changed or clean; announced only when it flips.
  void setChanged(bool changed);

 private:
  Dialogs& dialogs_;
  PreferencesController& preferences_;
  QString fileName_;
  int tagPos_ = 0;
  int trackCount_ = 0;
  bool changed_ = false;
  bool singleEditWindow_ = false;
  ProgressPanel progress_;
};

}  // namespace tagwr::app
