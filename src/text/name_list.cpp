/*
 * Appends names to the shared block and compares lists name by name in list order, so lists whose
 * blocks are laid out differently after a sort can still be equal.
 */
#include "text/name_list.h"

namespace ironmarch::text {

NameList::NameList(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) add(n);
}

NameList::NameList(const std::vector<std::string>& names) {
    for (const std::string& n : names) add(n);
}

void NameList::add(std::string_view name) {
    // Taken before the bytes go in: "ab" then "c" start at 0 and 3.
    starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    bytes_.append(name);
    bytes_.push_back('\0');
}

bool operator==(const NameList& a, const NameList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const NameList& a, const std::vector<std::string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](std::string_view x, const std::string& y) { return x == y; });
}

}  // namespace ironmarch::text
