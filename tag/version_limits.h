// What a tag of one ID3v2 version can hold. Release time (TDRL), record time
// (TDRC), produced notice (TPRO) and mood (TMOO) exist only from version 2.4
// on, so a version 2.3 tag leaves them out. A front end that lets the user
// choose version 2.3 asks here which of the track's fields that choice
// loses and shows the messages; the save's verification compares only what
// the chosen version stores.
#pragma once

#include <string>
#include <vector>

#include "tag/field_ids.h"

namespace tagwr {

struct TagData;

// True when a tag of `version` (3 or 4; later versions as 4) has a frame for
// `field`.
bool versionStoresField(FieldId field, int version);

// The fields `data` holds that a tag of `version` does not store, in field
// order; empty for version 4 and later.
std::vector<FieldId> fieldsNotStored(const TagData& data, int version);

// One line for the user per field of fieldsNotStored: "The field '%s' is not
// stored in version 2.%d tags" with the field's display name and `version`.
std::vector<std::string> notStoredMessages(const TagData& data, int version);

}  // namespace tagwr
