#pragma once

#include "ui/WxTesting.h"

#include "employees/ui/CCprNummerDlg.h"

#include <wx/textctrl.h>

#include <functional>
#include <string>

/// Dialogs 105 and 178 answered by a function of the test.
template <>
class wxExpectModal<CCprNummerDlg> : public wxExpectModalBase<CCprNummerDlg>
{
public:
    explicit wxExpectModal(std::function<void(CCprNummerDlg*)> act) : m_act(std::move(act)) {}
    /// Types the text and presses OK.
    explicit wxExpectModal(const std::string& text)
        : m_act([text](CCprNummerDlg* dlg) {
              dlg->GetNummer()->SetValue(wxString::FromUTF8(text));
              dlg->OnOK();
          })
    {
    }

protected:
    int OnInvoked(CCprNummerDlg* dlg) const override
    {
        m_act(dlg);
        return dlg->GetReturnCode();
    }

private:
    std::function<void(CCprNummerDlg*)> m_act;
};
