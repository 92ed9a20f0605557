/*
 * Wraps a QMediaPlayer and its QAudioOutput behind the MediaPlayer interface, and adds a rewind
 * mode: a negative rate pauses and mutes the player, and a timer steps the position back. The
 * player and output are created on the first open. Until then every control call does nothing
 * except stop, which still resets the state and the rate. state_ and rate_ are kept here rather
 * than read from Qt, so play and setRate can choose between forward playback and the rewind timer.
 */
#include <memory>

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include "app/editor/media_player.h"

namespace tagwr::app {
namespace {

// How often rewinding steps the position back, and by how much.
constexpr int kRewindTickMs = 100;
// Each 100 ms tick steps back 500 ms, so rewinding runs at five times normal speed.
constexpr qint64 kRewindStepMs = 5 * kRewindTickMs;

class QtMediaPlayer : public MediaPlayer {
 public:
  QtMediaPlayer() {
    rewindTimer_.setInterval(kRewindTickMs);
    QObject::connect(&rewindTimer_, &QTimer::timeout, [this] { stepBack(); });
  }

  void open(const QString& path) override {
    // Reopening the current path returns at once and leaves position, state and rate untouched.
    if (path == source_) return;
    // The audio output is connected on the first play only: an editor
    // window that never plays opens no sound server connection.
    if (player_ == nullptr) {
      output_ = std::make_unique<QAudioOutput>();
      player_ = std::make_unique<QMediaPlayer>();
      player_->setAudioOutput(output_.get());
    }
    // stop resets the rate to 1, sets the state to stopped and halts the rewind timer before the
    // source changes.
    stop();
    source_ = path;
    player_->setSource(QUrl::fromLocalFile(path));
  }
  QString source() const override { return source_; }

  void play() override {
    if (player_ == nullptr) return;
    state_ = State::kPlaying;
    // In rewind mode the Qt player stays paused, and only the timer moves the position.
    if (rate_ < 0) {
      rewindTimer_.start();
      return;
    }
    player_->play();
  }
  void pause() override {
    if (player_ == nullptr) return;
    state_ = State::kPaused;
    rewindTimer_.stop();
    player_->pause();
  }
  void stop() override {
    state_ = State::kStopped;
    rate_ = 1;
    if (player_ == nullptr) return;
    rewindTimer_.stop();
    output_->setMuted(false);
    player_->setPlaybackRate(1);
    player_->stop();
  }
  State state() const override { return state_; }

  void setRate(double rate) override {
    if (player_ == nullptr) return;
    rate_ = rate;
    // A negative rate only pauses and mutes the player. The timer starts now if the state is
    // playing; otherwise a later play() starts it.
    if (rate < 0) {
      player_->pause();
      output_->setMuted(true);
      if (state_ == State::kPlaying) rewindTimer_.start();
      return;
    }
    rewindTimer_.stop();
    output_->setMuted(false);
    player_->setPlaybackRate(rate);
    if (state_ == State::kPlaying) player_->play();
  }
  double rate() const override { return rate_; }

 private:
  void stepBack() {
    const qint64 position = player_->position() - kRewindStepMs;
    if (position > 0) {
      player_->setPosition(position);
      return;
    }
    // Reaching the start clamps the position to zero and drops back to rate 1. If the state is
    // playing, setRate then resumes forward playback.
    player_->setPosition(0);
    setRate(1);
  }

  std::unique_ptr<QAudioOutput> output_;
  std::unique_ptr<QMediaPlayer> player_;
  QTimer rewindTimer_;
  QString source_;
  State state_ = State::kStopped;
  double rate_ = 1;
};

}  // namespace

std::unique_ptr<MediaPlayer> makeQtMediaPlayer() { return std::make_unique<QtMediaPlayer>(); }

}  // namespace tagwr::app
