#pragma once

namespace testsupport
{

/// A read failure a test plans on one table's statements, with the engine's result code and
/// the cause the program names for it.
struct TabelLaesefejl
{
    const char* table;
    int code;
    const char* cause;
};

} // namespace testsupport
