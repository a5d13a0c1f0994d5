// EDIT.SAV, the saved game that the editing tests edit: every item the session steps through
// stored as a save writes it, a non-zero pattern in every byte the editor does not write; what
// the scripted editing session must change in it; and the fixture started on the editor screen
// with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor_session.h"

namespace ironmarch::e2e {

using Bytes = std::vector<std::uint8_t>;

inline const std::string kFileName = "EDIT.SAV";
// Long enough for the cash bytes at 20720 to 20722.
inline constexpr std::size_t kFileLength = 24576;
inline constexpr int kAbsent = 6;  // the soldier not present

// The bytes of EDIT.SAV.
Bytes fixture_bytes();

// What the scripted session must change in the file, offset by offset. Soldier i's
// record starts at 28 + 512 i; in it the slots at 12 s, the name at 366, health at 387 and 388,
// agility to expert class at 395 to 402, camouflage at 433.
struct Change {
    std::size_t offset;
    Bytes bytes;
};

std::vector<Change> expected_changes();
// The file the session must leave: bytes with every change written over them.
Bytes expected_file(Bytes bytes);

class EditingE2eTest : public StartedOnFileScreen {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start({{kFileName, original}}));
        ASSERT_NO_FATAL_FAILURE(load(t, {kFileName, original}));
    }

    const Bytes original = fixture_bytes();
};

}  // namespace ironmarch::e2e
