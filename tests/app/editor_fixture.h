// A single-track editor on tracks made in a scratch folder: MPEG frames
// built in code, tags written by the engine, preferences of their own and
// scripted dialogs.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include "app/editor/id3_tag_controller.h"
#include "app/editor/media_player.h"
#include "tag/id3_tag.h"
#include "tests/app/preferences_fixture.h"
#include "tests/testing/mpeg_frames.h"

namespace tagwr::app::testing {

// Types `text` into `widget` key by key, as the user would.
inline void typeText(QWidget* widget, const QString& text) {
  widget->setFocus();
  for (const QChar character : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
    QApplication::sendEvent(widget, &press);
  }
}

// Records what the play controls asked of it.
class FakePlayer : public MediaPlayer {
 public:
  void open(const QString& path) override {
    if (path != source_) state_ = State::kStopped;
    source_ = path;
  }
  QString source() const override { return source_; }
  void play() override { state_ = State::kPlaying; }
  void pause() override { state_ = State::kPaused; }
  void stop() override {
    state_ = State::kStopped;
    rate_ = 1;
  }
  State state() const override { return state_; }
  void setRate(double rate) override { rate_ = rate; }
  double rate() const override { return rate_; }

 private:
  QString source_;
  State state_ = State::kStopped;
  double rate_ = 1;
};

struct TrackValues {
  std::string title;
  int track = -1;  // V2 track number
  std::string v1Title;
  std::string composer;
  std::string artist;
};

class EditorTest : public PreferencesTest {
 protected:
  EditorTest() {
    auto player = std::make_unique<FakePlayer>();
    player_ = player.get();
    editor_ = std::make_unique<ID3TagController>(dialogs_, prefs(), std::move(player));
  }

  // An MP3 file of 40 frames with the given tags; returns its path.
  std::string makeTrack(const std::string& name, const TrackValues& values = {}) {
    const std::string path = scratch_ / name;
    std::ofstream(path, std::ios::binary) << tagwr::testing::mpegFrames(40);
    ID3Tag track;
    EXPECT_TRUE(track.open(path.c_str(), 0, nullptr, true));
    if (!values.title.empty() || values.track >= 0 || !values.composer.empty() ||
        !values.artist.empty()) {
      track.tagdata.enabled = true;
      setFromCommandLine(track.tagdata.title, values.title.c_str());
      setFromCommandLine(track.tagdata.composer, values.composer.c_str());
      setFromCommandLine(track.tagdata.artist, values.artist.c_str());
      if (values.track >= 0) track.tagdata.track = static_cast<std::uint16_t>(values.track);
      EXPECT_EQ(track.saveV2(V2SaveOptions{}), 0);
    }
    if (!values.v1Title.empty()) {
      track.v1data.enabled = true;
      values.v1Title.copy(track.v1data.title, 30);
      V1SaveOptions options;
      EXPECT_EQ(track.saveV1(options), 0);
    }
    return path;
  }

  // The track as a fresh engine object reads it.
  static std::unique_ptr<ID3Tag> readBack(const std::string& path) {
    auto track = std::make_unique<ID3Tag>();
    track->open(path.c_str(), 0, nullptr, false);
    return track;
  }

  bool open(const std::string& path) { return editor_->openTrack(QString::fromStdString(path)); }

  void setPreference(const char* key, const QVariant& value) { store().setValue(key, value); }

  ID3TagController& editor() { return *editor_; }

  FakePlayer* player_ = nullptr;
  std::unique_ptr<ID3TagController> editor_;
};

}  // namespace tagwr::app::testing
