// End-to-end tests of --undo and --history: a save made in place by one run
// of the tool is undone by a later run, which refuses when the file changed
// in any other way since.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "pipeline_fixture.h"

namespace tagwr {
namespace {

using cmdtest::PipelineTest;

class JournalCommands : public PipelineTest {
 protected:
  // A track whose tag the tool has written once: later title saves of the
  // same length are made in place.
  std::string track() {
    addTrack("song.mp3", cmdtest::v23Tag(cmdtest::v23TextFrame("TIT2", "Start")));
    EXPECT_EQ(0, tool({"-ti", "First", "song.mp3"}).exitStatus);
    return read("song.mp3");
  }
  std::string saveTitle(const std::string& title) {
    const cmdtest::ProcessRun run = tool({"-ti", title, "song.mp3"});
    EXPECT_EQ(0, run.exitStatus) << run.out;
    return read("song.mp3");
  }
};

TEST_F(JournalCommands, UndoRestoresTheBytesBeforeTheLastSave) {
  const std::string original = track();
  EXPECT_NE(original, saveTitle("Other"));
  const cmdtest::ProcessRun run = tool({"--undo", "song.mp3"});
  EXPECT_EQ(0, run.exitStatus) << run.out;
  EXPECT_EQ("Restored the tags of 'song.mp3' from before its save\n", run.out);
  EXPECT_EQ(original, read("song.mp3"));
}

TEST_F(JournalCommands, TwoSavesAreUndoneOneAfterTheOther) {
  const std::string first = track();
  const std::string second = saveTitle("Secnd");
  saveTitle("Third");
  EXPECT_EQ(0, tool({"--undo", "song.mp3"}).exitStatus);
  EXPECT_EQ(second, read("song.mp3"));
  EXPECT_EQ(0, tool({"--undo", "song.mp3"}).exitStatus);
  EXPECT_EQ(first, read("song.mp3"));
  const cmdtest::ProcessRun nothing = tool({"--undo", "song.mp3"});
  EXPECT_EQ(1, nothing.exitStatus);
  EXPECT_EQ("No save of 'song.mp3' to undo\n", nothing.out);
  EXPECT_EQ(first, read("song.mp3"));
}

TEST_F(JournalCommands, UndoIsRefusedAfterAnotherProgramChangedTheFile) {
  track();
  saveTitle("Other");
  // Another program changes one byte of the audio, keeping the size.
  std::string changed = read("song.mp3");
  changed[changed.size() / 2] ^= 0x55;
  {
    std::fstream other(file("song.mp3"), std::ios::in | std::ios::out | std::ios::binary);
    other.seekp(static_cast<std::streamoff>(changed.size() / 2));
    other.put(changed[changed.size() / 2]);
  }
  const cmdtest::ProcessRun run = tool({"--undo", "song.mp3"});
  EXPECT_EQ(1, run.exitStatus);
  EXPECT_EQ(
      "The file 'song.mp3' has been changed since its last save; its tags were not restored\n",
      run.out);
  EXPECT_EQ(changed, read("song.mp3"));
}

TEST_F(JournalCommands, HistoryListsTheSavesAndWhatTheyChanged) {
  track();
  saveTitle("Other");
  EXPECT_EQ(0, tool({"--undo", "song.mp3"}).exitStatus);
  const cmdtest::ProcessRun run = tool({"--history", "song.mp3"});
  EXPECT_EQ(0, run.exitStatus);
  EXPECT_NE(std::string::npos, run.out.find("Saves of 'song.mp3':\n")) << run.out;
  EXPECT_NE(std::string::npos,
            run.out.find(" save ID3v2 (undone)\n    Title: 'First' -> 'Other'\n"))
      << run.out;
  EXPECT_NE(std::string::npos, run.out.find(" undo ID3v2\n    Title: 'Other' -> 'First'\n"))
      << run.out;
  const cmdtest::ProcessRun none = tool({"--history", "nothing.mp3"});
  EXPECT_EQ(1, none.exitStatus);
  EXPECT_EQ("No saves of 'nothing.mp3' are recorded\n", none.out);
}

}  // namespace
}  // namespace tagwr
