#pragma once

#include "ui/WxTesting.h"

#include "employees/ui/CPeriodeUdvalgDlg.h"

#include <functional>

/// Answers dialog 114: shows the selection, lets the test work the dialog, then presses the
/// button (OK only when the dialog takes what it shows). One definition for every test.
template <>
class wxExpectModal<CPeriodeUdvalgDlg> : public wxExpectModalBase<CPeriodeUdvalgDlg>
{
public:
    explicit wxExpectModal(int button = wxID_OK,
                           std::function<void(CPeriodeUdvalgDlg&)> work = nullptr)
        : m_work(std::move(work)), m_button(button)
    {
    }

protected:
    int OnInvoked(CPeriodeUdvalgDlg* dlg) const override
    {
        dlg->TransferDataToWindow();
        if (m_work)
            m_work(*dlg);
        if (m_button == wxID_OK)
            return dlg->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
        return m_button;
    }

private:
    std::function<void(CPeriodeUdvalgDlg&)> m_work;
    int m_button;
};
