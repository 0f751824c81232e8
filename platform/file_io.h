// Reading and replacing the game's own files without being led astray by
// what else may sit at their names: a FIFO or device is refused instead of
// waited on, and a replacement goes through a temporary file no one else
// can have planted or be writing at the same time.
#pragma once

#include <cstddef>
#include <string>

namespace zx {

enum class FileStatus { kOk, kMissing, kNotRegular, kTooLarge, kError };

// Largest file ReadRegularFile takes unless told otherwise.
inline constexpr size_t kMaxReadBytes = 64u << 20;

// Called by every loader before it parses a file. Opens `path` without
// blocking (O_NONBLOCK) and reads it whole only when fstat says it is a
// regular file of at most `maxBytes`.
FileStatus ReadRegularFile(const std::string& path, std::string& out, size_t maxBytes = kMaxReadBytes);

// For files a library opens by name (archives, sounds): the same checks
// without reading.
FileStatus CheckRegularFile(const std::string& path);

// Short reason for a status other than kOk, e.g. "is not a regular file".
std::string FileStatusText(FileStatus status);

// Called by every writer that replaces a whole file. Writes `data` to a
// new file with a unique name beside `path` (created O_EXCL|O_NOFOLLOW),
// checks every write and the close, optionally flushes it to disk, then
// renames it over `path`: readers and other writers see the old file or the
// new one, never a mix. On failure nothing is left behind and `error` says
// which file and what failed.
bool ReplaceFile(const std::string& path, const std::string& data, std::string& error, bool sync = true);

// For outputs named on the command line (which may be /dev/stdout or a
// pipe): written in place, every write and the close checked; false with
// the file and the failure in `error`.
bool WriteWholeFile(const std::string& path, const std::string& data, std::string& error);

}  // namespace zx
