// Which menu commands the application offers for the document in front.
// The rules are a pure function of a small description of that document, so
// that they can be checked case by case without a window; the menus apply
// them whenever they open and whenever the front document changes, which
// keeps the shortcuts in step with the items.
#pragma once

namespace tagwr::app {

// Every command of the menu bar.
enum class MenuCommand {
  kOpen,
  kOpenGroup,
  kUpdate,  // save
  kSaveAs,
  kRevert,
  kUndoLastSave,
  kLoadTagData,
  kSaveTagData,
  kExportCsv,
  kExportXml,
  kShowLog,
  kQuit,
  kCopyTagData,
  kCopyAllTagData,
  kPasteTagData,
  kClearTagData,
  kPreferences,
  kCopyV1ToV2,
  kCopyV2ToV1,
  kAddLyrics,
  kAddImage,
  kShowLyrics,
  kShowPicture,
  kApplyDefaultTagData,
  kAlwaysApplyDefaultTagData,
  kDefaultsSet,  // any item of the defaults-set submenu
  kHide,
  kHelp,
  kHomePage,
  kNewFeatures,
  kCheckForUpdates,
  kAbout,
};

enum class DocumentKind { kNone, kSingleTrack, kGroup };

// What the rules need to know about the front document.
struct FrontDocumentState {
  DocumentKind kind = DocumentKind::kNone;
  bool changed = false;      // unsaved changes
  bool isMp3 = false;        // single track: the file's name ends in ".mp3"
  bool hasV1 = false;        // single track: the track has an ID3v1 tag
  bool hasV2 = false;        // single track: the track has an ID3v2 tag
  bool canUndoSave = false;  // single track: the journal holds a save to undo
};

// True when `command` is offered for `front`.
bool isMenuCommandEnabled(MenuCommand command, const FrontDocumentState& front);

}  // namespace tagwr::app
