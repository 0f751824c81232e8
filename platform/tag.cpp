/*
 * One table, built on first use, maps names to ids and ids back to names.
 */
#include "platform/tag.h"

#include <deque>
#include <unordered_map>

namespace zx {

namespace {
struct TagTable {
  std::unordered_map<std::string, int> ids{{"", 0}};
  // A deque's push_back keeps references valid, so strings returned by Str stay put.
  std::deque<std::string> names{""};
};
TagTable& Table() {
  static TagTable t;
  return t;
}
}  // namespace

Tag Tag::Of(const std::string& name) {
  TagTable& t = Table();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return Tag(it->second);
  // Taken before the push, so the first new name gets 1.
  int id = static_cast<int>(t.names.size());
  t.names.push_back(name);
  t.ids.emplace(name, id);
  return Tag(id);
}

const std::string& Tag::Str() const { return Table().names[static_cast<size_t>(id_)]; }

}  // namespace zx
