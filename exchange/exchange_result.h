// What an exchange operation (an export, loading a picture file) gives back
// instead of printing or logging it: its result code and the messages it
// has for the user, in the order they arose, each with the log level the
// front end logs it at. The command-line tool logs or prints them as they
// are; the desktop application shows them. Plain values: safe to hand from
// a worker thread to another.
#pragma once

#include <string>
#include <vector>

#include "support/log.h"

namespace tagwr {

using ExchangeMessage = LogEntry;

struct ExchangeResult {
  int code = 0;  // 0: done; otherwise the operation's own failure code
  std::vector<ExchangeMessage> messages;

  bool ok() const { return code == 0; }
  void add(LogLevel level, std::string text) { messages.push_back({level, std::move(text)}); }
  // The text of the last message at error level, else of the last message,
  // else "": the one line to show for the whole operation.
  std::string message() const {
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
      if (it->level == kLogError) return it->text;
    }
    return messages.empty() ? std::string() : messages.back().text;
  }
};

}  // namespace tagwr
