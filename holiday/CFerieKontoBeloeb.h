#pragma once

#include "companies/CFirmaData.h"
#include "data/CBeloebFormat.h"
#include "data/CTabel.h"

#include "platform/DateTime.h"

#include <memory>
#include <string>

class CFerienedskrivTabel;
class CFerieregnskabTabel;
class CLoenDatabase;
class CMedarbejdereExtraTabel;
class CMedarbejdereTabel;
class CUdskrift;

/// The company's payment line and mail/info text as the form's fields hold them.
struct CFerieKontoTekster
{
    std::string betalingslinje;
    std::string mailInfo;

    bool operator==(const CFerieKontoTekster&) const = default;
};

/// The amounts a company pays to FerieKonto for one month and their deadlines: the net
/// holiday pay of the periods ending by the 15th, the balance of resigning salaried staff,
/// their total, and the net holiday pay of the periods ending after the 15th.
class CFerieKontoBeloeb
{
public:
    CFerieKontoBeloeb(CLoenDatabase* database, std::string seNr);
    ~CFerieKontoBeloeb();

    /// Today's month, or the month before until the 15th.
    void ChooseStartMonth(const platform::CDateTime& today);
    void PrevMonth();
    void NextMonth();
    int GetAar() const { return m_aar; }
    int GetMaaned() const { return m_maaned; }

    /// Computes the deadlines and amounts of the chosen month.
    void Recalculate();
    std::string MaanedTekst() const;
    const std::string& Frist1() const { return m_frist1; }
    const std::string& Frist2() const { return m_frist2; }
    double Til15() const { return m_til15; }
    double Efter15() const { return m_efter15; }
    double Fratraadt() const { return m_fratraadt; }
    double IAlt() const { return m_iAlt; }

    /// Reads the company's payment line and mail/info text into felter, for the form to show
    /// them; false when the company could not be read (felter as they were). The row read is
    /// the one the texts are stored to, and the look it was read under the one its stores
    /// run under.
    [[nodiscard]] bool LaesTekster(CFerieKontoTekster& felter);
    /// Stores each text of felter whose trimmed text differs from the one last shown, in one
    /// store: what another workstation stored meanwhile is kept unless the user changed that
    /// text, and a text both changed is refused and told (CVirksomhedsdataTabel::GemRettet).
    /// Stored, felter shows the row as stored: the texts stored, trimmed, and every text the
    /// user left as shown as it stands now (another workstation's included). Refused, the
    /// texts the user changed keep the typing (the next store writes them: the user's choice
    /// over what was told) and the others show the row as it stands. Borte when the company
    /// row LaesTekster read is gone or carries another SE number now, Fejlet when refused or
    /// not stored; each told.
    [[nodiscard]] Raekkeudfald SaveCompanyText(CFerieKontoTekster& felter);
    /// The sheet as last computed.
    void Draw(CUdskrift& writer, int& page, int toOutput);

private:
    CLoenDatabase* m_database;
    std::string m_seNr;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    std::unique_ptr<CMedarbejdereTabel> m_saldoMedarbejdere;
    std::unique_ptr<CMedarbejdereExtraTabel> m_extra;
    std::unique_ptr<CFerieregnskabTabel> m_regnskab;
    std::unique_ptr<CFerienedskrivTabel> m_nedskriv;
    CBeloebFormat m_format;
    int m_aar = 0;
    int m_maaned = 1;
    std::string m_frist1;
    std::string m_frist2;
    double m_til15 = 0.0;
    double m_efter15 = 0.0;
    double m_fratraadt = 0.0;
    double m_iAlt = 0.0;
    /// The texts as the form last showed them from the company row: a text differing from
    /// its shown one is the user's change.
    CFerieKontoTekster m_vist;
    /// The company row LaesTekster read.
    VistFirma m_vistFirma;
    /// The company row as LaesTekster read it, or as a store last found it.
    CFirmaData m_laestFirma;
};
