#pragma once

#include "ui/WxTesting.h"

#include "../../app/ui/AppFixture.h"
#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "payentry/ui/CArkCanvas.h"
#include "payentry/ui/CArkView.h"

#include "platform/Clock.h"
#include "platform/db/Aendring.h"

#include <functional>

#include <wx/textctrl.h>
#include <wx/utils.h>

namespace arktest
{

using platform::CDateTime;

/// Company 12345678 with three current employees of March 2024 (the third locked since
/// yesterday), the first with one line; the sheet shows CPR-nr, Navn, Fast løn, hours
/// and rate with lines, in CPR order.
inline const std::string kSe = "12345678";

class ArkViewTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2024, 3, 15, 9, 0, 0));
        AddCompany(kSe, "Bageriet");
        CSettings& s = m_app.GetSettings();
        s.arkFelter = {0, 2, 18, 19, 20};
        s.iArkSortering = 0;
        s.bArkTillaegFradrag = true;
        Ansat("0101800001", "Anna", CDateTime(2024, 3, 31));
        Ansat("0202900002", "Bent", CDateTime(2024, 3, 31));
        Ansat("0303700003", "Carl", CDateTime(2024, 3, 14)); // locked since yesterday
        CTillaegFradragData l;
        l.kode = 1;
        l.se_nr = kSe;
        l.cpr_nr = "0101800001";
        l.startdato = CDateTime(2024, 3, 1);
        l.slutdato = CDateTime(2024, 3, 31);
        l.text = "Overtid";
        ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase()).WriteRow(l, true));
        m_app.GetActiveDoc()->SetSeNr(kSe);
    }
    void TearDown() override
    {
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    void Ansat(const std::string& cpr, const std::string& navn, const CDateTime& disp)
    {
        CMedarbejderData m;
        m.se_nr = kSe;
        m.cpr_nr = cpr;
        m.navn = navn;
        m.nyeste = true;
        m.foedsel = CDateTime(1980, 1, 1);
        m.startdato = CDateTime(2024, 3, 1);
        m.slutdato = CDateTime(2024, 3, 31);
        m.dispdato = disp;
        m.afloen_form = 1;
        m.antal_md_fradrag = 1;
        m.bset = true;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(m, true));
    }
    CArkView* Open()
    {
        m_app.OpenView(19);
        Pump();
        auto* view = dynamic_cast<CArkView*>(m_app.IsViewOpen(19));
        EXPECT_NE(view, nullptr);
        return view;
    }
    CMedarbejderData Laes(const std::string& cpr)
    {
        CMedarbejderData m;
        EXPECT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).ReadCurrent(kSe, cpr, m));
        return m;
    }
    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            wxYield();
            wxMilliSleep(5);
        }
    }
    /// The text field of a cell of the sheet's row (0: the first employee, 1: its line).
    static wxTextCtrl* Text(CArkView* view, int row, int code)
    {
        const auto* cell = view->GetModel().FindLiveCell(row, code);
        return cell ? dynamic_cast<wxTextCtrl*>(view->GetCanvas()->WindowOf(cell->GetId()))
                    : nullptr;
    }
    /// What another workstation does on the program folder's database, through a
    /// connection of its own.
    void AndenArbejdsstation(const std::function<void(CLoenDatabase&)>& handling)
    {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        const platform::db::CAendring aendring("den anden arbejdsstation", platform::db::kUdenSkaerm);
        handling(anden);
        anden.CloseAll();
    }
    wxTextCtrl* FocusedText()
    {
        return dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    }
};

} // namespace arktest
