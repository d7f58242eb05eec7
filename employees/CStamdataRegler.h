#pragma once

#include "employees/CDataSideTilstand.h"
#include "companies/CFeriefondListe.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CFirmaSettings;
class CMedarbejderData;
class CMedarbejdereExtraData;
class CPostnrTabel;
class CSettingsStore;

/// A reg. number (digits 4) or account number (10) as the payment files need it: padded
/// with '0' on the left, or refused with the message, not cut, when too long or holding
/// anything but digits (outer blanks aside); stored is then left as it was.
bool PadBankNumber(const std::string& typed, std::size_t digits, const char* message,
                   std::string& stored);

/// The contents and states of the master-data page's controls.
struct StamdataFelter
{
    std::string cprNr;
    /// The choices of the department and staff group lists, the first "none".
    std::vector<std::string> afdelinger, persgrupper;
    int afdeling = 0;
    bool afdelingEnabled = false;
    int persgrp = 0;
    bool persgrpEnabled = false;
    std::string navn, adresse1, adresse2, postnr, by;
    int afloenPeriode = 0;
    int afloenForm = 0;
    /// Position in the country list, -1 for none.
    int land = -1;
    int koen = 0;
    bool koenEnabled = false;
    std::string tin;
    bool tinShown = false;
    std::string foedsel;
    std::string medarbnr, stilling, tlf, mailadr;
    int mailFormat = 0;
    /// 0-2 the CPR-number rules, 3 a password of the user's own choice.
    int kodeordValg = 0;
    /// A newly typed own password; a stored one is never shown back.
    std::string egetKodeord;
    /// An own password is stored for the employee.
    bool harEgetKodeord = false;
    bool kodeordShown = false;
    bool brugSidsteDato = false;
    int indkomsttype = 0;
    int forudBagud = 0;
    std::vector<std::string> ordninger;
    int ordning = 0;
    bool visFerieregnskab = false;
    platform::CDateTime ansatdato, ophoerdato;
    /// The date field holds text that is not a date: the stored date stays.
    bool ansatdatoUlaeselig = false, ophoerdatoUlaeselig = false;
    std::string regNr, kontoNr;
    int storeBededag = 0;
    bool storeBededagShown = false;
    bool fratraedelseEnabled = false;
    bool editable = false;
};

/// The rules of the master-data page: what a period shows, how the controls go back into
/// the period, the post-code lookup and the switch of the tax-card deductions.
class CStamdataRegler
{
public:
    static constexpr int kEgetKodeord = 3;

    explicit CStamdataRegler(const DataArkKontekst& kontekst);
    ~CStamdataRegler();

    /// The company's departments and staff groups (null: none).
    void SetFirma(const CFirmaSettings* firma);
    /// The store of the program's settings: each load first takes in the departments and
    /// staff groups other workstations stored since (none: the settings as they are).
    void SetLager(CSettingsStore* lager) { m_lager = lager; }
    std::vector<std::string> GetAfdelingListe() const;
    std::vector<std::string> GetPersgrpListe() const;

    /// The period's fields. The lists hold the company's departments and staff groups as
    /// stored now; a number the settings do not know is listed as "Afdeling 7"
    /// ("Personalegruppe 7"), so that it is kept unless the user chooses another.
    StamdataFelter Load(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                        bool editable);
    /// Copies the controls back; the lists' choices are the numbers the last load listed. A registration or account number longer than the bank
    /// allows is refused with a message and the period keeps its number: false then.
    bool Save(const StamdataFelter& felter, CMedarbejderData& record,
              CMedarbejdereExtraData& extra);

    /// The town of a typed post code; none for an unknown code.
    std::optional<std::string> LookupBy(const std::string& postnrTekst);
    /// TIN is asked for employees of another country than Denmark.
    bool ShowTin(int landIndex) const;
    std::string LandKode(int landIndex) const;
    /// The holiday-pay scheme code of the last load.
    const std::string& GetLoadedOrdning() const { return m_loadedOrdning; }

    /// The deduction counts (month, 14 days, week, day) a pay period choice asks the tax-
    /// card page for, and the notice about it; none for "Løsarbejder".
    static std::optional<std::array<int, 4>> FradragAntal(int afloenPeriode);
    static std::string FradragBesked(int afloenPeriode);

    static const std::vector<std::string>& AfloenPerioder();
    static const std::vector<std::string>& AfloenFormer();
    static const std::vector<std::string>& Indkomsttyper();
    static const std::vector<std::string>& ForudBagud();
    static const std::vector<std::string>& MailFormater();
    static const std::vector<std::string>& Kodeord();
    static const std::vector<std::string>& Koen();
    static const std::vector<std::string>& StoreBededag();

private:
    DataArkKontekst m_kontekst;
    const CFirmaSettings* m_firma = nullptr;
    CSettingsStore* m_lager = nullptr;
    /// The numbers of the lists' choices at the last load, -1 for "none".
    std::vector<int> m_afdelingNumre, m_persgrpNumre;
    CFeriefondListe m_fonde;
    std::unique_ptr<CPostnrTabel> m_postnr;
    bool m_postnrOpen = false;
    std::string m_loadedOrdning;
    std::string m_loadedKodeord;
};
