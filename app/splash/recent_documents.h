// The recent-documents list the start window offers: the paths of the last
// tracks opened as single tracks, newest first, kept in the application's
// settings store under "Recent documents" so that it outlives the process.
//
// The stored list is bounded (kStoredRecentDocuments); paths() hands out at
// most kShownRecentDocuments of them and leaves out those that no longer name
// a file, without forgetting them (a disk that is not mounted comes back).
//
// Threading: main thread only, like the store it borrows.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

namespace tagwr::app {

inline constexpr int kShownRecentDocuments = 7;
inline constexpr int kStoredRecentDocuments = 20;

class RecentDocuments {
 public:
  // Borrows `store`, which must outlive this object.
  explicit RecentDocuments(QSettings& store);

  // Newest first, at most seven, only paths that still name an existing file.
  QStringList paths() const;
  // Moves `path` (made absolute) to the front, dropping the oldest entries
  // beyond the stored bound, and synchronises the store. An empty path is
  // ignored.
  void add(const QString& path);

 private:
  QStringList stored() const;

  QSettings& store_;
};

}  // namespace tagwr::app
