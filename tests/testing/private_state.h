// Gives one test program its own per-user state for its whole run: the save
// journal, the log, the settings, the caches and the trash all go to a fresh
// folder under the test temporary folder instead of the user's home, so runs
// (and different checkouts) never see each other's leftovers nor leave any in
// the home folder. Tests that point one of these variables somewhere else
// for themselves keep working; they must put back what they found.
//
// Construct it first thing in main, before any thread starts: it changes the
// process environment. The folder goes with everything in it when the object
// is destroyed in the process that made it (a forked child that runs its
// destructors leaves it alone).
#pragma once

#include <sys/types.h>
#include <string>

namespace tagwr::testing {

class PrivateState {
 public:
  PrivateState();
  ~PrivateState();
  PrivateState(const PrivateState&) = delete;
  PrivateState& operator=(const PrivateState&) = delete;

  // Empty when the folder could not be made (the environment is then left as
  // it was, and the program says so on stderr).
  const std::string& root() const { return root_; }

 private:
  std::string root_;
  pid_t owner_ = 0;
};

}  // namespace tagwr::testing
