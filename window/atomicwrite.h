#pragma once

#include <optional>

#include <QByteArrayView>
#include <QString>

// Puts what was written to the open file with this descriptor on the disk:
// 0 when done, else -1 with errno set, as POSIX fsync() does.
using SyncToDisk = int (*)(int handle);

// fdatasync() (or fsync()) on POSIX systems, _commit() (FlushFileBuffers) on
// Windows.
int syncFileToDisk(int handle);

// Puts bytes in place as the whole content of the file at path, or changes
// nothing. They go to a temporary file beside it first, every write checked,
// are put on the disk with sync, and replace the file only once that has
// succeeded too. Returns the reason when something fails; no temporary file
// is left behind then.
std::optional<QString> writeFileAtomically(const QString& path, QByteArrayView bytes,
                                           SyncToDisk sync = syncFileToDisk);
