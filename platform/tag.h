// Interned kind tags: sprites compare their Name tags every tick, so each
// distinct name gets a small integer once and comparisons are integer tests.
#pragma once

#include <string>

namespace zx {

class Tag {
 public:
  Tag() = default;
  static Tag Of(const std::string& name);
  int Id() const { return id_; }
  const std::string& Str() const;
  bool operator==(const Tag& o) const { return id_ == o.id_; }
  bool operator!=(const Tag& o) const { return id_ != o.id_; }

 private:
  explicit Tag(int id) : id_(id) {}
  int id_ = 0;  // 0 is the empty name
};

}  // namespace zx
