#include "companies/CFirmaOplysninger.h"

#include "data/CSettings.h"
#include "companies/CFirmaTabeller.h"
#include "companies/CPostnrTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/FirmaRegler.h"
#include "data/Numre.h"
#include "data/Tekster.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

using platform::db::CVariant;
namespace ui = platform::ui;
namespace text = platform::text;

namespace
{

constexpr const char* kChangedElsewhere =
    "Virksomhedens oplysninger er blevet ændret fra en anden arbejdsstation, efter at de blev "
    "hentet frem her.\nÆndringerne herfra er ikke gemt. De aktuelle oplysninger vises nu.";
constexpr const char* kWriteFailed =
    "Virksomhedens oplysninger kunne ikke gemmes i databasen.\nRet fejlen eller tryk Afbryd.";

void ShowFejl(const firmaregler::Fejl& fejl)
{
    const ui::Icon icon = fejl.overskrift == "Advarsel" ? ui::Icon::Warning : ui::Icon::Error;
    ui::Message(fejl.tekst, ui::Buttons::Ok, icon, fejl.overskrift);
}

} // namespace

CFirmaOplysninger::CFirmaOplysninger(CLoenDatabase* db, CSettings* settings,
                                     IFirmaNotifikation* app, const std::string& seNr)
    : m_db(db),
      m_settings(settings),
      m_app(app),
      m_seNr(seNr),
      m_firmaTabel(std::make_unique<CVirksomhedsdataTabel>(db)),
      m_postnrTabel(std::make_unique<CPostnrTabel>(db))
{
    // The post-code table stays open for seeks while the dialog lives.
    m_postnrOpen = m_postnrTabel->OpenTable() == 1;
}

CFirmaOplysninger::~CFirmaOplysninger() = default;

bool CFirmaOplysninger::Load()
{
    m_loaded = m_firmaTabel->ReadBySeNr(m_seNr, &m_firma);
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
    if (se != m_firma.se_nr)
    {
        CVirksomhedsdataTabel tabel(m_db);
        // A number that could not be checked is not taken: the dialog stays open with the
        // user's edits.
        const Laeseudfald udfald =
            tabel.Laes(tabel.TableSql("select se_nr from %s where se_nr = ?"), {CVariant(se)},
                       false)
                .Foerste([](CTabelRecordset&) {});
        if (udfald == Laeseudfald::IkkeAabnet || udfald == Laeseudfald::Laesefejl)
        {
            ShowFejl({"Det kunne ikke kontrolleres, om SE-nummeret er brugt af en anden "
                      "virksomhed, så intet er gemt. Prøv igen om lidt.",
                      "Fejl"});
            return false;
        }
        if (udfald == Laeseudfald::Ok)
        {
            ShowFejl({"SE-nummeret bliver allerede brugt af en anden virksomhed i lønsystemet.",
                      "Fejl i SE-nr"});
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
    const CFirmaData laest = m_firma;
    // A group of fields both this dialog and another screen changed is refused whole.
    std::string modstrid;
    const auto build = [&](const CFirmaData& base) -> std::optional<CFirmaData> {
        auto flettet = CVirksomhedsdataTabel::Flet(laest, vist, rettet, base);
        if (!flettet.modstrid.empty())
        {
            modstrid = flettet.modstrid;
            return std::nullopt;
        }
        return flettet.raekke;
    };
    CFirmaData ny;
    const auto fortaelModstrid = [&] {
        // The dialog shows the company as it is now stored.
        CFirmaData nu;
        if (m_firmaTabel->ReadBySeNr(m_firma.se_nr, &nu))
            m_firma = nu;
        m_aendretAndetSted = true;
        ui::Warning(fletning::ModstridTekst(modstrid));
    };
    if (se != m_firma.se_nr)
    {
        if (!ReKey(m_firma.se_nr, se, build, ny))
        {
            if (!modstrid.empty())
                fortaelModstrid();
            return false;
        }
    }
    else
    {
        try
        {
            // The check and the write in one write transaction: another workstation's
            // change of the company since it was read is never overwritten.
            platform::db::CTransaction transaction(m_db->GetDatabase());
            CFirmaData fresh;
            if (!SomLaest(m_firma, fresh))
            {
                return false;
            }
            const std::optional<CFirmaData> bygget = build(fresh);
            if (!bygget)
            {
                fortaelModstrid();
                return false;
            }
            ny = *bygget;
            if (!m_firma.IsEqual(ny) && m_firmaTabel->Write(ny, false) != 1)
            {
                ui::Error(kWriteFailed);
                return false;
            }
            transaction.Commit();
        }
        catch (const platform::db::CDaoException&)
        {
            ui::Error(kWriteFailed);
            return false;
        }
    }
    const bool payerChanged = ny.feriepengeUdbetaler != m_firma.feriepengeUdbetaler;
    const bool nameChanged = ny.navn != m_firma.navn;
    m_firma = ny;
    if (nameChanged && m_app != nullptr)
    {
        m_app->OnCompanyChanged(se);
    }
    if (payerChanged)
    {
        UpdateEmployeeSchemes(ny.feriepengeUdbetaler, ny.feriekort);
    }
    return true;
}

bool CFirmaOplysninger::ReKey(const std::string& oldSeNr, const std::string& newSeNr,
                              const std::function<std::optional<CFirmaData>(const CFirmaData&)>& build,
                              CFirmaData& ny)
{
    // Another workstation's change since the dialog read the company is shown, not
    // overwritten.
    CFirmaData laest;
    if (!SomLaest(m_firma, laest))
        return false;
    // The open screens of the old number store their edits first, through their one store:
    // rows stored after the move would land under a number that no longer exists. What
    // they stored is then the row as read.
    if (m_app != nullptr && !m_app->StoreOpenEdits(oldSeNr))
        return false;
    if (!m_firmaTabel->ReadBySeNr(oldSeNr, &laest))
        return false;
    // The settings entry is saved under both numbers before the database commits; the
    // next start drops the one the database does not know. So a crash at any moment
    // leaves the company's departments and mappings under the database's number.
    const bool copied = m_settings != nullptr && m_app != nullptr &&
                        m_settings->FindFirma(oldSeNr) != nullptr &&
                        m_settings->FindFirma(newSeNr) == nullptr;
    if (copied)
    {
        m_settings->CopyFirma(oldSeNr, newSeNr);
        m_app->SaveSettings();
    }
    bool moved = false;
    try
    {
        platform::db::CTransaction transaction(m_db->GetDatabase());
        // The row is checked under the write lock, as the same number's OK checks it. The
        // company row is matched by its old number and name, as the placeholder number is
        // shared; its new data is written in the same transaction.
        CFirmaData fresh;
        if (SomLaest(laest, fresh) && firmatabeller::ReKey(m_db, oldSeNr, newSeNr, m_firma.navn)
            && m_firmaTabel->ReadBySeNr(newSeNr, &fresh))
        {
            const std::optional<CFirmaData> bygget = build(fresh);
            if (!bygget)
            {
                // Told by the caller, after the transaction is given back.
            }
            else if (ny = *bygget; m_firma.IsEqual(ny) || m_firmaTabel->Write(ny, false) == 1)
            {
                transaction.Commit();
                moved = true;
            }
            else
            {
                ui::Error(kWriteFailed);
            }
        }
    }
    catch (const platform::db::CDaoException&)
    {
        ui::Error(kWriteFailed);
    }
    if (!moved)
    {
        if (copied)
        {
            m_settings->RemoveFirma(newSeNr);
            m_app->SaveSettings();
        }
        return false;
    }
    MoveSettings(oldSeNr, newSeNr);
    m_seNr = newSeNr;
    if (m_app != nullptr)
    {
        m_app->SaveSettings();
        m_app->OnCompanySeNrChanged(oldSeNr, newSeNr);
    }
    return true;
}

bool CFirmaOplysninger::SomLaest(const CFirmaData& laest, CFirmaData& fresh)
{
    if (!m_firmaTabel->ReadBySeNr(laest.se_nr, &fresh))
    {
        return false;
    }
    if (!fresh.IsEqual(laest))
    {
        m_firma = fresh;
        m_aendretAndetSted = true;
        ui::Warning(kChangedElsewhere);
        return false;
    }
    return true;
}

void CFirmaOplysninger::MoveSettings(const std::string& oldSeNr, const std::string& newSeNr)
{
    if (m_settings == nullptr)
    {
        return;
    }
    // The copy saved before the commit takes the old entry's place.
    if (m_settings->FindFirma(newSeNr) != nullptr)
    {
        m_settings->RemoveFirma(oldSeNr);
    }
    bool moved = false;
    for (auto& firma : m_settings->firmaer)
    {
        if (firma->sSeNr == oldSeNr)
        {
            firma->sSeNr = newSeNr;
            moved = true;
        }
    }
    if (!moved && m_settings->FindFirma(newSeNr) == nullptr)
    {
        m_settings->firmaer.push_back(std::make_unique<CFirmaSettings>(newSeNr));
    }
    // The settings that name the company by its number follow it: the start company and
    // the reporting company of the income reports.
    for (std::string* se :
         {&m_settings->sStartSeNr, &m_settings->sEindkomstSeNr, &m_settings->sLetSeNr})
    {
        if (*se == oldSeNr)
        {
            *se = newSeNr;
        }
    }
}
