// The engine's sprite list: sprites ordered by a key (Z, then rank), found
// by position and positioned by sprite in logarithmic time. It is a B+-tree
// whose inner nodes count the sprites below each child, so inserting,
// removing or re-sorting one sprite touches one short path and shifts at
// most one node's entries, however long the list grows.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zx {

class TSprite;

// A sprite's place in the list order: Z ascending, then rank ascending.
struct ListKey {
  int z = 0;
  uint64_t rank = 0;
  // One wide comparison instead of two branches: searches stay branch-free.
  unsigned __int128 Wide() const {
    return (static_cast<unsigned __int128>(static_cast<uint32_t>(z) ^ 0x80000000u) << 64) | rank;
  }
  bool operator<(const ListKey& o) const { return Wide() < o.Wide(); }
};

class SpriteList {
 public:
  static constexpr int kCap = 16;  // entries of a node

  struct Node {
    Node* parent = nullptr;
    int parentSlot = 0;  // this node's place among its parent's children
    int n = 0;           // entries used
    int count = 0;       // sprites in this subtree
    bool leaf = true;
    Node* prev = nullptr;  // leaves only: the neighbours in list order
    Node* next = nullptr;
    // Leaf: the sprites' keys. Inner: keys[i] (i >= 1) is at most every key
    // under child i and above every key under child i - 1; keys[0] is unused.
    ListKey keys[kCap];
    TSprite* items[kCap];  // leaf
    Node* kids[kCap];      // inner
    int counts[kCap];      // inner: sprites under each child
  };

  // Kept in each sprite: its key, and the leaf holding it while listed.
  struct Hook {
    ListKey key;
    Node* leaf = nullptr;
  };

  SpriteList();
  ~SpriteList();
  SpriteList(const SpriteList&) = delete;
  SpriteList& operator=(const SpriteList&) = delete;

  int Count() const { return root_->count; }

  // The sprite at position i, or null outside 0..Count() - 1. Walking the
  // positions in order costs constant time a step while no node is freed:
  // insertions and removals elsewhere only shift the walk's leaf.
  TSprite* At(int i) const {
    if (i < 0 || i >= root_->count) return nullptr;
    if (cacheVersion_ == version_) {
      const int off = i - cacheStart_;
      if (off >= 0 && off < cacheLeaf_->n) return cacheLeaf_->items[off];
      const Node* next = cacheLeaf_->next;
      if (next != nullptr && off >= cacheLeaf_->n && off - cacheLeaf_->n < next->n) {
        const int inNext = off - cacheLeaf_->n;
        cacheStart_ += cacheLeaf_->n;
        cacheLeaf_ = next;
        return next->items[inNext];
      }
    }
    return Find(i);
  }

  // Position of a listed sprite, or -1 when `s` is not listed.
  int IndexOf(const TSprite* s) const;
  // The sprite right behind a listed `s` in list order, or null at the end.
  TSprite* Next(const TSprite* s) const;

  // Lists `s` by the key in its hook; the key must differ from every listed one.
  void Insert(TSprite* s);
  // Takes a listed sprite out; nothing else moves out of its node's arrays.
  void Erase(TSprite* s);
  // Gives a listed sprite a new key (unlike every listed one) and its place
  // by it. A move inside one node shifts only that node's entries and keeps
  // every other sprite's position.
  void Move(TSprite* s, const ListKey& key);

 private:
  static Hook& HookOf(TSprite* s);
  static const Hook& HookOf(const TSprite* s);
  static int SlotOf(const Node* leaf, const ListKey& key);
  // The slot of `s`, which `leaf` holds.
  static int SlotOfListed(const Node* leaf, const TSprite* s);
  TSprite* Find(int i) const;
  Node* LeafFor(const ListKey& key) const;
  // The leaf that takes `key`, which is below `head`'s key and above every
  // key in front of `head`, and the key's slot there.
  Node* LeafBefore(const TSprite* head, const ListKey& key, int& slot) const;
  // The first listed sprite of each Z, so that a sprite joining the front
  // of a long run of equals needs no search from the root.
  TSprite*& HeadOf(int z);
  void LeaveRun(TSprite* s, const Node* leaf, int slot);
  void JoinRun(TSprite* s);
  // A leaf's own arrays and counts only; the counts above are the caller's.
  static void TakeOut(Node* leaf, int slot);
  static void PutIn(Node* leaf, int slot, TSprite* s, const ListKey& key);
  // Lists `s` in `leaf` at `slot`, or where its key goes when slot < 0.
  void InsertInto(Node* leaf, TSprite* s, int slot = -1);
  void SplitLeaf(Node* leaf);
  void SplitInner(Node* inner);
  // Adds `child` as parent's child `at` with lower bound `key`; the sprites
  // under it are already counted in the parent.
  void InsertChild(Node* parent, int at, Node* child, const ListKey& key);
  void RemoveChild(Node* parent, int at);
  void Rebalance(Node* node);
  void MergeInto(Node* left, Node* right);
  void FreeTree(Node* node);

  Node* root_;
  static constexpr int kHeadRange = 4096;  // Z values kept in heads_; others in farHeads_
  std::vector<TSprite*> heads_ = std::vector<TSprite*>(kHeadRange);
  std::unordered_map<int, TSprite*> farHeads_;
  uint64_t version_ = 0;   // changes whenever a node is freed: the caches may dangle
  uint64_t reshapes_ = 0;  // changes whenever a node is freed
  mutable uint64_t cacheVersion_ = ~uint64_t{0};
  mutable const Node* cacheLeaf_ = nullptr;
  mutable int cacheStart_ = 0;  // position of cacheLeaf_'s first sprite
};

}  // namespace zx
