#include "ui/WxTesting.h"
#include "ui/Brugerhaendelser.h"

#include "app/ui/AppFixture.h"
#include "data/CBeloebFormat.h"
#include "data/CLoenDoc.h"
#include "data/CMedarbejdereTabel.h"
#include "data/ui/CDatoVaelger.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/CFeltKontrol.h"
#include "data/ui/CStdDialog.h"
#include "data/ui/CView.h"
#include "data/ui/CViewRegistry.h"
#include "employees/ui/CDataPropertySheet.h"
#include "pay/ui/CDataView.h"
#include "pay/ui/OkDialoger.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/combo.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{

const std::string kSe = "12345678";

/// Every message shown, answered as a user who only reads (OK, or No to a question).
class CAlleBeskeder : public platform::ui::IMessageHook
{
public:
    CAlleBeskeder() : m_previous(platform::ui::GetMessageHook())
    {
        platform::ui::SetMessageHook(this);
    }
    ~CAlleBeskeder() override { platform::ui::SetMessageHook(m_previous); }

    platform::ui::Answer Show(const std::string& text, const std::string&,
                              platform::ui::Buttons buttons, platform::ui::Icon) override
    {
        shown.push_back(text);
        using platform::ui::Buttons;
        return buttons == Buttons::Ok         ? platform::ui::Answer::Ok
               : buttons == Buttons::OkCancel ? platform::ui::Answer::Cancel
                                              : platform::ui::Answer::No;
    }

    std::vector<std::string> shown;

private:
    platform::ui::IMessageHook* m_previous;
};

/// The texts a user types wrongly into a field of the kind: letters inside a number, a
/// point where the comma belongs, trailing text, and a value beyond the field's range.
std::vector<std::string> DaarligeTekster(const CFeltArt& art)
{
    const auto over = [&art] { return std::to_string(static_cast<long long>(art.GetMax()) + 1); };
    using S = CFeltArt::Slags;
    switch (art.GetSlags())
    {
    case S::Tekst:
        // Pasted control characters would garble a printed line or split a file's record.
        if (art.TagerLinjeskift())
            return {"Tekst\x01", "a\tb"};
        return {"Tekst\x01", "a\tb", "første\nanden"};
    case S::Beloeb:
    {
        std::vector<std::string> t = {"1a5000", "15000.50", "1.5",       "abc",
                                      "1e5",    over(),     "0.500",     "0.250",
                                      "100,001", "12 345,6789", "1.234 567",
                                      "4300.000", "43000 000"};
        if (art.GetMin() >= 0)
            t.push_back("-5");
        return t;
    }
    case S::Procent:
        return {"1a5", "38.5", "abc", over(), "-1"};
    case S::Heltal:
        return {"1a5", "1.5", "abc", over(),
                std::to_string(static_cast<long long>(art.GetMin()) - 1)};
    case S::Antal:
        return {"1a5000", "15000.50", "1.5", "abc", over(), "0.500", "1.234 567", "4300.000",
                "100,001"};
    case S::Dato:
        return {"1-2",        "01-02-26abc", "1-2-2026-5", "abc",
                "31-02-2026", "1-1-0234",    "01-02-0000", "1-2-126"};
    case S::Cpr:
        return {"0101801235abc", "abc", "12345"};
    case S::SeCvr:
        return {"abc12", "1234567", "123456789"};
    case S::PNummer:
        return {"abc12", "123", "12345678901"};
    case S::Cifre:
        return {"abc12", "1-2", std::string(static_cast<std::size_t>(art.GetMax()) + 1, '1')};
    }
    return {};
}

/// Every row of every table of the database and the settings file, as text: what the
/// program has stored.
std::string Gemt(sqlite3* db, const std::filesystem::path& settings)
{
    std::string alt;
    std::vector<std::string> tabeller;
    sqlite3_exec(
        db, "select name from sqlite_master where type = 'table' order by name",
        [](void* p, int, char** v, char**)
        {
            static_cast<std::vector<std::string>*>(p)->push_back(v[0] ? v[0] : "");
            return 0;
        },
        &tabeller, nullptr);
    for (const std::string& t : tabeller)
    {
        alt += "#" + t + "\n";
        const std::string sql = "select * from \"" + t + "\"";
        sqlite3_exec(
            db, sql.c_str(),
            [](void* p, int n, char** v, char**)
            {
                auto& s = *static_cast<std::string*>(p);
                for (int i = 0; i < n; ++i)
                    s += std::string(v[i] ? v[i] : "<null>") + "|";
                s += "\n";
                return 0;
            },
            &alt, nullptr);
    }
    return alt + platform::file::ReadAll(settings.string()).value_or("");
}

/// A field a user types in, shown (or on a notebook page) and open to edits.
bool Skrivbar(wxWindow* w, const wxWindow* rod)
{
    for (const wxWindow* p = w; p != nullptr && p != rod; p = p->GetParent())
    {
        const bool side = dynamic_cast<const wxBookCtrlBase*>(p->GetParent()) != nullptr;
        if ((!p->IsShown() && !side) || !p->IsEnabled())
            return false;
    }
    if (auto* tekst = dynamic_cast<wxTextCtrl*>(w))
        return tekst->IsEditable();
    return true;
}

/// One typed field: where the text goes and what the program calls the field.
struct Felt
{
    std::string beskrivelse;
    CFeltArt art;
    std::string navn;
    std::function<void(const std::string&)> skriv;
    std::function<std::string()> laes;
};

/// The typed fields inside root; a text field made without a kind fails the test.
std::vector<Felt> Felter(wxWindow* rod, const std::string& sted)
{
    std::vector<Felt> felter;
    std::function<void(wxWindow*)> gaa = [&](wxWindow* w)
    {
        for (wxWindow* barn : w->GetChildren())
        {
            if (barn->IsTopLevel())
                continue;
            if (auto* dato = dynamic_cast<CDatoVaelger*>(barn))
            {
                wxComboCtrl* combo = nullptr;
                for (wxWindow* c : dato->GetChildren())
                    if (auto* cc = dynamic_cast<wxComboCtrl*>(c))
                        combo = cc;
                if (combo != nullptr && Skrivbar(barn, rod))
                    felter.push_back(
                        {sted + " / " + dato->FeltNavn(), CFeltArt::Dato(), dato->FeltNavn(),
                         [combo](const std::string& t) { combo->SetValue(wxString::FromUTF8(t)); },
                         [dato] { return dato->GetText().utf8_string(); }});
                continue;
            }
            if (auto* tekst = dynamic_cast<wxTextCtrl*>(barn))
            {
                if (!Skrivbar(barn, rod))
                    continue;
                auto* felt = dynamic_cast<CTekstFelt*>(tekst);
                const std::string navn = feltkontrol::LabelFoer(tekst);
                if (felt == nullptr)
                {
                    ADD_FAILURE() << sted << ": the text field " << barn->GetId() << " (" << navn
                                  << ") has no kind";
                    continue;
                }
                // An SE or CVR number's message names the number ("SE-nummeret er for
                // kort"), not the field's label.
                const bool nummer = felt->GetArt().GetSlags() == CFeltArt::Slags::SeCvr;
                felter.push_back({sted + " / " + felt->GetNavn(), felt->GetArt(),
                                  nummer ? std::string("-nummeret") : felt->GetNavn(),
                                  [felt](const std::string& t)
                                  { felt->SetValue(wxString::FromUTF8(t)); },
                                  [felt] { return felt->GetValue().utf8_string(); }});
                continue;
            }
            gaa(barn);
        }
    };
    gaa(rod);
    return felter;
}

/// Types every bad text of its kind into every field, stores, and expects the store
/// refused: a message naming the field, the text kept as typed, nothing stored.
void ProevFelter(const std::vector<Felt>& felter, CAlleBeskeder& beskeder,
                 const std::function<void()>& gem, const std::function<std::string()>& gemt)
{
    const std::string foer = gemt();
    for (const Felt& felt : felter)
    {
        const std::string oprindelig = felt.laes();
        for (const std::string& tekst : DaarligeTekster(felt.art))
        {
            SCOPED_TRACE(felt.beskrivelse + ": \"" + tekst + "\"");
            felt.skriv(tekst);
            // A text beyond the field's length cannot be typed at all.
            if (felt.laes() != tekst)
                continue;
            beskeder.shown.clear();
            gem();
            ASSERT_FALSE(beskeder.shown.empty()) << "stored without a word";
            EXPECT_NE(beskeder.shown.front().find(felt.navn), std::string::npos)
                << beskeder.shown.front();
            EXPECT_EQ(felt.laes(), tekst);
        }
        felt.skriv(oprindelig);
    }
    EXPECT_TRUE(gemt() == foer) << "something was stored";
}

/// Runs each registered dialog's own store on a dialog as it opens.
class CFeltHook : public wxModalDialogHook
{
public:
    CFeltHook(CAlleBeskeder& beskeder, std::function<std::string()> gemt)
        : m_beskeder(beskeder), m_gemt(std::move(gemt))
    {
    }

    int Enter(wxDialog* dlg) override
    {
        // A dialog the store opens (a question, a file dialog) is cancelled.
        if (m_inde)
            return wxID_CANCEL;
        m_inde = true;
        dlg->InitDialog();
        const std::string sted = dlg->GetTitle().utf8_string();
        const std::vector<Felt> felter = Felter(dlg, sted);
        antal += felter.size();
        auto* ok = dynamic_cast<wxButton*>(dlg->FindWindow(dlg->GetAffirmativeId()));
        ProevFelter(
            felter, m_beskeder,
            [dlg, ok]
            {
                if (ok == nullptr)
                {
                    feltkontrol::KontrollerFelter(dlg);
                    return;
                }
                wxCommandEvent klik(wxEVT_BUTTON, ok->GetId());
                klik.SetEventObject(ok);
                ok->GetEventHandler()->ProcessEvent(klik);
            },
            m_gemt);
        m_inde = false;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    std::size_t antal = 0;

private:
    CAlleBeskeder& m_beskeder;
    std::function<std::string()> m_gemt;
    bool m_inde = false;
};

class FeltArterTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2024, 3, 15, 9, 0, 0));
        AddCompany(kSe, "Bageriet");
        for (const auto& [cpr, navn] :
             {std::pair{"0101800001", "Anna"}, std::pair{"0202900002", "Bent"}})
        {
            CMedarbejderData m;
            m.se_nr = kSe;
            m.cpr_nr = cpr;
            m.navn = navn;
            m.nyeste = true;
            m.foedsel = CDateTime(1980, 1, 1);
            m.fast_lon = 20000;
            ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(m, true));
        }
        m_app.GetActiveDoc()->SetSeNr(kSe);
    }
    void TearDown() override
    {
        Pump();
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    std::string Gemt()
    {
        return ::Gemt(m_app.GetDatabase()->GetDatabase().Handle(), m_folder.File("settings.dat"));
    }
};

} // namespace

TEST_F(FeltArterTest, EveryTypedFieldOfEveryDialogAndPageRefusesBadTextAndStoresNothing)
{
    CAlleBeskeder beskeder;
    {
        CFeltHook hook(beskeder, [this] { return Gemt(); });
        hook.Register();
        for (int n : RegisteredDialogs())
        {
            SCOPED_TRACE(n);
            RunDialog(n, m_app.Kontekst(), {kSe, true});
            Pump();
        }
        hook.Unregister();
        EXPECT_GE(hook.antal, 20u);
    }

    // The data sheet of the pay view, in a current period of March: a store is the choice
    // of another employee.
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    auto* ramme = new wxFrame(nullptr, wxID_ANY, "test");
    CLoenDoc doc;
    doc.SetSeNr(kSe);
    auto* view = new CDataView(ramme, doc, m_app.Kontekst(), &dialoger);
    view->OnInitialUpdate();
    view->OnStartNyLoenperiode();
    ramme->Show();
    CDataPropertySheet* ark = view->GetSheet();
    ark->BuildAllPages();
    std::size_t felter = 0;
    for (int i = 0; i < CDataPropertySheet::kAntalSider; ++i)
    {
        SCOPED_TRACE(CDataPropertySheet::GetCaption(i));
        if (!ark->SetActivePage(i))
            continue;
        const std::vector<Felt> side = Felter(ark->GetPage(i), CDataPropertySheet::GetCaption(i));
        felter += side.size();
        ProevFelter(
            side, beskeder,
            [view]
            {
                view->SelectCpr("0202900002");
                EXPECT_EQ(view->GetRecord().navn, "Anna");
            },
            [this] { return Gemt(); });
    }
    EXPECT_GE(felter, 40u);

    // Good texts: what is stored, shown again after another employee was chosen, is the
    // value meant, or the text was refused with a word.
    struct God
    {
        CFeltArt::Slags slags;
        const char* tekst;
        double tal;
    };
    const God gode[] = {
        {CFeltArt::Slags::Beloeb, "4 300", 4300},     {CFeltArt::Slags::Beloeb, "1.234,50", 1234.5},
        {CFeltArt::Slags::Beloeb, "0,5", 0.5},        {CFeltArt::Slags::Antal, "7,5", 7.5},
        {CFeltArt::Slags::Dato, "01-02-2026", 0},
    };
    std::size_t proevet = 0;
    for (int i = 0; i < CDataPropertySheet::kAntalSider; ++i)
    {
        if (!ark->SetActivePage(i))
            continue;
        for (const God& god : gode)
            for (const Felt& felt : Felter(ark->GetPage(i), CDataPropertySheet::GetCaption(i)))
            {
                // A transfer out of an account is capped by the account when stored.
                if (felt.art.GetSlags() != god.slags ||
                    felt.beskrivelse.find("udbetaling") != std::string::npos ||
                    felt.beskrivelse.find("opspar") != std::string::npos)
                    continue;
                if (god.slags != CFeltArt::Slags::Dato &&
                    (god.tal < felt.art.GetMin() || god.tal > felt.art.GetMax()))
                    continue;
                SCOPED_TRACE(felt.beskrivelse + ": \"" + god.tekst + "\"");
                const std::string oprindelig = felt.laes();
                felt.skriv(god.tekst);
                beskeder.shown.clear();
                view->SelectCpr("0202900002");
                view->SelectCpr("0101800001");
                ark->SetActivePage(i);
                ++proevet;
                if (!beskeder.shown.empty())
                    continue;
                if (god.slags == CFeltArt::Slags::Dato)
                    EXPECT_EQ(CFeltArt::LaesDato(felt.laes()), CDateTime(2026, 2, 1));
                else
                    EXPECT_EQ(felt.art.Tal(felt.laes()), god.tal);
                felt.skriv(oprindelig);
            }
    }
    EXPECT_GE(proevet, 10u);
    ramme->Destroy();
    Pump();
}

namespace
{

/// The date fields inside root that a user can type in.
std::vector<CDatoVaelger*> DatoFelter(wxWindow* rod)
{
    std::vector<CDatoVaelger*> felter;
    std::function<void(wxWindow*)> gaa = [&](wxWindow* w)
    {
        for (wxWindow* barn : w->GetChildren())
        {
            if (barn->IsTopLevel())
                continue;
            if (auto* dato = dynamic_cast<CDatoVaelger*>(barn))
            {
                if (Skrivbar(barn, rod) && DatoCombo(dato) != nullptr)
                    felter.push_back(dato);
                continue;
            }
            gaa(barn);
        }
    };
    gaa(rod);
    return felter;
}

/// Types a refused date into each field and leaves it: each field queues its check.
void SkrivUgyldigeDatoer(const std::vector<CDatoVaelger*>& felter)
{
    for (CDatoVaelger* dato : felter)
        SkrivDatoOgForlad(dato, "1-1-0234");
}

enum class Lukning
{
    Ok,
    Afbryd,
    Escape
};

/// Runs each registered dialog for real, as a user would meet it: a refused date typed into
/// every date field, each field left, and then one of the dialog's ways out.
class CDatoLukHook : public wxModalDialogHook
{
public:
    explicit CDatoLukHook(CAlleBeskeder& beskeder) : m_beskeder(beskeder) {}

    Lukning lukning = Lukning::Ok;
    /// Dialogs that had date fields, each with what it showed and whether it stayed open.
    struct Udfald
    {
        std::string dialog;
        std::size_t felter = 0;
        std::vector<std::string> beskeder;
        bool blev = false;
    };
    std::vector<Udfald> udfald;

    int Enter(wxDialog* dlg) override
    {
        // A dialog opened by another (a question, a file dialog) is cancelled, and so is a
        // dialog of the desktop's own (a file or print dialog), which has no date field.
        if (m_dialog != nullptr || dynamic_cast<CStdDialog*>(dlg) == nullptr)
            return wxID_CANCEL;
        m_dialog = dlg;
        m_runder = 0;
        wxTheApp->CallAfter([this, dlg] { Handl(dlg); });
        return wxID_NONE;
    }
    void Exit(wxDialog* dlg) override
    {
        if (dlg == m_dialog)
            m_dialog = nullptr;
    }

private:
    void Handl(wxDialog* dlg)
    {
        if (dlg != m_dialog)
            return;
        // Until its modal loop runs, and once more so that what the dialog queued as it
        // opened (the focus on its first field) comes first, as it does before a user can
        // type.
        if (!dlg->IsModal() || m_runder++ < 2)
        {
            wxTheApp->CallAfter([this, dlg] { Handl(dlg); });
            return;
        }
        const std::vector<CDatoVaelger*> felter = DatoFelter(dlg);
        wxWindow* ok = dlg->FindWindow(dlg->GetAffirmativeId());
        wxWindow* afbryd = dlg->FindWindow(wxID_CANCEL);
        if (felter.empty() || (lukning == Lukning::Ok && ok == nullptr)
            || (lukning == Lukning::Afbryd && afbryd == nullptr))
        {
            dlg->EndModal(wxID_CANCEL);
            return;
        }
        m_beskeder.shown.clear();
        SkrivUgyldigeDatoer(felter);
        switch (lukning)
        {
        case Lukning::Ok:
            Click(ok);
            break;
        case Lukning::Afbryd:
            Click(afbryd);
            break;
        case Lukning::Escape:
        {
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(dlg);
            dlg->GetEventHandler()->ProcessEvent(escape);
            break;
        }
        }
        // After the checks the fields queued as they were left.
        wxTheApp->CallAfter([this, dlg, n = felter.size()] {
            const bool blev = dlg == m_dialog && dlg->IsModal();
            udfald.push_back({dlg->GetTitle().utf8_string(), n, m_beskeder.shown, blev});
            if (blev)
                dlg->EndModal(wxID_CANCEL);
        });
    }

    CAlleBeskeder& m_beskeder;
    wxDialog* m_dialog = nullptr;
    int m_runder = 0;
};

/// Cancels every dialog a screen opens as it starts.
class CAfbrydAlt : public wxModalDialogHook
{
public:
    int Enter(wxDialog*) override { return wxID_CANCEL; }
    void Exit(wxDialog*) override {}
};

} // namespace

TEST_F(FeltArterTest, ARefusedDateThenEachWayOutOfEveryFormSaysSoOnceOrNothingAndStoresNothing)
{
    CAlleBeskeder beskeder;
    const std::string foer = Gemt();
    for (Lukning lukning : {Lukning::Ok, Lukning::Afbryd, Lukning::Escape})
    {
        CDatoLukHook hook(beskeder);
        hook.lukning = lukning;
        hook.Register();
        for (int n : RegisteredDialogs())
        {
            RunDialog(n, m_app.Kontekst(), {kSe, true});
            Pump();
            Pump();
        }
        hook.Unregister();
        // The rates dialogs, the data files and the spreadsheet export; the last two have
        // no Afbryd button.
        EXPECT_GE(hook.udfald.size(), lukning == Lukning::Afbryd ? 2u : 4u);
        for (const CDatoLukHook::Udfald& u : hook.udfald)
        {
            SCOPED_TRACE(u.dialog + " with " + std::to_string(u.felter) + " date field(s), way out "
                         + std::to_string(static_cast<int>(lukning)));
            if (lukning == Lukning::Ok)
            {
                // OK refuses with one message and the dialog stays.
                EXPECT_EQ(u.beskeder.size(), 1u) << testing::PrintToString(u.beskeder);
                EXPECT_TRUE(u.blev);
            }
            else
            {
                // Afbryd and Escape end the dialog without a word about a field it drops.
                EXPECT_TRUE(u.beskeder.empty()) << u.beskeder.front();
                EXPECT_FALSE(u.blev);
            }
        }
    }
    EXPECT_TRUE(Gemt() == foer) << "something was stored";

    // The screens: a refused date in every date field, then the tab's close and each of
    // the screen's own closing buttons. A screen that stores on closing stays with one
    // message; one that stores nothing closes; no check queued by a field reaches a screen
    // that has closed.
    std::size_t skaerme = 0;
    CAfbrydAlt afbryd;
    afbryd.Register();
    for (int n = 1; n <= 25; ++n)
    {
        if (!IsViewRegistered(n) || n == 3)
            continue;
        for (const char* knap : {"", "&Luk", "Luk", "Retur..."})
        {
            SCOPED_TRACE("Skærm " + std::to_string(n) + " " + knap);
            m_app.CreateView(n);
            Pump();
            CView* view = m_app.IsViewOpen(n);
            if (view == nullptr)
                break;
            const std::vector<CDatoVaelger*> felter = DatoFelter(view);
            wxWindow* luk = *knap != '\0'
                                ? wxWindow::FindWindowByLabel(wxString::FromUTF8(knap), view)
                                : nullptr;
            if (felter.empty() || (*knap != '\0' && luk == nullptr))
            {
                (void)m_app.CloseView(n);
                Pump();
                continue;
            }
            ++skaerme;
            beskeder.shown.clear();
            SkrivUgyldigeDatoer(felter);
            if (luk != nullptr)
                Click(luk);
            else
                view->GetParent()->Close();
            Pump();
            Pump();
            EXPECT_LE(beskeder.shown.size(), 1u) << testing::PrintToString(beskeder.shown);
            if (m_app.IsViewOpen(n) != nullptr)
            {
                // The program's end closes it whatever it holds, telling at most once.
                beskeder.shown.clear();
                m_app.IsViewOpen(n)->GetParent()->Close(true);
                Pump();
                Pump();
                EXPECT_LE(beskeder.shown.size(), 1u) << testing::PrintToString(beskeder.shown);
            }
            EXPECT_EQ(m_app.IsViewOpen(n), nullptr);
        }
    }
    afbryd.Unregister();
    EXPECT_GE(skaerme, 2u);
}
