#pragma once

#include <string>

namespace data
{

/// Stops the program on a programming error found at run time: a hook, a service or the
/// table register that start-up should have filled is missing. Writes the message, naming
/// what is missing, to standard error and aborts, in every build, so that no caller can
/// take the gap for a cancelled dialog or an empty answer.
[[noreturn]] void Programfejl(const std::string& besked);

/// The hook when it is installed; otherwise a programming error naming it.
template <class F>
const F& Installeret(const F& hook, const char* navn)
{
    if (!hook)
        Programfejl(std::string("ikke installeret: ") + navn);
    return hook;
}

} // namespace data
