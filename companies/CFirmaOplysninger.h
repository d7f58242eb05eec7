#pragma once

#include "companies/CFirmaData.h"
#include "companies/CFeriefondListe.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;
class CPostnrTabel;
class CVirksomhedsdataTabel;

/// The texts and states of the company data dialog's controls.
struct FirmaFelter
{
    std::string seNr;
    std::string cvrNr;
    bool cvrSomSe = false;
    std::string navn;
    std::string adresse1;
    std::string adresse2;
    std::string postnr;
    std::string by;
    std::string telefon;
    std::string dsKode;
    std::string daKode;
    /// Text of the MO-code combo.
    std::string moTekst;
    /// Position in the scheme list, -1 for none.
    int ordning = -1;
    bool pensionAfFerie = false;
    bool visAltidTimer = false;
    bool pbs = false;
    bool pbsdata = false;
    std::string bank;
    std::string bankVej;
    std::string bankPostnr;
    std::string bankBy;
    std::string regnr;
    std::string konto;
};

/// What the application does when a company's number or data changed.
class IFirmaNotifikation
{
public:
    virtual ~IFirmaNotifikation() = default;
    virtual void SaveSettings() = 0;
    virtual void OnCompanySeNrChanged(const std::string& oldSeNr, const std::string& newSeNr) = 0;
    virtual void OnCompanyChanged(const std::string& seNr) = 0;
    /// Before the company's number or its employees' rows change: each open screen of the
    /// company stores what it keeps through its one store, asking as it does. False when
    /// one stays unstored (that screen has said why, or the user chose "Annuller").
    virtual bool StoreOpenEdits(const std::string& /*seNr*/) { return true; }
    /// The company's employees' rows changed: the open screens read them again.
    virtual void OnEmployeesChanged(const std::string& /*seNr*/) {}
};

/// The work of the company data dialog: loading the company, post-code lookups, and on
/// OK the checks, the offer to give the employees a changed holiday-pay scheme, and in one
/// transaction the re-keying of a changed SE number, the write and the employees' scheme.
class CFirmaOplysninger
{
public:
    /// The company of seNr; under the placeholder number, which several new companies
    /// share, the one named navn.
    CFirmaOplysninger(CLoenDatabase* db, CSettings* settings, IFirmaNotifikation* app,
                      const std::string& seNr, const std::string& navn = {});
    ~CFirmaOplysninger();

    /// Reads the company; false when there is none under the number (and name).
    [[nodiscard]] bool Load();
    /// Warns, the first time only, when a stored SE or CVR number of the company read fails
    /// the modulus-11 check: it would go to Skat as it stands, and only a changed number
    /// is checked on OK.
    void AdvarOmGemteNumre();
    const CFirmaData& GetFirma() const { return m_firma; }
    /// The controls' contents for the company read.
    FirmaFelter GetFelter() const;
    /// The texts of the holiday-pay scheme list for the company read.
    std::vector<std::string> GetOrdninger() const;

    /// The town of a typed post code, when the code is known.
    std::optional<std::string> LookupBy(const std::string& postnrTekst);

    /// OK: true when the dialog may close, false when it stays open (a message was shown).
    bool Ok(const FirmaFelter& felter);
    /// The last Ok was refused for another workstation's store since the dialog read the
    /// company (told): nothing was stored, the company was read again, and BevaredeFelter()
    /// gives what the dialog shows now.
    bool AendretAndetSted() const { return m_aendretAndetSted; }
    /// After such a refusal: the user's typing in every field the user changed, the company
    /// as stored now in every other. OK again stores the typing over what is stored.
    const FirmaFelter& BevaredeFelter() const { return m_bevaret; }

private:
    /// Whether the employees take the new scheme too, asked before anything is stored:
    /// true for "Ja", false for "Nej" or when every employee has it; nothing for
    /// "Annuller" or when the employees' schemes could not be read (told).
    std::optional<bool> AnsatteFoelger(const std::string& ordning);
    /// Gives every current employee of the company the scheme, inside the caller's
    /// transaction; false (told with the cause) when that failed.
    bool SkrivAnsattesOrdning(const std::string& seNr, const std::string& ordning,
                              bool feriekort);
    /// The open screens of the company store their edits before its number or its
    /// employees' rows change; laest gets the company as they left it. False when a screen
    /// stays unstored (it said why) or the company changed elsewhere or went (told).
    bool GemAabneSkaerme(CFirmaData& laest);
    /// In one transaction: the company as laest under the write lock, moved to seNr when
    /// that is new, its row as build makes it (into ny), and the employees' scheme when
    /// ansatte, under the dialog's look. Nothing stored when any part fails or is refused
    /// (told; build giving nothing, and afvist: the commit refused for a row another
    /// workstation wrote after the look, are told by the caller).
    bool Gem(const CFirmaData& laest, const std::string& seNr, bool ansatte,
             const std::function<std::optional<CFirmaData>(const CFirmaData&)>& build,
             CFirmaData& ny, bool& afvist);
    /// After a refusal: reads the company again with a new look and keeps the user's typing
    /// (rettet, changed from what GetFelter() showed) over it, for BevaredeFelter.
    void BevarIndtastning(const FirmaFelter& rettet);
    CFirmaData FromFelter(const CFirmaData& base, const FirmaFelter& felter) const;

    CLoenDatabase* m_db;
    CSettings* m_settings;
    IFirmaNotifikation* m_app;
    std::string m_seNr;
    std::string m_navn;
    bool m_aendretAndetSted = false;
    FirmaFelter m_bevaret;
    bool m_numreAdvaret = false;
    CFirmaData m_firma;
    /// The company row the dialog read, by identity: what it stores on, or nothing.
    VistFirma m_vist;
    bool m_loaded = false;
    /// Load could not read the company (told), as against finding none.
    bool m_loadFailed = false;
    CFeriefondListe m_fonde;
    std::unique_ptr<CVirksomhedsdataTabel> m_firmaTabel;
    std::unique_ptr<CPostnrTabel> m_postnrTabel;
    bool m_postnrOpen = false;
};
