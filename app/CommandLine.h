// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, read before the window system is reached: --help and --version work without
// a display (over ssh, in a script), and a mistyped option ends the program before any window or
// file is made, as a Unix program does.
#pragma once

#include <QString>
#include <optional>

struct CommandLine {
    std::optional<int> ExitCode;  // set: the program ends at once with this code
    QString File;                 // the tournament file named; empty when none
};

// Exit codes besides 0.
constexpr int ExitElsewhere = 1;   // the tournament is open in another running copy
constexpr int ExitBadCommand = 2;  // an unknown option, a missing value, a second file

// Help and the version go to stdout, a wrong command line to stderr with the usage.
CommandLine ReadCommandLine(int argc, char* argv[]);
