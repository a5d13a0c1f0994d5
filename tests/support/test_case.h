// The row of a table test: an input, what it must give, and, where the input alone does not
// say what the row is about, a label in front. gtest prints all three (events by their names
// with support/event_printing.h), so that a failing row names itself:
//     for (const auto& c : cases) EXPECT_EQ(f(c.in), c.out) << c;
// A row is {in, out} or {"what the row shows", in, out}.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace ironmarch::testing {

template <class In, class Out>
struct TestCase {
    TestCase(In in_, Out out_) : in(std::move(in_)), out(std::move(out_)) {}
    TestCase(std::string label_, In in_, Out out_)
        : label(std::move(label_)), in(std::move(in_)), out(std::move(out_)) {}

    std::string label;
    In in;
    Out out;
};

template <class In, class Out>
std::ostream& operator<<(std::ostream& os, const TestCase<In, Out>& c) {
    if (!c.label.empty()) os << c.label << ": ";
    return os << ::testing::PrintToString(c.in) << " -> " << ::testing::PrintToString(c.out);
}

template <class In, class Out>
void PrintTo(const TestCase<In, Out>& c, std::ostream* os) {
    *os << c;
}

}  // namespace ironmarch::testing
