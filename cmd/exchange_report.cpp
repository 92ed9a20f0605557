/*
 * Passes an exchange result's messages on in their stored order, either to the log at each
 * message's own level or printed to a stream.
 */
#include "cmd/exchange_report.h"

#include "support/log.h"

namespace tagwr {

int logExchangeResult(const ExchangeResult& result) {
  for (const ExchangeMessage& message : result.messages) {
    // Passing the text through "%s" keeps any "%" inside it literal.
    logMessage(message.level, "%s", message.text.c_str());
  }
  return result.code;
}

void printExchangeMessages(const ExchangeResult& result, std::FILE* out) {
  for (const ExchangeMessage& message : result.messages) {
    std::fprintf(out, "%s\n", message.text.c_str());
  }
}

}  // namespace tagwr
