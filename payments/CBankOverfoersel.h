#pragma once

#include "companies/CVirksomhedsdataTabel.h"
#include "payments/BankFiler.h"
#include "payments/Betalingsdatoer.h"
#include "payments/CBankLinje.h"
#include "payments/CBankdage.h"

#include <optional>
#include <string>
#include <vector>

class CFirmaData;
class CLoenDatabase;
class CMedarbejderData;
struct VistFirma;

/// The transfer lines of some pay rows: what may be paid, what was left out, and why a
/// transfer cannot be made at all.
struct BankIndsamling
{
    std::vector<CBankLinje> linjer;
    /// Amounts of 0 or less that would have become lines: "navn: beløb".
    std::vector<std::string> udeladt;
    /// Pension amounts left out because their account is none: "navn: beløb".
    std::vector<std::string> udenKonto;
    /// A registration or account number that cannot be right; empty when none.
    std::string fejl;
    /// The employees left out because their rows could not be read, with the cause, as
    /// CBankOverfoersel::LaesRaekker tells them; empty when none.
    std::string ikkeLaest;

    /// The warning that lists the left-out amounts; empty when none.
    std::string Advarsel() const;
};

/// What a transfer does with one amount it pays or tells, the same in the bank letter, the
/// bank files and the Nets delivery.
enum class Overfoersel
{
    /// 0,00: nothing to pay or tell.
    Intet,
    /// Below 0,00: no record carries a sign, so it is left out and named.
    Negativ,
    /// To no account: left out and named, never paid to account 0000000000.
    UdenKonto,
    Betales
};

/// True when the account holds a digit 1-9: one that is empty, blank or all zeros is none.
bool HarKonto(const std::string& konto);
/// An amount paid or told, by its value in whole øre as amounts are rounded: Intet, Negativ
/// or Betales.
Overfoersel VurderBeloeb(double beloeb);
/// A pension amount paid to an account: VurderBeloeb, then UdenKonto when the account is
/// none.
Overfoersel VurderPension(double beloeb, const std::string& konto);
/// One entry of a list of left-out amounts: "navn: beløb".
std::string UdeladtPost(const std::string& navn, double beloeb);
/// The heading of the amounts a payment leaves out as 0 or below.
inline constexpr const char* kUdeladtOverskrift =
    "Følgende beløb er 0 eller negative og kommer ikke med i overførslen:";
/// The warning that names the amounts a transfer leaves out: those of udeladt under the
/// heading given, then the pensions to no account; "" when none.
std::string UdeladtAdvarsel(const std::string& overskrift,
                            const std::vector<std::string>& udeladt,
                            const std::vector<std::string>& udenKonto);

/// The pay rows' transfer lines in row order: net pay when `udbetaling` is above 0 and the
/// account is one (HarKonto), then the capital, pension and labour-market pension amounts
/// as VurderPension judges them: a negative one is listed in `udeladt`, one to no account
/// in `udenKonto`. A line whose account fails KontoErGyldig puts its employee in the list
/// of `fejl`. Pension lines only with medPension.
BankIndsamling SamlBankLinjer(const std::vector<CMedarbejderData>& raekker,
                              const CBankdage& bankdage, bool medPension);

/// The lines' transfers as the bank files date them, for GodkendPasseredeDatoer.
std::vector<DateretBetaling> DateredeBetalinger(const std::vector<CBankLinje>& linjer);

/// "" when the debit account can be used, else the message (not digits only, or more than
/// 4 or 10 of them).
std::string KontrolKonto(const std::string& regNr, const std::string& konto,
                         const std::string& hvis);
/// True when a receiving account can go into a transfer file: outer blanks aside, the
/// reg.nr. is 1-4 digits and the account at most 10 digits, nothing else.
bool KontoErGyldig(const std::string& regNr, const std::string& konto);
/// One entry of KontoFejl's list: the name and both numbers as stored.
std::string KontoLinje(const std::string& navn, const std::string& regNr,
                       const std::string& konto);
/// The refusal that lists the entries whose account cannot be used; "" when none.
std::string KontoFejl(const std::vector<std::string>& medarbejdere);

/// The screen's choices that are stored in the company record.
struct BankValg
{
    std::string regnr;
    std::string konto;
    std::string underskrift;
    bool medPension = false;
    bankfiler::Format format = bankfiler::Format::Brev;
    bool ansi = true;

    bool operator==(const BankValg&) const = default;
};

/// The choices a company record gives the screen (padded and cut as stored).
BankValg BankValgAf(const CFirmaData& firma);

/// The bank tab's changes set on rettet, the company row as the tab read it: the choices
/// of valg that differ from vist, the choices as the tab showed them (reg.nr. and account
/// padded, signature cut to 70 characters).
void RetBankValg(const BankValg& vist, const BankValg& valg, CFirmaData& rettet);

/// What the bank tab's store came to.
using BankGemning = FirmaGemning;

/// The bank tab's store: the choices of valg that differ from vist, the choices as the tab
/// showed them from the company row it read (vistFirma, laest), laid over the row as it now
/// stands by the one merge (CVirksomhedsdataTabel::GemRettet): what another workstation
/// stored in the others is kept; the reg.nr. and the account are one value with the bank's
/// name and address, refused and told when another workstation changed any of them too. A
/// company gone or renumbered meanwhile is told (Borte). firma gets the row as it now stands
/// and vistFirma the look it was read under (Gemt and Afvist).
[[nodiscard]] BankGemning GemBankValg(CLoenDatabase* db, VistFirma& vistFirma,
                                      const CFirmaData& laest, const BankValg& vist,
                                      const BankValg& valg, CFirmaData& firma);

/// The pay-transfer view's data: disposition dates and pay rows of one company.
class CBankOverfoersel
{
public:
    explicit CBankOverfoersel(CLoenDatabase* db) : m_db(db) {}

    struct Dato
    {
        platform::CDateTime dato;
        /// The date's pension amounts add up to more than 0.
        bool harPension = false;
    };
    /// The company's disposition dates, newest first; nullopt when the rows cannot be read.
    std::optional<std::vector<Dato>> LaesDatoer(const std::string& seNr);
    /// The pay rows of the company with one of the dates, by disposition date, with their
    /// period, cpr_nr, se_nr, nyeste and what SamlBankLinjer uses of them (a current row
    /// whole); nullopt when they cannot all be read. A current row recalculated without
    /// what could not be read is left out, and ikkeMed names those employees, and the
    /// cause once (empty when none); without ikkeMed such a row gives nullopt too. With
    /// nullopt, ikkeMed gives the cause.
    std::optional<std::vector<CMedarbejderData>> LaesRaekker(const std::string& seNr,
                                              const std::vector<platform::CDateTime>& datoer,
                                              std::string* ikkeMed = nullptr);
    /// The columns LaesRaekker reads of a closed row (besides cpr_nr, se_nr and nyeste).
    static const std::vector<std::string>& Kolonner();

    /// What a transfer is asked for: the company, the marked dates, the account to pay from
    /// and whether the pension amounts go with it.
    struct Anmodning
    {
        std::string seNr;
        std::vector<platform::CDateTime> datoer;
        std::string regNr;
        std::string konto;
        bool medPension = false;
        /// The company row the screen read: the rows are read only while it is still the
        /// company under seNr (nothing made, told, when it is gone or renumbered).
        std::optional<VistFirma> firma = std::nullopt;
    };
    /// The lines to pay for anmodning, after the checks a letter or a file needs, each told
    /// once: the account to pay from, the rows read (those left out named in ud.ikkeLaest),
    /// something to pay on the dates (ikkeDannet says what was then not made: kIngenFil or
    /// kIntetBrev), the receiving accounts; the amounts of 0 or less that are left out are
    /// told as a warning. False when nothing may be made.
    [[nodiscard]] bool Saml(const Anmodning& anmodning, const CBankdage& bankdage,
                            const std::string& ikkeDannet, BankIndsamling& ud);
    /// What the letter run says it did not make when nothing is to be paid.
    static constexpr const char* kIntetBrev = "Der er ikke dannet noget brev.";

private:
    CLoenDatabase* m_db;
};

/// Writes the files of a format for the chosen path, whole or not at all (with field
/// definitions: both files or neither). The lines are those to pay. False on any failure,
/// and for the letter, which has no file; a number the format has no room for writes
/// nothing and puts why in afvist.
bool SkrivBankFil(bankfiler::Format format, const std::vector<CBankLinje>& linjer,
                  const bankfiler::Afsender& afsender, const std::filesystem::path& path,
                  std::string* afvist = nullptr);

/// What to tell when SkrivBankFil failed: the format's own text, and the cause when one is
/// found (a full disk, a folder that may not be written).
std::string BankFilFejl(bankfiler::Format format, const std::filesystem::path& path);
