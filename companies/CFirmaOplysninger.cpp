#include "companies/CFirmaOplysninger.h"

#include "data/CIndstillingsJournal.h"

#include "data/CSettings.h"
#include "companies/CFirmaTabeller.h"
#include "companies/CPostnrTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/FirmaRegler.h"
#include "data/Blik.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "data/Tekster.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"

using platform::db::CVariant;
namespace ui = platform::ui;
namespace text = platform::text;

namespace
{

constexpr const char* kWriteFailed =
    "Virksomhedens oplysninger kunne ikke gemmes i databasen.\nRet fejlen eller tryk Afbryd.";

// Each field of the dialog, for laying the user's typing over what is stored.
template <class F>
void HverFelt(FirmaFelter& a, const FirmaFelter& b, const FirmaFelter& c, F&& f)
{
    for (std::string FirmaFelter::*m :
         {&FirmaFelter::seNr, &FirmaFelter::cvrNr, &FirmaFelter::navn, &FirmaFelter::adresse1,
          &FirmaFelter::adresse2, &FirmaFelter::postnr, &FirmaFelter::by, &FirmaFelter::telefon,
          &FirmaFelter::dsKode, &FirmaFelter::daKode, &FirmaFelter::moTekst, &FirmaFelter::bank,
          &FirmaFelter::bankVej, &FirmaFelter::bankPostnr, &FirmaFelter::bankBy,
          &FirmaFelter::regnr, &FirmaFelter::konto})
        f(a.*m, b.*m, c.*m);
    for (bool FirmaFelter::*m :
         {&FirmaFelter::cvrSomSe, &FirmaFelter::pensionAfFerie, &FirmaFelter::visAltidTimer,
          &FirmaFelter::pbs, &FirmaFelter::pbsdata})
        f(a.*m, b.*m, c.*m);
    f(a.ordning, b.ordning, c.ordning);
}

void ShowFejl(const firmaregler::Fejl& fejl)
{
    const ui::Icon icon = fejl.overskrift == "Advarsel" ? ui::Icon::Warning : ui::Icon::Error;
    ui::Message(fejl.tekst, ui::Buttons::Ok, icon, fejl.overskrift);
}

} // namespace

CFirmaOplysninger::CFirmaOplysninger(CLoenDatabase* db, CSettings* settings,
                                     IFirmaNotifikation* app, const std::string& seNr,
                                     const std::string& navn)
    : m_db(db),
      m_settings(settings),
      m_app(app),
      m_seNr(seNr),
      m_navn(navn),
      m_firmaTabel(std::make_unique<CVirksomhedsdataTabel>(db)),
      m_postnrTabel(std::make_unique<CPostnrTabel>(db))
{
    // The post-code table stays open for seeks while the dialog lives.
    m_postnrOpen = m_postnrTabel->OpenTable() == 1;
}

CFirmaOplysninger::~CFirmaOplysninger() = default;

bool CFirmaOplysninger::Load()
{
    m_loaded = m_firmaTabel->ReadFirma(m_seNr, m_navn, &m_firma, &m_loadFailed, &m_vist);
    return m_loaded;
}

void CFirmaOplysninger::AdvarOmGemteNumre()
{
    if (!m_loaded || m_numreAdvaret)
    {
        return;
    }
    m_numreAdvaret = true;
    if (const auto advarsel = firmaregler::GemteNumreAdvarsel(m_firma.se_nr, m_firma.cvr_nr))
    {
        ui::Message(*advarsel, ui::Buttons::Ok, ui::Icon::Warning, "Kontrollér nummeret");
    }
}

FirmaFelter CFirmaOplysninger::GetFelter() const
{
    const CFirmaData& f = m_firma;
    FirmaFelter felter;
    felter.seNr = numre::FormatSeNr(f.se_nr);
    felter.cvrNr = numre::FormatSeNr(f.cvr_nr);
    felter.cvrSomSe = f.cvr_nr == f.se_nr;
    felter.navn = f.navn;
    felter.adresse1 = f.adresse1;
    felter.adresse2 = f.adresse2;
    tekster::SplitPostnrBy(f.postnr_by, felter.postnr, felter.by);
    felter.telefon = numre::FormatSeNrIf8(f.telefon);
    felter.bank = f.bank;
    felter.bankVej = f.bank_vej;
    tekster::SplitPostnrBy(f.bank_by, felter.bankPostnr, felter.bankBy);
    felter.regnr = f.regnr;
    felter.konto = f.konto;
    felter.pbs = f.pbs;
    felter.pbsdata = f.pbsdata;
    felter.dsKode = f.ds_kode;
    felter.daKode = f.da_kode;
    felter.moTekst = f.mo_kode;
    felter.ordning = m_fonde.PositionOf(f.feriepengeUdbetaler, f.feriepengeUdbetaler);
    felter.pensionAfFerie = f.pensionAfFerie;
    felter.visAltidTimer = f.visaltidtimer;
    return felter;
}

std::vector<std::string> CFirmaOplysninger::GetOrdninger() const
{
    return m_fonde.ComboEntries(m_firma.feriepengeUdbetaler);
}

std::optional<std::string> CFirmaOplysninger::LookupBy(const std::string& postnrTekst)
{
    if (!postnr::FixedTown(postnr::LeadingInt(postnrTekst)) && !m_postnrOpen)
    {
        return std::nullopt;
    }
    return m_postnrTabel->LookupBy(postnrTekst);
}

CFirmaData CFirmaOplysninger::FromFelter(const CFirmaData& base, const FirmaFelter& felter) const
{
    CFirmaData f = base;
    f.navn = text::Left(felter.navn, 50);
    f.adresse1 = text::Left(felter.adresse1, 50);
    f.adresse2 = text::Left(felter.adresse2, 50);
    f.postnr_by = firmaregler::JoinPostnrBy(felter.postnr, felter.by);
    f.bank_by = firmaregler::JoinPostnrBy(felter.bankPostnr, felter.bankBy);
    f.telefon = firmaregler::CleanTelefon(felter.telefon);
    f.bank = text::Left(felter.bank, 50);
    f.bank_vej = text::Left(felter.bankVej, 50);
    f.regnr = numre::PadRegNr(felter.regnr);
    f.konto = numre::PadKontoNr(felter.konto);
    f.pbs = felter.pbs;
    f.pbsdata = felter.pbsdata;
    f.ds_kode = text::Left(text::Trim(felter.dsKode), 5);
    f.da_kode = text::Left(text::Trim(felter.daKode), 5);
    f.mo_kode = firmaregler::MoKodeFromText(felter.moTekst);
    f.feriepengeUdbetaler = m_fonde.KodeAt(felter.ordning, m_firma.feriepengeUdbetaler);
    f.feriekort = !f.feriepengeUdbetaler.empty() && f.feriepengeUdbetaler != kFerieKontoCvr;
    f.pensionAfFerie = felter.pensionAfFerie;
    f.visaltidtimer = felter.visAltidTimer;
    return f;
}

bool CFirmaOplysninger::Ok(const FirmaFelter& felter)
{
    m_aendretAndetSted = false;
    if (!m_loaded)
    {
        // A company gone before the dialog could read it is told; a failed read was.
        if (!m_loadFailed)
            ui::Warning(firmatabeller::FirmaVaekTekst());
        return false;
    }
    const std::string se = firmaregler::RemoveBlanks(felter.seNr);
    if (const auto fejl = firmaregler::CheckNummer(se, firmaregler::Nummer::Se))
    {
        ShowFejl(*fejl);
        return false;
    }
    std::string cvr = se;
    if (!felter.cvrSomSe)
    {
        cvr = firmaregler::RemoveBlanks(felter.cvrNr);
        if (const auto fejl = firmaregler::CheckNummer(cvr, firmaregler::Nummer::Cvr))
        {
            ShowFejl(*fejl);
            return false;
        }
    }
    if (text::Trim(felter.navn).empty())
    {
        ShowFejl({"Virksomheden skal have et navn.", "Fejl i navn"});
        return false;
    }
    const bool nytNummer = se != m_firma.se_nr;
    if (nytNummer)
    {
        // Told early, before the questions; the re-key looks again under the write lock.
        // A number that could not be checked is not taken: the dialog stays open with the
        // user's edits.
        const Laeseudfald udfald = CVirksomhedsdataTabel(m_db).SeNrBrugt(se, false);
        if (udfald == Laeseudfald::IkkeAabnet || udfald == Laeseudfald::Laesefejl)
        {
            ShowFejl({"Det kunne ikke kontrolleres, om SE-nummeret er brugt af en anden "
                      "virksomhed, så intet er gemt. Prøv igen om lidt.",
                      "Fejl"});
            return false;
        }
        if (udfald == Laeseudfald::Ok)
        {
            ShowFejl({CVirksomhedsdataTabel::kSeBrugt, "Fejl i SE-nr"});
            return false;
        }
    }

    // A mistyped number would be reported to Skat: a new number that fails the check is
    // used only when the user confirms it.
    const auto bekraeft = [](const std::string& nummer, const std::string& gemt,
                             firmaregler::Nummer art) {
        return nummer == gemt || firmaregler::Modulus11(nummer)
               || ui::Message(firmaregler::Modulus11Spoergsmaal(nummer, art),
                              ui::Buttons::YesNo, ui::Icon::Warning, "Kontrollér nummeret",
                              ui::Default::No)
                      == ui::Answer::Yes;
    };
    if (!bekraeft(se, m_firma.se_nr, firmaregler::Nummer::Se)
        || (!felter.cvrSomSe && !bekraeft(cvr, m_firma.cvr_nr, firmaregler::Nummer::Cvr)))
    {
        return false;
    }

    // What the user changed in the dialog is laid over the row as it is read again under
    // the write lock; a field left as shown keeps what the company's open screens stored
    // before a new number, and columns the dialog does not show keep their values.
    const CFirmaData vist = FromFelter(m_firma, GetFelter());
    CFirmaData rettet = FromFelter(m_firma, felter);
    rettet.se_nr = se;
    rettet.cvr_nr = cvr;
    const CFirmaData dialogens = m_firma;
    // A field or group both this dialog and another workstation changed is refused, each
    // named with both values.
    std::vector<fletning::Modstrid> modstrider;
    const auto build = [&](const CFirmaData& base) -> std::optional<CFirmaData> {
        // Read again under the write lock: a field both changed is refused only when another
        // workstation changed that field after the dialog's look; this workstation's own
        // stores never refuse the dialog's, and fields the user left keep what is stored now.
        platform::db::CDaoDatabase& db = m_db->GetDatabase();
        auto flettet = CVirksomhedsdataTabel::FletFelter(
            dialogens, vist, rettet, base,
            platform::db::AndreFelter(db, m_vist.stand, "Virksomhedsdata",
                                      m_vist.id));
        if (!flettet.modstrider.empty())
        {
            modstrider = std::move(flettet.modstrider);
            return std::nullopt;
        }
        return flettet.raekke;
    };

    // Every question comes before anything is stored, so that "Annuller" to any of them
    // leaves the company and its employees as they were: whether the employees follow a
    // new scheme, then the open screens' own questions as they store.
    bool ansatte = false;
    if (rettet.feriepengeUdbetaler != m_firma.feriepengeUdbetaler)
    {
        const std::optional<bool> svar = AnsatteFoelger(rettet.feriepengeUdbetaler);
        if (!svar)
            return false;
        ansatte = *svar;
    }
    CFirmaData laest = m_firma;
    if ((nytNummer || ansatte) && !GemAabneSkaerme(laest))
        return false;

    const std::string gammelSe = m_firma.se_nr;
    CFirmaData ny;
    bool afvist = false;
    if (!Gem(laest, se, ansatte, build, ny, afvist))
    {
        if (!modstrider.empty() || afvist)
        {
            // Refused for another workstation's change: the dialog reads the company again
            // with a new look and keeps the user's typing over it, so that OK again stores
            // it over what the other stored.
            const std::string aarsag =
                modstrider.empty() ? skrivefejl::AfvisningsAarsag(m_db->GetDatabase()) : "";
            BevarIndtastning(felter);
            ui::Warning(modstrider.empty() ? aarsag + "\n\n" + fletning::kBevaret
                                           : fletning::BevaretTekst(modstrider));
        }
        return false;
    }
    if (nytNummer)
    {
        m_seNr = se;
        // A company without an entry (a new one under the placeholder number) gets an empty
        // one, as start-up gives every company.
        if (m_settings != nullptr && m_settings->FindFirma(se) == nullptr)
            m_settings->firmaer.push_back(std::make_unique<CFirmaSettings>(se));
        if (m_app != nullptr)
        {
            // The settings file follows the committed change; the database keeps it until
            // the file holds it.
            m_app->SaveSettings();
            m_app->OnCompanySeNrChanged(gammelSe, se);
        }
    }
    const bool nameChanged = ny.navn != m_firma.navn;
    m_firma = ny;
    m_vist.seNr = ny.se_nr;
    m_vist.navn = ny.navn;
    m_navn = ny.navn;
    if (nameChanged && m_app != nullptr)
    {
        m_app->OnCompanyChanged(se);
    }
    if (ansatte)
    {
        if (m_app != nullptr)
            m_app->OnEmployeesChanged(se);
        ui::Message("Medarbejderne blev opdateret med den valgte feriepenge-ordning",
                    ui::Buttons::Ok, ui::Icon::Information, "Ændringen er udført");
    }
    return true;
}

bool CFirmaOplysninger::GemAabneSkaerme(CFirmaData& laest)
{
    // Rows stored after a move would land under a number that no longer exists, and an
    // open pay view must not keep edits of employee rows that change under it. What the
    // screens stored is then the row as read.
    if (m_app != nullptr && !m_app->StoreOpenEdits(m_firma.se_nr))
        return false;
    bool failed = false;
    if (m_firmaTabel->ReadVist(m_vist, &laest, &failed))
        return true;
    if (!failed)
        ui::Warning(firmatabeller::FirmaVaekTekst());
    return false;
}

bool CFirmaOplysninger::Gem(const CFirmaData& laest, const std::string& seNr, bool ansatte,
                            const std::function<std::optional<CFirmaData>(const CFirmaData&)>& build,
                            CFirmaData& ny, bool& afvist)
{
    // Under the dialog's look: the company row is merged field by field (build), and any
    // other row the change writes that another workstation wrote after the look refuses it.
    const platform::db::CAendring aendringsnavn("CFirmaOplysninger::Gem", m_vist.stand);
    const skrivefejl::CSkrivning skrivning(m_db->GetDatabase());
    afvist = false;
    try
    {
        // The checks and every write in one write transaction: another workstation's
        // change of the company since it was read is never overwritten, a number it took
        // meanwhile is refused (firmatabeller::ReKey), and the company and its employees
        // change together or not at all.
        platform::db::CTransaction transaction(m_db->GetDatabase());
        CFirmaData fresh;
        // The row the dialog read, by its id; what another workstation stored in it since is
        // merged field by field (build).
        bool failed = false;
        if (!m_firmaTabel->ReadVist(m_vist, &fresh, &failed))
        {
            if (!failed)
                ui::Warning(firmatabeller::FirmaVaekTekst());
            return false;
        }
        // The company row is matched by its old number and name, as the placeholder number
        // is shared.
        if (seNr != laest.se_nr
            && (!firmatabeller::ReKey(m_db, laest.se_nr, seNr, laest.navn)
                || !m_firmaTabel->ReadBySeNr(seNr, &fresh)))
            return false;
        // The company's settings entry and the settings naming it follow the number in the
        // same commit (written to the file after it).
        if (seNr != laest.se_nr
            && !CIndstillingsAendring(m_db, m_settings).FlytSeNr(laest.se_nr, seNr))
        {
            ui::Error(skrivning.Tekst(kWriteFailed));
            return false;
        }
        const std::optional<CFirmaData> bygget = build(fresh);
        if (!bygget)
            return false;
        ny = *bygget;
        if (!fresh.IsEqual(ny) && m_firmaTabel->Write(ny, false) != 1)
        {
            ui::Error(skrivning.Tekst(kWriteFailed));
            return false;
        }
        if (ansatte && !SkrivAnsattesOrdning(seNr, ny.feriepengeUdbetaler, ny.feriekort))
            return false;
        transaction.Commit();
        return true;
    }
    catch (const platform::db::CDaoException&)
    {
        // Refused for another workstation's store: the caller tells it, keeping the typing.
        afvist = skrivning.Afvist();
        // Begun or committed, the change met the engine's failure: named as what it is.
        if (!afvist)
            ui::Error(skrivning.Tekst(kWriteFailed));
        return false;
    }
}

void CFirmaOplysninger::BevarIndtastning(const FirmaFelter& rettet)
{
    const FirmaFelter vist = GetFelter();
    CFirmaData nu;
    bool fundet = false;
    blik::Vist<int> laest = blik::Vis(m_db->GetDatabase(), [&] {
        fundet = m_firmaTabel->ReadVist(m_vist, &nu);
        return 0;
    });
    if (fundet)
    {
        m_firma = nu;
        m_vist.stand = std::move(laest.blik);
    }
    // The user's typing in every field the user changed, what is stored in every other.
    FirmaFelter felter = GetFelter();
    HverFelt(felter, vist, rettet, [](auto& ud, const auto& v, const auto& r) {
        if (!(r == v))
            ud = r;
    });
    m_bevaret = std::move(felter);
    m_aendretAndetSted = true;
}
