// The option record of tagwrcmd and its ordered track list. The argument scan
// fills both; the per-track pipeline and the reports only read them.
//
// Conventions: a text slot is absent (std::nullopt) when its option was not
// given; the delete form "--xx" stores the empty text, which empties the field
// when applied. Integer slots start at the value noted beside them; -1 means
// "not given" wherever a given value may be 0.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tagwr {

using OptionalText = std::optional<std::string>;

struct ToolOptions {
  // Values of -rename, -check and -pcon/-pcof.
  static constexpr int kRenamePlain = 1;
  static constexpr int kRenameUtf8 = 2;
  static constexpr int kCheckOnly = 1;
  static constexpr int kCheckAndFix = 2;
  static constexpr int kPodcastOn = 1;
  static constexpr int kPodcastOff = 2;
  // Format version of the CSV and XML exports when none is given.
  static constexpr int kDefaultExportVersion = 2;
  // Delete value of -g: the genre "Other".
  static constexpr int kV1GenreDeleted = 12;
  // Delete value of -n: the V1 "no track" marker.
  static constexpr int kV1TrackDeleted = 255;

  // ID3v2 values. Numbers: -1 not given, 0 unset (delete form), else the value.
  int track = -1;           // -tr
  int trackCount = -1;      // -ts
  OptionalText title;       // -ti
  OptionalText artist;      // -ar
  OptionalText album;       // -al
  OptionalText year;        // -yr
  OptionalText genre;       // -gn
  OptionalText comment;     // -co (escapes processed), -cf (read from a file)
  OptionalText composer;    // -cm
  OptionalText copyright;   // -cp
  OptionalText origArtist;  // -oa
  OptionalText encodedBy;   // -en
  OptionalText url;         // -ur
  // -1 not given; 0 clear the flag (--cl); above 0 set it (-cl, counted).
  int compilation = -1;
  OptionalText pictureFile;      // -im, -ir
  OptionalText lyrics;           // -ls, -ly (read from a file)
  OptionalText conductor;        // -cn
  OptionalText lyricist;         // -lr
  OptionalText publisher;        // -pb
  OptionalText orchestra;        // -or
  OptionalText contentGroup;     // -ct
  OptionalText subtitle;         // -sb
  OptionalText encoderSettings;  // -es
  int setNumber = -1;            // -sn
  int setCount = -1;             // -ss
  OptionalText isrc;             // -is
  OptionalText recordTime;       // -rc
  OptionalText releaseTime;      // -rl
  OptionalText initialKey;       // -ik
  OptionalText bpm;              // -bm
  // -uf owner id; the delete form stores the empty text in both.
  OptionalText ufidOwner;
  OptionalText ufidId;
  int writeVersion = 0;         // -vn: 0 automatic, 3 or 4
  OptionalText artistUrl;       // -au
  int advisory = -1;            // -ad: 0 none, 1 explicit, 2 clean
  OptionalText mood;            // -mo
  OptionalText producedNotice;  // -pn
  OptionalText iswc;            // -iw
  int rating = -1;              // -rt

  // ID3v1 values.
  OptionalText v1Title;    // -t
  OptionalText v1Artist;   // -a
  OptionalText v1Album;    // -b
  OptionalText v1Year;     // -y
  OptionalText v1Comment;  // -c
  int v1Track = -1;        // -n (as given; the delete form stores kV1TrackDeleted)
  int v1Genre = -1;        // -g (as given; the delete form stores kV1GenreDeleted)

  // Podcast values.
  int podcastMark = 0;              // kPodcastOn, kPodcastOff or 0
  OptionalText podcastId;           // -pcid
  OptionalText podcastFeed;         // -pcfd
  OptionalText podcastDescription;  // -pcds

  OptionalText outputFile;  // -out

  // MPEG value output; any of them silences the log and the verbosity.
  int showLength = 0;     // -mlen
  int showBitRate = 0;    // -mbtr
  int showFrequency = 0;  // -mfrq
  int showChannels = 0;   // -mchn

  // Reports.
  int displayTags = 0;    // -d
  int displayImages = 0;  // -imd
  int displayInfo = 0;    // -m
  int noVbr = 0;          // -m novbr: scan the whole stream

  OptionalText importFile;  // -import file [all]
  int importAll = 0;
  OptionalText exportFile;  // -export
  OptionalText csvFile;     // -csv file [v]
  int csvVersion = kDefaultExportVersion;
  OptionalText xmlFile;  // -xml file [noimg] [v]
  int xmlVersion = kDefaultExportVersion;
  int xmlNoImages = 0;
  OptionalText imageExportFile;  // -imex file [all]
  int imageExportAll = 0;

  int folder = 0;      // -folder
  int renameMode = 0;  // -rename: kRenamePlain or kRenameUtf8
  OptionalText renameFormat;

  int removeApe = 0;     // -rmape
  int removeV1 = 0;      // -rm1
  int removeV2 = 0;      // -rm2
  int removeImages = 0;  // -rim, -ir
  int removeLyrics = 0;  // -rly

  int keepDates = 0;             // -kd
  int trim = 0;                  // -trim
  int ignoreAiffCorruption = 0;  // -iac
  int stopOnError = 0;           // -e
  int trash = 0;                 // -trash
  int copyV1ToV2 = 0;            // -v1v2
  int copyV2ToV1 = 0;            // -v2v1
  int versionWanted = 0;         // -ver, --version
  int helpWanted = 0;            // -h, -?, --help; 1 when there are no arguments

  int replaceMode = 0;  // -tagtype: 0, 1 or 2
  int streamCheck = 0;  // -check: kCheckOnly or kCheckAndFix
  int verbosity = 0;    // -v forms

  // Not an option: the folder of the running program (argument 0 up to its
  // last "/"), empty when it was started without a folder.
  std::string programDirectory;
};

// The tracks to process, in the order in which the arguments and directory
// entries were met.
using TrackList = std::vector<std::string>;

}  // namespace tagwr
