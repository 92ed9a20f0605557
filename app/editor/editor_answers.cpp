/*
 * Each question a track update asks is answered with an alert through Dialogs, whose button 0 is
 * "Yes". The yes/no answers become true or false, or the read-only choice. The failed V2
 * verification only tells the user and returns false, with the editor's window hidden around the
 * alert when a showWindow_ callback was given.
 */
#include "app/editor/editor_answers.h"

#include "app/dialogs.h"

namespace tagwr::app {
namespace {

const QStringList kYesNo{QStringLiteral("Yes"), QStringLiteral("No")};

}  // namespace

bool EditorAnswers::continueDespiteFieldLoss(const ID3Tag&, const char* field) {
  return dialogs_.ask(Question{
             QStringLiteral("Updating this track will result in the loss of the tag field '%1'")
                 .arg(QString::fromLatin1(field)),
             QStringLiteral("Do you want to continue?"), kYesNo, 0}) == 0;
}

ReadOnlyAnswer EditorAnswers::readOnlyTrack(const ID3Tag&) {
  const int answer = dialogs_.ask(
      Question{QStringLiteral("Updating a read only or locked file"),
               QStringLiteral("Do you want to continue and overwrite the file?"), kYesNo, 0});
  // Any answer other than button 0 ("Yes") skips the track instead of making the file writable.
  return answer == 0 ? ReadOnlyAnswer::kMakeWritable : ReadOnlyAnswer::kSkipTrack;
}

bool EditorAnswers::acceptFailedV1Verification(const ID3Tag&) {
  return dialogs_.ask(Question{
             QStringLiteral("Verification of the updated V1 tag failed"),
             QStringLiteral("Please reload the track and check that the details are correct (see "
                            "tagwr.log for more details). Would you like to continue?"),
             kYesNo, 0}) == 0;
}

bool EditorAnswers::acceptFailedV2Verification(const ID3Tag&) {
  if (showWindow_) showWindow_(false);
  dialogs_.tell(QStringLiteral("Verification of the updated V2 tag failed"),
                QStringLiteral("Please reload the track and check that the details are correct "
                               "(see tagwr.log for more details)."));
  if (showWindow_) showWindow_(true);
  return false;
}

// This question is never put to the user: the update always goes on without the expected V2
// change.
bool EditorAnswers::continueWithoutExpectedV2Change(const ID3Tag&) { return true; }

}  // namespace tagwr::app
