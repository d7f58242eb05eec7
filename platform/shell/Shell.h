#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::shell
{

/// Runs a program (found through PATH) with the arguments exactly as given, never through
/// a shell. Waits up to waitMs for it to end and gives its exit status; a program still
/// running then counts as started (0) and is reaped in the background. -1 when it could
/// not be started.
int Run(const std::vector<std::string>& argv, int waitMs = 5000);

/// How Open() and Email() run their helper; tests replace it. The argument vector starts with the
/// program's name; the result is as Run() gives it.
using Runner = std::function<int(const std::vector<std::string>& argv)>;
/// Installs a runner; an empty one restores Run().
void SetRunner(Runner runner);

/// Opens a web address, a file or a folder with the desktop's default program
/// ("xdg-open"). Gives xdg-open's exit status: 0 when it was opened, -1 when xdg-open
/// could not be started.
int Open(const std::string& target);
/// Hands a mail to the desktop's mail program ("xdg-email" with these arguments), through
/// the installed runner like Open(). Gives xdg-email's exit status; -1 when it could not
/// be started.
int Email(const std::vector<std::string>& arguments);

} // namespace platform::shell
