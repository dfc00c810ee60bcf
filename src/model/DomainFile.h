// One preferences domain's file on disk: read into a key-value map, written whole through a
// temporary file and a rename under the domain's lock, and kept aside when it cannot be used.
// Nothing here waits on a lock or a file that is not a regular one.
#pragma once

#include <optional>

#include <QString>
#include <QVariantMap>

namespace ximo::domainfile {

struct Contents {
  QVariantMap values;
  // A file is there but holds no readable domain (it cannot be opened, does not parse, or is no
  // regular file).
  bool unreadable = false;
  // Lines that are no part of the INI layout (a UTF-8 byte order mark is none), left out of
  // `values`; the rest of the file is read.
  int skippedLines = 0;
};

// The file's keys and values; no keys when there is no file.
Contents read(const QString& path);

// Replaces the file with one holding exactly `values`. Nothing on success, otherwise why the
// write failed: a Chinese sentence with the system's detail.
std::optional<QString> write(const QString& path, const QVariantMap& values);

// Keeps the file as it is under `path`.corrupt, or the first free `path`.corrupt.N, never over an
// earlier copy (an earlier copy with the same bytes is reused). A file whose bytes can be read is
// copied with its permission bits; one that cannot be read is moved there instead. The kept
// path; nothing when the file could be neither copied nor moved.
std::optional<QString> setAside(const QString& path);

// Why a domain file found unreadable when it was opened must not be replaced yet: nothing when it
// is gone, or can be read now and has been copied aside first.
std::optional<QString> keepBeforeReplacing(const QString& path);
// The reason `keepBeforeReplacing` gives while the file still cannot be read.
QString keptUnreadable(const QString& path);

// Removes what writers of this domain that died left behind: their temporary files beside the
// domain file (named after it, owned by this user) and in the temporary folder, and their lock.
// Skipped while a live writer holds the lock.
void removeLeftovers(const QString& path);

}  // namespace ximo::domainfile
