// Converters between UTF-16 (host byte order), UTF-8 and ISO-8859-1.
//
// Results: the number of output units written plus one for the terminator,
// or 0 for an empty input; the negative codes below on failure. Every output
// is terminated, also a partial one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tagwr {

enum ConvertError : int {
  kConvertInputEndsInSequence = -1,  // input ends inside a multi-unit sequence
  kConvertOutputTooSmall = -2,       // stopped with a terminated partial result
  kConvertIllegalInput = -3,         // ill-formed input, or null input
  kConvertNullOutput = -4,           // null output with a non-zero size
};

// UTF-16 -> UTF-8. Surrogate pairs are combined; an unpaired surrogate is
// encoded as it is (three bytes); a high surrogate as the last unit gives
// kConvertInputEndsInSequence. Reads at most `inUnits` units and stops at a
// zero unit. `out` keeps one byte spare for the terminator.
int utf16ToUtf8(const std::uint16_t* in, std::size_t inUnits, char* out, std::size_t outBytes);

// UTF-8 -> UTF-16, strict (well-formed UTF-8 only, else kConvertIllegalInput).
// Reads at most `inBytes` bytes and stops at a zero byte. `outUnits` counts
// 16-bit units, the terminator included.
int utf8ToUtf16(const char* in, std::size_t inBytes, std::uint16_t* out, std::size_t outUnits);

}  // namespace tagwr
