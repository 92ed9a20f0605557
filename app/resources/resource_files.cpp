#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/resources/resource_links.h"

namespace tagwr::app {

namespace {

// One file, where each layout keeps it: below share/tagwright/ when
// installed, beside the program (where the missing-file alert tells the user
// to put it), and in the source tree.
struct FileNames {
  const char* installed;
  const char* source;
};

QString firstExisting(const QString& programFolder, const FileNames& names) {
  const QDir program(programFolder);
  const QStringList candidates{
      program.filePath(QStringLiteral("../share/tagwright/") + QLatin1String(names.installed)),
      program.filePath(QLatin1String(names.installed)),
#ifdef TAGWR_RESOURCE_SOURCE_DIR
      QDir(QStringLiteral(TAGWR_RESOURCE_SOURCE_DIR)).filePath(QLatin1String(names.source)),
#endif
  };
  for (const QString& candidate : candidates) {
    const QFileInfo info(candidate);
    if (info.isFile()) return info.canonicalFilePath();
  }
  return {};
}

}  // namespace

ResourceFiles ResourceFiles::locate(const QString& programFolder) {
  ResourceFiles files;
  files.helpPage = firstExisting(programFolder, {"help/index.html", "docs/help/index.html"});
  files.readme = firstExisting(programFolder, {"README.md", "README.md"});
  files.releaseNotes = firstExisting(programFolder, {"NEWS.md", "docs/NEWS.md"});
  return files;
}

ResourceFiles ResourceFiles::forRunningProgram() {
  return locate(QCoreApplication::applicationDirPath());
}

}  // namespace tagwr::app
