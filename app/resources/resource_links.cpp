/*
 * Turns the start window's and Help menu's resource actions into URLs for a UrlOpener, with
 * Dialogs alerts as the fallback. Local paths come from a ResourceFiles fixed at construction, so
 * a file that appears later is not seen until a new object is made. Each action either alerts
 * about a missing file or goes through open(), which alerts when the opener reports failure.
 */
#include "app/resources/resource_links.h"

#include <QDesktopServices>

#include "app/dialogs.h"

namespace tagwr::app {

bool DesktopUrlOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

// Delegates to the three-argument constructor, so the disk is searched once here rather than on
// each click.
ResourceLinks::ResourceLinks(UrlOpener& opener, Dialogs& dialogs)
    : ResourceLinks(opener, dialogs, ResourceFiles::forRunningProgram()) {}

ResourceLinks::ResourceLinks(UrlOpener& opener, Dialogs& dialogs, const ResourceFiles& files)
    : opener_(opener), dialogs_(dialogs), files_(files) {}

void ResourceLinks::openHelp() {
  if (files_.helpPage.isEmpty()) {
    dialogs_.tell(QStringLiteral("The help file could not be found."),
                  QStringLiteral("If this continues please install Tagwright again."));
    return;
  }
  openLocalFile(files_.helpPage);
}

// A missing README is not an error, unlike help and release notes: the home page address is opened
// instead, with no alert.
void ResourceLinks::openHomePage() {
  if (!files_.readme.isEmpty()) {
    openLocalFile(files_.readme);
    return;
  }
  open(QUrl(QString::fromLatin1(kHomePageAddress)));
}

// The alert asks for NEWS.md beside the application, which is the second place
// ResourceFiles::locate looks.
void ResourceLinks::openNewFeatures() {
  if (files_.releaseNotes.isEmpty()) {
    dialogs_.tell(QStringLiteral("The about file could not be found."),
                  QStringLiteral("If this continues please copy the 'NEWS.md' from the "
                                 "installation media to the same folder as the application."));
    return;
  }
  openLocalFile(files_.releaseNotes);
}

void ResourceLinks::openUpdatesPage() { open(QUrl(QString::fromLatin1(kUpdatesPageAddress))); }

// The canonical path becomes a file URL, so the desktop opener can pick an application by the
// file's type.
void ResourceLinks::openLocalFile(const QString& path) { open(QUrl::fromLocalFile(path)); }

void ResourceLinks::open(const QUrl& url) {
  // On failure the alert names the local path for file URLs and the full address for web pages.
  if (opener_.open(url)) return;
  // Without a default application the click would otherwise do nothing.
  dialogs_.tell(QStringLiteral("Could not open the page"),
                QStringLiteral("No application could show '%1'.")
                    .arg(url.isLocalFile() ? url.toLocalFile() : url.toString()));
}

}  // namespace tagwr::app
