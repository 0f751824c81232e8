/*
 * Performs one HTTP GET over a non-blocking socket and returns the parsed reply. The connection
 * gets its own deadline, and a second one, started once connected, covers sending the request and
 * the waits for the answer. Bytes collect in a head buffer until the blank line, then in a raw
 * body buffer that the read loop tests for completeness before it receives more. The body ends by
 * chunked framing, by Content-Length or by the peer closing. The status code is passed on
 * unjudged, so a well-formed 404 counts as success here.
 */
#include "persistence/http_get.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace zx {

namespace {

using Clock = std::chrono::steady_clock;

// Owns one descriptor and closes it on scope exit; -1 means none. Ownership moves by swapping fd,
// so that exactly one Socket closes it.
struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

// Milliseconds left until `deadline`, at least 0.
int LeftMs(Clock::time_point deadline) {
  // The cast truncates, so less than a millisecond left already reads as 0, which callers take as
  // expired.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

// Waits for `events` on fd until the deadline; false when it passed.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    // Recomputed on each pass, so a run of interrupting signals cannot stretch the wait. Poll is
    // never given 0 or a negative timeout, the latter meaning wait forever.
    const int ms = LeftMs(deadline);
    if (ms == 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, ms);
    // An error or hang-up also makes poll return above 0; the caller learns of it from its next
    // socket call.
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// On failure the descriptor may still be open in `s`, whose destructor closes it.
bool ConnectOne(const sockaddr* addr, socklen_t len, Clock::time_point deadline, Socket& s) {
  s.fd = ::socket(addr->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s.fd < 0) return false;
  if (::connect(s.fd, addr, len) == 0) return true;
  // A non-blocking connect normally reports EINPROGRESS and goes on in the background; other
  // errors are final.
  if (errno != EINPROGRESS) return false;
  if (!WaitFor(s.fd, POLLOUT, deadline)) return false;
  int err = 0;
  socklen_t errLen = sizeof err;
  // The socket turns writable when the connect fails as well as when it succeeds, so only SO_ERROR
  // tells which happened.
  return ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &errLen) == 0 && err == 0;
}

bool Connect(const std::string& host, int port, Clock::time_point deadline, Socket& s, std::string& error) {
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_port = htons(static_cast<uint16_t>(port));
  // An IPv4 literal is used directly, without asking the resolver; other text is looked up as a
  // name.
  if (::inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
    if (ConnectOne(reinterpret_cast<const sockaddr*>(&v4), sizeof v4, deadline, s)) return true;
    error = LeftMs(deadline) == 0 ? "connect timed out" : "cannot connect";
    return false;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    error = "cannot resolve " + host;
    return false;
  }
  bool ok = false;
  // Tries the addresses in resolver order. They share one deadline, so a slow first address leaves
  // less time for the next.
  for (addrinfo* a = found; a && !ok && LeftMs(deadline) > 0; a = a->ai_next) {
    Socket attempt;
    if (ConnectOne(a->ai_addr, a->ai_addrlen, deadline, attempt)) {
      // `s` held -1 until now, so after the swap `attempt` has nothing to close. A failed attempt
      // closes its own descriptor at the end of the pass.
      std::swap(s.fd, attempt.fd);
      ok = true;
    }
  }
  ::freeaddrinfo(found);
  if (!ok) error = LeftMs(deadline) == 0 ? "connect timed out" : "cannot connect";
  return ok;
}

bool SendAll(int fd, const std::string& data, Clock::time_point deadline) {
  size_t done = 0;
  while (done < data.size()) {
    // Send may take only part of the data, hence the offset. MSG_NOSIGNAL turns a write to a
    // closed connection into an error return instead of a SIGPIPE that would end the process.
    const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Parses the status line and headers (`head` ends before the blank line).
bool ParseHead(const std::string& head, HttpReply& reply) {
  size_t at = 0;
  bool first = true;
  // Lines may end in CRLF or a bare LF. The last one has no newline, so `end` becomes head.size()
  // and `at` passes it, which ends the loop.
  while (at <= head.size()) {
    size_t end = head.find('\n', at);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    if (first) {
      // "HTTP/1.x NNN reason"
      if (line.compare(0, 5, "HTTP/") != 0) return false;
      // For "HTTP/1.1 200 OK" the space is at 8, so at least 12 characters are needed and the
      // digits at 9 to 11 build 2, 20, 200.
      const size_t sp = line.find(' ');
      if (sp == std::string::npos || line.size() < sp + 4) return false;
      int status = 0;
      for (size_t i = sp + 1; i < sp + 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
        status = status * 10 + (line[i] - '0');
      }
      reply.status = status;
      first = false;
      continue;
    }
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    reply.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
  }
  return !first;
}

enum class Chunked { kMore, kDone, kBad };

// Decodes a whole chunked body held in `raw`, or says more is needed.
Chunked DecodeChunked(const std::string& raw, size_t maxBody, std::string& body) {
  // Decoding restarts from the first byte on each call, so the caller must keep `raw` whole and
  // only append to it. For "5\r\nhello\r\n0\r\n\r\n" the data starts at 3, the next size line at
  // 10, and the blank line at 13 ends the body.
  body.clear();
  size_t at = 0;
  for (;;) {
    const size_t eol = raw.find("\r\n", at);
    // A size line is short, so more than 64 bytes without a line end is refused rather than waited
    // on.
    if (eol == std::string::npos) return raw.size() - at > 64 ? Chunked::kBad : Chunked::kMore;
    std::string sizeText = raw.substr(at, eol - at);
    // Drops a chunk extension, the part from ";" on.
    sizeText = sizeText.substr(0, sizeText.find(';'));
    sizeText = Trim(sizeText);
    // Eight hex digits reach at most 4294967295, so `n` cannot wrap.
    if (sizeText.empty() || sizeText.size() > 8) return Chunked::kBad;
    size_t n = 0;
    for (char c : sizeText) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return Chunked::kBad;
      n = n * 16 + static_cast<size_t>(
                       std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
    }
    // Tested on the announced size, before the chunk's data has to arrive.
    if (body.size() + n > maxBody) return Chunked::kBad;
    at = eol + 2;
    if (n == 0) {
      // Trailers, if any, end with a blank line.
      const size_t end = raw.find("\r\n\r\n", eol);
      if (raw.compare(at, 2, "\r\n") == 0 || end != std::string::npos) return Chunked::kDone;
      return Chunked::kMore;
    }
    // The 2 is for the CRLF that closes the chunk's data.
    if (raw.size() < at + n + 2) return Chunked::kMore;
    body.append(raw, at, n);
    if (raw.compare(at + n, 2, "\r\n") != 0) return Chunked::kBad;
    at += n + 2;
  }
}

// The first match wins. The pointer leads into r.headers, so it holds only while the reply is
// unchanged.
const std::string* Header(const HttpReply& r, const std::string& lowerName) {
  for (const auto& [name, value] : r.headers)
    if (Lower(name) == lowerName) return &value;
  return nullptr;
}

}  // namespace

bool HttpGet(const std::string& host, int port, const std::string& target, const HttpHeaders& headers,
             const HttpLimits& limits, HttpReply& reply, std::string& error) {
  reply = HttpReply{};
  auto fail = [&](const std::string& why) {
    reply = HttpReply{};
    error = why;
    return false;
  };
  Socket s;
  // Connect has set `error` and the reply is still empty, so `fail` is not needed.
  if (!Connect(host, port, Clock::now() + limits.connect, s, error)) return false;
  const Clock::time_point deadline = Clock::now() + limits.reply;

  std::string request = "GET " + target + " HTTP/1.1\r\nHost: " + host + ":" + std::to_string(port) + "\r\n";
  for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
  request += "Connection: close\r\n\r\n";
  if (!SendAll(s.fd, request, deadline)) return fail(LeftMs(deadline) == 0 ? "timed out" : "cannot send");

  // Framing overhead of a chunked body on top of the body itself.
  const size_t maxRawBody = limits.maxBodyBytes + limits.maxBodyBytes / 2 + 1024;
  std::string head, raw;
  bool haveHead = false, chunked = false, closed = false;
  // npos means no length was given, in which case the peer's close ends the body.
  size_t length = std::string::npos;
  char buf[4096];
  // Completeness is tested before reading, because the read that brought the headers may have
  // brought the whole body too.
  for (;;) {
    if (haveHead) {
      if (chunked) {
        const Chunked c = DecodeChunked(raw, limits.maxBodyBytes, reply.body);
        if (c == Chunked::kDone) return true;
        if (c == Chunked::kBad) return fail("bad or oversized chunked body");
      } else if (length != std::string::npos && raw.size() >= length) {
        reply.body = raw.substr(0, length);
        return true;
      } else if (closed && length == std::string::npos) {
        reply.body = raw;
        return true;
      }
      // With a body limit of 4096 this is 4096 + 2048 + 1024 = 7168 raw bytes.
      if (raw.size() > maxRawBody)
        return fail("reply larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
    }
    if (closed) return fail("connection closed before the reply was complete");
    const ssize_t n = ::recv(s.fd, buf, sizeof buf, 0);
    if (n == 0) {
      // Only noted here: the next pass checks once more whether the close completes the body, and
      // otherwise fails.
      closed = true;
      continue;
    }
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        if (!WaitFor(s.fd, POLLIN, deadline)) return fail("reply not complete within the deadline");
        continue;
      }
      return fail("cannot read the reply");
    }
    if (haveHead) {
      raw.append(buf, static_cast<size_t>(n));
      continue;
    }
    head.append(buf, static_cast<size_t>(n));
    size_t end = head.find("\r\n\r\n");
    size_t skip = 4;
    if (end == std::string::npos) {
      end = head.find("\n\n");
      skip = 2;
    }
    if (end == std::string::npos) {
      if (head.size() > limits.maxHeaderBytes)
        return fail("headers larger than " + std::to_string(limits.maxHeaderBytes) + " bytes");
      continue;
    }
    // The blank line can arrive in the same read that takes the head past its limit, so the size
    // is tested again.
    if (end > limits.maxHeaderBytes)
      return fail("headers larger than " + std::to_string(limits.maxHeaderBytes) + " bytes");
    // Bytes after the blank line already belong to the body and must be saved before `head` is
    // cut.
    raw = head.substr(end + skip);
    head.resize(end);
    if (!ParseHead(head, reply)) return fail("not an HTTP reply");
    haveHead = true;
    // Chunked framing takes precedence over Content-Length, which is then not even read.
    if (const std::string* te = Header(reply, "transfer-encoding");
        te && Lower(*te).find("chunked") != std::string::npos) {
      chunked = true;
    } else if (const std::string* cl = Header(reply, "content-length")) {
      // Eighteen digits still fit a 64-bit size_t, so the sum below cannot overflow.
      if (cl->empty() || cl->size() > 18) return fail("bad Content-Length");
      size_t v = 0;
      for (char c : *cl) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return fail("bad Content-Length");
        v = v * 10 + static_cast<size_t>(c - '0');
      }
      // Refused before a byte of it is read.
      if (v > limits.maxBodyBytes)
        return fail("reply larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
      length = v;
    }
  }
}

}  // namespace zx
