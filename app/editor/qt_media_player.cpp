#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include "app/editor/media_player.h"

namespace tagwr::app {
namespace {

// How often rewinding steps the position back, and by how much.
constexpr int kRewindTickMs = 100;
constexpr qint64 kRewindStepMs = 5 * kRewindTickMs;

class QtMediaPlayer : public MediaPlayer {
 public:
  QtMediaPlayer() {
    player_.setAudioOutput(&output_);
    rewindTimer_.setInterval(kRewindTickMs);
    QObject::connect(&rewindTimer_, &QTimer::timeout, [this] { stepBack(); });
  }

  void open(const QString& path) override {
    if (path == source_) return;
    stop();
    source_ = path;
    player_.setSource(QUrl::fromLocalFile(path));
  }
  QString source() const override { return source_; }

  void play() override {
    state_ = State::kPlaying;
    if (rate_ < 0) {
      rewindTimer_.start();
      return;
    }
    player_.play();
  }
  void pause() override {
    state_ = State::kPaused;
    rewindTimer_.stop();
    player_.pause();
  }
  void stop() override {
    state_ = State::kStopped;
    rewindTimer_.stop();
    output_.setMuted(false);
    rate_ = 1;
    player_.setPlaybackRate(1);
    player_.stop();
  }
  State state() const override { return state_; }

  void setRate(double rate) override {
    rate_ = rate;
    if (rate < 0) {
      player_.pause();
      output_.setMuted(true);
      if (state_ == State::kPlaying) rewindTimer_.start();
      return;
    }
    rewindTimer_.stop();
    output_.setMuted(false);
    player_.setPlaybackRate(rate);
    if (state_ == State::kPlaying) player_.play();
  }
  double rate() const override { return rate_; }

 private:
  void stepBack() {
    const qint64 position = player_.position() - kRewindStepMs;
    if (position > 0) {
      player_.setPosition(position);
      return;
    }
    player_.setPosition(0);
    setRate(1);
  }

  QMediaPlayer player_;
  QAudioOutput output_;
  QTimer rewindTimer_;
  QString source_;
  State state_ = State::kStopped;
  double rate_ = 1;
};

}  // namespace

std::unique_ptr<MediaPlayer> makeQtMediaPlayer() { return std::make_unique<QtMediaPlayer>(); }

}  // namespace tagwr::app
