// The payment screens' races: each store lays the user's change over the rows as they stand
// under the write lock (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"
#include "companies/Omnummerering.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CSettings.h"
#include "payments/CBankOverfoersel.h"
#include "payments/CPensionListe.h"
#include "payments/CSatsRedigering.h"
#include "payments/CSatserTabel.h"

#include <gtest/gtest.h>

#include <memory>

using aendringer::CToStationer;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";

CFirmaData Firma(CLoenDatabase& db)
{
    CFirmaData firma;
    EXPECT_TRUE(CVirksomhedsdataTabel(&db).ReadBySeNr(kSe, &firma));
    return firma;
}

/// The rate sets as the register of a workstation holds them, which the dialog edits.
void FirmaMedBank(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Koer(to.A(),
                     "update Virksomhedsdata set bank = 'Banken', regnr = '1111', konto = "
                     "'0000111111', underskrift = 'Jens', hts_kundenr = '111', hts_ovkode = '42'");
}

// An employee of the company with a pension amount to export in January 2026.
void AnsatMedPension(CToStationer& to, const std::string& seNr)
{
    aendringer::Ansat(to, seNr, kCpr);
    CMedarbejdereTabel tabel(&to.A());
    CMedarbejderData m;
    ASSERT_TRUE(tabel.ReadCurrent(seNr, kCpr, m));
    m.pens = 1000;
    m.pens_indberet_format = 1;
    ASSERT_TRUE(tabel.Save(m, false));
}

// The pension export of January 2026 to PensionDanmark, as the list runs it.
bool EksporterPension(CToStationer& to, const std::string& seNr, CPensionListe::IDialoger& svar)
{
    CPensionListe liste(&to.A(), seNr, nullptr);
    liste.udvaelgelse.kind = CUdvaelgelse::kMaaned;
    liste.udvaelgelse.month = 1;
    liste.udvaelgelse.year = 2026;
    liste.udvaelgelse.dateColumn = CUdvaelgelse::kSlutdato;
    return liste.Eksporter(0, svar, platform::CDateTime(2026, 2, 2));
}

// The bank tab's store of a new account, as the tab read the company.
std::function<bool()> NyKonto(CToStationer& to, const std::string& seNr)
{
    CFirmaData laest;
    VistFirma vistFirma;
    EXPECT_TRUE(CVirksomhedsdataTabel(&to.A()).ReadBySeNr(seNr, &laest, &vistFirma));
    const BankValg vist = BankValgAf(laest);
    BankValg valg = vist;
    valg.konto = "0000333333";
    return [&to, vistFirma, laest, vist, valg]() mutable {
        CFirmaData firma;
        return GemBankValg(&to.A(), vistFirma, laest, vist, valg, firma) == BankGemning::Gemt;
    };
}

// Dialog 157 answered with a new agreement code, and the other workstation's change made
// while it is open (set by the race's imens: the failure runs have none).
class CSvar : public CPensionListe::IDialoger
{
public:
    explicit CSvar(std::filesystem::path fil) : m_fil(std::move(fil)) {}
    bool Eksport(int, std::string&, std::string& ovkode) override
    {
        if (imens)
            imens();
        ovkode = "43";
        return true;
    }
    std::optional<std::filesystem::path> Fil(const std::string&) override { return m_fil; }

    std::function<void()> imens;

private:
    std::filesystem::path m_fil;
};
std::shared_ptr<CSvar> g_svar;

// The export reads the company when it starts and its dialog shows the customer number and
// agreement code read then: a value stored elsewhere before that is what the user answers
// over, not a race. A change while the dialog is open is the race registered below.
constexpr const char* kDialogenViser =
    "no race: the export's dialog shows the values stored when the export starts";

const bool registreret[] = {
    aendringer::Registrer({
        "payments/CPensionListe.cpp CPensionListe::Eksporter",
        "changes the customer number and agreement code while the export dialog is open",
        [](CToStationer& to) {
            FirmaMedBank(to);
            AnsatMedPension(to, kSe);
        },
        [](CToStationer& to) {
            g_svar = std::make_shared<CSvar>(to.Mappe() / "pension.csv");
            return [&to, svar = g_svar] { return EksporterPension(to, kSe, *svar); };
        },
        [](CToStationer& to) {
            g_svar->imens = [&to] {
                aendringer::Koer(to.B(), "update Virksomhedsdata set hts_ovkode = '77'");
            };
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Firma(to.A()).hts_ovkode, "77");
            EXPECT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "HTS-kundenummer og "
                                                                "overførselskode er ændret"));
            EXPECT_FALSE(std::filesystem::exists(to.Mappe() / "pension.csv"));
        },
        false,
        {{aendringer::Traek::SammeFelt, "Virksomhedsdata", kDialogenViser}},
    }),
    aendringer::Registrer({
        "payments/CBankOverfoersel.cpp GemBankValg",
        "changes the signature",
        FirmaMedBank,
        // The tab's store: its changed account laid over the row as it stands now.
        [](CToStationer& to) { return NyKonto(to, kSe); },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Virksomhedsdata set underskrift = 'Hanne'");
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            const CFirmaData firma = Firma(to.A());
            EXPECT_EQ(firma.konto, "0000333333");
            EXPECT_EQ(firma.underskrift, "Hanne");
            EXPECT_EQ(firma.regnr, "1111");
        },
    }),
    aendringer::Registrer({
        "payments/CBankOverfoersel.cpp GemBankValg",
        "exchanges the SE numbers of Bageren, shown, and Slagteren",
        omnummerering::ToFirmaer,
        [](CToStationer& to) { return NyKonto(to, omnummerering::kBageren); },
        omnummerering::Byt,
        [](CToStationer& to, bool gjort) {
            // The account typed for Bageren is not stored on Slagteren, now under Bageren's
            // old number; the tab is told the company it shows is gone (CBankView).
            EXPECT_FALSE(gjort);
            for (const char* navn : {"Bageren", "Slagteren"})
                EXPECT_EQ(omnummerering::Felt(to.A(), navn, "konto"), "") << navn;
        },
    }),
    aendringer::Registrer({
        "payments/CPensionListe.cpp CPensionListe::Eksporter",
        "exchanges the SE numbers of Bageren, shown, and Slagteren while the export dialog is "
        "open",
        [](CToStationer& to) {
            omnummerering::ToFirmaer(to);
            AnsatMedPension(to, omnummerering::kBageren);
        },
        [](CToStationer& to) {
            g_svar = std::make_shared<CSvar>(to.Mappe() / "pension.csv");
            return [&to, svar = g_svar] {
                return EksporterPension(to, omnummerering::kBageren, *svar);
            };
        },
        [](CToStationer& to) { g_svar->imens = [&to] { omnummerering::Byt(to); }; },
        [](CToStationer& to, bool gjort) {
            // The code typed for Bageren is not stored on Slagteren, and no file is made.
            EXPECT_FALSE(gjort);
            for (const char* navn : {"Bageren", "Slagteren"})
                EXPECT_EQ(omnummerering::Felt(to.A(), navn, "hts_ovkode"), "") << navn;
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "SE-nummeret også kan være "
                                                                "ændret"))
                << to.Beskeder().Alle();
            EXPECT_FALSE(std::filesystem::exists(to.Mappe() / "pension.csv"));
        },
        false,
        {{aendringer::Traek::SammeFelt, "Virksomhedsdata", kDialogenViser}},
    }),
    aendringer::Registrer({
        "payments/CSatserTabel.cpp GemSatser",
        "adds a DA-Barsel rate set while the ATP rates dialog is open",
        [](CToStationer&) {},
        [](CToStationer& to) {
            // The dialog reads the sets as it opens.
            auto blik = std::make_shared<platform::db::Stand>(
                LaesSatser(&to.A(), to.Indstillinger()));
            auto r = std::make_shared<CSatsRedigering>(to.Indstillinger().satsRegister, true);
            (*r->Ny(kSatsAtpA))[0] = 123.0;
            return [&to, r, blik] {
                return GemSatser(&to.A(), to.Indstillinger(), r->Vist(), *blik, r->Resultat())
                       == SatsGemning::Gemt;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(
                to.B(), "insert into Satser (ordning, fra, kendt_til, kilde, sats0, sats1, "
                        "sats2, sats3, sats4, sats5, sats6, sats7, sats8, sats9, sats10, "
                        "sats11, sats12) select ordning, fra + 3653, 2040, 'Anden', sats0, "
                        "sats1, sats2, sats3, sats4, sats5, sats6, sats7, sats8, sats9, "
                        "sats10, sats11, sats12 from Satser where ordning = 4 order by fra "
                        "desc limit 1");
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Satser where kilde = "
                                                 "'Anden' and kendt_til = 2040"),
                      "1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Satser where ordning = 0 "
                                                 "and sats0 = 123"),
                      "1");
            // The register holds every set as stored, the other workstation's among them.
            EXPECT_EQ(to.Indstillinger().satsRegister.KendtTil(false), 2040);
        },
    }),
    aendringer::Registrer({
        "payments/CSatserTabel.cpp GemSatser",
        "adds the ATP rate sets of the same new year first",
        [](CToStationer&) {},
        [](CToStationer& to) {
            // "Ny" in the dialog proposes a set of every ATP class from 1 January 2040.
            auto blik = std::make_shared<platform::db::Stand>(
                LaesSatser(&to.A(), to.Indstillinger()));
            auto r = std::make_shared<CSatsRedigering>(to.Indstillinger().satsRegister, true,
                                                       2040);
            (*r->Ny(kSatsAtpA))[0] = 123.0;
            return [&to, r, blik] {
                return GemSatser(&to.A(), to.Indstillinger(), r->Vist(), *blik, r->Resultat())
                       == SatsGemning::Gemt;
            };
        },
        [](CToStationer& to) {
            // The other workstation's dialog, stored first: the same schemes and date.
            CSettings indstillinger;
            platform::db::Stand blik = LaesSatser(&to.B(), indstillinger);
            CSatsRedigering r(indstillinger.satsRegister, true, 2040);
            (*r.Ny(kSatsAtpA))[0] = 456.0;
            EXPECT_EQ(GemSatser(&to.B(), indstillinger, r.Vist(), blik, r.Resultat()),
                      SatsGemning::Gemt);
        },
        [](CToStationer& to, bool gjort) {
            // Refused and told, not stored beside the other's: one set a scheme and date.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "ændret fra en anden "
                                                                "arbejdsstation"))
                << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Satser where ordning = 0 "
                                                 "and kendt_til = 2040"),
                      "1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select sats0 from Satser where ordning = 0 "
                                                 "and kendt_til = 2040"),
                      "456");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Satser where kendt_til "
                                                 "= 2040"),
                      "4");
            // The register holds the sets as stored.
            EXPECT_EQ(to.Indstillinger().satsRegister.KendtTil(true), 2040);
        },
    }),
};

} // namespace
