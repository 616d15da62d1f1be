/*
 * Reads a whole file through POSIX calls into a string, and escapes text for printing on one line.
 * ReadTextFile opens the path, rules out a directory on the open descriptor, then appends chunks
 * until end of file. Every failure leaves the text empty, and the descriptor is closed on each
 * return.
 */
#include "util/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Closes the descriptor on every way out.
struct FileHandle {
  int fd;
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool ReadTextFile(const std::string& path, const std::string& what, std::string& text, std::string& error) {
  text.clear();
  const FileHandle file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    // Copied at once, since building the message could change errno.
    const int code = errno;
    error = code == ENOENT || code == ENOTDIR ? path + ": no such " + what
                                              : path + ": cannot read the " + what + " (" + std::strerror(code) + ")";
    return false;
  }
  struct stat info {};
  // Opening a directory read-only succeeds, so it has to be told apart here.
  if (::fstat(file.fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    error = path + ": is a directory, not a " + what;
    return false;
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal came before any data did; the read is simply repeated.
      if (errno == EINTR) continue;
      error = path + ": cannot read the " + what + " (" + std::strerror(errno) + ")";
      text.clear();
      return false;
    }
    // Checked before appending, so the text never outgrows the limit; exactly 64 MiB still passes.
    if (text.size() + static_cast<std::size_t>(n) > MAX_TEXT_FILE_BYTES) {
      error = path + ": cannot read the " + what + " (longer than " + std::to_string(MAX_TEXT_FILE_BYTES >> 20) +
              " MiB)";
      text.clear();
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

std::string PrintableText(const std::string& text, std::size_t max) {
  static const char HEX[] = "0123456789ABCDEF";
  std::size_t end = text.size();
  if (end > max) {
    // text[end] is the first byte dropped: cutting a two-byte character at max 1 steps back to 0.
    end = max;
    // Never split a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  std::string out;
  out.reserve(end);
  for (std::size_t i = 0; i < end; ++i) {
    const char ch = text[i];
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\\') out += "\\\\";
    else if (ch == '\n') out += "\\n";
    else if (ch == '\t') out += "\\t";
    else if (ch == '\r') out += "\\r";
    else if (byte < 0x20 || byte == 0x7F) out += {'\\', 'x', HEX[byte >> 4], HEX[byte & 15]};
    else out += ch;
  }
  // The limit counts input bytes, so escapes can make the result longer than max.
  if (end < text.size()) out += "...";
  return out;
}
