/*
 * Decides whether a menu command is offered by switching on the kind of front document. With no
 * document, a fixed list of document commands is turned off. For a group, a different list is off
 * and Update follows the unsaved-changes flag. For a single track, the V1/V2 copy commands need an
 * MP3 that has the source tag, and Update and Undo Last Save follow their flags. Open Group is
 * checked before any of this and is always on.
 */
#include "app/menu_validation.h"

namespace tagwr::app {
namespace {

// Lists the commands that need a file to act on. The default branch returns false, so any command
// not named here, such as Open or Quit, stays enabled with no document.
bool disabledWithoutDocument(MenuCommand command) {
  switch (command) {
    case MenuCommand::kCopyTagData:
    case MenuCommand::kCopyAllTagData:
    case MenuCommand::kPasteTagData:
    case MenuCommand::kRevert:
    case MenuCommand::kShowLyrics:
    case MenuCommand::kShowPicture:
    case MenuCommand::kUpdate:
    case MenuCommand::kAddLyrics:
    case MenuCommand::kClearTagData:
    case MenuCommand::kApplyDefaultTagData:
    case MenuCommand::kLoadTagData:
    case MenuCommand::kSaveTagData:
    case MenuCommand::kSaveAs:
    case MenuCommand::kCopyV1ToV2:
    case MenuCommand::kCopyV2ToV1:
    case MenuCommand::kAddImage:
    // Without a document there is no file whose save could be undone.
    case MenuCommand::kUndoLastSave:
      return true;
    default:
      return false;
  }
}

// Commands that only make sense for one file are turned off for a group. Update is not listed
// because the group decides it from its changed flag.
bool disabledForGroup(MenuCommand command) {
  switch (command) {
    case MenuCommand::kRevert:
    case MenuCommand::kShowLyrics:
    case MenuCommand::kShowPicture:
    case MenuCommand::kAddLyrics:
    case MenuCommand::kLoadTagData:
    case MenuCommand::kSaveTagData:
    case MenuCommand::kSaveAs:
    case MenuCommand::kAlwaysApplyDefaultTagData:
    case MenuCommand::kCopyV1ToV2:
    case MenuCommand::kCopyV2ToV1:
    case MenuCommand::kAddImage:
    case MenuCommand::kExportCsv:
    case MenuCommand::kExportXml:
    case MenuCommand::kUndoLastSave:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool isMenuCommandEnabled(MenuCommand command, const FrontDocumentState& front) {
  if (command == MenuCommand::kOpenGroup) return true;
  switch (front.kind) {
    case DocumentKind::kNone:
      return !disabledWithoutDocument(command);
    case DocumentKind::kGroup:
      // Checked ahead of the list, so a group offers Update only when it has unsaved edits.
      if (command == MenuCommand::kUpdate) return front.changed;
      return !disabledForGroup(command);
    case DocumentKind::kSingleTrack:
      switch (command) {
        case MenuCommand::kCopyV1ToV2:
          // Example: an MP3 with only an ID3v2 tag offers Copy V2 to V1 but not Copy V1 to V2, and
          // a non-MP3 file offers neither.
          return front.isMp3 && front.hasV1;
        case MenuCommand::kCopyV2ToV1:
          return front.isMp3 && front.hasV2;
        case MenuCommand::kUpdate:
          return front.changed;
        case MenuCommand::kUndoLastSave:
          return front.canUndoSave;
        default:
          return true;
      }
  }
  // Reached only by a DocumentKind value outside the three handled cases.
  return true;
}

}  // namespace tagwr::app
