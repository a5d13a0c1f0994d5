// The character set the terminal's text goes out in, as the environment names it.
#pragma once

namespace ironmarch::terminal {

// Whether the locale the environment names for characters (LC_ALL, else LC_CTYPE, else LANG,
// as setlocale would choose it) encodes text as UTF-8; otherwise the backend sends only ASCII.
// Read from the name alone: loading the locale costs a dozen system calls at start-up and
// the editor does its own UTF-8.
bool utf8_locale();

}  // namespace ironmarch::terminal
