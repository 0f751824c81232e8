#include "platform/sprite_list.h"

#include <algorithm>

#include "platform/sprite.h"

namespace zx {

SpriteList::SpriteList() : root_(new Node) {}

SpriteList::~SpriteList() { FreeTree(root_); }

void SpriteList::FreeTree(Node* node) {
  if (!node->leaf)
    for (int i = 0; i < node->n; ++i) FreeTree(node->kids[i]);
  delete node;
}

SpriteList::Hook& SpriteList::HookOf(TSprite* s) { return s->listHook_; }
const SpriteList::Hook& SpriteList::HookOf(const TSprite* s) { return s->listHook_; }

int SpriteList::SlotOf(const Node* leaf, const ListKey& key) {
  // Counting the smaller keys has no branch to mispredict, unlike a binary search.
  const unsigned __int128 k = key.Wide();
  int slot = 0;
  for (int i = 0; i < leaf->n; ++i) slot += leaf->keys[i].Wide() < k;
  return slot;
}

int SpriteList::SlotOfListed(const Node* leaf, const TSprite* s) {
  // Looking for the pointer is cheaper than comparing wide keys.
  int slot = 0;
  while (leaf->items[slot] != s) ++slot;
  return slot;
}

TSprite* SpriteList::Find(int i) const {
  const Node* node = root_;
  int start = 0;
  while (!node->leaf) {
    int c = 0;
    while (i - start >= node->counts[c]) start += node->counts[c++];
    node = node->kids[c];
  }
  cacheLeaf_ = node;
  cacheStart_ = start;
  cacheVersion_ = version_;
  return node->items[i - start];
}

int SpriteList::IndexOf(const TSprite* s) const {
  if (s == nullptr) return -1;
  const Hook& h = HookOf(s);
  const Node* leaf = h.leaf;
  if (leaf == nullptr) return -1;
  const int slot = SlotOf(leaf, h.key);
  if (slot >= leaf->n || leaf->items[slot] != s) return -1;
  if (cacheVersion_ == version_ && leaf == cacheLeaf_) return cacheStart_ + slot;
  int start = 0;
  for (const Node* node = leaf; node->parent != nullptr; node = node->parent)
    for (int j = 0; j < node->parentSlot; ++j) start += node->parent->counts[j];
  // The next look-up is most likely near this one.
  cacheLeaf_ = leaf;
  cacheStart_ = start;
  cacheVersion_ = version_;
  return start + slot;
}

TSprite* SpriteList::Next(const TSprite* s) const {
  const Hook& h = HookOf(s);
  const Node* leaf = h.leaf;
  const int slot = SlotOfListed(leaf, s) + 1;
  if (slot < leaf->n) return leaf->items[slot];
  return leaf->next != nullptr ? leaf->next->items[0] : nullptr;
}

SpriteList::Node* SpriteList::LeafFor(const ListKey& key) const {
  Node* node = root_;
  const unsigned __int128 k = key.Wide();
  while (!node->leaf) {
    // The last child whose lower bound is not above the key, counted
    // without branches like SlotOf.
    int c = 0;
    for (int i = 1; i < node->n; ++i) c += node->keys[i].Wide() <= k;
    node = node->kids[c];
  }
  return node;
}

TSprite*& SpriteList::HeadOf(int z) {
  if (z >= 0 && z < kHeadRange) return heads_[static_cast<size_t>(z)];
  return farHeads_[z];
}

SpriteList::Node* SpriteList::LeafBefore(const TSprite* head, const ListKey& key, int& slot) const {
  Node* leaf = HookOf(head).leaf;
  slot = SlotOfListed(leaf, head);
  if (slot > 0) return leaf;
  // At a leaf's front the key may still lie below the leaf's lower bound,
  // which is the bound between it and the leaf before it.
  for (const Node* n = leaf; n->parent != nullptr; n = n->parent) {
    if (n->parentSlot > 0) {
      if (!(key < n->parent->keys[n->parentSlot])) return leaf;
      slot = leaf->prev->n;
      return leaf->prev;
    }
  }
  return leaf;  // the first leaf has no lower bound
}

void SpriteList::LeaveRun(TSprite* s, const Node* leaf, int slot) {
  const int z = HookOf(s).key.z;
  TSprite*& head = HeadOf(z);
  if (head != s) return;
  TSprite* next = slot + 1 < leaf->n      ? leaf->items[slot + 1]
                  : leaf->next != nullptr ? leaf->next->items[0]
                                          : nullptr;
  head = next != nullptr && HookOf(next).key.z == z ? next : nullptr;
}

void SpriteList::JoinRun(TSprite* s) {
  TSprite*& head = HeadOf(HookOf(s).key.z);
  if (head == nullptr || HookOf(s).key < HookOf(head).key) head = s;
}

void SpriteList::Insert(TSprite* s) {
  const ListKey& key = HookOf(s).key;
  const TSprite* head = HeadOf(key.z);
  if (head != nullptr && key < HookOf(head).key) {
    int slot = 0;
    Node* leaf = LeafBefore(head, key, slot);
    InsertInto(leaf, s, slot);
  } else {
    InsertInto(LeafFor(key), s);
  }
  JoinRun(s);
}

void SpriteList::TakeOut(Node* leaf, int slot) {
  std::copy(leaf->keys + slot + 1, leaf->keys + leaf->n, leaf->keys + slot);
  std::copy(leaf->items + slot + 1, leaf->items + leaf->n, leaf->items + slot);
  --leaf->n;
  --leaf->count;
}

void SpriteList::PutIn(Node* leaf, int slot, TSprite* s, const ListKey& key) {
  std::copy_backward(leaf->keys + slot, leaf->keys + leaf->n, leaf->keys + leaf->n + 1);
  std::copy_backward(leaf->items + slot, leaf->items + leaf->n, leaf->items + leaf->n + 1);
  leaf->keys[slot] = key;
  leaf->items[slot] = s;
  ++leaf->n;
  ++leaf->count;
  HookOf(s).leaf = leaf;
}

void SpriteList::InsertInto(Node* leaf, TSprite* s, int slot) {
  Hook& h = HookOf(s);
  if (slot < 0) slot = SlotOf(leaf, h.key);
  if (leaf->n == kCap) {
    SplitLeaf(leaf);
    // A key at the split point goes to the end of the left half: the right
    // half's lower bound is its old first key, which is above it.
    if (slot > kCap / 2) {
      slot -= kCap / 2;
      leaf = leaf->next;
    }
  }
  PutIn(leaf, slot, s, h.key);
  for (Node* c = leaf; c->parent != nullptr; c = c->parent) {
    ++c->parent->counts[c->parentSlot];
    ++c->parent->count;
  }
  // The walk's leaf keeps its place unless the new sprite lies before it.
  if (cacheVersion_ == version_ && leaf != cacheLeaf_ && h.key < cacheLeaf_->keys[0]) ++cacheStart_;
}

void SpriteList::Move(TSprite* s, const ListKey& key) {
  Hook& h = HookOf(s);
  Node* leaf = h.leaf;
  const TSprite* head = HeadOf(key.z);
  int at = -1;
  Node* to = head != nullptr && key < HookOf(head).key ? LeafBefore(head, key, at) : LeafFor(key);
  if (to == leaf) {
    // The node's bounds still hold every key in it, and no count changes:
    // positions outside the node stay, and so do the walk's caches.
    const int from = SlotOfListed(leaf, s);
    LeaveRun(s, leaf, from);
    int slot = at >= 0 ? at : SlotOf(leaf, key);
    if (slot > from) {
      --slot;  // the old key, below the new one, was counted
      std::copy(leaf->keys + from + 1, leaf->keys + slot + 1, leaf->keys + from);
      std::copy(leaf->items + from + 1, leaf->items + slot + 1, leaf->items + from);
    } else {
      std::copy_backward(leaf->keys + slot, leaf->keys + from, leaf->keys + from + 1);
      std::copy_backward(leaf->items + slot, leaf->items + from, leaf->items + from + 1);
    }
    leaf->keys[slot] = key;
    leaf->items[slot] = s;
    h.key = key;
    JoinRun(s);
    return;
  }
  if (to->n < kCap && leaf->n > kCap / 4) {
    // No node splits or empties: take it out of one leaf, put it into the
    // other, and move one count between the two paths where they meet.
    const int from = SlotOfListed(leaf, s);
    if (at < 0) at = SlotOf(to, key);
    LeaveRun(s, leaf, from);
    if (cacheVersion_ == version_ && leaf != cacheLeaf_ && h.key < cacheLeaf_->keys[0]) --cacheStart_;
    TakeOut(leaf, from);
    h.key = key;
    PutIn(to, at, s, key);
    Node* a = leaf;
    Node* b = to;
    // Leaves are all at one depth, so the two paths meet going up together.
    while (a->parent != b->parent) {
      --a->parent->counts[a->parentSlot];
      --a->parent->count;
      ++b->parent->counts[b->parentSlot];
      ++b->parent->count;
      a = a->parent;
      b = b->parent;
    }
    --a->parent->counts[a->parentSlot];
    ++b->parent->counts[b->parentSlot];
    if (cacheVersion_ == version_ && to != cacheLeaf_ && key < cacheLeaf_->keys[0]) ++cacheStart_;
    JoinRun(s);
    return;
  }
  const uint64_t reshapes = reshapes_;
  Erase(s);
  h.key = key;
  // The leaf found stays the right one unless the removal freed a node.
  if (reshapes == reshapes_) {
    InsertInto(to, s, at);
  } else {
    InsertInto(LeafFor(key), s);
  }
  JoinRun(s);
}

void SpriteList::Erase(TSprite* s) {
  Hook& h = HookOf(s);
  Node* leaf = h.leaf;
  if (leaf == nullptr) return;
  const int slot = SlotOfListed(leaf, s);
  LeaveRun(s, leaf, slot);
  if (cacheVersion_ == version_ && leaf != cacheLeaf_ && h.key < cacheLeaf_->keys[0]) --cacheStart_;
  TakeOut(leaf, slot);
  h.leaf = nullptr;
  for (Node* c = leaf; c->parent != nullptr; c = c->parent) {
    --c->parent->counts[c->parentSlot];
    --c->parent->count;
  }
  Rebalance(leaf);
}

void SpriteList::SplitLeaf(Node* leaf) {
  Node* right = new Node;
  const int half = kCap / 2;
  right->n = leaf->n - half;
  std::copy(leaf->keys + half, leaf->keys + leaf->n, right->keys);
  std::copy(leaf->items + half, leaf->items + leaf->n, right->items);
  for (int i = 0; i < right->n; ++i) HookOf(right->items[i]).leaf = right;
  leaf->n = half;
  leaf->count = half;
  right->count = right->n;
  right->next = leaf->next;
  if (right->next != nullptr) right->next->prev = right;
  right->prev = leaf;
  leaf->next = right;
  InsertChild(leaf->parent, leaf->parentSlot + 1, right, right->keys[0]);
  if (right->parent == nullptr) {
    // The root split: a new root over both halves.
    Node* top = new Node;
    top->leaf = false;
    top->n = 2;
    top->kids[0] = leaf;
    top->kids[1] = right;
    top->keys[1] = right->keys[0];
    top->counts[0] = leaf->count;
    top->counts[1] = right->count;
    top->count = leaf->count + right->count;
    leaf->parent = right->parent = top;
    leaf->parentSlot = 0;
    right->parentSlot = 1;
    root_ = top;
  }
}

void SpriteList::SplitInner(Node* inner) {
  Node* right = new Node;
  right->leaf = false;
  const int half = kCap / 2;
  right->n = inner->n - half;
  for (int j = 0; j < right->n; ++j) {
    right->kids[j] = inner->kids[half + j];
    right->keys[j] = inner->keys[half + j];
    right->counts[j] = inner->counts[half + j];
    right->kids[j]->parent = right;
    right->kids[j]->parentSlot = j;
    right->count += right->counts[j];
  }
  inner->n = half;
  inner->count -= right->count;
  InsertChild(inner->parent, inner->parentSlot + 1, right, right->keys[0]);
  if (right->parent == nullptr) {
    Node* top = new Node;
    top->leaf = false;
    top->n = 2;
    top->kids[0] = inner;
    top->kids[1] = right;
    top->keys[1] = right->keys[0];
    top->counts[0] = inner->count;
    top->counts[1] = right->count;
    top->count = inner->count + right->count;
    inner->parent = right->parent = top;
    inner->parentSlot = 0;
    right->parentSlot = 1;
    root_ = top;
  }
}

void SpriteList::InsertChild(Node* parent, int at, Node* child, const ListKey& key) {
  if (parent == nullptr) return;  // the caller makes a new root
  // `child` was split off the child before it, whose count still holds it.
  Node* left = parent->kids[at - 1];
  if (parent->n == kCap) {
    SplitInner(parent);
    parent = left->parent;
    at = left->parentSlot + 1;
  }
  for (int j = parent->n; j > at; --j) {
    parent->kids[j] = parent->kids[j - 1];
    parent->keys[j] = parent->keys[j - 1];
    parent->counts[j] = parent->counts[j - 1];
    parent->kids[j]->parentSlot = j;
  }
  parent->kids[at] = child;
  parent->keys[at] = key;
  parent->counts[at] = child->count;
  parent->counts[at - 1] -= child->count;
  child->parent = parent;
  child->parentSlot = at;
  ++parent->n;
}

void SpriteList::RemoveChild(Node* parent, int at) {
  Node* child = parent->kids[at];
  parent->count -= parent->counts[at];
  for (int j = at; j + 1 < parent->n; ++j) {
    parent->kids[j] = parent->kids[j + 1];
    parent->keys[j] = parent->keys[j + 1];
    parent->counts[j] = parent->counts[j + 1];
    parent->kids[j]->parentSlot = j;
  }
  --parent->n;
  if (child->leaf) {
    if (child->prev != nullptr) child->prev->next = child->next;
    if (child->next != nullptr) child->next->prev = child->prev;
  }
  delete child;
  ++reshapes_;
  ++version_;
  Rebalance(parent);
}

void SpriteList::Rebalance(Node* node) {
  if (node == root_) {
    if (!node->leaf && node->n == 1) {
      root_ = node->kids[0];
      root_->parent = nullptr;
      root_->parentSlot = 0;
      delete node;
      ++reshapes_;
      ++version_;
    }
    return;
  }
  Node* parent = node->parent;
  if (node->n == 0) {
    RemoveChild(parent, node->parentSlot);
    return;
  }
  if (node->n >= kCap / 4) return;
  // A sparse node joins a neighbour when both fit with room to spare, so
  // every sparse node stands next to a well-filled one and the tree stays shallow.
  const int at = node->parentSlot;
  constexpr int kJoined = kCap * 3 / 4;
  if (at > 0 && parent->kids[at - 1]->n + node->n <= kJoined) {
    MergeInto(parent->kids[at - 1], node);
  } else if (at + 1 < parent->n && node->n + parent->kids[at + 1]->n <= kJoined) {
    MergeInto(node, parent->kids[at + 1]);
  }
}

void SpriteList::MergeInto(Node* left, Node* right) {
  Node* parent = left->parent;
  const int rightAt = right->parentSlot;
  for (int j = 0; j < right->n; ++j) {
    const int to = left->n + j;
    if (left->leaf) {
      left->keys[to] = right->keys[j];
      left->items[to] = right->items[j];
      HookOf(left->items[to]).leaf = left;
    } else {
      // The first child moved keeps the bound it had one level up.
      left->keys[to] = j == 0 ? parent->keys[rightAt] : right->keys[j];
      left->kids[to] = right->kids[j];
      left->counts[to] = right->counts[j];
      left->kids[to]->parent = left;
      left->kids[to]->parentSlot = to;
    }
  }
  left->n += right->n;
  left->count += right->count;
  parent->counts[left->parentSlot] += right->count;
  parent->counts[rightAt] = 0;
  right->n = 0;
  right->count = 0;
  RemoveChild(parent, rightAt);
}

}  // namespace zx
