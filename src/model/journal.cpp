#include "model/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "model/file_helpers.h"

namespace ironmarch::model {
namespace {

constexpr char kMagic[8] = {'I', 'M', 'J', 'R', 'N', 'L', '2', '\n'};
constexpr std::size_t kFields = 5;  // device, inode, size, offset, length
constexpr std::size_t kJournalHeaderSize = sizeof kMagic + kFields * 8;
constexpr std::size_t kCheckSize = 4;
// A save's span is a few KiB: a larger file under the journal's name is none of ours.
constexpr off_t kMaxJournalSize = off_t{1} << 20;
constexpr mode_t kJournalMode = 0600;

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

// Whether the journal open as fd (with js its status) is one this user's save could have
// left: a regular file with one link, owned by the user or by the saved game's owner (whose
// file it is), mode 0600 and no longer than a journal can be.
bool own_journal(const struct stat& js, const struct stat& game) {
    const bool owner = js.st_uid == ::geteuid() || js.st_uid == game.st_uid;
    return S_ISREG(js.st_mode) && js.st_nlink == 1 && owner &&
           (js.st_mode & 07777) == kJournalMode && js.st_size <= kMaxJournalSize;
}

enum class Found { None, Foreign, Unreadable, Bytes };

// The bytes of the journal name in dir, when it is one of this user's own.
Found read_journal(FileCalls& calls, int dir, const std::string& name, const struct stat& game,
                   std::vector<std::uint8_t>& bytes) {
    const int fd = calls.openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | detail::kCommonFlags, 0);
    // A symbolic link (ELOOP) or a file this user cannot read is no journal of this user's.
    if (fd < 0) return errno == ENOENT ? Found::None : Found::Foreign;
    struct stat js {};
    Found found = Found::Unreadable;
    if (calls.fstat(fd, &js) == 0) {
        found = own_journal(js, game) ? Found::Bytes : Found::Foreign;
        if (found == Found::Bytes) {
            bytes.resize(static_cast<std::size_t>(js.st_size));
            if (!bytes.empty() && !detail::read_all(calls, fd, bytes, 0)) found = Found::Unreadable;
        }
    }
    calls.close(fd);
    return found;
}

// Whether the span holds only bytes of the journal's old or new version, and which.
enum class SpanState { Old, New, Mixed, Foreign };

SpanState span_state(std::span<const std::uint8_t> now, const Journal& j) {
    bool all_old = true;
    bool all_new = true;
    for (std::size_t k = 0; k < now.size(); ++k) {
        if (now[k] != j.old_bytes[k] && now[k] != j.new_bytes[k]) return SpanState::Foreign;
        all_old = all_old && now[k] == j.old_bytes[k];
        all_new = all_new && now[k] == j.new_bytes[k];
    }
    if (all_old) return SpanState::Old;
    return all_new ? SpanState::New : SpanState::Mixed;
}

// Whether the fields read are in range: a span of at least one byte inside a file of the size
// given, every number within its type.
bool in_range(std::uint64_t size, std::uint64_t offset, std::uint64_t length) {
    constexpr auto kMaxOff = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    return size <= kMaxOff && length > 0 && offset < size && length <= size - offset;
}

}  // namespace

std::string journal_name(const std::string& base) {
    return base + "~journal";
}

std::vector<std::uint8_t> Journal::encode() const {
    std::vector<std::uint8_t> out;
    out.reserve(kJournalHeaderSize + 2 * old_bytes.size() + kCheckSize);
    for (char c : kMagic) out.push_back(static_cast<std::uint8_t>(c));
    put(out, static_cast<std::uint64_t>(device), 8);
    put(out, static_cast<std::uint64_t>(inode), 8);
    put(out, static_cast<std::uint64_t>(size), 8);
    put(out, static_cast<std::uint64_t>(offset), 8);
    put(out, old_bytes.size(), 8);
    out.insert(out.end(), old_bytes.begin(), old_bytes.end());
    out.insert(out.end(), new_bytes.begin(), new_bytes.end());
    put(out, check_sum(out), kCheckSize);
    return out;
}

DecodedJournal Journal::decode(std::span<const std::uint8_t> in) {
    if (in.empty()) return {JournalForm::CutShort, {}};  // created, never written
    const std::size_t magic = std::min(in.size(), sizeof kMagic);
    if (std::memcmp(in.data(), kMagic, magic) != 0) return {JournalForm::Broken, {}};
    if (in.size() < kJournalHeaderSize) return {JournalForm::CutShort, {}};
    const std::uint64_t length = get(in, sizeof kMagic + 32, 8);
    if (length > static_cast<std::uint64_t>(kMaxJournalSize)) return {JournalForm::Broken, {}};
    const std::size_t whole = kJournalHeaderSize + 2 * length + kCheckSize;
    if (in.size() > whole) return {JournalForm::Broken, {}};
    if (in.size() < whole) return {JournalForm::CutShort, {}};
    const std::size_t body = in.size() - kCheckSize;
    if (get(in, body, kCheckSize) != check_sum(in.first(body))) return {JournalForm::CutShort, {}};
    const std::uint64_t size = get(in, sizeof kMagic + 16, 8);
    const std::uint64_t offset = get(in, sizeof kMagic + 24, 8);
    if (!in_range(size, offset, length)) return {JournalForm::Broken, {}};
    Journal j;
    j.device = static_cast<dev_t>(get(in, sizeof kMagic, 8));
    j.inode = static_cast<ino_t>(get(in, sizeof kMagic + 8, 8));
    j.size = static_cast<off_t>(size);
    j.offset = static_cast<off_t>(offset);
    const auto old_at = in.begin() + static_cast<std::ptrdiff_t>(kJournalHeaderSize);
    const auto n = static_cast<std::ptrdiff_t>(length);
    j.old_bytes.assign(old_at, old_at + n);
    j.new_bytes.assign(old_at + n, old_at + 2 * n);
    return {JournalForm::Whole, std::move(j)};
}

Recovery recover(FileCalls& calls, int dir, const std::string& base, int fd,
                 const struct stat& st) {
    const std::string name = journal_name(base);
    std::vector<std::uint8_t> bytes;
    switch (read_journal(calls, dir, name, st, bytes)) {
        case Found::None:
            return Recovery::Clear;
        case Found::Foreign:
            return Recovery::Foreign;
        case Found::Unreadable:
            return Recovery::Stuck;
        case Found::Bytes:
            break;
    }
    const DecodedJournal decoded = Journal::decode(bytes);
    if (decoded.form == JournalForm::Broken) return Recovery::Foreign;
    const Journal& j = decoded.journal;
    Recovery recovery = Recovery::Clear;
    // The file is told by its size and its span, not by its device and inode: those change
    // when a filesystem comes back after a reboot (btrfs, a USB stick, FAT's inodes), which is
    // when a journal is needed most. A span that holds only the journal's old and new bytes,
    // and both, is this save's torn span; a file replaced since holds other bytes there.
    const bool same_file = decoded.form == JournalForm::Whole && j.size == st.st_size;

    if (same_file) {
        std::vector<std::uint8_t> now(j.old_bytes.size());
        if (!detail::read_all(calls, fd, now, j.offset)) return Recovery::Failed;
        // A span that holds its new bytes whole is a save that got as far as its sync: done.
        if (span_state(now, j) == SpanState::Mixed) {
            if (!detail::write_all(calls, fd, j.old_bytes, j.offset) || !detail::sync(calls, fd))
                return Recovery::Failed;
            recovery = Recovery::RolledBack;
        }
    }
    // The span holds its old or new bytes whole now, or the journal is no longer this file's.
    if (calls.unlinkat(dir, name.c_str(), 0) != 0 && recovery == Recovery::Clear)
        return Recovery::Stuck;
    return recovery;
}

}  // namespace ironmarch::model
