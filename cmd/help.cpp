#include "cmd/help.h"

#include <string_view>
#include <vector>

namespace tagwr {
namespace {

constexpr std::size_t kTextColumn = 25;
constexpr std::string_view kEntryIndent = "    ";

struct HelpEntry {
  std::string_view synopsis;  // the option and its argument words
  std::string_view text;      // lines separated by "\n"
  bool textOnNextLine = false;
};

struct HelpGroup {
  std::string_view heading;
  std::vector<HelpEntry> entries;
};

// Argument words: "utext" marks a value that may be UTF-8 and is stored as
// Unicode where needed, "text" one that is stored as it is given.
const std::vector<HelpGroup>& helpGroups() {
  static const std::vector<HelpGroup> groups = {
      {"Version 2 tag information:",
       {
           {"-tr number", "Set the track number"},
           {"-ts number", "Set the number of tracks"},
           {"-ti utext", "Set the title/songname/content description"},
           {"-ar utext", "Set the lead artist(s)/performer(s)/soloist(s)"},
           {"-al utext", "Set the album/movie/show title"},
           {"-yr text", "Set the year of the recording"},
           {"-gn utext", "Set the genre or content type"},
           {"-co utext", R"(Set the comments (use \\ for a backslash, \t for a tab)"
                         "\n"
                         R"(and \r \n for a line break))"},
           {"-cf file", "Set the comments using a text file (can be UTF-8\nand UTF-16)"},
           {"-cm utext", "Set the name of the composer(s)"},
           {"-cp utext", "Set a copyright message"},
           {"-oa utext", "Set the original artist(s)/performer(s)"},
           {"-en text", "Set the name of the person or organisation\nthat encoded the track"},
           {"-ur text", "Set a URL link concerning the track"},
           {"-cl", "Add the compilation flag (iTunes use only)"},
           {"-im file",
            "Add a picture file directly related to the track\n"
            "(only JPEG/TIFF/PNG/GIF formats are supported)"},
           {"-ir file",
            "Replace the current images with the picture file\n"
            "(only JPEG/TIFF/PNG/GIF formats are supported)"},
           {"-ls utext", "Set the lyrics or text transcription"},
           {"-ly file",
            "Set the lyrics or text transcription using a text\nfile (can be UTF-8 and UTF-16)"},
           {"-cn utext", "Set the name of the conductor"},
           {"-lr utext", "Set the writer(s) of the text or lyrics"},
           {"-pb utext", "Set the name of the label or publisher"},
           {"-or utext",
            "Set the band/orchestra/accompaniment\n(this is shown as 'Album Artist' in iTunes)"},
           {"-ct utext", "Set the content group description"},
           {"-sb utext", "Set the subtitle/Description refinement"},
           {"-es utext", "Set the software/Hardware and settings used\nfor encoding"},
           {"-sn number", "Set the set number"},
           {"-ss number", "Set the number of sets\n(this is shown as 'Disk Number' in iTunes)"},
           {"-is text", "International Standard Recording Code (ISRC)"},
           {"-rc text",
            "Timestamp describing when the audio was first\nrecorded (e.g. yyyy-MM-dd HH:mm:ss)"},
           {"-rl text",
            "Timestamp describing when the audio was first\nreleased (e.g. yyyy-MM-dd HH:mm:ss)"},
           {"-ik text", "Initial musical key in which the sound starts"},
           {"-bm text", "Beats per minute in the main part of the audio"},
           {"-uf owner id",
            "Set the unique file identifier using an owner string\n"
            "such as a URL and an id (up to 64 characters)"},
           {"-vn version",
            "Set the version number to use (2.3 or 2.4)\nNote: Auto is used without this option"},
           {"-au text", "Set the artist URL link"},
           {"-ad number", "Advisory setting 0 = none, 1 = explicit, 2 = clean"},
           {"-mo text", "Mood e.g. 'Romantic' or 'Sad'"},
           {"-pn text", "Produced notice (Performing Rights Organization)"},
           {"-iw text", "ISWC (International Standard Musical Work Code)"},
           {"-rt number", "Set the track rating, 0 for not set or 1-5"},
       }},
      {"Version 1 tag information:",
       {
           {"-n  number", "Set the track number (0-255)"},
           {"-t  text", "Set the track title"},
           {"-a  text", "Set the artist"},
           {"-b  text", "Set the album"},
           {"-y  text", "Set the year of the recording (as a four digit\nnumber)"},
           {"-c  text", "Set a short comment"},
           {"-g  number", "Set the genre ID (as a two digit number)"},
       }},
      {"Podcast information:",
       {
           {"-pcon", "Marks the track as a podcast"},
           {"-pcof", "Removes the podcast mark from the track"},
           {"-pcid  utext", "Set the podcast ID"},
           {"-pcfd  text", "Set the podcast feed"},
           {"-pcds  utext", "Set the podcast description"},
       }},
      {"MPEG information:",
       {
           {"-mlen", "Show the length of the track in seconds"},
           {"-mbtr", "Show the bit rate in bps"},
           {"-mfrq", "Show the frequency in Hz"},
           {"-mchn", "Show the number of channels 1=Mono, 2=Stereo,\n3=Multi, 4=Unknown"},
       }},
      {"Miscellaneous:",
       {
           {"-out file", "Instead of updating the input file, save to file"},
           {"-d", "Display the track's tags"},
           {"-m [novbr]",
            "Display the track information (ignoring VBR if novbr\n"
            "is also added and speed is required)"},
           {"-imd", "Display tag images type and size"},
           {"-import file [all]",
            "Load tag data from a file (.mp3 or .tdf) into the\n"
            "tracks (importing all the data if all is added)"},
           {"-export file", "Save tag data from a track to a file"},
           {"-csv file [v]", "Save tag data as a CSV file"},
           {"-xml file [noimg] [v]",
            "Save tag data as an XML file (ignoring images if\n"
            "noimg is also added)\n"
            "Note: If v is set to 1 the CSV or XML will be retricted\n"
            "to a previous version for compatability"},
           {"-imex file [all]",
            "Save the first tag image to file (if all is added\n"
            "save all images present using file with added numbers)\n"
            "Note: If 'file' is a folder the image(s) will be\n"
            "exported using the default name e.g. Picture.jpg"},
           {"-folder",
            "Create a track folder based on the album and\n"
            "artist and move the file into the folder"},
           {"-rename [utf8] [format]",
            "Rename the updated track using the title and track\n"
            "(using UTF-8 if utf8 is added)\n"
            "If format is used it must only use the options:\n"
            "%A artist, %L album, %T title, %N track and %Y year",
            true},
           {"-rmape", "Remove an APE tag"},
           {"-rm1", "Remove V1 tags"},
           {"-rm2", "Remove V2 tags"},
           {"-rim", "Remove any existing images"},
           {"-rly", "Remove any existing lyrics"},
           {"-check [fix]",
            "Check a track for errors and inconsistencies in the\n"
            "MPEG stream (and attempt to fix)\n"
            "Note: Fixing errors may remove the ID3v2 tag"},
           {"-e", "Do not process the next track if an error occurs"},
           {"-trash",
            "When updating, the original track is moved to the\n"
            "trash (even if it is across a network)"},
           {"-v1v2", "Copy the V1 tag to V2"},
           {"-v2v1", "Copy the V2 tag to V1"},
           {"-kd", "Keep the file dates the same after updating"},
           {"-trim", "Remove whitespace from the beginning and end of the\ntext fields"},
           {"-iac", "Set if AIFF corruption should be ignored"},
           {"-tagtype number",
            "Set the way tag fields are replaced, 0 = Replace\n"
            "existing fields (default if not used), 1 = supported\n"
            "fields only, 2 = all valid fields"},
           {"-v", "Verbose mode"},
           {"-ver", "Display the product version"},
           {"-h", "Display Help / Usage"},
       }},
  };
  return groups;
}

constexpr std::string_view kTrailer =
    "Where text can be in 8 bit ISO-8859-1 (Latin 1) format or 7 bit ASCII and\n"
    "utext can also be in UTF-8 for Unicode support.\n"
    "File names can also be in UTF-8 format if supported by the operating system.\n"
    "Note: The ID3 V1 standard does not support Unicode.\n"
    "\n"
    "To delete a tag field add an extra '-' to the argument, for example\n"
    "'-ti \"A title\"' would add the title and '--ti' would delete the title.\n"
    "Note: The delete option is only available for V1, V2 and Podcast fields and\n"
    "does not include cf, cl, im, ir, ly, es, vn, pcon or pcof.";

void appendEntry(std::string& out, const HelpEntry& entry) {
  std::string head = std::string(kEntryIndent) + std::string(entry.synopsis);
  // A synopsis that reaches the text column keeps one space before its text.
  bool firstLineHasText = !entry.textOnNextLine;
  if (firstLineHasText) {
    head.append(head.size() < kTextColumn ? kTextColumn - head.size() : 1, ' ');
  }
  out += head;
  std::string_view text = entry.text;
  bool first = true;
  for (;;) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!first || !firstLineHasText) {
      if (first) out += '\n';
      out.append(kTextColumn, ' ');
    }
    out += line;
    out += '\n';
    first = false;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::string usageText() {
  std::string out = "Usage: tagwrcmd [options] file [file]...\n\n";
  bool firstGroup = true;
  for (const HelpGroup& group : helpGroups()) {
    if (!firstGroup) out += '\n';
    firstGroup = false;
    out += group.heading;
    out += '\n';
    for (const HelpEntry& entry : group.entries) appendEntry(out, entry);
  }
  out += '\n';
  out += kTrailer;
  out += "\n\n";
  return out;
}

}  // namespace tagwr
