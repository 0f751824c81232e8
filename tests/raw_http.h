// A small HTTP/1.1 client over a plain socket for the score-server tests:
// keep-alive, a chosen source address, arbitrary bytes, and the game's
// version-then-submit flow.
#pragma once

#include <string>

namespace zxtest {

struct HttpAnswer {
  int status = 0;  // 0: no answer (closed, reset, timed out)
  std::string headers;
  std::string body;
};

class RawHttp {
 public:
  // Connects to 127.0.0.1:`port` from `source` (any 127.x.y.z address).
  explicit RawHttp(int port, const std::string& source = "127.0.0.1");
  ~RawHttp();
  RawHttp(const RawHttp&) = delete;
  RawHttp& operator=(const RawHttp&) = delete;

  bool Connected() const { return fd_ >= 0; }
  // Writes all of `bytes`; false once the peer closed or reset.
  bool Send(const std::string& bytes);
  // A request on this connection (it stays open for the next one).
  HttpAnswer Get(const std::string& target, const std::string& method = "GET",
                 const std::string& extraHeaders = "", int timeoutMs = 15000);
  // Reads one answer to whatever was sent.
  HttpAnswer Read(int timeoutMs = 15000, bool head = false);
  // True when the server closed the connection within `timeoutMs`.
  bool ClosedByPeer(int timeoutMs);

 private:
  int fd_ = -1;
  std::string buffer_;
};

// The record the game sends for `name` and `score` (Windows-1251 bytes),
// encoded, ready for inf=.
std::string GameRecord(int type, const std::string& name, long score, char key, const std::string& token,
                       const std::string& country = "Testland");

// The game's flow on `conn`: the version request, then the submission.
// Returns the submission's status, 0 when an answer was missing, or the
// version request's status when that was not 200.
int SendScore(RawHttp& conn, int type, const std::string& name, long score, char key = 'Z');

// The token in a version answer's body ("OK|Zarvex|1|600|<token>|"), or "".
std::string TokenOf(const std::string& body);

// The VmRSS of process `pid` in kB, or -1.
long ResidentKb(int pid);

}  // namespace zxtest
