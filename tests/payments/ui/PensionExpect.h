#pragma once

#include "ui/WxTesting.h"

#include "employees/ui/PeriodeUdvalgExpect.h"
#include "payments/ui/CPensionEksportDlg.h"

#include <functional>

/// Lets the test work a dialog, then presses the button it names (OK only when the dialog
/// takes what it shows).
template <class Dlg>
class CArbejdModal : public wxExpectModalBase<Dlg>
{
public:
    explicit CArbejdModal(int button, std::function<void(Dlg&)> work = nullptr)
        : m_work(std::move(work)), m_button(button)
    {
    }

protected:
    int OnInvoked(Dlg* dlg) const override
    {
        dlg->TransferDataToWindow();
        if (m_work)
            m_work(*dlg);
        if (m_button == wxID_OK && !dlg->TransferDataFromWindow())
            return wxID_CANCEL;
        return m_button;
    }

private:
    std::function<void(Dlg&)> m_work;
    int m_button;
};

template <>
class wxExpectModal<CPensionEksportDlg> : public CArbejdModal<CPensionEksportDlg>
{
public:
    using CArbejdModal::CArbejdModal;
};
