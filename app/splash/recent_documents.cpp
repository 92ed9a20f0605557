/*
 * Keeps a bounded, newest-first list of absolute paths in the settings store. add() rewrites the
 * whole stored list and syncs it at once. paths() only filters what it returns, so a missing file
 * stays stored.
 */
#include "app/splash/recent_documents.h"

#include <QFileInfo>

#include "app/settings_keys.h"

namespace tagwr::app {

namespace {
QString storeKey() { return QString::fromLatin1(keys::kRecentDocuments); }
}  // namespace

RecentDocuments::RecentDocuments(QSettings& store) : store_(store) {}

QStringList RecentDocuments::stored() const { return store_.value(storeKey()).toStringList(); }

QStringList RecentDocuments::paths() const {
  QStringList shown;
  for (const QString& path : stored()) {
    if (shown.size() == kShownRecentDocuments) break;
    if (!path.isEmpty() && QFileInfo(path).isFile() && !shown.contains(path)) shown.append(path);
  }
  return shown;
}

void RecentDocuments::add(const QString& path) {
  if (path.isEmpty()) return;
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList list = stored();
  // Removing before prepending keeps each path once, so adding a track already in the list moves
  // it to the front.
  list.removeAll(absolute);
  list.prepend(absolute);
  while (list.size() > kStoredRecentDocuments) list.removeLast();
  store_.setValue(storeKey(), list);
  store_.sync();
}

}  // namespace tagwr::app
