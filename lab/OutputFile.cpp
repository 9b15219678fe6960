/*
 * Fills a hidden temporary file in the target's own folder, then renames it over the target, which
 * works only within one file system.
 */
#include "OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

bool WriteWhole(const QString& path,
                const std::function<bool(const QString& temporary)>& write) {
  const QFileInfo target(path);
  QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") +
                           target.fileName() + QStringLiteral(".XXXXXX"));
  if (!temporary.open()) {
    return false;
  }
  temporary.close();
  if (!write(temporary.fileName())) {
    return false;
  }
  if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                  QFile::encodeName(path).constData()) != 0) {
    return false;
  }
  // The temporary name is gone after the rename; until here, a failure leaves its removal to the
  // destructor.
  temporary.setAutoRemove(false);
  // QTemporaryFile creates its file for the owner alone.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                  QFile::ReadGroup | QFile::ReadOther);
  return true;
}
