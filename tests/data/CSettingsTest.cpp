/*
 * Runs the settings through their binary archive in both directions and through the store that
 * keeps them in settings.dat. OldStream builds the bytes of versions 1 to 12 by hand, LoadFrom
 * feeds them to Serialize, and Store turns an object back into bytes so that two whole objects can
 * be compared at once. The tests pin down which items each version holds, what fills the absent
 * ones, and when outdated rates move to the fields for previous rates (those ending in _gl). The
 * store tests add missing, damaged and unwritable files; there an expected message or answer must
 * be set up before the call that shows it.
 */
#include "common/TestSupport.h"

#include "data/CSettings.h"
#include "data/FeltArt.h"
#include "data/CSettingsStore.h"
#include "platform/FileIo.h"

#include <limits>

using platform::CArchive;
using platform::CDateTime;

namespace
{

// An archive made without bytes makes Serialize write, one made from bytes makes it read. One
// method serves both directions, which is why the settings are not const here.
std::string Store(CSettings& s)
{
    CArchive ar;
    s.Serialize(ar);
    return ar.Bytes();
}

// An archive error passes through to the caller, and the object then keeps what was read before
// it.
void LoadFrom(CSettings& s, const std::string& bytes)
{
    CArchive ar(bytes);
    s.Serialize(ar);
}

/// Values of an older file that the tests vary.
struct OldFile
{
    // The newest layout OldStream can build. The program itself writes version 13.
    int version = 12;
    // These three dates are the latest that the rate upgrade knows, so a file with them keeps its
    // own rates. An earlier date makes the upgrade move the file's rates to the previous ones.
    CDateTime satserFra{2025, 1, 1};
    CDateTime atpFra{2024, 1, 1};
    CDateTime daBarselFra{2024, 7, 1};
    int letKolonne1 = 100;
    int letKolonne2 = 200;
};

// Consecutive amounts make every position recognisable: first = 100 with 13 amounts gives 100 to
// 112, so a check on 112 proves that index 12 was read from its right place.
void Amounts(CArchive& ar, double first, int n = 13)
{
    for (int i = 0; i < n; ++i)
        ar.WriteDouble(first + i);
}

/// A settings stream of the given version, assembled item by item from the file layout.
std::string OldStream(const OldFile& f)
{
    CArchive ar;
    ar.WriteInt(f.version);
    ar.WriteCount(0); // firmaer
    // The second and third value, 3.5 and 2.0, are the current kilometre rates. The version-1 test
    // finds them again as the previous ones.
    for (double v : {9.0, 3.5, 2.0, 12.0, 3.0})
        ar.WriteDouble(v);
    for (int v : {30, 50, 11, 12, 13, 14, 7})
        ar.WriteInt(v);
    ar.WriteString("Underskrift");
    ar.WriteString("12345678");
    ar.WriteBool(false);
    for (int v : {1, 2, 3})
        ar.WriteInt(v);
    // This item stands in the middle of the version-1 items and not after them, so a reader that
    // only tests the version at the end would read everything from here on shifted.
    if (f.version >= 2)
        ar.WriteString("kodeord");
    ar.WriteInt(4);
    ar.WriteBool(true);
    for (int v : {5, 6, 700, 800})
        ar.WriteInt(v);
    ar.WriteString("Courier");
    ar.WriteInt(10);
    ar.WriteBool(false);
    ar.WriteBool(true);
    Amounts(ar, 100); // ATP class A
    const int v = f.version;
    // From here each version only appends. The tests are cumulative, so a version-3 stream gets
    // this block and the next one, and nothing more.
    if (v >= 2)
    {
        ar.WriteDouble(3.0);
        ar.WriteDouble(1.9);
        ar.WriteDate(f.satserFra);
        ar.WriteDouble(0.5);
        ar.WriteDouble(0.4);
        ar.WriteInt(25);
        ar.WriteString("/bogvik");
    }
    if (v >= 3)
    {
        ar.WriteString("r1");
        ar.WriteString("r2");
        ar.WriteString("11111111");
        ar.WriteBool(true);
        ar.WriteInt(f.letKolonne1);
        ar.WriteInt(f.letKolonne2);
        ar.WriteBool(true);
    }
    if (v >= 4)
        ar.WriteInt(6);
    if (v >= 5)
        ar.WriteBool(false);
    if (v >= 6)
        Amounts(ar, 200); // DA-Barsel
    if (v >= 7)
    {
        Amounts(ar, 300); // previous ATP class A
        ar.WriteDate(f.atpFra);
        Amounts(ar, 400); // previous DA-Barsel
        ar.WriteDate(f.daBarselFra);
        // The list length is a plain int here, not a count as for the other lists: 2, then the
        // elements 7 and 9.
        ar.WriteInt(2);
        ar.WriteInt(7);
        ar.WriteInt(9);
        ar.WriteInt(5);
        ar.WriteBool(false);
    }
    if (v >= 8)
        ar.WriteBool(false);
    if (v >= 9)
    {
        ar.WriteCount(0);
        ar.WriteString("logo.png");
        for (int i : {1, 2, 3})
            ar.WriteInt(i);
        ar.WriteBool(false);
        ar.WriteBool(false);
    }
    if (v >= 10)
    {
        // Six tables of 13 amounts, 6 * 13 = 78, interleaved by index: the amounts for index i
        // start at 500 + 6 * i.
        Amounts(ar, 500, 78);
        // The value 1 differs from the defaults that the tests find for absent choices, 2 or 0, so
        // a choice that was read can be told from one that was filled in.
        for (int i = 0; i < 19; ++i)
            ar.WriteInt(1);
    }
    if (v >= 11)
    {
        ar.WriteCount(0);
        ar.WriteBool(false);
        // The two choices that version 11 added to the 19 above. The first is 0, so that it
        // differs from both the default 2 and the 1 used elsewhere.
        ar.WriteInt(0);
        ar.WriteInt(1);
        ar.WriteString("87654321");
        ar.WriteBool(true);
        ar.WriteBool(true);
    }
    if (v >= 12)
    {
        ar.WriteCount(1);
        ar.WriteString("Navn");
    }
    return ar.Bytes();
}

CSettings Defaults()
{
    CSettings s;
    s.SetDefaults();
    return s;
}

} // namespace

TEST(CSettings, DefaultsWrittenAndReadBackGiveTheSameBytes)
{
    CSettings s = Defaults();
    // Two companies are needed, because the archive writes a class name only with the first object
    // of a class and a reference to it after that.
    s.firmaer.push_back(std::make_unique<CFirmaSettings>("12345678"));
    s.firmaer[0]->afdelinger.push_back(std::make_unique<CAfdSettings>(1, "Lager og æsker"));
    s.firmaer[0]->bogfkntnumre.push_back(
        std::make_unique<CBogfSettings>(3, "Løn", "loen", "1000", -1));
    s.firmaer[0]->persgrupper.push_back(std::make_unique<CPersGrpSettings>(2, "Funktionær"));
    s.firmaer.push_back(std::make_unique<CFirmaSettings>("87654321"));
    auto eksport = std::make_unique<CBogfEksportSettings>();
    eksport->felter.push_back(std::make_unique<CBogfEksportFeltSettings>());
    eksport->felter[0]->sDebetTekst = "D";
    eksport->felter[0]->sKreditTekst = "K";
    s.bogfEksportFormater.push_back(std::move(eksport));
    auto import = std::make_unique<CImportLoenSettings>();
    import->felter.push_back(std::make_unique<CImportLoenFeltSettings>());
    import->felter[0]->sTekst4 = "F";
    s.importLoenFormater.push_back(std::move(import));
    s.egenUdskriftFelter = {"Navn", "Adresse"};

    const std::string first = Store(s);
    ASSERT_GE(first.size(), 4u);
    // Version 13 as a little-endian int. The 22 bytes after it are the company count 2, the
    // new-class mark FFFF, schema 1, the name length 14 and the 14 letters of the name: 2 + 2 + 2
    // + 2 + 14.
    EXPECT_EQ(first.substr(0, 4), std::string("\x0D\x00\x00\x00", 4));
    // The first company is announced with its class record, the second by reference.
    EXPECT_EQ(first.substr(4, 22), std::string("\x02\x00\xFF\xFF\x01\x00\x0E\x00"
                                               "CFirmaSettings",
                                               22));

    CSettings read;
    LoadFrom(read, first);
    // Comparing the bytes covers each stored field, also those not named below. The single checks
    // then show that the values are right and not merely the same both times.
    EXPECT_EQ(Store(read), first);
    EXPECT_EQ(read.sFontName, "Arial");
    EXPECT_EQ(read.iBogfKolonne[0], 290);
    EXPECT_EQ(read.atp_satser[kAtpC][12], 0.47);
    EXPECT_EQ(read.atp_satser_gl[kAtpD][0], 52.67);
    EXPECT_EQ(read.daBarsel_satser_gl[12], 0.72);
    EXPECT_EQ(read.daBarsel_fra, CDateTime(2024, 7, 1));
    EXPECT_EQ(read.iBundPkt_fritlf_multimedie, 2);
    EXPECT_FALSE(read.bOpgoerPaaEnDato);
    ASSERT_NE(read.FindFirma("12345678"), nullptr);
    EXPECT_EQ(read.FindFirma("12345678")->GetAfdelingNavn(1), "Lager og æsker");
    EXPECT_EQ(read.FindFirma("12345678")->GetPersonalegruppeNavn(2), "Funktionær");
    EXPECT_EQ(read.FindFirma("12345678")->bogfkntnumre[0]->sNavn, "Løn");
    // The read object owns new format objects, so the comparison has to be by content and not by
    // pointer.
    EXPECT_TRUE(read.bogfEksportFormater[0]->IsEqual(*s.bogfEksportFormater[0]));
    EXPECT_TRUE(read.importLoenFormater[0]->IsEqual(*s.importLoenFormater[0]));
    EXPECT_EQ(read.egenUdskriftFelter, s.egenUdskriftFelter);
}

TEST(CSettings, DatabasePasswordIsNeverWritten)
{
    CSettings s = Defaults();
    const std::string without = Store(s);
    s.sDbKodeord = "hemmelig";
    // The whole output is the same with and without a password, so not even its length or an empty
    // mark for it changes.
    EXPECT_EQ(Store(s), without);

    // A password in a file of an earlier program is read, and gone with the next write.
    CSettings old;
    LoadFrom(old, OldStream({}));
    EXPECT_EQ(old.sDbKodeord, "kodeord");
    EXPECT_EQ(Store(old).find("kodeord"), std::string::npos);
}

TEST(CSettings, VersionOneFileGetsOldValuesAndRateUpgrades)
{
    CSettings s;
    OldFile f;
    f.version = 1;
    LoadFrom(s, OldStream(f));
    EXPECT_EQ(s.sDbKodeord, "");
    EXPECT_EQ(s.sStartSeNr, "12345678");
    EXPECT_EQ(s.iVinduesHoejde, 800);
    EXPECT_TRUE(s.bOpgoerPaaEnDato);
    EXPECT_EQ(s.arkFelter, (std::vector<int>{0, 2, 5, 18, 19, 22}));
    EXPECT_EQ(s.iArkSortering, 3);
    EXPECT_EQ(s.iLetKolonne1, 85);
    EXPECT_EQ(s.iLetKolonne2, 250);
    EXPECT_EQ(s.iBundPkt_feriepes, 2);

    // A version-1 file has no date for its rates. They count as outdated, so its 3.5 and 2.0
    // become the previous rates and the built-in 3.81 the current one.
    EXPECT_EQ(s.satser_fra, CDateTime(2025, 1, 1));
    EXPECT_EQ(s.sats_f_20_gl, 3.5);
    EXPECT_EQ(s.sats_e_20_gl, 2.0);
    EXPECT_EQ(s.sats_EU_gl, 0.0); // never read from a version-1 file
    EXPECT_EQ(s.sats_f_20, 3.81);
    EXPECT_EQ(s.sats_EU, 0.63);

    // The same move for ATP class A: the file's 100 to 112 become the previous table and 99.0 the
    // first current amount. Class B is not in the file, so its amounts are built-in ones.
    EXPECT_EQ(s.atp_fra, CDateTime(2024, 1, 1));
    EXPECT_EQ(s.atp_satser_gl[kAtpA][0], 100.0);
    EXPECT_EQ(s.atp_satser_gl[kAtpA][12], 112.0);
    EXPECT_EQ(s.atp_satser[kAtpA][0], 99.0);
    EXPECT_EQ(s.atp_satser_gl[kAtpB][12], 0.25);

    // The file has no DA-Barsel table either. Both tables end with 0.70 here, unlike fresh
    // defaults, where the previous amount is 0.72.
    EXPECT_EQ(s.daBarsel_fra, CDateTime(2024, 7, 1));
    EXPECT_EQ(s.daBarsel_satser[12], 0.70);
    EXPECT_EQ(s.daBarsel_satser_gl[12], 0.70);
}

TEST(CSettings, LaterVersionsReadTheirItems)
{
    CSettings s;
    LoadFrom(s, OldStream({}));
    EXPECT_EQ(s.sats_EU, 0.5);
    EXPECT_EQ(s.sBogvikMappe, "/bogvik");
    EXPECT_EQ(s.iLetKolonne2, 200);
    EXPECT_EQ(s.iGenbrugMaaneder, 6);
    // The file's own DA-Barsel and ATP tables stay where they were read, since their dates are not
    // older than the upgrade's.
    EXPECT_EQ(s.daBarsel_satser[0], 200.0);
    EXPECT_EQ(s.atp_satser_gl[kAtpA][0], 300.0);
    EXPECT_EQ(s.arkFelter, (std::vector<int>{7, 9}));
    EXPECT_EQ(s.sBilledfil, "logo.png");
    // Index 1 of the interleaved block: B, C, D, previous B, C, D at 506 to 511.
    EXPECT_EQ(s.atp_satser[kAtpB][1], 506.0);
    EXPECT_EQ(s.atp_satser_gl[kAtpD][1], 511.0);
    EXPECT_EQ(s.iBundPkt_fribil, 1);
    EXPECT_EQ(s.iBundPkt_fritvalgbeskat, 1);
    EXPECT_EQ(s.sEindkomstSeNr, "87654321");
    EXPECT_EQ(s.egenUdskriftFelter, std::vector<std::string>{"Navn"});

    // An expected 1 comes from the stream; 2 for Fritvalg and 0 for ATP are the defaults. Only
    // version 11 gives Fritvalg 0, the value its stream holds.
    struct Case
    {
        int version;
        int fritvalg;
        int atp;
    };
    // Version 10 lacks only the two Fritvalg choices; version 9 lacks all 21.
    for (const Case c : {Case{10, 2, 1}, Case{9, 2, 0}, Case{11, 0, 1}})
    {
        SCOPED_TRACE(c.version);
        OldFile f;
        f.version = c.version;
        CSettings t;
        LoadFrom(t, OldStream(f));
        EXPECT_EQ(t.iBundPkt_fritvalg, c.fritvalg);
        EXPECT_EQ(t.iBundPkt_atp, c.atp);
        EXPECT_EQ(t.iBundPkt_timer, c.version == 9 ? 2 : 1);
    }
}

TEST(CSettings, ColumnWidthsAndRateDatesOfOlderFiles)
{
    struct Case
    {
        OldFile file;
        int kolonne1, kolonne2;
        double f20, f20gl;
    };
    auto file = [](int version, CDateTime satserFra, int k1, int k2) {
        OldFile f;
        f.version = version;
        f.satserFra = satserFra;
        f.letKolonne1 = k1;
        f.letKolonne2 = k2;
        return f;
    };
    // Widths 0 and 0, or -1 and 0, give the defaults 85 and 250, but 0 and 40 are kept: a first
    // width of zero is valid beside a positive second one. Only the third file has rates from
    // before 2025, so only there does 3.5 move to the previous rate and 3.81 take its place.
    const Case cases[] = {
        {file(3, CDateTime(2025, 1, 1), 0, 0), 85, 250, 3.5, 3.0},
        {file(3, CDateTime(2025, 2, 1), 0, 40), 0, 40, 3.5, 3.0},
        {file(12, CDateTime(2024, 3, 1), -1, 0), 85, 250, 3.81, 3.5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.satserFra.Format("%d-%m-%Y"));
        CSettings s;
        LoadFrom(s, OldStream(c.file));
        EXPECT_EQ(s.iLetKolonne1, c.kolonne1);
        EXPECT_EQ(s.iLetKolonne2, c.kolonne2);
        EXPECT_EQ(s.sats_f_20, c.f20);
        EXPECT_EQ(s.sats_f_20_gl, c.f20gl);
        // The upgrade moves the date forward only. A file dated February 2025 keeps that date, one
        // from March 2024 gets 1 January 2025.
        EXPECT_EQ(s.satser_fra, std::max(c.file.satserFra, CDateTime(2025, 1, 1)));
    }

    // Old ATP and DA-Barsel dates move the file's tables to the previous ones.
    OldFile f;
    f.atpFra = CDateTime(2023, 1, 1);
    f.daBarselFra = CDateTime(2024, 1, 1);
    CSettings s;
    LoadFrom(s, OldStream(f));
    // Class C moves as a table: 507, current in the file, is now the previous amount and 44.40 the
    // current one.
    EXPECT_EQ(s.atp_satser_gl[kAtpC][1], 507.0);
    EXPECT_EQ(s.atp_satser[kAtpC][1], 44.40);
    // Class B does not follow class C here. Its previous amount is the built-in 21.60, neither the
    // file's current 506 nor its previous 509.
    EXPECT_EQ(s.atp_satser_gl[kAtpB][1], 21.60);
    EXPECT_EQ(s.daBarsel_satser_gl[0], 200.0);
    EXPECT_EQ(s.daBarsel_satser[0], 97.0);
}

TEST(CSettings, EmptyAndNewerFiles)
{
    CSettings s;
    // A stream with no bytes at all counts as no settings yet and gives the defaults, whereas one
    // that breaks off later throws.
    LoadFrom(s, "");
    CSettings defaults = Defaults();
    EXPECT_EQ(Store(s), Store(defaults));

    // A newer version is read as far as version 13 reaches.
    OldFile f;
    std::string newer = OldStream(f) + "more";
    // The version is little-endian and its upper three bytes are zero, so changing the first byte
    // turns 12 into 14. The four extra bytes stand where data of a later version would follow.
    newer[0] = 14;
    CSettings t;
    LoadFrom(t, newer);
    EXPECT_EQ(t.egenUdskriftFelter, std::vector<std::string>{"Navn"});
}

TEST(CSettings, ManyDepartmentsUseTheLongCountAndReferenceForms)
{
    CSettings s = Defaults();
    for (int i = 0; i < 2; ++i)
    {
        auto firma = std::make_unique<CFirmaSettings>(i == 0 ? "11111111" : "22222222");
        // 70000 is above 65535, so the count no longer fits the 16-bit form. It also pushes the
        // object numbers past 0x7FFF, where references need the long form.
        for (int d = 0; d < 70000; ++d)
            firma->afdelinger.push_back(std::make_unique<CAfdSettings>(d, "A"));
        // Written after the departments, so its class gets number 70004: company class 1, company
        // 2, department class 3, departments 4 to 70003. That is 0x11174, and the top bit, which
        // marks a class, makes it 0x80011174 in the reference searched for below.
        firma->persgrupper.push_back(std::make_unique<CPersGrpSettings>(1, "G"));
        s.firmaer.push_back(std::move(firma));
    }
    const std::string bytes = Store(s);
    // Department count 70000 in the long form, right after the first class record.
    EXPECT_EQ(bytes.substr(26, 4), std::string("\x04\x00\x00\x00", 4)); // version 4
    // FFFF says that a 32-bit count follows: 70000 is 0x00011170, lowest byte first.
    EXPECT_EQ(bytes.substr(30, 6), std::string("\xFF\xFF\x70\x11\x01\x00", 6));
    // The staff-group class, first written past 0x7FFF, is referred to in the long form
    // by the second company.
    EXPECT_NE(bytes.find(std::string("\xFF\x7F\x74\x11\x01\x80", 6)), std::string::npos);

    CSettings read;
    LoadFrom(read, bytes);
    ASSERT_EQ(read.firmaer.size(), 2u);
    EXPECT_EQ(read.firmaer[1]->afdelinger.size(), 70000u);
    EXPECT_EQ(read.firmaer[1]->GetPersonalegruppeNavn(1), "G");
    EXPECT_EQ(Store(read), bytes);
}

TEST(CSettings, FindAndRemoveFirma)
{
    CSettings s;
    // The first number is there twice on purpose: the search must return the first match, and the
    // removal must take both.
    for (const char* se : {"11111111", "22222222", "11111111"})
        s.firmaer.push_back(std::make_unique<CFirmaSettings>(se));
    s.firmaer[0]->afdelinger.push_back(std::make_unique<CAfdSettings>(4, "Fire"));
    EXPECT_EQ(s.FindFirma("11111111"), s.firmaer[0].get());
    EXPECT_EQ(s.FindFirma("33333333"), nullptr);
    // One digit short: a number matches only as a whole, never as the beginning of another.
    EXPECT_EQ(s.FindFirma("1111111"), nullptr);
    // The result is a position in the list, not the department number: department 4 stands at
    // position 0. An absent one gives -1, and its name is empty.
    EXPECT_EQ(s.firmaer[0]->FindAfdeling(4), 0);
    EXPECT_EQ(s.firmaer[0]->FindAfdeling(5), -1);
    EXPECT_EQ(s.firmaer[0]->GetAfdelingNavn(5), "");
    EXPECT_EQ(s.firmaer[0]->FindPersonalegruppe(1), -1);
    s.RemoveFirma("11111111");
    ASSERT_EQ(s.firmaer.size(), 1u);
    EXPECT_EQ(s.firmaer[0]->sSeNr, "22222222");
}

TEST(CSettings, OlderCompanyAndAccountEntries)
{
    // One company entry of the given version with one version-1 account mapping.
    auto stream = [](int firmaVersion) {
        CArchive ar;
        ar.WriteInt(1);
        ar.WriteCount(1);
        ar.WriteObjectClass("CFirmaSettings", 1);
        ar.WriteInt(firmaVersion);
        ar.WriteCount(0);
        ar.WriteCount(1);
        ar.WriteObjectClass("CBogfSettings", 1);
        // A version-1 mapping ends after its three texts. A version-2 one, further down, has one
        // more int, and without it iAfdID must come out as -1.
        ar.WriteInt(1);
        ar.WriteInt(7);
        for (const char* t : {"Navn", "felt", "1234"})
            ar.WriteString(t);
        ar.WriteString("12345678");
        if (firmaVersion >= 2)
        {
            ar.WriteCount(1);
            ar.WriteObjectClass("CBogfSettings", 1);
            ar.WriteInt(2);
            ar.WriteInt(8);
            for (const char* t : {"Afd", "felt", "99"})
                ar.WriteString(t);
            ar.WriteInt(3);
        }
        if (firmaVersion >= 3)
        {
            // The first two ints are checked below as iReserveret and iBrevhoved. The last of the
            // four after the file name is 0 and makes bFjernBillede false, while older entries get
            // true.
            for (int v : {5, 40})
                ar.WriteInt(v);
            ar.WriteString("firma.png");
            for (int v : {1, 2, 3, 0})
                ar.WriteInt(v);
        }
        return ar.Bytes();
    };
    for (int version : {1, 2, 3})
    {
        SCOPED_TRACE(version);
        CSettings s;
        // Cut after the company entry: the rest of the version-1 stream is missing.
        EXPECT_THROW(LoadFrom(s, stream(version)), platform::CArchiveException);
        // The company was added before the stream ran out and stays in the list, which lets its
        // fields be checked although the load threw.
        ASSERT_EQ(s.firmaer.size(), 1u);
        const CFirmaSettings& firma = *s.firmaer[0];
        EXPECT_EQ(firma.sSeNr, "12345678");
        EXPECT_EQ(firma.bogfkntnumre[0]->iAfdID, -1);
        EXPECT_EQ(firma.bogfkntnumre[0]->sKnt, "1234");
        EXPECT_EQ(firma.bogfafdkntnumre.size(), version >= 2 ? 1u : 0u);
        EXPECT_EQ(firma.iReserveret, version >= 3 ? 5 : -1);
        EXPECT_EQ(firma.iBrevhoved, version >= 3 ? 40 : 0);
        EXPECT_EQ(firma.bFjernBillede, version < 3);
        EXPECT_TRUE(firma.persgrupper.empty());
    }
}

TEST(CSettings, ReadErrorsStopTheLoad)
{
    // A known class in the wrong list, and an unknown class.
    for (const char* name : {"CAfdSettings", "CUkendt"})
    {
        SCOPED_TRACE(name);
        CArchive ar;
        ar.WriteInt(12);
        ar.WriteCount(1);
        ar.WriteObjectClass(name, 1);
        CSettings s;
        s.SetDefaults();
        // Neither the default 8.0 nor a value from the stream, so it shows that the failed load
        // stopped before the rates and did not set defaults again.
        s.amb_pct = 1.0;
        EXPECT_THROW(LoadFrom(s, ar.Bytes()), platform::CArchiveException);
        EXPECT_TRUE(s.firmaer.empty());
        EXPECT_EQ(s.amb_pct, 1.0);
    }

    // Truncated: what was read stays, and the rate upgrade does not run.
    OldFile f;
    // Older than the upgrade's date, so a load that ran to its end would have changed it to 1
    // January 2025. Finding it unchanged below proves that the upgrade waits for a complete read.
    f.satserFra = CDateTime(2020, 1, 1);
    const std::string full = OldStream(f);
    CSettings s;
    EXPECT_THROW(LoadFrom(s, full.substr(0, full.size() - 10)), platform::CArchiveException);
    EXPECT_EQ(s.sEindkomstSeNr, "87654321");
    EXPECT_EQ(s.satser_fra, CDateTime(2020, 1, 1));
}

TEST(CBogfEksportSettings, CopyAndCompare)
{
    CBogfEksportSettings a;
    a.sFormatNavn = "Format";
    a.felter.push_back(std::make_unique<CBogfEksportFeltSettings>());
    CBogfEksportSettings b;
    EXPECT_FALSE(b.IsEqual(a));
    b.CopyFrom(a);
    EXPECT_TRUE(b.IsEqual(a));
    // The copy must own its own field objects. With shared ones, the change on the next line would
    // alter both formats and they would still be equal.
    EXPECT_NE(b.felter[0].get(), a.felter[0].get());
    b.felter[0]->iTalFormat = 2;
    EXPECT_FALSE(b.IsEqual(a));

    CImportLoenSettings c;
    CImportLoenSettings d;
    d.CopyFrom(c);
    EXPECT_TRUE(d.IsEqual(c));
    d.sStandardSeNr = "1";
    EXPECT_FALSE(d.IsEqual(c));
}

class CSettingsStoreTest : public testsupport::ProgramFolderTest
{
};

TEST_F(CSettingsStoreTest, MissingFileGivesDefaultsAndSaveWritesIt)
{
    CSettingsStore store;
    CSettings s;
    // A missing file is a normal first start: it has a result of its own, the settings get their
    // defaults, and loading does not create the file.
    EXPECT_EQ(store.Load(s), CSettingsStore::ReadResult::Missing);
    EXPECT_EQ(s.amb_pct, 8.0);
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("settings.dat")));
    s.sStartSeNr = "12345678";
    ASSERT_TRUE(store.Save(s));
    CSettings read;
    // A store given the folder explicitly finds what the store without arguments wrote, so both
    // use the same settings.dat.
    EXPECT_EQ(CSettingsStore(m_folder.Path()).Load(read), CSettingsStore::ReadResult::Read);
    EXPECT_EQ(read.sStartSeNr, "12345678");
}

TEST_F(CSettingsStoreTest, DamagedFileIsReplacedOnlyWhenTheUserAgrees)
{
    CSettings s = Defaults();
    const std::string full = Store(s);
    const std::string truncated = full.substr(0, 100);
    ASSERT_TRUE(platform::file::WriteAllReplacing(m_folder.File("settings.dat"), truncated));

    CSettingsStore store;
    CSettings loaded;
    // The store remembers the failed load. That memory makes the next Save ask before it replaces
    // the file.
    EXPECT_EQ(store.Load(loaded), CSettingsStore::ReadResult::Failed);
    EXPECT_TRUE(store.IsDamaged());

    m_messages.Expect("settings.dat", platform::ui::Answer::No);
    // Answering No makes Save return false and leaves the damaged bytes as they are, so they can
    // still be rescued.
    EXPECT_FALSE(store.Save(s));
    EXPECT_EQ(platform::file::ReadAll(m_folder.File("settings.dat")), truncated);

    m_messages.Expect("settings.dat", platform::ui::Answer::Yes);
    EXPECT_TRUE(store.Save(s));
    EXPECT_EQ(platform::file::ReadAll(m_folder.File("settings.dat")), full);
    // A successful save ends the damaged state, so the question comes once and not with every
    // later save.
    EXPECT_FALSE(store.IsDamaged());
    EXPECT_TRUE(store.Save(s)); // no more questions
}

TEST_F(CSettingsStoreTest, FailedWriteIsReported)
{
    // The folder does not exist, so the write must fail. Save reports it and returns false.
    CSettingsStore store(m_folder.File("mangler"));
    CSettings s = Defaults();
    m_messages.Expect("kunne ikke gemmes");
    EXPECT_FALSE(store.Save(s));
}

TEST_F(CSettingsStoreTest, FullDiskIsReportedAndKeepsThePreviousFile)
{
    CSettingsStore store;
    CSettings s = Defaults();
    s.sStartSeNr = "12345678";
    ASSERT_TRUE(store.Save(s));
    const auto before = platform::file::ReadAll(m_folder.File("settings.dat"));
    s.sStartSeNr = "87654321";
    {
        // No file may grow beyond 0 bytes while this object lives, which acts like a full disk.
        // The block keeps the limit away from the checks that follow.
        testsupport::CFileSizeLimit full(0);
        m_messages.Expect("kunne ikke gemmes");
        EXPECT_FALSE(store.Save(s));
    }
    // The old bytes survive because the new content is not written over them in place: a save that
    // fails midway must not cost the user the settings.
    EXPECT_EQ(platform::file::ReadAll(m_folder.File("settings.dat")), before);
    // No half-written temporary file is left beside it (the saves' lock file stays).
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_TRUE(entry.path().filename() == "settings.dat"
                    || entry.path().filename() == CSettingsStore::kLockName)
            << entry.path();
}

TEST_F(CSettingsStoreTest, FilesWithoutAValidVersionAreDamagedNotEmpty)
{
    CSettings withCompany = Defaults();
    // A company makes the loss real: if such a file passed as empty, the next save would replace
    // the company with defaults.
    withCompany.firmaer.push_back(std::make_unique<CFirmaSettings>("12345678"));
    std::string zero = Store(withCompany);
    zero[0] = 0;
    std::string negative = Store(withCompany);
    negative.replace(0, 4, "\xff\xff\xff\xff");
    // Version 0, version -1, and two files too short for the four bytes of a version. None may be
    // treated like the empty stream, which quietly gives defaults.
    const std::string cases[] = {zero, negative, std::string("\x0c", 1), "abc"};
    for (const std::string& bytes : cases)
    {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(platform::file::WriteAllReplacing(m_folder.File("settings.dat"), bytes));
        CSettingsStore store;
        CSettings loaded;
        EXPECT_EQ(store.Load(loaded), CSettingsStore::ReadResult::Failed);
        EXPECT_EQ(loaded.amb_pct, 8.0);
        m_messages.Expect("settings.dat", platform::ui::Answer::No);
        EXPECT_FALSE(store.Save(loaded));
        EXPECT_EQ(platform::file::ReadAll(m_folder.File("settings.dat")), bytes);
    }
}

TEST_F(CSettingsStoreTest, UnreadableFileIsReportedAndNeverReplacedSilently)
{
    // A directory under the file's name exists but cannot be read as a file, so the load must fail
    // rather than report a missing file.
    std::filesystem::create_directory(m_folder.File("settings.dat"));
    CSettingsStore store;
    CSettings loaded;
    m_messages.Expect("kunne ikke læses");
    EXPECT_EQ(store.Load(loaded), CSettingsStore::ReadResult::Failed);
    EXPECT_EQ(loaded.amb_pct, 8.0);
    m_messages.Expect("settings.dat", platform::ui::Answer::No);
    EXPECT_FALSE(store.Save(loaded));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.File("settings.dat")));
}

TEST_F(CSettingsStoreTest, ClearPasswordLeftoversAndInterruptedSavesAreCleanedAtLoad)
{
    const std::string old = OldStream({});
    // Makes sure that the password is in the file to begin with; without it the check after the
    // load would prove nothing.
    ASSERT_NE(old.find("kodeord"), std::string::npos);
    ASSERT_TRUE(platform::file::WriteAllReplacing(m_folder.File("settings.dat"), old));
    // The mark .mvtmp- in the name is what identifies a leftover of an interrupted save. The three
    // names below lack it and must survive.
    ASSERT_TRUE(
        platform::file::WriteAllReplacing(m_folder.File("settings.dat.mvtmp-Ab12Cd"), "x"));
    // The user's own copies are not the program's temporaries.
    const char* const egne[] = {"settings.dat.bak", "settings.dat.Ab12Cd", "settings.dat.backup"};
    for (const char* navn : egne)
        ASSERT_TRUE(platform::file::WriteAllReplacing(m_folder.File(navn), "x"));

    CSettingsStore store;
    CSettings loaded;
    EXPECT_EQ(store.Load(loaded), CSettingsStore::ReadResult::Read);
    // No Save is called here: the load itself rewrites the file without the password, so it does
    // not stay on disk until the user next changes a setting.
    EXPECT_EQ(platform::file::ReadAll(m_folder.File("settings.dat"))->find("kodeord"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("settings.dat.mvtmp-Ab12Cd")));
    for (const char* navn : egne)
        EXPECT_TRUE(std::filesystem::exists(m_folder.File(navn))) << navn;
}

TEST_F(CSettingsStoreTest, RatesThatAreNoNumbersFallBackToTheirDefaults)
{
    CSettings s = Defaults();
    // Written to the file directly and not through the store. The archive stores the bits of a
    // double as they are, so NaN and infinity reach the load unchanged.
    s.amb_pct = std::numeric_limits<double>::quiet_NaN();
    s.atp_satser[kAtpB][3] = std::numeric_limits<double>::infinity();
    s.feriepenge_pct = 11.0;
    ASSERT_TRUE(platform::file::WriteAllReplacing(m_folder.File("settings.dat"), Store(s)));
    CSettingsStore store;
    CSettings loaded;
    m_messages.Expect("ugyldige");
    // Bad rates do not make the file damaged: the result is still Read, only the two bad values
    // are replaced, and the valid 11.0 is kept.
    EXPECT_EQ(store.Load(loaded), CSettingsStore::ReadResult::Read);
    EXPECT_EQ(loaded.amb_pct, 8.0);
    EXPECT_EQ(loaded.atp_satser[kAtpB][3], 0.0);
    EXPECT_EQ(loaded.feriepenge_pct, 11.0);
}

TEST_F(CSettingsStoreTest, RatesOutsideWhatTheirFieldTakesFallBackAndAreNamed)
{
    // The rates dialog takes 0 to 999.999.999,99 for a general rate, the ATP dialog
    // -999.999.999,99 to 999.999.999,99 for an amount: a value of a damaged file beyond
    // that is no rate the program would have stored.
    struct Tilfaelde
    {
        const char* navn;
        // A pointer to a member lets one loop both set the rate in the file and check it after the
        // load.
        double CSettings::*rate;
        double vaerdi;
        double standard;
    };
    // One value far above the range, one just below zero, one barely above the upper limit (1e9
    // against 999.999.999,99) and one infinite.
    const Tilfaelde tilfaelde[] = {
        {"Søgnehelligdags procent", &CSettings::sh_pct, 1e300, 3.5},
        {"Søgnehelligdags procent", &CSettings::sh_pct, -0.5, 3.5},
        {"Arbejdsmarkedsbidrags procent", &CSettings::amb_pct, 1e9, 8.0},
        {"Gammel sats før 20.000 km", &CSettings::sats_f_20_gl,
         -std::numeric_limits<double>::infinity(), 3.79},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(std::string(t.navn) + " " + std::to_string(t.vaerdi));
        CSettings s = Defaults();
        s.*t.rate = t.vaerdi;
        // A second bad value in every round, below the lower limit for an amount. The message must
        // name both, and it counts from 1, so index 12 is called nr. 13.
        s.atp_satser[kAtpA][12] = -1e10;
        s.feriepenge_pct = kMaxBeloeb;
        ASSERT_TRUE(platform::file::WriteAllReplacing(m_folder.File("settings.dat"), Store(s)));
        CSettingsStore store;
        CSettings loaded;
        m_messages.Expect(std::string("ugyldige og er sat til standardværdien:\n") + t.navn
                          + "\nATP sats klasse A nr. 13\n");
        EXPECT_EQ(store.Load(loaded), CSettingsStore::ReadResult::Read);
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(loaded.*t.rate, t.standard);
        EXPECT_EQ(loaded.atp_satser[kAtpA][12], Defaults().atp_satser[kAtpA][12]);
        // The edge of the range is a rate the dialog takes: kept.
        EXPECT_EQ(loaded.feriepenge_pct, kMaxBeloeb);
    }
}

TEST(CSettings, PreviousAtpSharesOfEarlierProgramsAreCorrected)
{
    CSettings defaults = Defaults();
    EXPECT_EQ(defaults.atp_satser_gl[kAtpA][0], 94.65);
    EXPECT_EQ(defaults.atp_satser_gl[kAtpA][1], 63.10);

    // Exactly the shipped wrong pair is corrected; a value the user typed is kept.
    const std::pair<std::array<double, 2>, std::array<double, 2>> cases[] = {
        {{94.67, 63.12}, {94.65, 63.10}},
        {{94.67, 60.00}, {94.67, 60.00}},
        {{90.00, 63.12}, {90.00, 63.12}},
    };
    // The pair is corrected only when both amounts match: with 94.67 and 60.00 the first one
    // matches, yet both are kept.
    for (const auto& [stored, want] : cases)
    {
        SCOPED_TRACE(stored[0]);
        CSettings s = Defaults();
        s.atp_satser_gl[kAtpA][0] = stored[0];
        s.atp_satser_gl[kAtpA][1] = stored[1];
        CSettings read;
        // Store writes the current version, so the correction depends on the amounts and not on
        // the file being of an older version.
        LoadFrom(read, Store(s));
        EXPECT_EQ(read.atp_satser_gl[kAtpA][0], want[0]);
        EXPECT_EQ(read.atp_satser_gl[kAtpA][1], want[1]);
    }
}
