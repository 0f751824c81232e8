/*
 * Reads and writes whole files through POSIX calls; reads report a FileStatus, writes return false
 * with an error text that starts with the file's path. Reading and checking both go through
 * OpenRegular, which judges the descriptor it has opened. ReplaceFile fills a temporary file
 * beside the target and renames it into place, so the old content stays until the new is complete,
 * whereas WriteWholeFile truncates and writes the target directly.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace zx {

namespace {

// Closes the descriptor on every return path; a negative value means there is nothing to close.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

FileStatus OpenRegular(const std::string& path, Fd& f, struct stat& st) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. The type is checked
  // afterwards on the open descriptor, so the file checked is the file read.
  f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // ENOTDIR means a parent in the path is not a directory, so the file counts as missing.
  if (f.fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileStatus::kMissing : FileStatus::kError;
  if (::fstat(f.fd, &st) != 0) return FileStatus::kError;
  if (!S_ISREG(st.st_mode)) return FileStatus::kNotRegular;
  return FileStatus::kOk;
}

std::string RandomSuffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Each thread has its own generator, so no locking is needed.
  thread_local std::mt19937_64 rng{std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32)};
  std::string s(12, 'x');
  for (char& c : s) c = kLetters[rng() % (sizeof kLetters - 1)];
  return s;
}

}  // namespace

FileStatus ReadRegularFile(const std::string& path, std::string& out, size_t maxBytes) {
  out.clear();
  Fd f;
  struct stat st {};
  FileStatus s = OpenRegular(path, f, st);
  if (s != FileStatus::kOk) return s;
  // Refuses early by the reported size; a file of exactly maxBytes passes.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return FileStatus::kTooLarge;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.clear();
      return FileStatus::kError;
    }
    if (n == 0) break;
    // The file may grow while it is read; the cap still holds.
    if (out.size() + static_cast<size_t>(n) > maxBytes) {
      out.clear();
      return FileStatus::kTooLarge;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  return FileStatus::kOk;
}

FileStatus CheckRegularFile(const std::string& path) {
  Fd f;
  struct stat st {};
  return OpenRegular(path, f, st);
}

std::string FileStatusText(FileStatus status) {
  switch (status) {
    case FileStatus::kOk:
      return "can be read";
    case FileStatus::kMissing:
      return "does not exist";
    case FileStatus::kNotRegular:
      return "is not a regular file";
    case FileStatus::kTooLarge:
      return "is too large";
    case FileStatus::kError:
      break;
  }
  return "cannot be read";
}

bool ReplaceFile(const std::string& path, const std::string& data, std::string& error, bool sync) {
  auto fail = [&](const std::string& file, const std::string& what, int e) {
    // An error number of 0 is reported as EIO, so a failure never reads as success.
    error = file + ": " + what + ": " + std::strerror(e ? e : EIO);
    return false;
  };
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    tmp = path + ".tmp-" + RandomSuffix();
    // O_EXCL refuses a name already in use. Only that case draws another suffix, up to 64 times;
    // other errors end the call at once.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return fail(path, "cannot create " + tmp, errno);
  }
  if (fd < 0) return fail(path, "cannot create a temporary file", EEXIST);
  // Callers pass errno as an argument, which saves it before close and unlink can change it.
  auto abandon = [&](const std::string& what, int e) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return fail(path, what, e);
  };
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno, so it is reported as a full disk.
    if (n <= 0) return abandon("cannot write", n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  // The flush must precede the rename, so the new data is on disk before the target's name refers
  // to it.
  if (sync && ::fsync(fd) != 0) return abandon("cannot flush", errno);
  int closed = ::close(fd);
  // Cleared even when close failed, so abandon does not close the same number twice.
  fd = -1;
  if (closed != 0) return abandon("cannot close", errno);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon("cannot replace", errno);
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& data, std::string& error) {
  // O_TRUNC empties an existing file at once, so a later failure leaves it partly written.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  auto fail = [&](const std::string& what, int e) {
    if (fd >= 0) ::close(fd);
    error = path + ": " + what + ": " + std::strerror(e ? e : EIO);
    return false;
  };
  if (fd < 0) return fail("cannot create", errno);
  size_t done = 0;
  while (done < data.size()) {
    // A write may take only part of the data; the loop continues from the first unwritten byte.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write", n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("cannot close", errno);
  return true;
}

}  // namespace zx
