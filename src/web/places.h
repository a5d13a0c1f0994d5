// Where the page keeps saved games in the browser's in-memory file system, and how the file
// screen is brought to them.
#pragma once

#include <string>

#include "screens/program.h"

namespace ironmarch::web {

// The demo saved games, the files the user opened or dropped, the folders the user opened.
inline constexpr const char* kDemoDir = "/demo";
inline constexpr const char* kFilesDir = "/files";
inline constexpr const char* kFolderDir = "/folder";
// The drives as a mount table, in the format the drive list reads.
inline constexpr const char* kMountTable = "/mounts";
// With folders, the drive that asks for one is among them.
std::string mount_table(bool folders);

// Shows a directory on the file screen, which comes to the top unless a message box waits
// for its answer; a directory that cannot be read leaves the lists where they were.
void show_directory(screens::Program& program, const std::string& path);

}  // namespace ironmarch::web
