// The row of a table test: an input and what it must give. gtest prints both (events by
// their names with support/event_printing.h), so that a failing row names itself:
//     for (const auto& c : cases) EXPECT_EQ(f(c.in), c.out) << c;
#pragma once

#include <gtest/gtest.h>

#include <ostream>

namespace ironmarch::testing {

template <class In, class Out>
struct TestCase {
    In in;
    Out out;
};

template <class In, class Out>
std::ostream& operator<<(std::ostream& os, const TestCase<In, Out>& c) {
    return os << ::testing::PrintToString(c.in) << " -> " << ::testing::PrintToString(c.out);
}

template <class In, class Out>
void PrintTo(const TestCase<In, Out>& c, std::ostream* os) {
    *os << c;
}

}  // namespace ironmarch::testing
