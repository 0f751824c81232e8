// A throw-away PostgreSQL for a test: initdb into a fresh temporary folder
// as an unprivileged user (the postgres account when run as root), the
// socket in that folder and a free loopback port, pg_ctl stop and the
// folder removed when it goes out of scope.
#pragma once

#include <string>
#include <vector>

namespace zxtest {

class TempPostgres {
 public:
  TempPostgres();
  ~TempPostgres();
  TempPostgres(const TempPostgres&) = delete;
  TempPostgres& operator=(const TempPostgres&) = delete;

  // False (and Error() says why) when PostgreSQL is not installed or would not start.
  bool Ok() const { return !uri_.empty(); }
  const std::string& Error() const { return error_; }
  // postgresql://zarvex@127.0.0.1:<port>/<database>
  const std::string& Uri() const { return uri_; }
  // A second, empty database on the same server.
  std::string NewDatabase(const std::string& name);
  // pg_ctl stop (the store then fails its health check) and start again.
  bool Stop();
  bool Start();

 private:
  bool Run(std::vector<std::string> args, std::string* output = nullptr);
  std::string bin_, dir_, data_, uri_, error_;
  int port_ = 0;
  bool running_ = false;
};

// A free TCP port on 127.0.0.1 at the time of the call.
int FreePort();

// Runs `args` (as the unprivileged user when root); its exit status.
int RunAs(const std::string& user, std::vector<std::string> args, std::string* output = nullptr);

}  // namespace zxtest

namespace zxtest {

// One PostgreSQL for the whole test program, started on first use and
// stopped when the program ends.
TempPostgres& SharedPostgres();

// A fresh, empty store of `kind` ("sqlite": a private in-memory file,
// "postgresql": a new database on SharedPostgres()); its --db text in `db`.
std::string FreshStoreDb(const std::string& kind, const std::string& sqliteFile = ":memory:");

}  // namespace zxtest
