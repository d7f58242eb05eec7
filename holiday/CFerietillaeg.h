#pragma once

#include "data/CBeloebFormat.h"

#include "platform/DateTime.h"

#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejdereTabel;
class CTillaegFradragTabel;

/// One entry of the supplement dialog's list: the addition or deduction lines before tax
/// of one text (letter case ignored), summed over the pay range.
struct FerietillaegPost
{
    std::string text;
    double beloeb = 0.0;
    bool tillaeg = false;
    bool inkluderet = true;
};

/// The rules of the dialog "Beregning af ferietillæg": the pay an employee earned in a
/// range of months (holiday supplement) or in one accrual year (holiday allowance at
/// resignation), adjusted by the user, and the amount at a percentage. Nothing is stored.
class CFerietillaeg
{
public:
    /// tillaegMode: supplement for the months fra to til; otherwise allowance by year.
    CFerietillaeg(CLoenDatabase* database, bool tillaegMode, std::string seNr,
                  std::string cprNr, int fraAar = 0, int fraMd = 0, int tilAar = 0,
                  int tilMd = 0);
    ~CFerietillaeg();

    /// Reads the employee (name, own holiday percentage) and loads the current year.
    void Init();
    bool IsTillaegMode() const { return m_tillaegMode; }
    /// "Ferietillæg for Navn" or "Feriegodtgørelse for Navn".
    const std::string& GetCaption() const { return m_caption; }
    /// "Periode: 11.2020 - 02.2021" in supplement mode.
    std::string PeriodeTekst() const;

    /// Loads the pay and lines of a year (allowance) or of the month range (supplement)
    /// and clears the holiday-pay and adjustment fields.
    void LoadAar(int aar);
    int GetAar() const { return m_aar; }
    const std::vector<FerietillaegPost>& Poster() const { return m_poster; }
    void SetInkluderet(std::size_t i, bool inkluderet);
    /// The range's pay without its additions and deductions before tax.
    double PeriodensLoen() const { return m_periodensLoen; }
    /// Computes grundlag and tillaeg from the fields.
    void Recalculate();
    /// Adds the pay during the holiday typed as dates to loenUnderFerie. 0 done; 1 or 2
    /// when the from or the to date is no date (after the message).
    int TilfoejFerie(const std::string& fra, const std::string& til);
    void TilfoejFerie(const platform::CDateTime& fra, const platform::CDateTime& til);
    /// The results: base, percentage (1 means 1 %) and year. False (after the message)
    /// when the allowance year is not open at the employee's latest pay row, or the
    /// employee could not be read.
    bool Overfoer(double& base, double& procent, int& aar);

    // The dialog's fields as texts; procentValg 0 "1 %", 1 "1,5 %", 2 "anden %".
    std::string loenUnderFerie = "0,00";
    std::string regulering = "0,00";
    std::string andenProcent;
    int procentValg = 0;
    std::string grundlag;
    std::string tillaeg;
    std::string ferieFra;
    std::string ferieTil;

private:
    void LoadPay(const std::string& first, const std::string& last);
    double Rate() const;

    CLoenDatabase* m_database;
    bool m_tillaegMode;
    std::string m_seNr;
    std::string m_cprNr;
    int m_fraAar, m_fraMd, m_tilAar, m_tilMd;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    std::unique_ptr<CTillaegFradragTabel> m_tillaeg;
    CBeloebFormat m_format;
    std::string m_caption;
    /// False when the employee could not be read at Init: nothing is transferred.
    bool m_medarbejderLaest = true;
    int m_aar = 0;
    platform::CDateTime m_first;
    platform::CDateTime m_last;
    double m_periodensLoen = 0.0;
    std::vector<FerietillaegPost> m_poster;
};

/// The month range of dialog "Periode for ferietillæg": true when it may close; otherwise
/// the error has been shown ("Fejl").
bool CheckFerietillaegPeriode(int fraAar, int fraMd, int tilAar, int tilMd);
