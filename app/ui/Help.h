#pragma once

/// Opens the program's HTML help in the user's browser, or says that there is none.
void ShowProgramHelp();
