#pragma once

#include "holiday/CEFeriekortFil.h"

#include <string>
#include <vector>

class CLoenDatabase;

/// Writes a file of holiday cards ("Udstedelse af eFeriekort"): one line of XML in UTF-8
/// with a byte-order mark, one "Loenmodtager" per entry. The rest and annual files differ
/// only in the card year and in what the card says was paid out and is left.
class CEFeriekortKortXml
{
public:
    CEFeriekortKortXml(CLoenDatabase* database, EFeriekortKilder kilder, std::string filnavn,
                       const std::vector<CEFeriekortLoenmodtager>& liste, std::string seNr,
                       std::string fhKode, bool femDage);
    virtual ~CEFeriekortKortXml() = default;

    /// False (after the message) when the file could not be written; no file is then left.
    bool Write();
    /// The document as written (without the byte-order mark).
    std::string Document();

protected:
    struct Udbetalt
    {
        double dage = 0.0, beloeb = 0.0;
    };
    /// The card's accrual year.
    virtual int KortAar(const CEFeriekortLoenmodtager& l) const = 0;
    /// Paid out of the year in the period.
    virtual Udbetalt Nedskrevet(const CEFeriekortLoenmodtager& l) const = 0;
    /// What is left of the year.
    virtual Udbetalt Rest(const CEFeriekortLoenmodtager& l) const = 0;
    /// False when the card is left out of the file.
    virtual bool Skrives(const CEFeriekortLoenmodtager&) const { return true; }

private:
    void WriteLoenmodtager(std::string& out, const CEFeriekortLoenmodtager& l,
                           const std::string& firmaAdresse);

    CLoenDatabase* m_database;
    EFeriekortKilder m_kilder;
    std::string m_filnavn;
    const std::vector<CEFeriekortLoenmodtager>& m_liste;
    std::string m_seNr;
    std::string m_fhKode;
    bool m_femDage;
};

/// The rest cards of a period: one per employee and year whose holiday pay was written
/// down; a card of a year before 1990 is left out.
class CEFeriekortRestXml : public CEFeriekortKortXml
{
public:
    using CEFeriekortKortXml::CEFeriekortKortXml;

protected:
    int KortAar(const CEFeriekortLoenmodtager& l) const override;
    Udbetalt Nedskrevet(const CEFeriekortLoenmodtager& l) const override;
    Udbetalt Rest(const CEFeriekortLoenmodtager& l) const override;
    bool Skrives(const CEFeriekortLoenmodtager& l) const override;
};

/// The annual cards of one accrual year: nothing paid out, the card's days and net holiday
/// pay left.
class CEFeriekortAarsXml : public CEFeriekortKortXml
{
public:
    CEFeriekortAarsXml(CLoenDatabase* database, EFeriekortKilder kilder, std::string filnavn,
                       const std::vector<CEFeriekortLoenmodtager>& liste, std::string seNr,
                       int aar, std::string fhKode, bool femDage);

protected:
    int KortAar(const CEFeriekortLoenmodtager&) const override { return m_aar; }
    Udbetalt Nedskrevet(const CEFeriekortLoenmodtager&) const override { return {}; }
    Udbetalt Rest(const CEFeriekortLoenmodtager& l) const override;

private:
    int m_aar;
};
