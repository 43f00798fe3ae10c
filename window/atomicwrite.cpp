#include "atomicwrite.h"

#include <cerrno>

#include <QSaveFile>
#include <QtGlobal>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Writes all of bytes, going on after a short write; false once the device
// refuses, with the reason in its errorString().
bool writeAll(QIODevice& device, QByteArrayView bytes) {
  while (!bytes.isEmpty()) {
    const qint64 written = device.write(bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes = bytes.sliced(written);
  }
  return true;
}

}  // namespace

int syncFileToDisk(int handle) {
#if defined(_WIN32)
  return _commit(handle);
#elif defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
  // The bytes and the size, as Qt's own sync in commit(); not the times.
  return fdatasync(handle);
#else
  return fsync(handle);
#endif
}

std::optional<QString> writeFileAtomically(const QString& path, QByteArrayView bytes, SyncToDisk sync) {
  QSaveFile file(path);
  // Unbuffered: a write that the disk cuts short must show here. Left in Qt's
  // buffer it would fail only inside commit(), which then still puts the
  // truncated file in place.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
  if (!writeAll(file, bytes)) return file.errorString();
  // Whatever the writes reported, the file must hold every byte.
  if (file.size() != bytes.size()) {
    return QStringLiteral("Only %1 of %2 bytes reached the disk.").arg(file.size()).arg(bytes.size());
  }
  // commit() syncs as well, but ignores a failed sync and replaces the old
  // file all the same, with bytes that may never reach the disk.
  if (sync(file.handle()) != 0) {
    // In the words Qt uses for its own errors.
    const QString reason = qt_error_string(errno);
    file.cancelWriting();
    return QStringLiteral("The new file could not be written to the disk: %1").arg(reason);
  }
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}
