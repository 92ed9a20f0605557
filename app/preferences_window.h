// The preferences window: tabs of controls that mirror PreferencesController's
// values. It only copies a PreferencesForm to and from its widgets and
// forwards the buttons; the values are saved when the window closes.
// Every widget has an objectName so that tests find it.
//
// Threading: main thread only.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QMap>
#include <QPointer>

#include "app/preferences_form.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableView;
class QWidget;

namespace tagwr::app {

class DragImageView;
class GenreTableModel;
class PreferencesController;
class UserGenreTableModel;

class PreferencesWindow : public QDialog {
  Q_OBJECT

 public:
  explicit PreferencesWindow(PreferencesController& controller, QWidget* parent = nullptr);
  ~PreferencesWindow() override;

  // The application's one preferences window, made on first use, filled
  // from the store and brought to the front. Shows the alert "Prefernces
  // failed" when the values cannot be read.
  static PreferencesWindow* showWindow(PreferencesController& controller);

  // Fills every control from the store; false when that failed (logged).
  bool loadPreferences();
  // The values the controls show.
  PreferencesForm form() const;

  // Closing the window saves its values.
  void done(int result) override;

 private:
  void buildWindow();
  QWidget* buildGeneralTab();
  QWidget* buildSavingTab();
  QWidget* buildDefaultsTab();
  QWidget* buildGenresTab();
  QWidget* buildFileNamesTab();
  QCheckBox* checkBox(const char* key);
  QCheckBox* newCheckBox(const QString& objectName, const QString& label);

  void showForm(const PreferencesForm& form);
  void showDefaults(const DefaultsSet& set);
  DefaultsSet shownDefaults() const;
  // Stored and loaded pictures were checked when they were added; they go
  // into the holder as they are.
  void showDefaultPicture(const QByteArray& bytes);
  void updateEnabling();

  void chooseDefaultsSet(int index);
  void loadDefaultsFromTrack();
  void addDefaultPicture();
  void chooseDefaultPath();
  void resetPreferences();
  void toggleSelectedGenres();
  void addUserGenre();
  void removeSelectedUserGenres();
  void selectUserGenreRows(const QList<int>& rows);
  bool eventFilter(QObject* watched, QEvent* event) override;

  PreferencesController& m_controller;
  GenreTableModel* m_pGenreModel = nullptr;
  UserGenreTableModel* m_pUserGenreModel = nullptr;
  bool m_bLoading = false;
  int m_nDefaultsIndex = 0;

  QMap<QString, QCheckBox*> mCheckBoxes;  // by key
  QCheckBox* mKeepValidFieldsCheckBox = nullptr;
  QCheckBox* mGroupKeepValidFieldsCheckBox = nullptr;
  QComboBox* mVersionPopUpButton = nullptr;

  QComboBox* mDefaultsSetPopUpButton = nullptr;
  QCheckBox* mUseDefaultCheckBoxes[kDefaultTextFieldCount] = {};
  QWidget* mDefaultValueFields[kDefaultTextFieldCount] = {};
  QPlainTextEdit* mDefaultCommentTextView = nullptr;
  QComboBox* mDefaultGenreComboBox = nullptr;
  QCheckBox* mUseDefaultCompilationCheckBox = nullptr;
  QCheckBox* mDefaultCompilationCheckBox = nullptr;
  QCheckBox* mUseDefaultPictureCheckBox = nullptr;
  DragImageView* mDefaultPictureImageView = nullptr;
  QCheckBox* mReplaceWithDefaultImageCheckBox = nullptr;
  QCheckBox* mApplyDefaultsToV1CheckBox = nullptr;
  QCheckBox* mRemoveAllDataCheckBox = nullptr;
  QCheckBox* mKeepImagesCheckBox = nullptr;
  QCheckBox* mUseFileNameCheckBox = nullptr;
  QCheckBox* mShowDefaultsButtonCheckBox = nullptr;

  QTableView* mGenreTableView = nullptr;
  QTableView* mUserGenreTableView = nullptr;
  QCheckBox* mReplaceV2GenreListCheckBox = nullptr;

  QRadioButton* mFromFileNameFixedRadio = nullptr;
  QRadioButton* mFromFileNameCustomRadio = nullptr;
  QLineEdit* mFromFileNameFormatTextField = nullptr;
  QRadioButton* mToFileNameFixedRadio = nullptr;
  QRadioButton* mToFileNameCustomRadio = nullptr;
  QLineEdit* mToFileNameFormatTextField = nullptr;
  QRadioButton* mEditorStyleRadios[3] = {};
  QCheckBox* mShowUserTabCheckBox = nullptr;
  QLineEdit* mDefaultPathTextField = nullptr;
};

}  // namespace tagwr::app
