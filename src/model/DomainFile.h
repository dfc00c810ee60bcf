// One preferences domain's file on disk: read into a key-value map, written whole through a
// temporary file and a rename under the domain's lock, and copied aside when it cannot be used.
// Nothing here waits on a lock or a file that is not a regular one.
#pragma once

#include <optional>

#include <QString>
#include <QVariantMap>

namespace ximo::domainfile {

struct Contents {
  QVariantMap values;
  // A file is there but holds no readable domain (it does not parse, or is no regular file).
  bool unreadable = false;
};

// The file's keys and values; no keys when there is no file.
Contents read(const QString& path);

// Replaces the file with one holding exactly `values`. Nothing on success, otherwise why the
// write failed: a Chinese sentence with the system's detail.
std::optional<QString> write(const QString& path, const QVariantMap& values);

// Copies the file as it is to `path`.corrupt, or to the first free `path`.corrupt.N, never over
// an earlier copy (an earlier copy with the same bytes is reused). The copy's path; nothing when
// no copy could be made.
std::optional<QString> setAside(const QString& path);

}  // namespace ximo::domainfile
