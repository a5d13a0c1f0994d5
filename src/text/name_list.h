// Names kept once, end to end in one block of bytes, each reached by its place in the block:
// a list of a million names costs their bytes, a terminating zero and four bytes each, and
// ordering them moves only the places.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace ironmarch::text {

class NameList {
  public:
    NameList() = default;
    NameList(std::initializer_list<std::string_view> names);
    NameList(const std::vector<std::string>& names);  // NOLINT: lists of strings convert

    // Appends a name; a name holds no zero byte (file names cannot).
    void add(std::string_view name);
    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    std::string_view operator[](std::size_t i) const { return c_str(i); }
    // The name as a zero-terminated string, valid as long as the list is unchanged.
    const char* c_str(std::size_t i) const { return bytes_.data() + starts_[i]; }
    // Orders the names by less, a comparison of two zero-terminated names, with the help of
    // key: a number for each name such that a smaller key means a name less puts first.
    // Names are compared only where their keys are equal; the keys sit beside the places
    // while sorting (16 bytes a name for that time), so that most comparisons read no name
    // from the block, which a large list does not keep in the processor's cache.
    template <class Key, class Less>
    void sort(Key key, Less less) {
        struct Keyed {
            std::uint64_t key;
            std::uint32_t start;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(starts_.size());
        const char* base = bytes_.data();
        for (const std::uint32_t start : starts_) keyed.push_back({key(base + start), start});
        std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
            return a.key != b.key ? a.key < b.key : less(base + a.start, base + b.start);
        });
        for (std::size_t i = 0; i < keyed.size(); ++i) starts_[i] = keyed[i].start;
    }

    class iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        iterator() = default;
        iterator(const NameList* list, std::size_t i) : list_(list), i_(i) {}
        std::string_view operator*() const { return (*list_)[i_]; }
        std::string_view operator[](difference_type n) const { return (*list_)[i_ + n]; }
        iterator& operator++() { return ++i_, *this; }
        iterator operator++(int) { return {list_, i_++}; }
        iterator& operator--() { return --i_, *this; }
        iterator operator--(int) { return {list_, i_--}; }
        iterator& operator+=(difference_type n) { return i_ += n, *this; }
        iterator& operator-=(difference_type n) { return i_ -= n, *this; }
        friend iterator operator+(iterator it, difference_type n) { return it += n; }
        friend iterator operator+(difference_type n, iterator it) { return it += n; }
        friend iterator operator-(iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(iterator a, iterator b) {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(iterator a, iterator b) { return a.i_ == b.i_; }
        friend auto operator<=>(iterator a, iterator b) { return a.i_ <=> b.i_; }

      private:
        const NameList* list_ = nullptr;
        std::size_t i_ = 0;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, size()}; }

    friend bool operator==(const NameList& a, const NameList& b);
    friend bool operator==(const NameList& a, const std::vector<std::string>& b);

  private:
    std::string bytes_;                  // every name followed by a zero byte
    std::vector<std::uint32_t> starts_;  // where each name starts in bytes_, in list order
};

}  // namespace ironmarch::text
