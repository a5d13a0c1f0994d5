/*
 * Builds the three fixed texts of the help panel as single strings in which a carriage return ends
 * each row. The parts are consecutive pieces of one text: Program::start puts them into three
 * labels stacked in one frame, so a sentence may begin in one part and end in the next. The number
 * of rows in a part has to match the height of its label in the file screen's table.
 */
#include "screens/help_text.h"

#include <initializer_list>

#include "screens/version.h"

namespace ironmarch::screens {

namespace {

// Joins the rows and ends each with a carriage return, the last one included: {"a", "b"} becomes
// "a\rb\r". An empty row still takes up a line.
std::u32string lines(std::initializer_list<std::u32string> text) {
    std::u32string out;
    for (const auto& line : text) out += line + U'\r';
    return out;
}

// Parentheses matter here: braces would make a string of two characters, not 50 blanks. These
// strings are built at start-up, so no other file's static initialiser may call the help
// functions.
const std::u32string kBlanks(50, U' ');
const std::u32string kDashes(50, U'-');

}  // namespace

// Fills its label exactly: 15 rows for a height of 15. The last sentence runs on into the second
// part.
std::u32string help_part1() {
    return lines({
        U"",
        kBlanks,
        kDashes,
        U"- Choose a saved game and click on it twice.     ",
        U"- In the editor, you can change the items of your",
        U"  soldiers by clicking on the fileds above their ",
        U"  names (click on -- EXPLAIN -- for more details)",
        U"- The S on the right side means SOURCE. You can  ",
        U"  copy the items and abilities of this soldier to",
        U"  an other by clicking on the C - button right of",
        U"  the 'destination'-guy. If the colour of the    ",
        U"  button with the S is red, the items AND points ",
        U"  will be copied. Is the color violett (or brown)",
        U"  only the items (points) will be copied.         ",
        U"- click on 'Name:' (NOT! the name of the soldier, ",
    });
}

// Its 17 rows match the label's height of 17, and its first row finishes the sentence begun in the
// first part.
std::u32string help_part2() {
    return lines({
        U"  but the field LEFT of his name) and all points  ",
        U"  will be set to maximum.                         ",
        U"- Type a number between 0 and 9 and you'll jump to",
        U"  the item beneath its number (see -- EXPLAIN --).",
        U"  So you needn't click hundred of times to get a  ",
        U"  special item.                                   ",
        U"- Clicking on the points will increase them by 1. ",
        U"  If you click them twice, they will raise by ten.",
        U"- You can change the soldiers name by overwriting.",
        U"- You will get a special reward if you click on   ",
        U"  [-- 720.896 $ CASH --]. To disable the extra    ",
        U"  money, click on it a second time.               ",
        U"- The field with the letter 'C' between 'ears' and",
        U"  'body' means the camouflaged vest. Click on it  ",
        U"  (it turns red) and you'll get a painted vest for",
        U"  255 days. To disable the coloured jacket, click ",
        U"  on it a second time (it will get green again).  ",
    });
}

// 16 rows for a height of 16; a row added here must replace one of the blank ones.
std::u32string help_part3() {
    return lines({
        U"- Click on [-- MENUE --] to go to this screen.    ",
        kBlanks,
        kBlanks,
        kBlanks,
        kBlanks,
        kDashes,
        kBlanks,
        U"- ATTENTION: The red-coloured items will be lost  ",
        U"  after saving. If you have a 2-pocket-vest, you  ",
        U"  can not carry more then 2 things!               ",
        kBlanks,
        U"- " + kProgramName + U" " + kVersion + U", an editor for the",
        U"  saved games of Ironmarch.",
        U"  Free software under the MIT licence: you may",
        U"  use, copy, change and share it. It comes with",
        U"  no warranty of any kind.",
    });
}

}  // namespace ironmarch::screens
