// One bounded HTTP/1.1 GET over a plain socket, for the score client. Every
// bound holds whatever the peer does (drips, endless bodies or headers,
// huge lengths) and on whichever thread the request runs: nothing here is
// shared between calls.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zx {

struct HttpLimits {
  std::chrono::milliseconds connect{3000};  // to set up the connection
  std::chrono::milliseconds reply{5000};    // to send the request and read the whole reply
  size_t maxHeaderBytes = 8192;             // status line and headers together
  size_t maxBodyBytes = 4096;               // the body, after any chunked framing is removed
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpReply {
  int status = 0;
  HttpHeaders headers;  // as received, names as sent
  std::string body;
};

// Called by the score client for each request. Sends GET `target` to
// host:port with `headers` (Host and "Connection: close" are added) and
// reads the reply within `limits`. False with a short reason in `error` on
// any failure, a bound passed included; `reply` is then empty.
bool HttpGet(const std::string& host, int port, const std::string& target, const HttpHeaders& headers,
             const HttpLimits& limits, HttpReply& reply, std::string& error);

}  // namespace zx
