#include "model/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/file_helpers.h"

namespace ironmarch::model {
namespace {

constexpr char kMagic[8] = {'I', 'M', 'J', 'R', 'N', 'L', '1', '\n'};
constexpr std::size_t kFields = 6;  // pid, device, inode, size, offset, length
constexpr std::size_t kJournalHeaderSize = sizeof kMagic + kFields * 8;
constexpr std::size_t kCheckSize = 4;
// A save's span is a few KiB: a larger file under the journal's name is none of ours.
constexpr off_t kMaxJournalSize = off_t{1} << 20;

// FNV-1a over little-endian 64-bit words (then the bytes left over), folded to 32 bits: a
// journal cut short or torn never passes for a whole one, at a few bytes per cycle.
std::uint32_t check_sum(std::span<const std::uint8_t> bytes) {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h = 14695981039346656037ull;
    std::size_t k = 0;
    for (; k + 8 <= bytes.size(); k += 8) {
        std::uint64_t word = 0;
        for (int b = 7; b >= 0; --b) word = (word << 8) | bytes[k + static_cast<std::size_t>(b)];
        h = (h ^ word) * kPrime;
    }
    for (; k < bytes.size(); ++k) h = (h ^ bytes[k]) * kPrime;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

std::uint64_t get(std::span<const std::uint8_t> in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int k = 0; k < bytes; ++k) value |= std::uint64_t{in[at + k]} << (8 * k);
    return value;
}

std::optional<std::vector<std::uint8_t>> read_journal(FileCalls& calls, int dir,
                                                      const std::string& name, bool& absent) {
    const int fd = calls.openat(dir, name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    absent = fd < 0 && errno == ENOENT;
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::vector<std::uint8_t>> bytes;
    if (calls.fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxJournalSize) {
        bytes.emplace(static_cast<std::size_t>(st.st_size));
        if (!bytes->empty() && !detail::read_all(calls, fd, *bytes, 0)) bytes.reset();
    }
    calls.close(fd);
    return bytes;
}

// Whether the span holds only bytes of the journal's old or new version, and which.
enum class SpanState { Old, Mixed, Foreign };

SpanState span_state(std::span<const std::uint8_t> now, const Journal& j) {
    bool all_old = true;
    for (std::size_t k = 0; k < now.size(); ++k) {
        if (now[k] != j.old_bytes[k] && now[k] != j.new_bytes[k]) return SpanState::Foreign;
        all_old = all_old && now[k] == j.old_bytes[k];
    }
    return all_old ? SpanState::Old : SpanState::Mixed;
}

}  // namespace

std::string journal_name(const std::string& base) {
    return base + "~journal";
}

std::vector<std::uint8_t> Journal::encode() const {
    std::vector<std::uint8_t> out;
    out.reserve(kJournalHeaderSize + 2 * old_bytes.size() + kCheckSize);
    for (char c : kMagic) out.push_back(static_cast<std::uint8_t>(c));
    put(out, static_cast<std::uint64_t>(pid), 8);
    put(out, static_cast<std::uint64_t>(device), 8);
    put(out, static_cast<std::uint64_t>(inode), 8);
    put(out, static_cast<std::uint64_t>(size), 8);
    put(out, offset, 8);
    put(out, old_bytes.size(), 8);
    out.insert(out.end(), old_bytes.begin(), old_bytes.end());
    out.insert(out.end(), new_bytes.begin(), new_bytes.end());
    put(out, check_sum(out), kCheckSize);
    return out;
}

std::optional<Journal> Journal::decode(std::span<const std::uint8_t> in) {
    if (in.size() < kJournalHeaderSize + kCheckSize) return std::nullopt;
    if (std::memcmp(in.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
    const std::uint64_t length = get(in, sizeof kMagic + 40, 8);
    if (length > static_cast<std::uint64_t>(kMaxJournalSize) ||
        in.size() != kJournalHeaderSize + 2 * length + kCheckSize)
        return std::nullopt;
    const std::size_t body = in.size() - kCheckSize;
    if (get(in, body, kCheckSize) != check_sum(in.first(body))) return std::nullopt;
    Journal j;
    j.pid = static_cast<pid_t>(get(in, sizeof kMagic, 8));
    j.device = static_cast<dev_t>(get(in, sizeof kMagic + 8, 8));
    j.inode = static_cast<ino_t>(get(in, sizeof kMagic + 16, 8));
    j.size = static_cast<off_t>(get(in, sizeof kMagic + 24, 8));
    j.offset = static_cast<std::uint32_t>(get(in, sizeof kMagic + 32, 8));
    const auto old_at = in.begin() + static_cast<std::ptrdiff_t>(kJournalHeaderSize);
    const auto n = static_cast<std::ptrdiff_t>(length);
    j.old_bytes.assign(old_at, old_at + n);
    j.new_bytes.assign(old_at + n, old_at + 2 * n);
    return j;
}

RecoveryResult recover(FileCalls& calls, int dir, const std::string& base, int fd,
                       const struct stat& st) {
    const std::string name = journal_name(base);
    bool absent = false;
    const auto bytes = read_journal(calls, dir, name, absent);
    if (absent) return {};
    if (!bytes) return {Recovery::Busy};
    const std::optional<Journal> j = Journal::decode(*bytes);
    const bool ours = j && j->pid == ::getpid();
    if (j && !ours && detail::process_alive(j->pid)) return {Recovery::Busy};

    Recovery recovery = Recovery::Clear;
    const bool same_file = j && j->device == st.st_dev && j->inode == st.st_ino &&
                           j->size == st.st_size &&
                           static_cast<off_t>(j->offset + j->old_bytes.size()) <= j->size;
    // This run's own journal of this very file: this run last wrote it. One of this run's for
    // a file put in its place since is no longer any of this run's business.
    const bool own = ours && same_file;
    if (same_file && !j->old_bytes.empty()) {
        std::vector<std::uint8_t> now(j->old_bytes.size());
        if (!detail::read_all(calls, fd, now, j->offset)) return {Recovery::Failed, own};
        if (span_state(now, *j) == SpanState::Mixed) {
            if (!detail::write_all(calls, fd, j->old_bytes, j->offset) || !detail::sync(calls, fd))
                return {Recovery::Failed, own};
            recovery = Recovery::RolledBack;
        }
    }
    // The span holds its old bytes now, or the journal is no longer this file's.
    if (calls.unlinkat(dir, name.c_str(), 0) != 0 && recovery == Recovery::Clear)
        return {Recovery::Busy, own};
    return {recovery, own};
}

}  // namespace ironmarch::model
