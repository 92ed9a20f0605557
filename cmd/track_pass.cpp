#include "cmd/track_pass.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "cmd/exchange_report.h"
#include "cmd/pipeline_export.h"
#include "cmd/pipeline_fields.h"
#include "cmd/pipeline_options.h"
#include "cmd/pipeline_stream.h"
#include "cmd/pipeline_track.h"
#include "cmd/report.h"
#include "exchange/csv_export.h"
#include "exchange/file_naming.h"
#include "exchange/picture_file.h"
#include "exchange/xml_export.h"
#include "support/file_copy.h"
#include "support/file_info.h"
#include "support/path.h"
#include "support/track_lock.h"
#include "tag/file_type.h"
#include "tag/save_v2_steps.h"
#include "update/track_update.h"

namespace tagwr {
namespace {

// What follows a step: the end of the pass, or the renaming step.
enum class Next { kEnd, kRename };

// Channel code of -mchn: 1 mono, 2 stereo (stereo, joint stereo, dual
// channel), 3 multi-channel, 4 unknown.
int channelCode(std::uint8_t channelMode) {
  if (channelMode == 3) return 1;
  if (channelMode <= 2) return 2;
  if (channelMode == 4) return 3;
  return 4;
}

// One pass over one track. `path_` is the file the pass works on: the track,
// or its copy made for -out.
class Pass {
 public:
  Pass(const ToolOptions& options, const std::string& path)
      : o_(options), track_(path), path_(path), verbose_(options.verbosity > 0) {}

  TrackPassResult run() {
    if (fileTypeFromPath(track_) == TrackFileType::None) {
      std::printf("File type is not supported for %s\n", track_.c_str());
      return result_;
    }
    if (work() == Next::kRename) renameStep();
    return result_;
  }

 private:
  Next work() {
    if (o_.displayTags > 0 || o_.displayInfo > 0 || o_.displayImages > 0) {
      // -m alone scans the whole stream; "novbr" asks for speed, and the tags
      // and images alone need no exact length.
      const bool quick = o_.displayInfo == 0 || o_.noVbr > 0;
      return report(o_.displayTags > 0, o_.displayInfo > 0, quick, o_.displayImages > 0);
    }
    if (o_.streamCheck > 0) {
      const bool fix = o_.streamCheck == ToolOptions::kCheckAndFix;
      if (fix) lockTrack(track_);
      result_.status = checkStream(track_, fix);
      return Next::kRename;
    }
    if (o_.exportFile) {
      result_.status = exportTagDataFile(o_, track_, *o_.exportFile);
      return Next::kEnd;
    }
    if (o_.csvFile) return exportStep(Export::kCsv, *o_.csvFile);
    if (o_.xmlFile) return exportStep(Export::kXml, *o_.xmlFile);
    if (o_.imageExportFile) return exportStep(Export::kPictures, *o_.imageExportFile);
    if (!hasUpdateWork(o_)) {
      if (o_.renameMode == 0) return report(true, true, true, false);
      return Next::kRename;
    }
    return update();
  }

  // A track that cannot be read fails the pass.
  Next report(bool tags, bool info, bool quick, bool images) {
    ReportOptions report;
    report.showTags = tags;
    report.showInfo = info;
    report.quickScan = quick;
    report.showImages = images;
    if (!trackReport(o_, track_, report, stdout)) result_.status = kTrackOpenFailed;
    return Next::kRename;
  }

  // CSV, XML and picture export: each reads the track and returns its own
  // status.
  enum class Export { kCsv, kXml, kPictures };
  Next exportStep(Export kind, const std::string& file) {
    if (verbose_) {
      const char* target = file.c_str();
      if (kind == Export::kCsv) std::printf("Exporting CSV tag data to: %s\n\n", target);
      if (kind == Export::kXml) std::printf("Exporting XML tag data to: %s\n\n", target);
      if (kind == Export::kPictures) {
        std::printf("Exporting tag image%s to: %s\n\n", o_.imageExportAll > 0 ? "s" : "", target);
      }
    }
    std::unique_ptr<ID3Tag> track = openPassTrack(o_, track_, kFullScanMode, false);
    if (track == nullptr) {
      result_.status = kTrackOpenFailed;
    } else if (kind == Export::kCsv) {
      result_.status = logExchangeResult(exportCsv(*track, file, o_.csvVersion));
    } else if (kind == Export::kXml) {
      result_.status =
          logExchangeResult(exportXml(*track, file, o_.xmlVersion, o_.xmlNoImages == 0));
    } else {
      result_.status = logExchangeResult(exportPictures(*track, file, o_.imageExportAll > 0));
    }
    return Next::kEnd;
  }

  Next update() {
    if (verbose_) {
      std::printf("Updating the %s tag information for '%s'\n", "ID3",
                  pathFileName(track_).c_str());
    }
    if (o_.outputFile && !startOutputCopy(*o_.outputFile)) return Next::kEnd;
    lockTrack(path_);
    std::unique_ptr<ID3Tag> track = openPassTrack(o_, path_);
    if (track == nullptr) {
      result_.status = kTrackOpenFailed;
      return Next::kEnd;
    }
    if (o_.removeV1 > 0 || o_.removeV2 > 0) {
      TagRemovalOptions removal;
      removal.removeV1 = o_.removeV1 > 0;
      removal.removeV2 = o_.removeV2 > 0;
      removal.v1 = {.removeApe = o_.removeApe > 0, .keepDates = o_.keepDates > 0};
      removal.v2 = {.trash = o_.trash > 0, .keepDates = o_.keepDates > 0};
      if (removeTags(*track, removal, printer()).failed()) result_.status = kTrackUpdateFailed;
      return Next::kEnd;
    }
    ToolAnswers answers;
    const UpdateReport report = updateTrack(
        *track, updateOptions(), answers, [this](ID3Tag& t) { return applyWork(t); }, printer());
    for (const StepResult& step : report.steps) {
      if (step.step == UpdateStep::kApplyChanges) result_.status = step.code;
      if (step.failed() && step.step != UpdateStep::kApplyChanges) {
        result_.status = step.step != UpdateStep::kRename   ? kTrackUpdateFailed
                         : step.code == kRenameReopenFailed ? kTrackOpenFailed
                                                            : kTrackRenameFailed;
      }
    }
    return Next::kEnd;
  }

  TrackUpdateOptions updateOptions() const {
    TrackUpdateOptions update;
    // A failed V1 save does not keep the V2 tag from being saved.
    update.v2AfterV1Failure = true;
    update.v1 = {.removeApe = o_.removeApe > 0, .keepDates = o_.keepDates > 0, .trim = o_.trim > 0};
    update.v2 = {.trash = o_.trash > 0,
                 .version = o_.writeVersion,
                 .keepDates = o_.keepDates > 0,
                 .trim = o_.trim > 0,
                 .replaceMode = o_.replaceMode,
                 // TAGWR_SAVE_REWRITE set: every save rewrites the file, as
                 // before saves in place existed (bench/in_place_save.sh).
                 .inPlace = std::getenv("TAGWR_SAVE_REWRITE") == nullptr};
    update.rename = o_.renameMode != 0;
    update.renaming.folder = o_.folder > 0;
    update.renaming.utf8Names = o_.renameMode == ToolOptions::kRenameUtf8;
    if (o_.renameFormat) update.renaming.format = *o_.renameFormat;
    // The name comes from the tags as the saved file holds them.
    update.renaming.reopen = true;
    // The pass holds the lock since before it read the track.
    update.lockTrack = false;
    return update;
  }

  // Failures are always shown, details only when verbose.
  StepSink printer() const {
    return [this](const StepResult& step) {
      if (step.message.empty() || (step.kind == StepKind::kDetail && !verbose_)) return;
      std::printf("%s\n", step.message.c_str());
    };
  }

  // The change of an update pass: a copy between the tags, an import, the
  // MPEG values (which end the pass and the run) or the field options.
  AppliedChanges applyWork(ID3Tag& track) {
    AppliedChanges applied;
    if (o_.copyV1ToV2 > 0 || o_.copyV2ToV1 > 0) {
      copyBetweenTags(track);
    } else if (o_.importFile) {
      applied.proceed = import(track);
    } else if (showsMpegValues(o_)) {
      printMpegValues(track);
      result_.stopRun = true;
      applied.proceed = false;
    } else {
      applied.code = applyFieldOptions(o_, track);
    }
    return applied;
  }

  // -out: the pass goes on with a copy of the track under the output name.
  // An output name that is the track itself updates the track in place;
  // copying a file onto itself would empty it.
  bool startOutputCopy(const std::string& output) {
    if (sameFile(track_, output)) return true;
    if (fileTypeFromPath(output) == TrackFileType::None) {
      std::printf("File type is not supported for %s\n", output.c_str());
      result_.status = kTrackOpenFailed;
      return false;
    }
    const bool existed = pathExists(output);
    const int copied = copyFile(track_, output);
    if (copied != kCopyDone) {
      // A partial copy that this pass created is no track of anyone's.
      if (!existed) unlink(output.c_str());
      std::printf("Failed to create the output file '%s' (%d)\n", output.c_str(), copied);
      result_.status = kTrackOpenFailed;
      return false;
    }
    path_ = output;
    return true;
  }

  void copyBetweenTags(ID3Tag& track) {
    if (o_.copyV1ToV2 > 0 && track.v1loaded) {
      track.copyV1ToV2();
    } else if (o_.copyV2ToV1 > 0 && track.v2loaded) {
      track.copyV2ToV1();
    }
    if (verbose_) {
      const bool toV2 = o_.copyV1ToV2 > 0;
      std::printf("Copied ID3 tag information from V%c to V%c\n", toV2 ? '1' : '2',
                  toV2 ? '2' : '1');
    }
  }

  // False (the pass ends with status 1) when the source holds no tag data.
  bool import(ID3Tag& track) {
    const std::string& file = *o_.importFile;
    if (verbose_) std::printf("Importing tag data from: %s\n", file.c_str());
    // The source is only read: no write check. Whatever open() returns, the
    // source is usable when it carries either tag (a tag data file has no
    // audio to scan).
    ID3Tag source;
    source.ignoreaiffcorruption = true;
    source.open(file.c_str(), kFullScanMode, nullptr, false);
    if (!source.v1loaded && !source.v2loaded) {
      std::printf("Failed to import the tag data from '%s'\n", file.c_str());
      result_.status = kTrackOpenFailed;
      return false;
    }
    track.importFrom(source, {.all = o_.importAll > 0});
    // Only an MP3 track has an ID3v1 tag to save.
    track.setChanged(track.ismp3, true);
    return true;
  }

  void printMpegValues(const ID3Tag& track) {
    if (o_.showLength > 0) std::printf("%lld\n", static_cast<long long>(track.seconds));
    if (o_.showBitRate > 0) std::printf("%d\n", static_cast<int>(track.kbps * 1000));
    if (o_.showFrequency > 0) {
      std::printf("%lld\n", static_cast<long long>(track.frequencyHz()));
    }
    if (o_.showChannels > 0) std::printf("%d\n", channelCode(track.channelmode));
  }

  void renameStep() {
    if (o_.renameMode == 0 || result_.status != kTrackOk) return;
    std::unique_ptr<ID3Tag> track = openPassTrack(o_, path_);
    if (track == nullptr) {
      result_.status = kTrackOpenFailed;
      return;
    }
    const char* format = o_.renameFormat ? o_.renameFormat->c_str() : nullptr;
    if (!renameTrack(*track, true, false, o_.folder > 0, o_.renameMode == ToolOptions::kRenameUtf8,
                     format)) {
      result_.status = kTrackRenameFailed;
    }
  }

  // Holds the file being changed for the rest of the pass (reading, saving,
  // verifying, renaming), so that another process changing the same track
  // waits and then works on top of this change. A lock that cannot be taken
  // because the file cannot be opened is left to the opening to report.
  void lockTrack(const std::string& path) { lock_.emplace(path); }

  const ToolOptions& o_;
  std::optional<TrackLock> lock_;
  const std::string track_;  // the track as listed
  std::string path_;         // the file being updated
  const bool verbose_;
  TrackPassResult result_;
};

}  // namespace

TrackPassResult processTrack(const ToolOptions& options, const std::string& path) {
  return Pass(options, path).run();
}

}  // namespace tagwr
