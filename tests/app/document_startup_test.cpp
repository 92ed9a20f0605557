// What the application controller reads and sets up at start.
#include <gtest/gtest.h>

#include "app/splash/splash_controller.h"
#include "support/log.h"
#include "tests/app/document_fixture.h"

namespace tagwr::app {
namespace {

TEST(ApplicationVersion, HasFourNumbers) {
  // The version is padded with zeros or cut to four parts, and a part that is not a number becomes
  // 0.
  EXPECT_EQ(fourPartVersion(QStringLiteral("1.27.46")), "1.27.46.0");
  EXPECT_EQ(fourPartVersion(QStringLiteral("2")), "2.0.0.0");
  EXPECT_EQ(fourPartVersion(QStringLiteral("1.2.3.4.5")), "1.2.3.4");
  EXPECT_EQ(fourPartVersion(QStringLiteral("1.x.3")), "1.0.3.0");
}

class DocumentStartupTest : public testing::DocumentTest {
 protected:
  // Saves the global log level limit, because readStartupSettings changes it and the change would
  // otherwise reach other tests.
  DocumentStartupTest() : savedLimit_(logLevelLimit()) {}
  ~DocumentStartupTest() override { logSetLevelLimit(savedLimit_); }
  unsigned savedLimit_;
};

TEST_F(DocumentStartupTest, ReadsTheLogAndStartWindowSettings) {
  StartupSettings defaults = documents().readStartupSettings();
  // With an empty store, the defaults are read and the log limit is set to the level read.
  EXPECT_EQ(defaults.logLevel, 2);
  EXPECT_EQ(defaults.maxLogSize, 102400);
  EXPECT_EQ(defaults.splashTimer, 60000);
  EXPECT_EQ(logLevelLimit(), 2u);

  store().setValue("Log level", 4);
  store().setValue("Debug level", 6);
  store().setValue("Max log size", 5000);
  store().setValue("Auto close splash", 1500);
  const StartupSettings read = documents().readStartupSettings();
  // Both "Log level" (4) and "Debug level" (6) are set, and the level read is 6, the Debug level's
  // value, which also becomes the log limit.
  EXPECT_EQ(read.logLevel, 6);
  EXPECT_EQ(read.maxLogSize, 5000);
  EXPECT_EQ(logLevelLimit(), 6u);

  // The start window closes itself after the time read.
  documents().runOpenFile();
  ASSERT_NE(documents().splashWindow(), nullptr);
  // "Auto close splash" is handed to the start window as its close time in milliseconds.
  EXPECT_EQ(documents().splashWindow()->controller().autoCloseMs(), 1500);
}

TEST_F(DocumentStartupTest, PictureTypesAreTheApplicationsOwn) {
  EXPECT_EQ(documents().getPictureTypes(),
            (QStringList{"jpg", "jpeg", "gif", "png", "tif", "tiff"}));
}

}  // namespace
}  // namespace tagwr::app
