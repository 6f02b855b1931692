#pragma once
// Small insertion-ordered containers for axis lists: a map and a set that keep
// their entries in the order they were first inserted and find them by a
// linear search (they hold a handful of entries). They print, hash and store
// like the standard map and set, in entry order.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace npu {

template <typename K, typename V>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& [k, v] : entries) insert_or_assign(k, v);
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  void reserve(std::size_t n) { entries_.reserve(n); }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // The entry at a position (0 = first inserted).
  value_type& at_position(std::size_t i) { return entries_[i]; }
  const value_type& at_position(std::size_t i) const { return entries_[i]; }

  // Position of a key, or size() when absent.
  std::size_t position(const K& key) const {
    std::size_t i = 0;
    while (i < entries_.size() && !(entries_[i].first == key)) ++i;
    return i;
  }
  bool contains(const K& key) const { return position(key) < entries_.size(); }

  V* find(const K& key) {
    std::size_t i = position(key);
    return i < entries_.size() ? &entries_[i].second : nullptr;
  }
  const V* find(const K& key) const {
    std::size_t i = position(key);
    return i < entries_.size() ? &entries_[i].second : nullptr;
  }

  // A present key keeps its position and takes the new value; a new key is
  // appended.
  void insert_or_assign(const K& key, V value) {
    if (V* v = find(key)) {
      *v = std::move(value);
    } else {
      entries_.emplace_back(key, std::move(value));
    }
  }

  // Removes a key, keeping the order of the others; false when absent.
  bool erase(const K& key) {
    std::size_t i = position(key);
    if (i == entries_.size()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  void erase_at(std::size_t i) {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  std::vector<value_type>& entries() { return entries_; }
  const std::vector<value_type>& entries() const { return entries_; }

  friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

 private:
  std::vector<value_type> entries_;
};

template <typename K>
class OrderedSet {
 public:
  using key_type = K;
  using value_type = K;
  using iterator = typename std::vector<K>::const_iterator;
  using const_iterator = typename std::vector<K>::const_iterator;

  OrderedSet() = default;
  OrderedSet(std::initializer_list<K> keys) {
    for (const auto& k : keys) insert(k);
  }

  std::size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }
  void clear() { keys_.clear(); }
  void reserve(std::size_t n) { keys_.reserve(n); }
  const_iterator begin() const { return keys_.begin(); }
  const_iterator end() const { return keys_.end(); }
  const K& operator[](std::size_t i) const { return keys_[i]; }

  std::size_t position(const K& key) const {
    return static_cast<std::size_t>(std::find(keys_.begin(), keys_.end(), key) - keys_.begin());
  }
  bool contains(const K& key) const { return position(key) < keys_.size(); }

  // A key already present keeps its first position; false then.
  bool insert(const K& key) {
    if (contains(key)) return false;
    keys_.push_back(key);
    return true;
  }

  const std::vector<K>& keys() const { return keys_; }
  std::vector<K>& keys() { return keys_; }

  friend bool operator==(const OrderedSet&, const OrderedSet&) = default;

 private:
  std::vector<K> keys_;
};

}  // namespace npu
