/*
 * Finds the folders that DOSBox configuration files mount and turns them into named drives.
 * dosbox_drives takes the home directory from the environment, read_dosbox_mounts collects the
 * candidate files and reads each one, and dosbox_mounts scans the text line by line, passing the
 * words of each mount command to mount_of. Nothing is kept between calls, and an unreadable file
 * or unusable command simply adds no mount. Whether a mounted folder exists is not checked here.
 */
#include "places/dosbox_config.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "places/listing.h"

namespace ironmarch::places {
namespace {

// A configuration file is a page or two of text; anything far larger is not one.
constexpr std::size_t kMaxConfigSize = 1 << 20;

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a plain char above 127 may be.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Stripping "\r" as well lets files with CRLF line ends parse like the others, since lines are cut
// at "\n" only.
std::string_view trimmed(std::string_view s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

// A command line split at blanks, as DOSBox's shell splits it: text in double quotes is
// one word, blanks and all, without its quotes.
std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    // in_word is kept apart from word being empty so that a pair of quotes with nothing between
    // them still counts as a word. A quote left open runs to the end of the line.
    bool quoted = false, in_word = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

// A path without "." and ".." levels or doubled and trailing slashes.
std::string normal_path(std::string_view path) {
    // Works on the text alone, so symbolic links are not resolved. For example "/a/./../b//"
    // pushes "a", skips ".", pops "a" at "..", pushes "b" and skips the empty levels, giving "/b".
    std::vector<std::string_view> levels;
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view level = path.substr(at, end - at);
        at = end + 1;
        if (level.empty() || level == ".") continue;
        if (level == "..") {
            // At the root, ".." has nothing to remove and is dropped.
            if (!levels.empty()) levels.pop_back();
        } else {
            levels.push_back(level);
        }
    }
    std::string out;
    for (const auto level : levels) (out += '/') += level;
    return out.empty() ? "/" : out;
}

// base: where a relative folder is taken from.
std::string absolute_folder(const std::string& folder, const std::string& home,
                            const std::string& base) {
    // substr(1) keeps the slash, so "~/dos" becomes home + "/dos". A form such as "~name/dos" does
    // not match and is treated as relative.
    if (folder == "~" || folder.starts_with("~/")) return normal_path(home + folder.substr(1));
    if (folder.starts_with("/")) return normal_path(folder);
    return normal_path(base + "/" + folder);
}

// The mount of one `mount` command's words after the command itself; nothing for a mount
// that is no folder of this system, an unmount, or a command that only shows the mounts.
std::optional<DosboxMount> mount_of(const std::vector<std::string>& words, const std::string& home,
                                    const std::string& config_dir) {
    // Options that take a value: the type, the label, the free and total size, the CD.
    static const char* const kWithValue[] = {"-t", "-label", "-freesize", "-size", "-usecd"};
    std::vector<std::string> places;
    std::string type = "dir";
    bool from_config = false;  // DOSBox-X's -pr: a relative folder is the file's neighbour
    // Starts after the command word. Words that are no option collect in places, drive letter
    // first and folder second, wherever the options stand between them.
    for (std::size_t k = 1; k < words.size(); ++k) {
        const std::string option = lower(words[k]);
        if (option == "-u") return std::nullopt;
        if (option == "-pr") from_config = true;
        if (!option.starts_with("-")) {
            places.push_back(words[k]);
            continue;
        }
        const bool takes_value =
            std::find(std::begin(kWithValue), std::end(kWithValue), option) != std::end(kWithValue);
        // The value must be skipped, or in "mount -t dir c ~/dos" the word "dir" would be taken
        // for the drive letter.
        if (takes_value && k + 1 < words.size()) {
            if (option == "-t") type = lower(words[k + 1]);
            ++k;
        }
    }
    if (type != "dir" && type != "floppy") return std::nullopt;
    if (places.size() < 2) return std::nullopt;
    std::string letter = places[0];
    // Accepts "c:" as well as "c".
    if (letter.size() == 2 && letter[1] == ':') letter.pop_back();
    if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0])))
        return std::nullopt;
    // An empty folder, written as "", would otherwise resolve to the base directory itself.
    if (places[1].empty()) return std::nullopt;
    return DosboxMount{
        static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0]))),
        absolute_folder(places[1], home, from_config && !config_dir.empty() ? config_dir : home)};
}

// Expects a trimmed line. Comparing four characters tells "rem x" from a longer word such as
// "remount"; a line "@rem" is not caught here but is dropped later because its first word is not
// "mount".
bool is_comment(std::string_view line) {
    const std::string head = lower(line.substr(0, 4));
    return line.starts_with("#") || line.starts_with("::") || head == "rem" ||
           head.starts_with("rem ") || head.starts_with("rem\t");
}

// A regular file's text, or "" where it is missing, cannot be read, or is no such file (a
// FIFO named like one must not block the start).
std::string read_config(const std::string& path) {
    // O_NONBLOCK makes opening a FIFO return at once even without a writer. The type is then
    // checked on the open descriptor, so the check and the reads concern the same file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return {};
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::size_t>(st.st_size) <= kMaxConfigSize) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        // One read may deliver less than asked, so it repeats until the size is reached. An end of
        // file or an error stops it early and keeps what has arrived.
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // Cuts off the zero bytes left by the first resize when fewer bytes came than expected.
        text.resize(got);
    }
    ::close(fd);
    return text;
}

// The configuration files in a directory: its files named dosbox*.conf, sorted.
std::vector<std::string> config_files_in(const std::string& dir) {
    std::vector<std::string> files;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return files;
    while (const dirent* e = ::readdir(d)) {
        // Lower case serves the comparison only; the path keeps the spelling on disk, which a
        // case-sensitive file system needs.
        const std::string name = lower(e->d_name);
        if (name.starts_with("dosbox") && name.ends_with(".conf"))
            files.push_back(dir + "/" + e->d_name);
    }
    ::closedir(d);
    // readdir gives no particular order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<DosboxMount> dosbox_mounts(std::string_view config, const std::string& home,
                                       const std::string& config_dir) {
    std::vector<DosboxMount> mounts;
    bool autoexec = false;
    for (std::size_t start = 0; start < config.size();) {
        const std::size_t end = std::min(config.find('\n', start), config.size());
        const std::string_view line = trimmed(config.substr(start, end - start));
        // Advances before any continue below, so that every kind of line moves the loop on.
        start = end + 1;
        if (line.starts_with("[")) {
            // Any other section header switches this off again, so mount lines count only inside
            // [autoexec].
            autoexec = lower(line).starts_with("[autoexec]");
            continue;
        }
        if (!autoexec || line.empty() || is_comment(line)) continue;
        // "@" keeps a batch line from being echoed.
        const auto words = words_of(line.starts_with("@") ? line.substr(1) : line);
        // A line holding just "@" yields no words, so the emptiness test must come before
        // words[0].
        if (words.empty() || lower(words[0]) != "mount") continue;
        if (auto mount = mount_of(words, home, config_dir)) mounts.push_back(std::move(*mount));
    }
    return mounts;
}

std::vector<std::string> dosbox_config_dirs(const std::string& home,
                                            const std::string& config_home) {
    // A relative or empty config_home is ignored in favour of ~/.config.
    const std::string config = config_home.starts_with("/") ? config_home : home + "/.config";
    const std::string flatpak = home + "/.var/app/";
    return {
        home + "/.dosbox",
        config + "/dosbox",
        config + "/dosbox-x",
        flatpak + "io.github.dosbox-staging/config/dosbox",
        flatpak + "com.dosbox_x.DOSBox-X/config/dosbox-x",
    };
}

std::vector<DosboxMount> read_dosbox_mounts(const std::string& home,
                                            const std::string& config_home) {
    // Named directly because the home directory itself is not searched for dosbox*.conf.
    std::vector<std::string> files = {home + "/dosbox.conf"};
    for (const auto& dir : dosbox_config_dirs(home, config_home))
        for (auto& file : config_files_in(dir)) files.push_back(std::move(file));
    std::vector<DosboxMount> mounts;
    for (const auto& file : files)
        for (auto& mount : dosbox_mounts(read_config(file), home, parent_dir(file)))
            mounts.push_back(std::move(mount));
    const auto key = [](const DosboxMount& m) { return std::tie(m.letter, m.folder); };
    std::sort(mounts.begin(), mounts.end(),
              [&](const DosboxMount& a, const DosboxMount& b) { return key(a) < key(b); });
    // unique removes only neighbours, which is why the sort covers both fields. The same letter on
    // two different folders stays as two mounts.
    mounts.erase(std::unique(mounts.begin(), mounts.end()), mounts.end());
    return mounts;
}

std::string dosbox_drive_name(const DosboxMount& mount, const std::string& home) {
    std::string folder = mount.folder;
    // Normalized like mount.folder, so that a home with a trailing slash still matches. The added
    // "/" in the comparison keeps "/home/me2/dos" from being shortened for the home "/home/me".
    const std::string top = normal_path(home);
    if (top != "/" && (folder == top || folder.starts_with(top + "/")))
        folder = "~" + folder.substr(top.size());
    return std::string(1, mount.letter) + ": " + folder;
}

std::vector<FolderDrive> dosbox_drives() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    std::vector<FolderDrive> drives;
    // An unset XDG_CONFIG_HOME is passed as "", since a std::string must not be built from a null
    // pointer.
    for (const auto& mount : read_dosbox_mounts(home, config_home ? config_home : ""))
        drives.push_back({dosbox_drive_name(mount, home), mount.folder});
    return drives;
}

}  // namespace ironmarch::places
