// The runner of the engine's and the tool's test programs: GoogleTest's own,
// inside a private per-user state (see private_state.h).
#include <gtest/gtest.h>

#include "tests/testing/private_state.h"

int main(int argc, char** argv) {
  const tagwr::testing::PrivateState state;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
