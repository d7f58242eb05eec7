#pragma once

#include "data/CSettingsObject.h"

#include <string>

/// One department of a company.
class CAfdSettings : public CSettingsObject
{
public:
    static constexpr const char* kClassName = "CAfdSettings";
    CAfdSettings() = default;
    CAfdSettings(int nr, std::string name) : id(nr), navn(std::move(name)) {}
    void Serialize(platform::CArchive& ar) override;

    int id = 0;
    std::string navn;
};

/// One staff group of a company.
class CPersGrpSettings : public CSettingsObject
{
public:
    static constexpr const char* kClassName = "CPersGrpSettings";
    CPersGrpSettings() = default;
    CPersGrpSettings(int nr, std::string name) : id(nr), navn(std::move(name)) {}
    void Serialize(platform::CArchive& ar) override;

    int id = 0;
    std::string navn;
};

/// One bookkeeping account mapping: the account of a voucher line, optionally per
/// department.
class CBogfSettings : public CSettingsObject
{
public:
    static constexpr const char* kClassName = "CBogfSettings";
    CBogfSettings() = default;
    CBogfSettings(int type, std::string name, std::string feltNavn, std::string knt,
                  int afdId);
    void Serialize(platform::CArchive& ar) override;

    int iType = 0;
    std::string sNavn;
    std::string sFeltNavn;
    std::string sKnt;
    /// Department number; -1 when tied to no department.
    int iAfdID = -1;
};

/// The settings of one company: departments, staff groups, account mappings and its own
/// print settings.
class CFirmaSettings : public CSettingsObject
{
public:
    static constexpr const char* kClassName = "CFirmaSettings";
    CFirmaSettings();
    explicit CFirmaSettings(std::string seNr);

    /// The scalar defaults; the picture file is left as it is.
    void SetDefaults();
    void ClearLists();
    /// Name of the first department with the number, else "".
    std::string GetAfdelingNavn(int id) const;
    /// Position of the department in afdelinger, else -1.
    int FindAfdeling(int id) const;
    std::string GetPersonalegruppeNavn(int id) const;
    int FindPersonalegruppe(int id) const;
    void Serialize(platform::CArchive& ar) override;

    std::string sSeNr;
    CSettingsListe<CAfdSettings> afdelinger;
    CSettingsListe<CBogfSettings> bogfkntnumre;
    CSettingsListe<CBogfSettings> bogfafdkntnumre;
    int iReserveret = -1;
    int iBrevhoved = 0;
    std::string sBilledfil;
    int iBilledX = 0;
    int iBilledY = 0;
    int iBilledBredde = 0;
    bool bFjernBillede = true;
    CSettingsListe<CPersGrpSettings> persgrupper;
};
