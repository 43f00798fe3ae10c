#pragma once

// Folders where replacing a file fails, for the tests of Save As and Print: a
// disk that fills up, the process's file-size limit, a missing folder and a
// read-only one. The file that was there must come through byte for byte.
// The first three are made with Linux calls; elsewhere only a missing folder
// is tried and the others are skipped.
//
// A user who isn't root can't mount the small disk, and root writes into
// read-only folders regardless; so that both can try every case, a test
// program that isn't root runs in a user and mount namespace of its own, as
// root there, and root's writes into the read-only folder run without the
// capability that overrides file permissions.

#if defined(QUILLOMAT_LINUX_WRITE_TROUBLE)
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#endif

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

enum class WriteTrouble { FullDisk, FileSizeLimit, MissingFolder, ReadOnlyFolder };

#if defined(QUILLOMAT_LINUX_WRITE_TROUBLE)
namespace writetrouble {

inline bool writeProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

// Makes a process that isn't root root of a user and mount namespace of its
// own, where it may mount a disk that nobody else sees. Must run before the
// process starts a thread. Where the kernel allows no such namespace it
// stays as it is, and the full-disk cases are skipped.
inline bool enterOwnNamespaceUnlessRoot() {
  if (::geteuid() == 0) return true;
  const std::string uid = std::to_string(::geteuid());
  const std::string gid = std::to_string(::getegid());
  return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeProcFile("/proc/self/setgroups", "deny") &&
         writeProcFile("/proc/self/uid_map", "0 " + uid + " 1") &&
         writeProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}

// Before main, while the process has one thread.
inline const bool inOwnNamespace = enterOwnNamespaceUnlessRoot();

// This thread's effective capabilities, which root may lower and raise again
// within what it is permitted.
class EffectiveCapabilities {
 public:
  EffectiveCapabilities() { mRead = ::syscall(SYS_capget, &mHeader, mData) == 0; }

  // Writes go by the folder's permissions, as they do for any other user.
  bool withoutPermissionOverride() const {
    if (!mRead) return false;
    __user_cap_header_struct header = mHeader;
    __user_cap_data_struct data[2] = {mData[0], mData[1]};
    data[CAP_DAC_OVERRIDE / 32].effective &= ~(1U << (CAP_DAC_OVERRIDE % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
  }

  void restore() const {
    if (!mRead) return;
    __user_cap_header_struct header = mHeader;
    __user_cap_data_struct data[2] = {mData[0], mData[1]};
    ::syscall(SYS_capset, &header, data);
  }

 private:
  __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct mData[2]{};
  bool mRead = false;
};

}  // namespace writetrouble
#endif

inline QByteArray fileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline bool putFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file named fileName, from an earlier save, in a folder where writing fails
// as trouble says; run the write through whileTroubled().
class TroubledFolder {
 public:
  // Either trouble leaves room for no more new bytes than this: the earlier
  // file takes 12 KiB of the 16 KiB disk, and the size limit is as low.
  static constexpr qsizetype RoomForNewBytes = 4 * 1024;
  static constexpr qsizetype OldFileSize = 12 * 1024;

  TroubledFolder(WriteTrouble trouble, const QString& fileName) : mTrouble(trouble) {
#if defined(QUILLOMAT_LINUX_WRITE_TROUBLE)
    if (trouble == WriteTrouble::FullDisk) {
      mMounted = ::mount("tmpfs", QFile::encodeName(mDir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                         "size=16k,mode=0700") == 0;
      if (!mMounted) mSkipReason = QStringLiteral("mounting a tmpfs is not permitted here");
    }
    if (trouble == WriteTrouble::ReadOnlyFolder && ::geteuid() == 0) {
      const writetrouble::EffectiveCapabilities capabilities;
      if (!capabilities.withoutPermissionOverride())
        mSkipReason = QStringLiteral("root's permission override can't be lowered here");
      capabilities.restore();
    }
#else
    if (trouble != WriteTrouble::MissingFolder) mSkipReason = QStringLiteral("made only with Linux calls");
#endif
    mPath = mDir.filePath(trouble == WriteTrouble::MissingFolder ? QStringLiteral("missing/") + fileName : fileName);
    if (trouble != WriteTrouble::MissingFolder) {
      QByteArray old = QByteArrayLiteral("the earlier file\n").repeated(OldFileSize / 17 + 1);
      old.truncate(OldFileSize);
      if (putFile(mPath, old)) mOld = old;
    }
    mEntriesBefore = entries();
  }

  ~TroubledFolder() {
#if defined(QUILLOMAT_LINUX_WRITE_TROUBLE)
    if (mMounted) ::umount2(QFile::encodeName(mDir.path()).constData(), MNT_DETACH);
#endif
  }

  TroubledFolder(const TroubledFolder&) = delete;
  TroubledFolder& operator=(const TroubledFolder&) = delete;

  // Empty when the trouble is in place; otherwise why it can't be made here.
  QString skipReason() const {
    if (!mSkipReason.isEmpty()) return mSkipReason;
    if (mTrouble != WriteTrouble::MissingFolder && mOld.isEmpty()) return QStringLiteral("no earlier file");
    return {};
  }
  QString path() const { return mPath; }

  // Runs write with the folder read-only or the size limit lowered for as
  // long as it runs.
  template <typename Write>
  auto whileTroubled(Write write) {
#if !defined(QUILLOMAT_LINUX_WRITE_TROUBLE)
    return write();
#else
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    if (mTrouble == WriteTrouble::FileSizeLimit) {
      rlimit limited = before;
      limited.rlim_cur = RoomForNewBytes;
      ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    const writetrouble::EffectiveCapabilities capabilities;
    if (mTrouble == WriteTrouble::ReadOnlyFolder) {
      QFile::setPermissions(mDir.path(), QFile::ReadOwner | QFile::ExeOwner);
      if (::geteuid() == 0) capabilities.withoutPermissionOverride();
    }
    struct Restore {
      const TroubledFolder& folder;
      const writetrouble::EffectiveCapabilities& capabilities;
      rlimit limit;
      ~Restore() {
        capabilities.restore();
        ::setrlimit(RLIMIT_FSIZE, &limit);
        QFile::setPermissions(folder.mDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      }
    } restore{*this, capabilities, before};
    return write();
#endif
  }

  // What is wrong with the way a write here failed, given the messages the
  // user saw: empty when there was one message naming the file and reason,
  // and the folder is as it was.
  QString failureProblems(const QStringList& messages, const QString& reason) const {
    QStringList found;
    if (messages.size() != 1) {
      found.append(QStringLiteral("%1 messages: %2").arg(messages.size()).arg(messages.join(" | ")));
    } else if (!messages.first().contains(QDir::toNativeSeparators(mPath)) || !messages.first().contains(reason)) {
      found.append(QStringLiteral("the message names not the file and \"%1\": %2").arg(reason, messages.first()));
    }
    if (!changes().isEmpty()) found.append(changes());
    return found.join("; ");
  }

 private:
  // What the failed write changed: empty when the earlier file is as it was
  // (or still missing) and nothing was left beside it.
  QString changes() const {
    QStringList found;
    if (mOld.isEmpty() ? QFile::exists(mPath) : fileBytes(mPath) != mOld)
      found.append(QStringLiteral("the earlier file changed"));
    if (entries() != mEntriesBefore)
      found.append(QStringLiteral("the folder holds %1, not %2").arg(entries().join(", "), mEntriesBefore.join(", ")));
    return found.join("; ");
  }

  QStringList entries() const { return QDir(mDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

  WriteTrouble mTrouble;
  QTemporaryDir mDir;
  bool mMounted = false;
  QString mSkipReason;
  QString mPath;
  QByteArray mOld;
  QStringList mEntriesBefore;
};
