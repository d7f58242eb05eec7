#pragma once

#include <string>
#include <string_view>

/// What the command line asks for: "/VERSION" (a start after an update) and an
/// eight-digit SE number of the company to open; anything else is ignored.
struct CommandLine
{
    bool afterUpdate = false;
    std::string seNr;
};

/// Reads the arguments after the program's own name, joined by blanks.
CommandLine ReadCommandLine(std::string_view arguments);
