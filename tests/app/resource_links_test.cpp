/*
 * Checks where ResourceFiles finds the help page, readme and release notes, and what ResourceLinks
 * does with them. Local files open as file URLs through a FakeUrlOpener. The home page falls back
 * to the web address when there is no readme. A missing file, or a page nothing could open, raises
 * an alert that ScriptedDialogs records.
 */
#include "app/resources/resource_links.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/fake_url_opener.h"
#include "app/scripted_dialogs.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr::app {
namespace {

using testing::FakeUrlOpener;
using testing::ScriptedDialogs;

TEST(ResourceFiles, FromTheBuildTreeEveryFileIsFoundInTheSources) {
  const ResourceFiles files = ResourceFiles::forRunningProgram();
  // The expected paths are canonical, so the located paths must be resolved the same way.
  const QString source = QFileInfo(QStringLiteral(TAGWR_SOURCE_DIR)).canonicalFilePath();
  EXPECT_EQ(files.helpPage, source + QStringLiteral("/docs/help/index.html"));
  EXPECT_EQ(files.readme, source + QStringLiteral("/README.md"));
  EXPECT_EQ(files.releaseNotes, source + QStringLiteral("/docs/NEWS.md"));
}

TEST(ResourceFiles, TheInstalledCopyComesFirstThenACopyBesideTheProgram) {
  tagwr::testing::ScratchFolder prefix;
  QDir root(QString::fromStdString(prefix.path()));
  ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
  ASSERT_TRUE(root.mkpath(QStringLiteral("share/tagwright/help")));
  prefix.write("share/tagwright/help/index.html", "<html></html>");
  prefix.write("share/tagwright/README.md", "# Tagwright");
  // Not installed, but copied beside the program as the missing-file alert
  // asks; and a stray copy there that the installed one must win over.
  prefix.write("bin/NEWS.md", "news");
  prefix.write("bin/README.md", "stray");

  // Searched from the prefix's bin folder, the help page and readme come from share/tagwright. The
  // release notes exist only beside the program and are taken from there. The stray readme in bin
  // loses to the installed one.
  const ResourceFiles files = ResourceFiles::locate(root.filePath(QStringLiteral("bin")));
  const QString canonical = QFileInfo(root.path()).canonicalFilePath();
  EXPECT_EQ(files.helpPage, canonical + QStringLiteral("/share/tagwright/help/index.html"));
  EXPECT_EQ(files.readme, canonical + QStringLiteral("/share/tagwright/README.md"));
  EXPECT_EQ(files.releaseNotes, canonical + QStringLiteral("/bin/NEWS.md"));
}

class ResourceLinksTest : public ::testing::Test {
 protected:
  FakeUrlOpener opener_;
  ScriptedDialogs dialogs_;
};

TEST_F(ResourceLinksTest, EachResourceOpensItsFileOrPage) {
  const ResourceFiles files = ResourceFiles::forRunningProgram();
  ResourceLinks links(opener_, dialogs_, files);
  links.openHelp();
  links.openHomePage();
  links.openNewFeatures();
  links.openUpdatesPage();
  // Help, readme and release notes open as local file URLs in call order, and the updates page
  // opens as a web address.
  ASSERT_EQ(opener_.opened.size(), 4u);
  EXPECT_EQ(opener_.opened[0], QUrl::fromLocalFile(files.helpPage));
  EXPECT_TRUE(QFileInfo(opener_.opened[0].toLocalFile()).isFile());
  EXPECT_EQ(opener_.opened[1], QUrl::fromLocalFile(files.readme));
  EXPECT_EQ(opener_.opened[2], QUrl::fromLocalFile(files.releaseNotes));
  EXPECT_EQ(opener_.opened[3], QUrl(QStringLiteral("https://tagwright.org/releases/")));
  // With every file present, no alert is raised.
  EXPECT_TRUE(dialogs_.asked.empty());
}

TEST_F(ResourceLinksTest, MissingReleaseNotesShowTheAboutFileAlert) {
  // A default ResourceFiles has no paths, so the release notes count as missing.
  ResourceLinks links(opener_, dialogs_, ResourceFiles{});
  links.openNewFeatures();
  EXPECT_TRUE(opener_.opened.empty());
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, QStringLiteral("The about file could not be found."));
  EXPECT_EQ(dialogs_.asked[0].text,
            QStringLiteral("If this continues please copy the 'NEWS.md' from the installation "
                           "media to the same folder as the application."));
  EXPECT_EQ(dialogs_.asked[0].buttons, QStringList{QStringLiteral("OK")});
}

TEST_F(ResourceLinksTest, WithoutFilesHelpWarnsAndTheHomePageIsTheWebAddress) {
  ResourceLinks links(opener_, dialogs_, ResourceFiles{});
  links.openHelp();
  // Help without its file only warns, while the home page still opens through the web address: one
  // alert and one opened URL.
  links.openHomePage();
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, QStringLiteral("The help file could not be found."));
  ASSERT_EQ(opener_.opened.size(), 1u);
  EXPECT_EQ(opener_.opened[0], QUrl(QStringLiteral("https://tagwright.org/")));
}

TEST_F(ResourceLinksTest, APageNothingCouldShowIsReported) {
  // The fake opener reports failure, so one alert names the page's address.
  opener_.succeeds = false;
  ResourceLinks links(opener_, dialogs_, ResourceFiles{});
  links.openUpdatesPage();
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, QStringLiteral("Could not open the page"));
  EXPECT_EQ(dialogs_.asked[0].text,
            QStringLiteral("No application could show 'https://tagwright.org/releases/'."));
}

}  // namespace
}  // namespace tagwr::app
