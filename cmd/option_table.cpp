/*
 * Defines the table of command-line options. Each row gives an option's name, its usage group, its
 * argument words and help text, a take function that reads the option's value through an
 * OptionScanner into ToolOptions, and an optional erase function that resets that value. Small
 * templates take a pointer to a ToolOptions member, so one template body serves every plain text
 * field. A take function returns false when it did not take the argument, which leaves the
 * argument to the scanner's later rules; the single-letter ID3v1 text rows always return true.
 * optionTable exposes the rows in declaration order, and groupHeading supplies the title for each
 * group.
 */
#include "cmd/option_table.h"

#include "cmd/comment_escape.h"
#include "cmd/option_scanner.h"

namespace tagwr {
namespace {

// Most options take one text into one member of ToolOptions, and their
// delete form empties it.
template <auto kSlot>
bool takeText(OptionScanner& s) {
  // `s.options().*kSlot` applies the member pointer to the scanner's options, so
  // takeText<&ToolOptions::title> writes title. The scanner's result passes straight through,
  // where false means the value was refused and nothing was consumed.
  return s.takeText(s.options().*kSlot);
}
// The single-letter ID3v1 form: a refused value is ignored, not read again.
template <auto kSlot>
bool takeTextIgnoringRefusal(OptionScanner& s) {
  // The result is dropped. Returning true tells the scan that the option was handled, so it never
  // falls through to the later rules, and a refused value is left unconsumed.
  s.takeText(s.options().*kSlot);
  return true;
}
template <auto kSlot>
void emptyText(ToolOptions& o) {
  // Takes ToolOptions directly rather than the scanner, because the delete form reads no argument.
  // It stores an empty text in the member that kSlot names.
  o.*kSlot = "";
}
// A text read from the file the option names (UTF-8 or UTF-16).
template <auto kSlot, TextFileKind kKind>
bool takeTextFile(OptionScanner& s) {
  // A local slot that receives only the file name; the slot chosen by kSlot receives the text read
  // from that file.
  OptionalText path;
  // When the file name is refused or missing, the row returns false and neither slot changes.
  if (!s.takeFile(path)) return false;
  // This runs only after takeFile succeeded, so path holds the name. If reading fails,
  // readTextFileInto prints why and leaves the slot as it was, yet the row returns true because
  // the file name was already consumed.
  s.readTextFileInto(s.options().*kSlot, *path, kKind);
  return true;
}

// Argument words: "utext" marks a value that may be UTF-8 and is stored as
// Unicode where needed, "text" one that is stored as it is given. The
// single-letter ID3v1 options never fall through to the later rules of the
// scan: they ignore themselves when their value is refused.
constexpr OptionRow kOptions[] = {
    {.name = "tr",
     .group = OptionGroup::kVersion2,
     .arguments = "number",
     .usage = "Set the track number",
     .take =
         [](OptionScanner& s) { return s.takeNumber(s.options().track, MissingNumber::kNotTaken); },
     .erase = [](ToolOptions& o) { o.track = 0; }},
    {.name = "ts",
     .group = OptionGroup::kVersion2,
     .arguments = "number",
     .usage = "Set the number of tracks",
     .take =
         [](OptionScanner& s) {
           // Both -tr and -ts use kNotTaken. When the value is missing or starts like an option,
           // the row returns false and the argument goes on to the later rules.
           return s.takeNumber(s.options().trackCount, MissingNumber::kNotTaken);
         },
     .erase = [](ToolOptions& o) { o.trackCount = 0; }},
    {.name = "ti",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the title/songname/content description",
     .take = takeText<&ToolOptions::title>,
     .erase = emptyText<&ToolOptions::title>},
    {.name = "ar",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the lead artist(s)/performer(s)/soloist(s)",
     .take = takeText<&ToolOptions::artist>,
     .erase = emptyText<&ToolOptions::artist>},
    {.name = "al",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the album/movie/show title",
     .take = takeText<&ToolOptions::album>,
     .erase = emptyText<&ToolOptions::album>},
    {.name = "yr",
     .group = OptionGroup::kVersion2,
     .arguments = "text",
     .usage = "Set the year of the recording",
     .take = takeText<&ToolOptions::year>,
     .erase = emptyText<&ToolOptions::year>},
    {.name = "gn",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the genre or content type",
     .take = takeText<&ToolOptions::genre>,
     .erase = emptyText<&ToolOptions::genre>},
    {.name = "co",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = R"(Set the comments (use \\ for a backslash, \t for a tab)"
              "\n"
              R"(and \r \n for a line break))",
     .take =
         [](OptionScanner& s) {
           // peekText rejects an argument that begins with "-" or "/", so a comment starting with
           // either character cannot be given here.
           const std::string* value = s.peekText();
           if (value == nullptr) {
             s.refuseValue();
             return false;
           }
           // The escapes described in the usage text are decoded before storing; this is the only
           // text row that alters its value.
           s.options().comment = unescapeComment(*value);
           // The value is consumed only after it is stored, which moves the scan past it so it is
           // not read again as a file or option.
           s.consume();
           return true;
         },
     .erase = emptyText<&ToolOptions::comment>},
    {.name = "cf",
     .group = OptionGroup::kVersion2,
     .arguments = "file",
     .usage = "Set the comments using a text file (can be UTF-8\nand UTF-16)",
     .take = takeTextFile<&ToolOptions::comment, TextFileKind::kComments>},
    {.name = "cm",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the name of the composer(s)",
     .take = takeText<&ToolOptions::composer>,
     .erase = emptyText<&ToolOptions::composer>},
    {.name = "cp",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set a copyright message",
     .take = takeText<&ToolOptions::copyright>,
     .erase = emptyText<&ToolOptions::copyright>},
    {.name = "oa",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the original artist(s)/performer(s)",
     .take = takeText<&ToolOptions::origArtist>,
     .erase = emptyText<&ToolOptions::origArtist>},
    {.name = "en",
     .group = OptionGroup::kVersion2,
     .arguments = "text",
     .usage = "Set the name of the person or organisation\nthat encoded the track",
     .take = takeText<&ToolOptions::encodedBy>,
     .erase = emptyText<&ToolOptions::encodedBy>},
    {.name = "ur",
     .group = OptionGroup::kVersion2,
     .arguments = "text",
     .usage = "Set a URL link concerning the track",
     .take = takeText<&ToolOptions::url>,
     .erase = emptyText<&ToolOptions::url>},
    {.name = "cl",
     .group = OptionGroup::kVersion2,
     .arguments = "",
     .usage = "Add the compilation flag (iTunes use only)",
     .take =
         [](OptionScanner& s) {
           int& compilation = s.options().compilation;
           // Counts occurrences starting at 1, and treats any zero or negative prior value as
           // unset. For example, one -cl gives 1 and a second gives 2.
           compilation = compilation > 0 ? compilation + 1 : 1;
           return true;
         },
     .erase = [](ToolOptions& o) { o.compilation = 0; }},
    {.name = "im",
     .group = OptionGroup::kVersion2,
     .arguments = "file",
     .usage = "Add a picture file directly related to the track\n"
              "(only JPEG/TIFF/PNG/GIF formats are supported)",
     .take = [](OptionScanner& s) { return s.takeFile(s.options().pictureFile); }},
    {.name = "ir",
     .group = OptionGroup::kVersion2,
     .arguments = "file",
     .usage = "Replace the current images with the picture file\n"
              "(only JPEG/TIFF/PNG/GIF formats are supported)",
     .take =
         [](OptionScanner& s) {
           // The file is taken first, and removeImages is bumped only when the file name was
           // accepted. This makes -ir behave like -im plus one -rim count, or like nothing at all
           // when the file name is refused.
           if (!s.takeFile(s.options().pictureFile)) return false;
           ++s.options().removeImages;
           return true;
         }},
    {.name = "ls",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the lyrics or text transcription",
     .take = takeText<&ToolOptions::lyrics>,
     .erase = emptyText<&ToolOptions::lyrics>},
    {.name = "ly",
     .group = OptionGroup::kVersion2,
     .arguments = "file",
     .usage = "Set the lyrics or text transcription using a text\nfile (can be UTF-8 and UTF-16)",
     .take = takeTextFile<&ToolOptions::lyrics, TextFileKind::kLyrics>},
    {.name = "cn",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the name of the conductor",
     .take = takeText<&ToolOptions::conductor>,
     .erase = emptyText<&ToolOptions::conductor>},
    {.name = "lr",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the writer(s) of the text or lyrics",
     .take = takeText<&ToolOptions::lyricist>,
     .erase = emptyText<&ToolOptions::lyricist>},
    {.name = "pb",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the name of the label or publisher",
     .take = takeText<&ToolOptions::publisher>,
     .erase = emptyText<&ToolOptions::publisher>},
    {.name = "or",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the band/orchestra/accompaniment\n(this is shown as 'Album Artist' in iTunes)",
     .take = takeText<&ToolOptions::orchestra>,
     .erase = emptyText<&ToolOptions::orchestra>},
    {.name = "ct",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the content group description",
     .take = takeText<&ToolOptions::contentGroup>,
     .erase = emptyText<&ToolOptions::contentGroup>},
    {.name = "sb",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the subtitle/Description refinement",
     .take = takeText<&ToolOptions::subtitle>,
     .erase = emptyText<&ToolOptions::subtitle>},
    {.name = "es",
     .group = OptionGroup::kVersion2,
     .arguments = "utext",
     .usage = "Set the software/Hardware and settings used\nfor encoding",
     .take = takeText<&ToolOptions::encoderSettings>},
    {.name = "sn",
     .group = OptionGroup::kVersion2,
     .arguments = "number",
     .usage = "Set the set number",
     .take =
         [](OptionScanner& s) {
           return s.takeNumber(s.options().setNumber, MissingNumber::kNotTaken);
         },
     .erase = [](ToolOptions& o) { o.setNumber = 0; }},
    {.name = "ss",
     .group = OptionGroup::kVersion2,
     .arguments = "number",
     .usage = "Set the number of sets\n(this is shown as 'Disk Number' in iTunes)",
     .take =
         [](OptionScanner& s) {
           return s.takeNumber(s.options().setCount, MissingNumber::kNotTaken);
         },
     .erase = [](ToolOptions& o) { o.setCount = 0; }},
    {.name = "is",
     .group = OptionGroup::kVersion2,
     .arguments = "text",
     .usage = "International Standard Recording Code (ISRC)",
     .take = takeText<&ToolOptions::isrc>,
     .erase = emptyText<&ToolOptions::isrc>},
    {.name = "rc",
     .group = OptionGroup::kVersion2,
     .arguments = "text",
     .usage = "Timestamp describing when the audio was first\nrecorded (e.g. yyyy-MM-dd HH:mm:ss)",
     .take = takeText<&ToolOptions::recordTime>,
     .erase = emptyText<&ToolOptions::recordTime>},
    {.name = "rl",
     .group = OptionGroup::kVersion2,
     .arguments = "text",
     .usage = "Timestamp describing when the audio was first\nreleased (e.g. yyyy-MM-dd HH:mm:ss)",
     .take = takeText<&ToolOptions::releaseTime>,
     .erase = emptyText<&ToolOptions::releaseTime>},
    {.name = "ik",
     .group = OptionGroup::kVersion2,
     .arguments = "text",
     .usage = "Initial musical key in which the sound starts",
     .take = takeText<&ToolOptions::initialKey>,
     .erase = emptyText<&ToolOptions::initialKey>},
    {.name = "bm",
     .group = OptionGroup::kVersion2,
     .arguments = "text",
     .usage = "Beats per minute in the main part of the audio",
     .take = takeText<&ToolOptions::bpm>,
     .erase = emptyText<&ToolOptions::bpm>},
    {.name = "uf",
     .group = OptionGroup::kVersion2,
     .arguments = "owner id",
     .usage = "Set the unique file identifier using an owner string\n"
              "such as a URL and an id (up to 64 characters)",
     .take =
         [](OptionScanner& s) {
           const std::string* owner = s.peekText(1);
           // The owner and the id must both pass the text rule: the owner one place after -uf and
           // the id two places after it.
           const std::string* id = s.peekText(2);
           if (owner == nullptr || id == nullptr) {
             // The refusal points at the first value that failed. For example, in "-uf owner -x"
             // the owner passes but "-x" fails, so the refusal is two places on.
             s.refuseValue(owner == nullptr ? 1 : 2);
             return false;
           }
           s.options().ufidOwner = *owner;
           s.options().ufidId = *id;
           // Nothing is consumed unless both values passed, so a half-given pair leaves both
           // arguments in place.
           s.consume(2);
           return true;
         },
     .erase =
         [](ToolOptions& o) {
           o.ufidOwner = "";
           o.ufidId = "";
         }},
    {.name = "vn",
     .group = OptionGroup::kVersion2,
     .arguments = "version",
     .usage = "Set the version number to use (2.3 or 2.4)\nNote: Auto is used without this option",
     .take =
         [](OptionScanner& s) {
           const std::string* value = s.peekText();
           if (value == nullptr) {
             s.refuseValue();
             return false;
           }
           // "2.3" maps to 3 and "2.4" maps to 4; any other text maps to 0, which means auto
           // according to the usage text. The value is consumed either way, so "-vn 2.5" stores 0
           // and swallows "2.5".
           s.options().writeVersion = *value == "2.3" ? 3 : *value == "2.4" ? 4 : 0;
           s.consume();
           return true;
         }},
    {.name = "au",
     .group = OptionGroup::kVersion2,
     .arguments = "text",
     .usage = "Set the artist URL link",
     .take = takeText<&ToolOptions::artistUrl>,
     .erase = emptyText<&ToolOptions::artistUrl>},
    {.name = "ad",
     .group = OptionGroup::kVersion2,
     .arguments = "number",
     .usage = "Advisory setting 0 = none, 1 = explicit, 2 = clean",
     .take =
         [](OptionScanner& s) {
           // Takes whatever follows, even an option; nothing when it is last.
           const std::string* value = s.peek();
           // Only a missing argument is refused. In "-ad -d", the "-d" is taken as the advisory
           // value and stores 0.
           if (value == nullptr) {
             s.refuseValue();
             return false;
           }
           // An empty argument yields '\0' instead of reading index 0 of an empty string.
           char first = value->empty() ? '\0' : (*value)[0];
           // Only the first character counts. For example, "12" stores 1, "2x" stores 2, and
           // "explicit" stores 0.
           s.options().advisory = first == '1' ? 1 : first == '2' ? 2 : 0;
           s.consume();
           return true;
         },
     .erase = [](ToolOptions& o) { o.advisory = 0; }},
    {.name = "mo",
     .group = OptionGroup::kVersion2,
     .arguments = "text",
     .usage = "Mood e.g. 'Romantic' or 'Sad'",
     .take = takeText<&ToolOptions::mood>,
     .erase = emptyText<&ToolOptions::mood>},
    {.name = "pn",
     .group = OptionGroup::kVersion2,
     .arguments = "text",
     .usage = "Produced notice (Performing Rights Organization)",
     .take = takeText<&ToolOptions::producedNotice>,
     .erase = emptyText<&ToolOptions::producedNotice>},
    {.name = "iw",
     .group = OptionGroup::kVersion2,
     .arguments = "text",
     .usage = "ISWC (International Standard Musical Work Code)",
     .take = takeText<&ToolOptions::iswc>,
     .erase = emptyText<&ToolOptions::iswc>},
    {.name = "rt",
     .group = OptionGroup::kVersion2,
     .arguments = "number",
     .usage = "Set the track rating, 0 for not set or 1-5",
     .take =
         [](OptionScanner& s) {
           // Like -tr, a missing or option-like value returns false and leaves the argument to the
           // later rules.
           return s.takeNumber(s.options().rating, MissingNumber::kNotTaken);
         }},
    {.name = "n",
     .group = OptionGroup::kVersion1,
     .arguments = "number",
     .usage = "Set the track number (0-255)",
     .take =
         [](OptionScanner& s) {
           // With kIgnored, a missing or option-like value makes -n do nothing instead of
           // producing "Unknown command". Its delete form stores kV1TrackDeleted rather than 0.
           return s.takeNumber(s.options().v1Track, MissingNumber::kIgnored);
         },
     .erase = [](ToolOptions& o) { o.v1Track = ToolOptions::kV1TrackDeleted; }},
    {.name = "t",
     .group = OptionGroup::kVersion1,
     .arguments = "text",
     .usage = "Set the track title",
     .take = takeTextIgnoringRefusal<&ToolOptions::v1Title>,
     .erase = emptyText<&ToolOptions::v1Title>},
    {.name = "a",
     .group = OptionGroup::kVersion1,
     .arguments = "text",
     .usage = "Set the artist",
     .take = takeTextIgnoringRefusal<&ToolOptions::v1Artist>,
     .erase = emptyText<&ToolOptions::v1Artist>},
    {.name = "b",
     .group = OptionGroup::kVersion1,
     .arguments = "text",
     .usage = "Set the album",
     .take = takeTextIgnoringRefusal<&ToolOptions::v1Album>,
     .erase = emptyText<&ToolOptions::v1Album>},
    {.name = "y",
     .group = OptionGroup::kVersion1,
     .arguments = "text",
     .usage = "Set the year of the recording (as a four digit\nnumber)",
     .take = takeTextIgnoringRefusal<&ToolOptions::v1Year>,
     .erase = emptyText<&ToolOptions::v1Year>},
    {.name = "c",
     .group = OptionGroup::kVersion1,
     .arguments = "text",
     .usage = "Set a short comment",
     .take = takeTextIgnoringRefusal<&ToolOptions::v1Comment>,
     .erase = emptyText<&ToolOptions::v1Comment>},
    {.name = "g",
     .group = OptionGroup::kVersion1,
     .arguments = "number",
     .usage = "Set the genre ID (as a two digit number)",
     .take =
         [](OptionScanner& s) {
           // Like -n: a missing value is ignored, and the delete form stores kV1GenreDeleted.
           return s.takeNumber(s.options().v1Genre, MissingNumber::kIgnored);
         },
     .erase = [](ToolOptions& o) { o.v1Genre = ToolOptions::kV1GenreDeleted; }},
    {.name = "pcon",
     .group = OptionGroup::kPodcast,
     .arguments = "",
     .usage = "Marks the track as a podcast",
     .take =
         [](OptionScanner& s) {
           // -pcon and -pcof write the same field, so whichever appears later on the command line
           // wins.
           s.options().podcastMark = ToolOptions::kPodcastOn;
           return true;
         }},
    {.name = "pcof",
     .group = OptionGroup::kPodcast,
     .arguments = "",
     .usage = "Removes the podcast mark from the track",
     .take =
         [](OptionScanner& s) {
           s.options().podcastMark = ToolOptions::kPodcastOff;
           return true;
         }},
    {.name = "pcid",
     .group = OptionGroup::kPodcast,
     .arguments = "utext",
     .usage = "Set the podcast ID",
     .take = takeText<&ToolOptions::podcastId>,
     .erase = emptyText<&ToolOptions::podcastId>},
    {.name = "pcfd",
     .group = OptionGroup::kPodcast,
     .arguments = "text",
     .usage = "Set the podcast feed",
     .take = takeText<&ToolOptions::podcastFeed>,
     .erase = emptyText<&ToolOptions::podcastFeed>},
    {.name = "pcds",
     .group = OptionGroup::kPodcast,
     .arguments = "utext",
     .usage = "Set the podcast description",
     .take = takeText<&ToolOptions::podcastDescription>,
     .erase = emptyText<&ToolOptions::podcastDescription>},
    {.name = "mlen",
     .group = OptionGroup::kMpeg,
     .arguments = "",
     .usage = "Show the length of the track in seconds",
     .take = [](OptionScanner& s) { return s.count(s.options().showLength); }},
    {.name = "mbtr",
     .group = OptionGroup::kMpeg,
     .arguments = "",
     .usage = "Show the bit rate in bps",
     .take = [](OptionScanner& s) { return s.count(s.options().showBitRate); }},
    {.name = "mfrq",
     .group = OptionGroup::kMpeg,
     .arguments = "",
     .usage = "Show the frequency in Hz",
     .take = [](OptionScanner& s) { return s.count(s.options().showFrequency); }},
    {.name = "mchn",
     .group = OptionGroup::kMpeg,
     .arguments = "",
     .usage = "Show the number of channels 1=Mono, 2=Stereo,\n3=Multi, 4=Unknown",
     .take = [](OptionScanner& s) { return s.count(s.options().showChannels); }},
    {.name = "out",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "file",
     .usage = "Instead of updating the input file, save to file",
     .take = [](OptionScanner& s) { return s.takeFile(s.options().outputFile); }},
    {.name = "d",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Display the track's tags",
     .take = [](OptionScanner& s) { return s.count(s.options().displayTags); }},
    {.name = "m",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "[novbr]",
     .usage = "Display the track information (ignoring VBR if novbr\n"
              "is also added and speed is required)",
     .take =
         [](OptionScanner& s) {
           s.options().displayInfo = 1;
           // Every -m resets noVbr. For example, "-m novbr -m" ends with noVbr set to 0.
           // acceptWord ignores case, so "NOVBR" also counts.
           s.options().noVbr = s.acceptWord("novbr") ? 1 : 0;
           return true;
         }},
    {.name = "imd",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Display tag images type and size",
     .take = [](OptionScanner& s) { return s.count(s.options().displayImages); }},
    {.name = "import",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "file [all]",
     .usage = "Load tag data from a file (.mp3 or .tdf) into the\n"
              "tracks (importing all the data if all is added)",
     .take =
         [](OptionScanner& s) {
           if (!s.takeFile(s.options().importFile)) return false;
           // The optional word must come directly after the file name, and importAll is set only
           // when a file was taken. A later -import without "all" clears it again.
           s.options().importAll = s.acceptWord("all") ? 1 : 0;
           return true;
         }},
    {.name = "export",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "file",
     .usage = "Save tag data from a track to a file",
     .take = [](OptionScanner& s) { return s.takeFile(s.options().exportFile); }},
    {.name = "csv",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "file [v]",
     .usage = "Save tag data as a CSV file",
     .take =
         [](OptionScanner& s) {
           if (!s.takeFile(s.options().csvFile)) return false;
           // The next argument becomes the version only if it begins with a digit; otherwise the
           // default is kept and the argument stays for the scan. For example, "-csv out.csv 1"
           // stores 1, while "-csv out.csv song.mp3" keeps the default.
           s.options().csvVersion = s.acceptNumber(ToolOptions::kDefaultExportVersion);
           return true;
         }},
    {.name = "xml",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "file [noimg] [v]",
     .usage = "Save tag data as an XML file (ignoring images if\n"
              "noimg is also added)\n"
              "Note: If v is set to 1 the CSV or XML will be retricted\n"
              "to a previous version for compatability",
     .take =
         [](OptionScanner& s) {
           if (!s.takeFile(s.options().xmlFile)) return false;
           s.options().xmlNoImages = s.acceptWord("noimg") ? 1 : 0;
           // Order matters here. "-xml f noimg 1" takes both words, while "-xml f 1 noimg" takes
           // the 1 and leaves "noimg" to be scanned as the next argument.
           s.options().xmlVersion = s.acceptNumber(ToolOptions::kDefaultExportVersion);
           return true;
         }},
    {.name = "imex",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "file [all]",
     .usage = "Save the first tag image to file (if all is added\n"
              "save all images present using file with added numbers)\n"
              "Note: If 'file' is a folder the image(s) will be\n"
              "exported using the default name e.g. Picture.jpg",
     .take =
         [](OptionScanner& s) {
           if (!s.takeFile(s.options().imageExportFile)) return false;
           // As with -import, "all" is recognised only when it directly follows the file name.
           s.options().imageExportAll = s.acceptWord("all") ? 1 : 0;
           return true;
         }},
    {.name = "folder",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Create a track folder based on the album and\n"
              "artist and move the file into the folder",
     .take = [](OptionScanner& s) { return s.count(s.options().folder); }},
    {.name = "rename",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "[utf8] [format]",
     .usage = "Rename the updated track using the title and track\n"
              "(using UTF-8 if utf8 is added)\n"
              "If format is used it must only use the options:\n"
              "%A artist, %L album, %T title, %N track and %Y year",
     .take =
         [](OptionScanner& s) {
           // The mode and the format are both reset on every -rename, so only the last -rename on
           // the command line counts.
           s.options().renameMode =
               s.acceptWord("utf8") ? ToolOptions::kRenameUtf8 : ToolOptions::kRenamePlain;
           // Whatever follows and is no option is the format, even a track name.
           s.options().renameFormat.reset();
           // An argument starting with "-" or "/" is not taken as the format. With no such
           // argument, renameFormat stays reset and the row still succeeds.
           if (const std::string* format = s.peekText()) {
             s.options().renameFormat = *format;
             s.consume();
           }
           return true;
         },
     .usageOnNextLine = true},
    {.name = "rmape",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Remove an APE tag",
     .take = [](OptionScanner& s) { return s.count(s.options().removeApe); }},
    {.name = "rm1",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Remove V1 tags",
     .take = [](OptionScanner& s) { return s.count(s.options().removeV1); }},
    {.name = "rm2",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Remove V2 tags",
     .take = [](OptionScanner& s) { return s.count(s.options().removeV2); }},
    {.name = "rim",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Remove any existing images",
     .take = [](OptionScanner& s) { return s.count(s.options().removeImages); }},
    {.name = "rly",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Remove any existing lyrics",
     .take = [](OptionScanner& s) { return s.count(s.options().removeLyrics); }},
    {.name = "check",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "[fix]",
     .usage = "Check a track for errors and inconsistencies in the\n"
              "MPEG stream (and attempt to fix)\n"
              "Note: Fixing errors may remove the ID3v2 tag",
     .take =
         [](OptionScanner& s) {
           // The last -check decides whether fixing is attempted, because each occurrence
           // overwrites streamCheck.
           s.options().streamCheck =
               s.acceptWord("fix") ? ToolOptions::kCheckAndFix : ToolOptions::kCheckOnly;
           return true;
         }},
    {.name = "e",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Do not process the next track if an error occurs",
     .take = [](OptionScanner& s) { return s.count(s.options().stopOnError); }},
    {.name = "trash",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "When updating, the original track is moved to the\n"
              "trash (even if it is across a network)",
     .take = [](OptionScanner& s) { return s.count(s.options().trash); }},
    {.name = "v1v2",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Copy the V1 tag to V2",
     .take = [](OptionScanner& s) { return s.count(s.options().copyV1ToV2); }},
    {.name = "v2v1",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Copy the V2 tag to V1",
     .take = [](OptionScanner& s) { return s.count(s.options().copyV2ToV1); }},
    {.name = "kd",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Keep the file dates the same after updating",
     .take = [](OptionScanner& s) { return s.count(s.options().keepDates); }},
    {.name = "trim",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Remove whitespace from the beginning and end of the\ntext fields",
     .take = [](OptionScanner& s) { return s.count(s.options().trim); }},
    {.name = "iac",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Set if AIFF corruption should be ignored",
     .take = [](OptionScanner& s) { return s.count(s.options().ignoreAiffCorruption); }},
    {.name = "tagtype",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "number",
     .usage = "Set the way tag fields are replaced, 0 = Replace\n"
              "existing fields (default if not used), 1 = supported\n"
              "fields only, 2 = all valid fields",
     .take =
         [](OptionScanner& s) {
           // The result of takeNumber is dropped, so this row always reports the option as
           // handled. The cap keeps replaceMode at most 2; for example, "-tagtype 7" stores 2.
           s.takeNumber(s.options().replaceMode, MissingNumber::kIgnored);
           if (s.options().replaceMode > 2) s.options().replaceMode = 2;
           return true;
         }},
    {.name = "v",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Verbose mode",
     .take =
         [](OptionScanner& s) {
           // The literal name "v" meets addVerbosity's requirement that the name begin with "v" or
           // "V".
           s.addVerbosity("v");
           return true;
         }},
    {.name = "ver",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Display the product version",
     .take = [](OptionScanner& s) { return s.count(s.options().versionWanted); }},
    {.name = "h",
     .group = OptionGroup::kMiscellaneous,
     .arguments = "",
     .usage = "Display Help / Usage",
     .take = [](OptionScanner& s) { return s.count(s.options().helpWanted); }},
};

}  // namespace

// The span views kOptions, a namespace-scope constexpr array, so it stays valid for the whole
// program, and its order is the order in which the usage text lists options within each group.
std::span<const OptionRow> optionTable() { return kOptions; }

std::string_view groupHeading(OptionGroup group) {
  switch (group) {
    case OptionGroup::kVersion2:
      return "Version 2 tag information:";
    case OptionGroup::kVersion1:
      return "Version 1 tag information:";
    case OptionGroup::kPodcast:
      return "Podcast information:";
    case OptionGroup::kMpeg:
      return "MPEG information:";
    case OptionGroup::kMiscellaneous:
      return "Miscellaneous:";
  }
  // This line is reached only for a group value that is not one of the listed enumerators, which
  // gets an empty heading.
  return "";
}

}  // namespace tagwr
