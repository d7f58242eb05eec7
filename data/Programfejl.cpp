/*
 * Ends the program with a message, flushed first because abort may discard buffered output.
 */
#include "data/Programfejl.h"

#include <cstdio>
#include <cstdlib>

namespace data
{

void Programfejl(const std::string& besked)
{
    std::fprintf(stderr, "Programfejl: %s\n", besked.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace data
