#pragma once

#include "platform/DateTime.h"

#include <string>
#include <vector>

class CLoenDatabase;
class CUdskrift;

/// One entry of a marked-days list: an employee and one date (employment or birth).
struct CMaerkeRaekke
{
    std::string cprNr;
    std::string navn;
    platform::CDateTime dato;
};

/// The four lists of the marked-days view.
enum class MaerkeListe
{
    Anciennitet,
    Jubilaeer,
    Foedselsdage,
    RundeFoedselsdage
};

/// The marked days of a company's current employees (not stopped): seniority, jubilees
/// (every fifth year of employment), birthdays and round birthdays of this year.
class CMaerkedage
{
public:
    CMaerkedage(CLoenDatabase* database, const std::string& seNr);

    /// Reads the entries the list needs. False when they could not be read (the table's
    /// message has been shown); nothing is to be printed then.
    bool Laes(MaerkeListe liste);
    const std::vector<CMaerkeRaekke>& Raekker() const { return m_raekker; }

    /// The list's lines after the heading, for the year: tab-separated fields.
    std::vector<std::string> Linjer(MaerkeListe liste, int aar) const;
    /// Draws the list (page -1: measuring only).
    void Skriv(CUdskrift& u, int& page, int toOutput, MaerkeListe liste,
               const platform::CDateTime& idag) const;

private:
    CLoenDatabase* m_database;
    std::string m_seNr;
    std::vector<CMaerkeRaekke> m_raekker;
};
