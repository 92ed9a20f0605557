// The play controls' view of a media player: open a track, play, pause,
// stop and a playing rate of 1, 5 or -5. The editor owns one per window and
// drives it only on the main thread; the player plays asynchronously.
#pragma once

#include <memory>

#include <QString>

namespace tagwr::app {

class MediaPlayer {
 public:
  enum class State { kStopped, kPlaying, kPaused };

  virtual ~MediaPlayer() = default;

  // Loads the track at `path`, stopped; a path already loaded is kept.
  virtual void open(const QString& path) = 0;
  virtual QString source() const = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  virtual State state() const = 0;
  // 1 is normal speed, 5 fast forward, -5 rewind.
  virtual void setRate(double rate) = 0;
  virtual double rate() const = 0;
};

// The real player on Qt Multimedia. QMediaPlayer cannot play backwards, so
// a rate of -5 mutes the audio and steps the position back five seconds per
// second of wall time on a timer; at the start of the track it plays on at
// normal speed.
std::unique_ptr<MediaPlayer> makeQtMediaPlayer();

}  // namespace tagwr::app
