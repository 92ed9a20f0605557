// Installation of the tool: the program, its manual page and its bash
// completion land under the chosen prefix, and the completion offers the
// options.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "cmd_test_support.h"
#include "pipeline_process.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::readBytes;
using testing::ScratchFolder;

// The build tree holds the tool in <build>/cmd/.
std::string buildTree() {
  std::string tool = TAGWRCMD_PATH;
  for (int i = 0; i < 2; ++i) tool = tool.substr(0, tool.rfind('/'));
  return tool;
}

TEST(PipelineInstall, InstallsProgramManualPageAndCompletion) {
  ScratchFolder prefix;
  ASSERT_TRUE(prefix.ok());
  const cmdtest::ProcessRun install =
      cmdtest::runProgram({"cmake", "--install", buildTree(), "--prefix", prefix.path()});
  ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;

  struct stat info {};
  ASSERT_EQ(::stat(prefix.file("bin/tagwrcmd").c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR);
  const std::string manual = readBytes(prefix.file("share/man/man1/tagwrcmd.1"));
  EXPECT_EQ(manual.rfind(".TH TAGWRCMD 1", 0), 0u);
  EXPECT_NE(manual.find(".SH \"EXIT STATUS\""), std::string::npos);
  const std::string completion =
      readBytes(prefix.file("share/bash-completion/completions/tagwrcmd"));
  EXPECT_NE(completion.find("complete "), std::string::npos);

  // The installed program runs.
  const cmdtest::ProcessRun version = cmdtest::runProgram(
      {prefix.file("bin/tagwrcmd"), "-ver"}, {{"TAGWR_LOG", prefix.file("tagwr.log")}});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_NE(version.out.find("Tagwright version: 1.27.46"), std::string::npos);
}

// Runs the completion function for the words typed so far (the last one
// being completed) and returns the candidates, one per line.
std::string complete(const std::string& words) {
  const std::string script = "source '" + std::string(TAGWR_SOURCE_DIR) +
                             "/cmd/tagwrcmd.bash-completion'; shopt -s extglob; "
                             "COMP_WORDS=(" +
                             words +
                             "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                             "_tagwrcmd; printf '%s\\n' \"${COMPREPLY[@]}\"";
  return cmdtest::runProgram({"bash", "-c", script}).out;
}

TEST(PipelineInstall, CompletionOffersOptionsAndValues) {
  struct Case {
    std::string words;
    std::string expected;
  };
  const Case cases[] = {
      {"tagwrcmd -ti", "-ti\n"},       {"tagwrcmd -rm", "-rmape\n-rm1\n-rm2\n"},
      {"tagwrcmd --ti", "--ti\n"},     {"tagwrcmd -vn ''", "2.3\n2.4\n"},
      {"tagwrcmd -check ''", "fix\n"}, {"tagwrcmd -tagtype ''", "0\n1\n2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(complete(c.words), c.expected);
  }
}

}  // namespace
}  // namespace tagwr
