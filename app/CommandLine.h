// The command line's --help and --version, answered before the window system is reached, so that
// they work without a display (over ssh, in a script).
#pragma once

#include <optional>

// The exit code when the command line asks for help or the version (printed on stdout); nothing
// when the program is to start its window.
std::optional<int> AnswerInfoOptions(int argc, char* argv[]);
