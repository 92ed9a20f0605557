// Readers for the ID3v2 frames that carry more than one text: comments and
// lyrics, user texts and URLs, pictures, unique file identifiers, the
// popularimeter, and the genre text with its "(n)" references. Each reads
// one frame's data (see FrameData) and stores what it accepts; a frame whose
// layout does not hold up is skipped without touching the model.
#pragma once

#include "support/unicode_text.h"
#include "tag/id3v2_read_text.h"
#include "tag/tag_data.h"

namespace tagwr {

// Where a COMM or USLT frame goes: its text, its language (three
// characters and a zero byte) and its descriptor.
struct CommentFields {
  UnicodeText& text;
  char (&language)[4];
  UnicodeText& description;
};

// COMM or USLT: encoding byte, 3-byte language, descriptor and its
// terminator, then the text, which is stored in `fields.text` with
// conversion T; the descriptor (conversion T) and the language (when it is
// three printable characters, else "") are kept beside it.
// The frame is skipped when the descriptor has no terminator or, for UTF-16
// with a byte-order mark (encoding 1), when the text has neither a mark nor
// a single-byte character in little-endian order. With `isComment`, a
// descriptor beginning with "iTun" (player data such as iTunNORM) skips the
// frame too.
void readCommentFrame(const CommentFields& fields, const FrameData& frame, bool isComment,
                      bool allowUnicode);

// TXXX: encoding byte, descriptor and terminator, value. Appends a
// UserTextEntry (both texts with conversion T) unless both are empty.
void readUserTextFrame(TagData& tagdata, const FrameData& frame, bool allowUnicode);

// WXXX: encoding byte, descriptor and terminator, then the URL in
// ISO-8859-1, stored in `url` (left alone when it is empty).
void readUserUrlFrame(OwnedText& url, const FrameData& frame);

// APIC (MIME type) or PIC (3-character format, `shortForm`): appends the
// image to `tagdata.picdata` when its MIME type and first bytes agree on one
// of the formats "jpeg", "tiff", "png", "gif" or "bmp". Logs "Invalid
// picture MIME %s" for an empty MIME type. The picture type and the
// description (conversion T) are kept with the image.
void readPictureFrame(TagData& tagdata, const FrameData& frame, bool shortForm, bool allowUnicode);

// UFID: owner up to the first zero byte, then at most 64 bytes of data.
void readUniqueIdFrame(UniqueFileID& uniqueid, const FrameData& frame);

// POPM: e-mail address up to the first zero byte, the rating byte, then the
// play counter when the frame has one (kept as decimal text).
void readPopularityFrame(PopularityData& popularity, const FrameData& frame);

// TCON text into `genre`: "(RX)" and "(CR)" name Remix and Cover, "(n)" with
// n from 0 to 125 names a standard or extended genre; any other text that
// begins with "(" keeps what follows its first ")", and a text that does not
// begin with "(" is kept whole with conversion T.
void readGenreText(UnicodeText& genre, const FrameText& text, bool allowUnicode);

}  // namespace tagwr
