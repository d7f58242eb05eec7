#pragma once

#include "data/ui/CStdDialog.h"

/// Dialog 100 "Om Mirvandtal": the product, its version and the maker's addresses.
class CAboutDlg : public CStdDialog
{
public:
    enum
    {
        ID_EMAIL = 1197,
        ID_HJEMMESIDE = 1196
    };

    explicit CAboutDlg(wxWindow* parent = nullptr);
};
