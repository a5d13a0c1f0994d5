/*
 * Builds the exception for a display that is too small, giving the sizes both in its message and
 * as fields the catcher can read.
 */
#include "forms/backend.h"

#include <string>

namespace ironmarch::forms {

DisplayTooSmall::DisplayTooSmall(int cf, int rf, int cn, int rn)
    : std::runtime_error("Illegal function call: the terminal has " + std::to_string(cf) + " x " +
                         std::to_string(rf) + " cells, the editor needs " + std::to_string(cn) +
                         " x " + std::to_string(rn)),
      cols_found(cf),
      rows_found(rf),
      cols_needed(cn),
      rows_needed(rn) {}

}  // namespace ironmarch::forms
