/*
 * Builds the employee master-data page and moves its values between the controls and a record,
 * with StamdataFelter as the carrier in both directions. Loading runs from LoadPage through
 * LoadFromRecord, where m_regler turns the record into fields and SetFelter shows them; saving
 * runs back through GetFelter into m_regler.Save. The controls must exist before either path runs,
 * and m_datePickers must be settled before they are created, since it decides which of the two
 * date controls is shown. Choices travel as list indexes, so the order of the entries matters.
 * User edits go to handlers that warn, show or hide dependent fields, or call installed callbacks,
 * and the button for leaving employees saves, calculates and reloads through the host.
 */
#include "employees/ui/CStamdata.h"

#include "data/FeltArt.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"
#include "data/ui/CFeltKontrol.h"

#include "data/CLandeListe.h"
#include "data/CSettings.h"
#include "data/ui/ISwitchboard.h"
#include "data/CSettingsExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "data/Programfejl.h"
#include "employees/ui/FerieHandlinger.h"
#include "employees/ui/IDataSheetHost.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using platform::CDateTime;
namespace ui = platform::ui;

namespace
{

// Clearing the list also drops the selection, so a caller that refills a list in use has to set
// the selection again afterwards.
void Fill(wxChoice* choice, const std::vector<std::string>& entries)
{
    choice->Clear();
    for (const std::string& entry : entries)
        choice->Append(U(entry));
}

std::string Text(const wxTextCtrl* edit)
{
    return edit->GetValue().utf8_string();
}

// The page treats two values as "no date": an invalid one and OLE date 0.0, which is 30 December
// 1899 at midnight.
bool IsZero(const CDateTime& date)
{
    return !date.IsValid() || date.GetOleDate() == 0.0;
}

// An empty date becomes wxDefaultDateTime, which the pickers can show because they are created
// with wxDP_ALLOWNONE.
wxDateTime ToWx(const CDateTime& date)
{
    if (IsZero(date))
        return wxDefaultDateTime;
    // wxDateTime counts months from 0, CDateTime from 1: 15 March has month 3 there and becomes 2,
    // wxDateTime::Mar. The time of day is dropped.
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(date.GetDay()),
                      static_cast<wxDateTime::Month>(date.GetMonth() - 1), date.GetYear());
}

// The reverse of ToWx, with 1 added to the month: wxDateTime::Mar, 2, becomes 3. A picker without
// a date gives a default CDateTime.
CDateTime FromWx(const wxDateTime& date)
{
    if (!date.IsValid())
        return CDateTime();
    return CDateTime(date.GetYear(), date.GetMonth() + 1, date.GetDay());
}

// Empty and unreadable text both end as a default CDateTime. GetFelter therefore reports
// unreadable text in separate flags.
CDateTime ParseText(const wxTextCtrl* edit)
{
    return CFeltArt::LaesDato(Text(edit)).value_or(CDateTime());
}

} // namespace

// The switchboard and the database may both be null; the rules then get no settings store and
// m_datePickers keeps its initial value. With deferBuild set, nothing is built here and the
// control pointers must not be used until the page has been built.
CStamdata::CStamdata(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst)
    : CDataSheetPage(parent, host, kontekst), m_regler(kontekst)
{
    if (kontekst.switchboard != nullptr)
        m_regler.SetLager(&kontekst.switchboard->GetSettingsStore());
    // Has to come before Build, because CreateControls reads m_datePickers when it shows one date
    // control and hides the other.
    if (kontekst.database != nullptr)
        m_datePickers = CSettingsExtraTabel(kontekst.database).UseDatePickers();
    if (!kontekst.deferBuild)
        Build();
}

// The handlers are bound through the control pointers, so the controls have to be created first.
void CStamdata::BuildControls()
{
    CreateControls();
    BindHandlers();
}

// The grid has four columns, label and field twice, and fills from left to right. Each label must
// therefore be followed by exactly one grid item; a missing or extra one shifts all later fields.
// Creation order is also the order in which Tab visits the controls.
void CStamdata::CreateControls()
{
    auto* grid = new wxFlexGridSizer(4, FromDIP(wxSize(8, 4)));
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(3);
    // Returns the label so that those hidden together with their field can be kept in a member;
    // these also get an id of their own.
    auto label = [&](const char* text, int id = wxID_ANY) {
        auto* l = new wxStaticText(this, id, U(text));
        grid->Add(l, wxSizerFlags().CenterVertical());
        return l;
    };
    auto add = [&](wxWindow* control) { grid->Add(control, wxSizerFlags().Expand()); };
    // A maxLength of 0 sets no limit here. The callers that pass 0 give a specific CFeltArt
    // instead, such as Cifre(4) for the registration number.
    auto edit = [&](int id, long maxLength, long style = 0, const CFeltArt& art = CFeltArt::Tekst())
    {
        auto* e =
            new CTekstFelt(this, id, art, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
        if (maxLength > 0)
            e->SetMaxLength(maxLength);
        add(e);
        return e;
    };
    auto choice = [&](int id, const std::vector<std::string>& entries) {
        auto* c = new wxChoice(this, id);
        Fill(c, entries);
        add(c);
        return c;
    };
    // Creates both a picker and a text field for the same date and puts them in one box, so that
    // they take a single grid cell. Only one of them is shown, chosen by m_datePickers, and the
    // pointers are handed back through the reference parameters.
    auto date = [&](int pickerId, int textId, CDatoVaelger*& picker, wxTextCtrl*& tekst) {
        auto* box = new wxBoxSizer(wxHORIZONTAL);
        picker = new CDatoVaelger(this, pickerId, wxDefaultDateTime, wxDefaultPosition,
                                      wxDefaultSize,
                                      wxDP_DROPDOWN | wxDP_SHOWCENTURY | wxDP_ALLOWNONE);
        tekst = new CTekstFelt(this, textId, CFeltArt::Dato());
        box->Add(picker);
        box->Add(tekst);
        picker->Show(m_datePickers);
        tekst->Show(!m_datePickers);
        grid->Add(box);
    };

    label("CPR nummer");
    m_cpr = edit(ID_CPR, 0, wxTE_READONLY, CFeltArt::Cpr());
    label("Fødselsdato");
    m_foedsel = edit(ID_FOEDSEL, 0, wxTE_READONLY, CFeltArt::Dato());
    label("Afdel&ing");
    m_afdeling = choice(ID_AFDELING, {});
    label("Personalegruppe");
    m_persgrp = choice(ID_PERSGRP, {});
    label("Navn");
    m_navn = edit(ID_NAVN, 50, 0, CFeltArt::Tekst("Medarbejderen skal have et navn."));
    label("Medarbejdernr");
    m_medarbnr = edit(ID_MEDARBNR, 10);
    label("A&dresse 1");
    m_adresse1 = edit(ID_ADRESSE1, 50);
    label("Stillin&g");
    m_stilling = edit(ID_STILLING, 50);
    label("Adresse 2");
    m_adresse2 = edit(ID_ADRESSE2, 50);
    label("Telefon / mobil");
    m_tlf = edit(ID_TLF, 50);
    label("Postnr");
    m_postnr = edit(ID_POSTNR, 10);
    label("E-mail");
    m_email = edit(ID_EMAIL, 100);
    label("B&y");
    m_by = edit(ID_BY, 50);
    label("Mail format");
    m_mailFormat = choice(ID_MAILFORMAT, CStamdataRegler::MailFormater());
    label("Land");
    // A read-only combo box: GTK measures a choice by every one of its 250 entries at each
    // layout of the page, a combo box by its field.
    m_land = new wxComboBox(this, ID_LAND, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                            nullptr, wxCB_READONLY);
    // Countries are appended in list order, so the selection in the combo box equals the index in
    // CLandeListe. Without a country list the box stays empty.
    if (const CLandeListe* lande = m_tilstand.Kontekst().lande)
        for (int i = 0; i < lande->GetCount(); ++i)
            m_land->Append(U(lande->GetLand(i).GetNavn()));
    add(m_land);
    m_kodeordLabel = label("Kodeord på PDF", ID_KODEORD_LABEL);
    {
        // The password choice and the own password share one grid cell through this box, so either
        // can be hidden without moving the fields after them.
        auto* box = new wxBoxSizer(wxHORIZONTAL);
        m_kodeord = new wxChoice(this, ID_KODEORD);
        Fill(m_kodeord, CStamdataRegler::Kodeord());
        // An own password is typed masked and never shown back.
        m_egetKodeord = new CTekstFelt(this, ID_EGET_KODEORD, CFeltArt::Tekst(), wxEmptyString,
                                       wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
        m_egetKodeord->SetMaxLength(50);
        box->Add(m_kodeord);
        box->Add(m_egetKodeord, wxSizerFlags(1));
        grid->Add(box, wxSizerFlags().Expand());
    }
    label("Køn");
    m_koen = choice(ID_KOEN, CStamdataRegler::Koen());
    m_tinLabel = label("TIN", ID_TIN_LABEL);
    m_tin = edit(ID_TIN, 27);
    label("Aflønningsperiode");
    m_afloenPeriode = choice(ID_AFLOEN_PERIODE, CStamdataRegler::AfloenPerioder());
    label("Indkomsttype");
    m_indkomsttype = choice(ID_INDKOMSTTYPE, CStamdataRegler::Indkomsttyper());
    label("Aflønningsform");
    m_afloenForm = choice(ID_AFLOEN_FORM, CStamdataRegler::AfloenFormer());
    label("Forud-/bagudlønnet");
    m_forudBagud = choice(ID_FORUD_BAGUD, CStamdataRegler::ForudBagud());
    label("Ans&ættelsesdato");
    date(ID_ANSAT_PICKER, ID_ANSAT_TEKST, m_ansatPicker, m_ansatTekst);
    label("Feriepenge-ordning");
    m_ordning = choice(ID_ORDNING, {});
    label("Oph&ørsdato");
    date(ID_OPHOER_PICKER, ID_OPHOER_TEKST, m_ophoerPicker, m_ophoerTekst);
    // The check box has its own line under the grid: in the grid's narrow right column its
    // text was cut.
    grid->AddSpacer(0);
    // Together the two spacers fill the label and field cells to the right of the end date, so
    // that "Reg.nr." starts a new row in the left columns.
    grid->AddSpacer(0);
    m_visFerieregnskab =
        new wxCheckBox(this, ID_VIS_FERIEREGNSKAB, U("Vis ferieregnskab på lønafregning"));
    label("&Reg.nr.");
    m_regnr = edit(ID_REGNR, 0, 0, CFeltArt::Cifre(4));
    label("K&ontonummer");
    m_konto = edit(ID_KONTO, 0, 0, CFeltArt::Cifre(10));
    m_storeBededagLabel = label("Store bededag kompensation", ID_STORE_BEDEDAG_LABEL);
    m_storeBededag = choice(ID_STORE_BEDEDAG, CStamdataRegler::StoreBededag());

    auto* sidste = new wxBoxSizer(wxHORIZONTAL);
    sidste->Add(new wxStaticText(
                    this, wxID_ANY,
                    U("Foreslå sidste arbejdsdag i måneden som dispositionsdag ?")),
                wxSizerFlags().CenterVertical());
    // wxRB_GROUP starts a new radio group and the next button created joins it. Creating another
    // radio button between these two would break the pair.
    m_ja = new wxRadioButton(this, ID_JA, U("&ja"), wxDefaultPosition, wxDefaultSize,
                             wxRB_GROUP);
    m_nej = new wxRadioButton(this, ID_NEJ, U("nej"));
    sidste->Add(m_ja, wxSizerFlags().Border(wxLEFT, FromDIP(8)));
    sidste->Add(m_nej, wxSizerFlags().Border(wxLEFT, FromDIP(8)));

    m_fratraedelse =
        new wxButton(this, ID_FRATRAEDELSE, U("Beregn feriegodtgørelse ved fratrædelse..."));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, wxSizerFlags().Expand().Border(wxALL, FromDIP(6)));
    top->Add(m_visFerieregnskab, wxSizerFlags().Border(wxALL, FromDIP(6)));
    top->Add(sidste, wxSizerFlags().Border(wxALL, FromDIP(6)));
    top->Add(m_fratraedelse, wxSizerFlags().Border(wxALL, FromDIP(6)));
    SetSizer(top);
}

// The list holds the controls that need only the common change handling. The postal code, pay
// period, pay form, mail format and country are left out because their own handlers call
// WarnAfterDispositionDate themselves. A new input control belongs either in the list or with such
// a handler.
void CStamdata::BindHandlers()
{
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{m_navn, m_adresse1, m_regnr, m_adresse2, m_stilling,
                                          m_medarbnr, m_email, m_by, m_konto, m_tlf,
                                          m_ansatTekst, m_ophoerTekst, m_tin, m_afdeling,
                                          m_persgrp, m_forudBagud, m_koen, m_kodeord,
                                          m_egetKodeord, m_storeBededag, m_ordning,
                                          m_indkomsttype, m_ansatPicker, m_ophoerPicker, m_ja,
                                          m_nej, m_visFerieregnskab})
        BindChange(control);

    m_postnr->Bind(wxEVT_TEXT, &CStamdata::OnPostnr, this);
    m_afloenPeriode->Bind(wxEVT_CHOICE, &CStamdata::OnAfloenPeriode, this);
    // The pay form decides whether the "Store bededag" choice is shown. The callback is optional
    // and gets the form first and the period second, the same order as in OnAfloenPeriode.
    m_afloenForm->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        WarnAfterDispositionDate();
        ShowStoreBededag();
        if (m_loenformSkift)
            m_loenformSkift(m_afloenForm->GetSelection(), m_afloenPeriode->GetSelection());
    });
    m_mailFormat->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        ShowMailControls();
        WarnAfterDispositionDate();
    });
    // This choice is also in the list above. wxWidgets tries the handler bound last first and
    // stops there unless the event is skipped, so without Skip an earlier handler for the same
    // event would not run.
    m_kodeord->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        ShowMailControls();
        event.Skip();
    });
    m_land->Bind(wxEVT_COMBOBOX,
                 [this](wxCommandEvent&)
                 {
                     ShowTin();
                     WarnAfterDispositionDate();
                 });
    // The host gets the name when the field is left, not at each keystroke. A page without a host
    // just skips the call.
    BindLeave(m_navn, [this] {
        if (Host() != nullptr)
            Host()->OnNameChanged(Text(m_navn));
    });
    BindLeave(m_medarbnr, [this] {
        if (Host() != nullptr)
            Host()->OnEmployeeNumberChanged(Text(m_medarbnr));
    });
    m_fratraedelse->Bind(wxEVT_BUTTON, &CStamdata::OnFratraedelse, this);
}

// Refilling leaves both lists without a selection until SetFelter sets one. SetFelter also falls
// back on the lists of this firm when the loaded fields bring none.
void CStamdata::FillGroupCombos(const CFirmaSettings* firma)
{
    m_regler.SetFirma(firma);
    Fill(m_afdeling, m_regler.GetAfdelingListe());
    Fill(m_persgrp, m_regler.GetPersgrpListe());
}

// BeginLoad and EndLoad enclose the filling of the controls, so everything that sets them belongs
// between the two. m_editable must be set before SetFelter, whose Show methods read it, and the
// two numbers are kept for OnFratraedelse to identify the employee.
void CStamdata::LoadFromRecord(const CMedarbejderData& record,
                               const CMedarbejdereExtraData& extra, bool editable)
{
    m_tilstand.BeginLoad(record.dispdato);
    m_editable = editable;
    m_seNr = record.se_nr;
    m_cprNr = record.cpr_nr;
    SetFelter(m_regler.Load(record, extra, editable));
    m_navn->SelectAll();
    m_tilstand.EndLoad();
}

// Text is set with ChangeValue, which sends no wxEVT_TEXT. With SetValue the postal code would
// trigger OnPostnr during a load, and its lookup and warning would run as if the user had typed.
void CStamdata::SetFelter(const StamdataFelter& f)
{
    // The lists are filled before their selections are set, because Fill clears the selection.
    Fill(m_afdeling, f.afdelinger.empty() ? m_regler.GetAfdelingListe() : f.afdelinger);
    Fill(m_persgrp, f.persgrupper.empty() ? m_regler.GetPersgrpListe() : f.persgrupper);
    m_harEgetKodeord = f.harEgetKodeord;
    m_cpr->ChangeValue(U(f.cprNr));
    m_afdeling->SetSelection(f.afdeling);
    m_afdeling->Enable(f.afdelingEnabled);
    m_persgrp->SetSelection(f.persgrp);
    m_persgrp->Enable(f.persgrpEnabled);
    m_navn->ChangeValue(U(f.navn));
    m_adresse1->ChangeValue(U(f.adresse1));
    m_adresse2->ChangeValue(U(f.adresse2));
    m_postnr->ChangeValue(U(f.postnr));
    m_by->ChangeValue(U(f.by));
    m_afloenPeriode->SetSelection(f.afloenPeriode);
    m_afloenForm->SetSelection(f.afloenForm);
    m_land->SetSelection(f.land);
    m_koen->SetSelection(f.koen);
    m_tin->ChangeValue(U(f.tin));
    m_foedsel->ChangeValue(U(f.foedsel));
    m_medarbnr->ChangeValue(U(f.medarbnr));
    m_stilling->ChangeValue(U(f.stilling));
    m_tlf->ChangeValue(U(f.tlf));
    m_email->ChangeValue(U(f.mailadr));
    m_mailFormat->SetSelection(f.mailFormat);
    m_kodeord->SetSelection(f.kodeordValg);
    // The stored password is not put in the field; the hint only tells that there is one.
    // m_harEgetKodeord carries that fact back through GetFelter, so an empty field can be told
    // apart from having no password.
    m_egetKodeord->ChangeValue(wxEmptyString);
    m_egetKodeord->SetHint(f.harEgetKodeord ? U("(gemt)") : wxString());
    m_ja->SetValue(f.brugSidsteDato);
    m_nej->SetValue(!f.brugSidsteDato);
    m_indkomsttype->SetSelection(f.indkomsttype);
    m_forudBagud->SetSelection(f.forudBagud);
    Fill(m_ordning, f.ordninger);
    m_ordning->SetSelection(f.ordning);
    m_visFerieregnskab->SetValue(f.visFerieregnskab);
    // Both versions of each date are filled, whichever is visible. GetFelter later reads only the
    // visible one.
    m_ansatPicker->SetValue(ToWx(f.ansatdato));
    m_ophoerPicker->SetValue(ToWx(f.ophoerdato));
    m_ansatTekst->ChangeValue(IsZero(f.ansatdato) ? wxString() : U(SkaermDato(f.ansatdato)));
    m_ophoerTekst->ChangeValue(IsZero(f.ophoerdato) ? wxString()
                                                    : U(SkaermDato(f.ophoerdato)));
    m_regnr->ChangeValue(U(f.regNr));
    m_konto->ChangeValue(U(f.kontoNr));
    m_storeBededag->SetSelection(f.storeBededag);

    // Department, staff group and gender are missing here because they have flags of their own.
    // The password controls, TIN and "Store bededag" are enabled by the Show methods at the end,
    // which also depend on the selections set above.
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             m_navn, m_adresse1, m_adresse2, m_postnr, m_by, m_afloenPeriode, m_afloenForm,
             m_land, m_medarbnr, m_stilling, m_tlf, m_email, m_mailFormat, m_ja, m_nej,
             m_indkomsttype, m_forudBagud, m_ordning, m_visFerieregnskab, m_regnr, m_konto})
        control->Enable(f.editable);
    m_koen->Enable(f.koenEnabled);
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_ansatPicker, m_ophoerPicker})
        control->Enable(f.editable && m_datePickers);
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_ansatTekst, m_ophoerTekst})
        control->Enable(f.editable && !m_datePickers);
    m_fratraedelse->Enable(f.fratraedelseEnabled);
    ShowMailControls();
    ShowTin();
    ShowStoreBededag();
}

// Collects what the user can edit; the CPR number, the birth date and the lists are not read back.
// A choice without a selection gives wxNOT_FOUND, -1. Fields hidden by the Show methods are still
// read with the value they hold.
StamdataFelter CStamdata::GetFelter() const
{
    StamdataFelter f;
    f.editable = m_editable;
    f.afdeling = m_afdeling->GetSelection();
    f.persgrp = m_persgrp->GetSelection();
    f.navn = Text(m_navn);
    f.adresse1 = Text(m_adresse1);
    f.adresse2 = Text(m_adresse2);
    f.postnr = Text(m_postnr);
    f.by = Text(m_by);
    f.afloenPeriode = m_afloenPeriode->GetSelection();
    f.afloenForm = m_afloenForm->GetSelection();
    f.land = m_land->GetSelection();
    f.koen = m_koen->GetSelection();
    f.tin = Text(m_tin);
    f.medarbnr = Text(m_medarbnr);
    f.stilling = Text(m_stilling);
    f.tlf = Text(m_tlf);
    f.mailadr = Text(m_email);
    f.mailFormat = m_mailFormat->GetSelection();
    f.kodeordValg = m_kodeord->GetSelection();
    f.egetKodeord = Text(m_egetKodeord);
    f.harEgetKodeord = m_harEgetKodeord;
    f.brugSidsteDato = m_ja->GetValue();
    f.indkomsttype = m_indkomsttype->GetSelection();
    f.forudBagud = m_forudBagud->GetSelection();
    f.ordning = m_ordning->GetSelection();
    f.visFerieregnskab = m_visFerieregnskab->GetValue();
    f.ansatdato = m_datePickers ? FromWx(m_ansatPicker->GetValue()) : ParseText(m_ansatTekst);
    f.ophoerdato = m_datePickers ? FromWx(m_ophoerPicker->GetValue()) : ParseText(m_ophoerTekst);
    // Separates a date left empty from one that was typed but cannot be read, since both arrive as
    // an empty date. In text mode a field with only spaces is trimmed to nothing and counts as
    // empty, while other text that LaesDato rejects sets the flag.
    const auto ulaeselig = [this](const CDatoVaelger* picker, const wxTextCtrl* tekst) {
        if (m_datePickers)
            return picker->HarUgyldigDato();
        const std::string tekstDato = platform::text::Trim(Text(tekst));
        return !tekstDato.empty() && !CFeltArt::LaesDato(tekstDato);
    };
    f.ansatdatoUlaeselig = ulaeselig(m_ansatPicker, m_ansatTekst);
    f.ophoerdatoUlaeselig = ulaeselig(m_ophoerPicker, m_ophoerTekst);
    f.regNr = Text(m_regnr);
    f.kontoNr = Text(m_konto);
    f.storeBededag = m_storeBededag->GetSelection();
    return f;
}

// The loaded state is switched off while saving and then put back to what it was, not simply to
// true. The bank fields are rewritten from the record, so that the page shows them as the record
// now holds them, also when Save returns false.
bool CStamdata::SaveToRecord(CMedarbejderData& record, CMedarbejdereExtraData& extra)
{
    const bool loaded = m_tilstand.IsLoaded();
    m_tilstand.SetLoaded(false);
    const bool ok = m_regler.Save(GetFelter(), record, extra);
    m_regnr->ChangeValue(U(record.reg_nr));
    m_konto->ChangeValue(U(record.bankkonti));
    m_tilstand.SetLoaded(loaded);
    return ok;
}

// Two levels: mail format index 3 shows the password choice, and within that kEgetKodeord shows
// the field for an own password. On a page that is not editable the controls appear but stay
// disabled. Layout is needed because the sizers give hidden controls no space.
void CStamdata::ShowMailControls()
{
    const bool pdfKodeord = m_mailFormat->GetSelection() == 3;
    m_kodeordLabel->Show(pdfKodeord);
    m_kodeord->Show(pdfKodeord);
    m_kodeord->Enable(pdfKodeord && m_editable);
    const bool eget = pdfKodeord && m_kodeord->GetSelection() == CStamdataRegler::kEgetKodeord;
    m_egetKodeord->Show(eget);
    m_egetKodeord->Enable(eget && m_editable);
    Layout();
}

// The rules decide from the country's list index whether a TIN applies. Hiding the field does not
// clear it, so its text returns when such a country is chosen again.
void CStamdata::ShowTin()
{
    const bool show = m_regler.ShowTin(m_land->GetSelection());
    m_tinLabel->Show(show);
    m_tin->Show(show);
    m_tin->Enable(show && m_editable);
    Layout();
}

// Only the first pay form, index 0, shows this choice. Its selection is kept while it is hidden.
void CStamdata::ShowStoreBededag()
{
    const bool show = m_afloenForm->GetSelection() == 0;
    m_storeBededagLabel->Show(show);
    m_storeBededag->Show(show);
    m_storeBededag->Enable(show && m_editable);
    Layout();
}

// Runs at each change of the text, so also for half-typed numbers. The town is replaced only when
// the lookup finds one; otherwise what the user wrote stays.
void CStamdata::OnPostnr(wxCommandEvent&)
{
    WarnAfterDispositionDate();
    if (const auto by = m_regler.LookupBy(Text(m_postnr)))
        m_by->ChangeValue(U(*by));
}

// The pay-form callback runs for each change of period, while the deductions are touched only when
// FradragAntal has counts for the chosen index.
void CStamdata::OnAfloenPeriode(wxCommandEvent&)
{
    WarnAfterDispositionDate();
    const int index = m_afloenPeriode->GetSelection();
    if (m_loenformSkift)
        m_loenformSkift(m_afloenForm->GetSelection(), index);
    const auto antal = CStamdataRegler::FradragAntal(index);
    // The notice only when the tax-card page really switched its deductions.
    if (antal && m_fradragSkift && m_fradragSkift(*antal))
        ui::Message(CStamdataRegler::FradragBesked(index), ui::Buttons::Ok,
                    ui::Icon::Information, "Information");
}

// Runs the holiday-pay calculation for an employee who leaves: introduction, saving, supplement
// dialog, calculation and reload. Each step before the calculation can end the run, and edits
// already saved by then stay saved.
void CStamdata::OnFratraedelse(wxCommandEvent&)
{
    WarnAfterDispositionDate();
    if (m_datePickers && !m_ophoerPicker->GetValue().IsValid())
    {
        ui::Message("Udfyld først ophørsdatoen for den fratrædende funktionær.");
        return;
    }
    const feriehandlinger::Handlinger& handlinger = feriehandlinger::Installed();
    const auto& intro = data::Installeret(handlinger.intro, "feriehandlinger::intro");
    const auto& tillaeg = data::Installeret(handlinger.tillaeg, "feriehandlinger::tillaeg");
    const auto& fratraedelse =
        data::Installeret(handlinger.fratraedelse, "feriehandlinger::fratraedelse");
    if (!intro(this))
        return;
    IDataSheetHost* host = Host();
    // The run takes the period as stored: edits that stay unstored (told) stop it.
    if (host != nullptr)
    {
        if (host->SaveCurrent() != lagring::Udfald::Gemt)
            return;
        // The pages are refreshed after the save and before the next dialog, so they show what was
        // stored.
        host->RefreshPages();
    }
    CLoenDatabase* database = m_tilstand.Kontekst().database;
    const auto valg = tillaeg(false, m_seNr, m_cprNr, {}, this, database);
    if (!valg)
        return;
    // The calculation works on a local copy of the period. The scratch record is preferred when
    // the context has one; otherwise the current period is read from the database, and the run
    // ends quietly if that fails.
    CMedarbejderData periode;
    if (m_context.scratch != nullptr)
        periode = *m_context.scratch;
    else if (!CMedarbejdereTabel(database).ReadCurrent(m_seNr, m_cprNr, periode))
        return;
    CSettings* settings = m_tilstand.Kontekst().settings;
    CSettings defaults;
    const feriehandlinger::Fratraedelse resultat =
        fratraedelse(database, settings != nullptr ? *settings : defaults, periode,
                                m_regler.GetLoadedOrdning(), valg->aar, valg->grundlag,
                                valg->pct);
    if (resultat.linjer)
    {
        // The view re-reads, stores and re-reads the employee without asking.
        const bool spoerg = settings != nullptr && settings->bSpoergGem;
        // bSpoergGem belongs to the shared settings object, so its old value is kept in spoerg and
        // put back after the last save. A new early return inside this block would leave it
        // switched off.
        if (settings != nullptr)
            settings->bSpoergGem = false;
        if (host != nullptr)
            host->ReloadEmployee();
        // Has to lie between the reload and the save: a reload afterwards would read the employee
        // again before the callback's change was stored. The second reload happens only if that
        // save succeeded.
        if (resultat.opdaterEIndkomst && m_ferieindkomst)
            m_ferieindkomst(resultat.bruttoLinjer);
        if (host != nullptr && host->SaveCurrent() == lagring::Udfald::Gemt)
            host->ReloadEmployee();
        if (settings != nullptr)
            settings->bSpoergGem = spoerg;
    }
    // Stands outside the block above, so a message is also shown when the calculation produced no
    // lines.
    if (!resultat.besked.empty())
        ui::Message(resultat.besked);
}

// One flag from redigering decides editing for the whole page: LoadFromRecord keeps it for the
// Show methods and also passes it to the rules.
void CStamdata::LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                         const DataArkRedigering& redigering)
{
    LoadFromRecord(record, extra, redigering.n);
}

void CStamdata::SavePage(CMedarbejderData& record, CMedarbejdereExtraData& extra)
{
    SaveToRecord(record, extra);
}
