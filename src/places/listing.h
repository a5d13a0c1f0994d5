// Directory listings as the file screen's lists show them: the subdirectories of a
// directory, the saved games in it, and the levels of a path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/name_list.h"

namespace ironmarch::places {

// "/a/b/" and "/a//b" name the same directory as "/a/b".
std::string tidy_path(const std::string& path);
// The directory above a path ("/" for "/").
std::string parent_dir(const std::string& path);
// A path joined with a name.
std::string join_path(const std::string& dir, const std::string& name);

// Opens a directory for reading (a descriptor the caller closes); a path longer than the
// system's limit is opened one level at a time. Throws std::system_error.
int open_directory(const std::string& path);

// Case-insensitive match of a pattern with '*' and '?' against a name, as fnmatch with
// FNM_CASEFOLD answers it.
bool matches_pattern(const std::string& pattern, const std::string& name);
// The same answer for a pattern and a name of ASCII characters only, without fnmatch's
// conversion to wide characters; nothing where either holds another byte, or the pattern a
// bracket or an escape.
std::optional<bool> matches_ascii(std::string_view pattern, std::string_view name);

// The order of the listings: case-insensitively, then by the names' bytes.
bool listed_before(const char* a, const char* b);

// What one read of a directory finds: its subdirectories, and its regular files that match
// a pattern. Names exactly as the system gives them; names starting with a dot are left out,
// symbolic links count as what they point to. Each list sorted as listings are:
// case-insensitively, then by their bytes.
struct Entries {
    text::NameList directories;
    text::NameList files;
};
// Throws std::system_error when the directory cannot be read. Paths longer than the
// system's limit are read too.
Entries list_entries(const std::string& path, const std::string& file_pattern = "*");

// One line of the directory list: a level of the path, or a subdirectory of it.
struct Level {
    std::string path;
    std::string name;  // "/", "name/" for the levels of the path, "name" for subdirectories
    int depth = 0;     // how far the line is indented
};
// The path from "/" down to the directory, then the subdirectories given, one level deeper. A
// path deeper than max_levels keeps "/" and its deepest levels, with a "..." line for the
// levels between, so that the directory and its subdirectories stay in view. current is
// the line of the directory itself.
struct Levels {
    std::string path;  // tidied
    std::vector<Level> lines;
    int current = 0;
};
Levels directory_levels(const std::string& path, const text::NameList& subdirectories,
                        int max_levels);

}  // namespace ironmarch::places
