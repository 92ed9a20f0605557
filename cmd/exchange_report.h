// How the tool hands on what an exchange operation (exports, loading a
// picture file) gave back: export messages go to the log (and so, with echo
// on, to standard output), picture loading messages are printed.
#pragma once

#include <cstdio>

#include "exchange/exchange_result.h"

namespace tagwr {

// Logs every message of `result` at its level; returns the result code.
int logExchangeResult(const ExchangeResult& result);

// Prints every message of `result` on `out`, one a line.
void printExchangeMessages(const ExchangeResult& result, std::FILE* out);

}  // namespace tagwr
