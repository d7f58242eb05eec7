/*
 * Lets a test script the company dialog: a function edits the controls, and the dialog's own Ok
 * decides between wxID_OK and wxID_CANCEL.
 */
#pragma once

#include "ui/WxTesting.h"

#include "companies/ui/CFirmaOplysningerDlg.h"

#include <functional>

/// Fills the dialog as the test says and presses OK.
template <>
class wxExpectModal<CFirmaOplysningerDlg> : public wxExpectModalBase<CFirmaOplysningerDlg>
{
public:
    explicit wxExpectModal(std::function<void(CFirmaOplysningerDlg&)> fill)
        : m_fill(std::move(fill))
    {
    }

protected:
    int OnInvoked(CFirmaOplysningerDlg* dlg) const override
    {
        // Comes before m_fill, or it would overwrite what the test typed.
        dlg->TransferDataToWindow();
        m_fill(*dlg);
        return dlg->GetCore().Ok(dlg->GetFelter()) ? wxID_OK : wxID_CANCEL;
    }

private:
    std::function<void(CFirmaOplysningerDlg&)> m_fill;
};

