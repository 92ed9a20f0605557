// Progress reporting of long operations: the operation calls the callback
// with a text and a percentage at fixed points, and the callback answers
// whether the operation may go on. An empty callback means no reporting.
//
// Each operation documents what a "stop" answer (false) does at each point;
// the rule is that a stopped operation fails cleanly and never leaves a
// file half written. The callback runs on the thread that runs the
// operation; a front end that shows the progress elsewhere hands it over.
#pragma once

#include <functional>

namespace tagwr {

using ProgressCallback = std::function<bool(const char* text, int percent)>;

// Calls `progress` when it is set; true (go on) when it is not.
inline bool reportProgress(const ProgressCallback& progress, const char* text, int percent) {
  return !progress || progress(text, percent);
}

}  // namespace tagwr
