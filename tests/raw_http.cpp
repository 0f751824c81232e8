/*
 * Talks HTTP/1.1 over one socket and builds the game's score submission on top of it. Send writes
 * bytes, and Read cuts one answer out of buffer_ by its head and Content-Length, leaving later
 * bytes for the next call. Get joins the two, and SendScore calls Get twice on a connection,
 * carrying the token of the first answer into the record of the second. Network failures come back
 * as false or status 0.
 */
#include "raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/text_code.h"

namespace zxtest {

// fd_ is set just when both bind and connect succeed; otherwise it stays -1 and Connected() is
// false.
RawHttp::RawHttp(int port, const std::string& source) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // The port stays 0, so the system picks a free one; the bind fixes just the address the server
  // sees.
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int one = 1;
  // Small requests go out at once instead of waiting to be merged with later bytes.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return;
  }
  fd_ = fd;
}

RawHttp::~RawHttp() {
  if (fd_ >= 0) close(fd_);
}

bool RawHttp::Send(const std::string& bytes) {
  size_t at = 0;
  while (fd_ >= 0 && at < bytes.size()) {
    // send may take part of the bytes, so the loop continues from `at`. MSG_NOSIGNAL turns a write
    // to a closed peer into an error; the default SIGPIPE would end the test process.
    const ssize_t n = send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return fd_ >= 0;
}

HttpAnswer RawHttp::Get(const std::string& target, const std::string& method, const std::string& extraHeaders,
                        int timeoutMs) {
  // Lines in extraHeaders must bring their own CRLF, because the one added last forms the blank
  // line that ends the head.
  if (!Send(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n")) return {};
  return Read(timeoutMs, method == "HEAD");
}

// The status is stored last, so an answer cut short keeps status 0 even if its headers were
// already filled in.
HttpAnswer RawHttp::Read(int timeoutMs, bool head) {
  HttpAnswer a;
  // One deadline covers the whole answer, so bytes that trickle in do not extend the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  auto fill = [&]() {
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
            .count());
    pollfd p{fd_, POLLIN, 0};
    // The check for a spent deadline comes first because poll treats a negative timeout as
    // endless.
    if (left <= 0 || poll(&p, 1, left) != 1) return false;
    char buf[65536];
    const ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return false;
    buffer_.append(buf, static_cast<size_t>(n));
    return true;
  };
  size_t headEnd;
  while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos)
    if (fd_ < 0 || !fill()) return a;
  a.headers = buffer_.substr(0, headEnd + 2);
  size_t length = 0;
  std::istringstream lines(a.headers);
  std::string line;
  std::getline(lines, line);
  // "HTTP/1.1 200" is 12 characters long, with the status digits starting at offset 9.
  if (line.size() < 12) return a;
  const int status = std::atoi(line.c_str() + 9);
  while (std::getline(lines, line)) {
    if (line.size() > 15 && strncasecmp(line.c_str(), "content-length:", 15) == 0)
      length = std::strtoul(line.c_str() + 15, nullptr, 10);
  }
  // A HEAD answer may state a length but carries no body, so waiting for one would run into the
  // timeout.
  if (head) length = 0;
  while (buffer_.size() < headEnd + 4 + length)
    if (!fill()) return a;
  a.body = buffer_.substr(headEnd + 4, length);
  // Removes this answer alone: with headEnd 50 and a length of 10 that is 64 bytes, the blank line
  // included.
  buffer_.erase(0, headEnd + 4 + length);
  a.status = status;
  return a;
}

// Bytes that arrive meanwhile are read and dropped, not kept for Read. Waiting in steps of 100 ms
// can overrun the timeout by about one step.
bool RawHttp::ClosedByPeer(int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 100) == 1) {
      char buf[4096];
      const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
      if (n <= 0) return true;
    }
  }
  return false;
}

std::string GameRecord(int type, const std::string& name, long score, char key, const std::string& token,
                       const std::string& country) {
  // Zeros after "z=" pad the record to a multiple of five bytes before encoding; 63 bytes get two
  // of them.
  std::string r = "type=" + std::to_string(type) + "|name=" + name + "|score=" + std::to_string(score) +
                  "|key=" + std::string(1, key) + "|p=" + token + "|add=" + country + "|z=";
  while (r.size() % 5 != 0) r += '0';
  return zx::EncodeText(r);
}

// Skips four bars and takes the text up to the fifth. A field without its closing bar gives an
// empty string.
std::string TokenOf(const std::string& body) {
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    at = body.find('|', at);
    if (at == std::string::npos) return {};
    ++at;
  }
  const size_t end = body.find('|', at);
  return end == std::string::npos ? std::string() : body.substr(at, end - at);
}

int SendScore(RawHttp& conn, int type, const std::string& name, long score, char key) {
  const HttpAnswer v = conn.Get("/cgi/version.pl?version&prg=Zarvex");
  if (v.status != 200) return v.status;
  // A 200 answer without a token does not stop the flow; the record then goes out with an empty p=
  // field.
  const std::string token = TokenOf(v.body);
  return conn.Get("/cgi/version.pl?hs&prg=Zarvex&inf=" + GameRecord(type, name, score, key, token)).status;
}

// An unopened file or one without the VmRSS line falls through to -1. atol skips the padding
// before the number and stops at the unit.
long ResidentKb(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace zxtest
