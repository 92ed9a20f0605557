/*
 * Pins the help text and the version line to the hand-written copies in expected_usage.h, and the
 * build identifier to its exact value.
 */
#include "cmd/help.h"

#include <gtest/gtest.h>

#include "cmd/version.h"
#include "expected_usage.h"

namespace tagwr {
namespace {

TEST(Help, UsageTextMatchesByteForByte) { EXPECT_EQ(usageText(), cmdtest::kExpectedUsage); }

TEST(Help, VersionLineCarriesToolVersionAndBuild) {
  EXPECT_EQ(buildIdentifier(), "1.21.91.359");
  EXPECT_EQ(versionLine(), cmdtest::kExpectedVersionLine);
}

}  // namespace
}  // namespace tagwr
