// The input decoder's work per byte: typing, cursor and function keys, mouse reports and a
// paste, fed as a terminal delivers them, whole and one byte per read.
#include <benchmark/benchmark.h>

#include <string>

#include "terminal/input_decoder.h"

namespace {

using namespace ironmarch;

// A minute of use: keys, arrows, F-keys, SGR and X10 clicks, wheel, a mode report, a paste.
std::string session() {
    std::string s;
    for (int i = 0; i < 50; ++i) {
        s += "abc 123\r\t\x7f";
        s += "\x1b[A\x1b[B\x1b[1;2C\x1bOD\x1b[Z\x1b[15~\x1bOP\x1b[H\x1b[5~";
        s += "\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<64;20;20M\x1b[M !!\x1b[M#!!";
        s += "\x1b[?2026;2$y\xc3\xa9\xe2\x82\xac";
    }
    s += "\x1b[200~" + std::string(2000, 'x') + "\x1b[201~";
    return s;
}

const std::vector<terminal::KeyString> kKeys = {
    {"\x1bOA", {forms::Key::Up}},    {"\x1bOB", {forms::Key::Down}},
    {"\x1bOC", {forms::Key::Right}}, {"\x1bOD", {forms::Key::Left}},
    {"\x1bOP", {forms::Key::F1}},    {"\x1b[1~", {forms::Key::Home}},
    {"\x1b[4~", {forms::Key::End}},  {"\x1b[Z", {forms::Key::BackTab}},
};

void BM_DecodeWhole(benchmark::State& state) {
    const std::string bytes = session();
    for (auto _ : state) {
        terminal::InputDecoder d(kKeys);
        benchmark::DoNotOptimize(d.feed(bytes, forms::Millis(0)));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeWhole);

void BM_DecodeByteByByte(benchmark::State& state) {
    const std::string bytes = session();
    for (auto _ : state) {
        terminal::InputDecoder d(kKeys);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            benchmark::DoNotOptimize(
                d.feed(std::string_view(bytes).substr(i, 1), forms::Millis(0)));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeByteByByte);

}  // namespace
