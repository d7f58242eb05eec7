#pragma once

#include <string>

/// The print settings a printout reads: the printing font and the four page margins.
/// The caller fills it from the application's settings object.
struct UdskriftSettings
{
    std::string skrifttype = "Arial";
    int skriftstoerrelse = 12; ///< points
    int topmargin = 0;         ///< millimetres, like the other three
    int bundmargin = 0;
    int venstremargin = 0;
    int hoejremargin = 0;
};
