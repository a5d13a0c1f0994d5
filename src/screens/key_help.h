// The keys of each screen, as its key card and its key bar show them.
#pragma once

#include <string>
#include <vector>

#include "forms/form.h"

namespace ironmarch::screens {

// The card of a screen: lines of a key and what it does, as long as each other, so that the
// message box, which centres each line, shows them as a table.
std::u32string file_key_card();
std::u32string editor_key_card();
std::u32string explain_key_card();

std::vector<forms::Form::KeyName> file_key_bar();
std::vector<forms::Form::KeyName> editor_key_bar();
std::vector<forms::Form::KeyName> explain_key_bar();

}  // namespace ironmarch::screens
