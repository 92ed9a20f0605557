// The resources the start window and the Help menu offer: the local help
// page, the home page, the release notes ("New features") and the updates
// page. Local files are those installed with the program (see
// ResourceFiles); web pages are the project's addresses below.
//
// Opening goes through UrlOpener so that tests can see what would have been
// opened; an alert for a missing file goes through Dialogs.
//
// Threading: main thread only.
#pragma once

#include <QString>
#include <QUrl>

namespace tagwr::app {

class Dialogs;

inline constexpr char kHomePageAddress[] = "https://tagwright.org/";
inline constexpr char kUpdatesPageAddress[] = "https://tagwright.org/releases/";

// Hands a URL to whatever shows it. Returns false when nothing could.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool open(const QUrl& url) = 0;
};

// The desktop's default application for the URL (xdg-open underneath).
class DesktopUrlOpener : public UrlOpener {
 public:
  bool open(const QUrl& url) override;
};

// The files behind the local resources. A member is empty when no candidate
// exists.
struct ResourceFiles {
  QString helpPage;      // help/index.html
  QString readme;        // README.md
  QString releaseNotes;  // NEWS.md

  // Looks for each file, first found wins: the installed copy in
  // <programFolder>/../share/tagwright/, a copy beside the program, and the
  // source tree the program was built from (for runs from a build tree).
  static ResourceFiles locate(const QString& programFolder);
  // locate() for the running program's folder.
  static ResourceFiles forRunningProgram();
};

class ResourceLinks {
 public:
  // Borrows both; they must outlive this object. The files are those of the
  // running program.
  ResourceLinks(UrlOpener& opener, Dialogs& dialogs);
  ResourceLinks(UrlOpener& opener, Dialogs& dialogs, const ResourceFiles& files);

  // The local help page; an alert when it is missing.
  void openHelp();
  // The installed README, else the home page address.
  void openHomePage();
  // The installed release notes; "The about file could not be found." when
  // they are missing.
  void openNewFeatures();
  // The updates page address.
  void openUpdatesPage();

  const ResourceFiles& files() const { return files_; }

 private:
  void openLocalFile(const QString& path);
  // Hands `url` to the opener; an alert when nothing could show it.
  void open(const QUrl& url);

  UrlOpener& opener_;
  Dialogs& dialogs_;
  ResourceFiles files_;
};

}  // namespace tagwr::app
