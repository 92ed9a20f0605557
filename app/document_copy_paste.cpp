// Copy and paste of tag data between documents. The copy is an engine
// object of its own (m_pCopiedTag), so it survives the document it came
// from; a single track's copy also takes what is typed in its fields.
#include "app/document_controller.h"
#include "app/editor/id3_tag_controller.h"
#include "app/group_fields.h"
#include "app/multiple_tag_controller.h"
#include "app/preferences_controller.h"
#include "tag/id3_tag.h"

namespace tagwr::app {

void DocumentController::copyTagData(bool all) {
  const OpenDocument* top = getTopDocument();
  if (top == nullptr) return;
  std::unique_ptr<ID3Tag> copy;
  if (top->single != nullptr) {
    const ID3Tag* track = top->single->currentTrack();
    if (track == nullptr) return;
    copy = track->importedCopy();
    top->single->updateTagData(*copy);
  } else if (top->group != nullptr) {
    // What the group's fields show is what all its tracks share; every
    // field counts, whether its change box is ticked or not.
    GroupFields fields = top->group->fields();
    fields.setAllChangeBoxes(true);
    fields.changePicture = !fields.picture.isEmpty();
    copy = std::make_unique<ID3Tag>();
    copy->v1data.enabled = true;
    copy->tagdata.enabled = true;
    applyV1Fields(fields, *copy);
    applyV2Fields(fields, *copy, {preferences_.allowUnicode(), false});
    copy->v1data.enabled = fields.v1Present;
    copy->tagdata.enabled = fields.v2Present;
  }
  if (copy == nullptr) return;
  m_pCopiedTag = std::move(copy);
  m_bPasteAllTagData = all;
}

void DocumentController::pasteTagData() {
  const OpenDocument* top = getTopDocument();
  if (top == nullptr || m_pCopiedTag == nullptr) return;
  if (top->single != nullptr) {
    top->single->pasteTagData(*m_pCopiedTag, m_bPasteAllTagData);
  } else if (top->group != nullptr) {
    top->group->pasteFields(sharedFields({m_pCopiedTag.get()}));
  }
}

}  // namespace tagwr::app
