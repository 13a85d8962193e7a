/*
 * Checks the Basico helpers for paths, dates, hours, numbers, padding, account numbers and yearly
 * files, for the most part by running tables of inputs against the results they must give. Loops
 * stream the failing input after the check, so a failure names its row. The fixture adds nothing
 * to TestEnv, whose folder the file and database tests fill. Some helpers read program-wide state,
 * such as the default folder, the default locale and the list of collections. A test therefore
 * sets that state before the call, and the locale and the collections are put back or cleared
 * afterwards for later tests.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <random>
#include <limits>

#include "common/Basico.h"
#include "common/Basico_Vencimientos.h"
#include "common/MonedaActiva.h"
#include "platform/db/Database.h"
#include "settings/frmConfGral.h"
#include "support/TestEnv.h"

using namespace Basico;

namespace {

// Creates an empty file, or empties one that is there. The QFile destructor closes it. ASSERT_TRUE
// returns from the function it stands in, which is why this returns void. A failed open marks the
// test as failed but does not stop the calling test.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

}  // namespace

class BasicoTest : public TestEnv {};

TEST_F(BasicoTest, RutaFicheroJoinsNamesToTheDataFolder) {
    struct Case { const char* folder; const char* name; const char* path; };
    // A name that holds a drive and ":\" or starts with "/" is taken as a full path and comes back
    // without the folder, backslashes included. Anything else is joined to the folder with one
    // "/", and its backslashes become "/", so "sub\x.ini" under "/prog/" gives "/prog/sub/x.ini".
    const Case cases[] = {
        {"/prog/", "Ventas.mdb", "/prog/Ventas.mdb"},
        {"/prog", "Ventas.mdb", "/prog/Ventas.mdb"},
        {"/prog/", "\\Ventas.mdb", "/prog/Ventas.mdb"},
        {"/prog/", "\\\\Ventas.mdb", "/prog//Ventas.mdb"},      // only one leading "\" goes
        {"/prog//", "Ventas.mdb", "/prog//Ventas.mdb"},        // only one trailing separator goes
        {"/prog\\", "Ventas.mdb", "/prog/Ventas.mdb"},
        {"/prog/", "sub\\x.ini", "/prog/sub/x.ini"},
        {"/prog/", "*.mdb", "/prog/*.mdb"},
        {"/prog/", "", "/prog/"},
        {"/prog/", "C:/x.mdb", "/prog/C:/x.mdb"},              // no ":\", so it is relative
        {"/prog/", "D:\\Datos\\2013.mdb", "D:\\Datos\\2013.mdb"},
        {"/prog/", "c:\\x.mdb", "c:\\x.mdb"},
        {"/prog/", "/otra/x.ini", "/otra/x.ini"},
        {"/", "x.ini", "/x.ini"},
    };
    for (const Case& c : cases) {
        // Ruta_Fichero takes no folder argument and reads it from this setting, so the setting has
        // to be in place before each call.
        frmConfGral().RutaDef = c.folder;
        EXPECT_EQ(Ruta_Fichero(c.name), QString(c.path)) << c.folder << " + " << c.name;
    }
}

TEST_F(BasicoTest, RutaFicheroFindsExistingFilesWhateverTheirCase) {
    // The names on disk differ in case from the names asked for below. The result must carry the
    // spelling on disk, since a case-sensitive file system would not open the other one. The
    // folder part "sub" is matched in the same way as the file name, and so is a name given as a
    // full path.
    Touch(PathOf("VENTAS.MDB"));
    QDir(Folder()).mkdir("Sub");
    Touch(PathOf("Sub/Fondo.ini"));
    EXPECT_EQ(Ruta_Fichero("Ventas.mdb"), PathOf("VENTAS.MDB"));
    EXPECT_EQ(Ruta_Fichero("sub\\fondo.INI"), PathOf("Sub/Fondo.ini"));
    EXPECT_EQ(Ruta_Fichero(PathOf("ventas.mdb")), PathOf("VENTAS.MDB"));
    // A file that does not exist keeps the name as given.
    EXPECT_EQ(Ruta_Fichero("Nuevo.ini"), PathOf("Nuevo.ini"));
}

TEST_F(BasicoTest, FormateaFecha) {
    struct Case { const char* stored; const char* shown; };
    // The first eight characters are year, month and day, and what follows them is ignored, so
    // "201301051230" still gives 05/01/2013. Short text, a letter among the digits, the year 0099
    // and days missing from the calendar, such as 29 February 2023, give an empty text.
    const Case cases[] = {
        {"20130105", "05/01/2013"}, {"20240229", "29/02/2024"}, {"20131231", "31/12/2013"},
        {"20130230", ""}, {"20230229", ""}, {"20131301", ""}, {"", ""}, {"2013", ""},
        {"201301", ""}, {"2013010a", ""}, {"00990101", ""}, {"201301051230", "05/01/2013"},
    };
    for (const Case& c : cases) EXPECT_EQ(Formatea_Fecha(c.stored), QString(c.shown)) << c.stored;
    // Written over one text, one after another (a date after none, none after
    // a date), each as it is given on its own.
    QString shown;
    // The same QString goes through every row, so text left from the row before would show. After
    // "20131231" it holds 31/12/2013, and "20130230" must then empty it.
    for (const Case& c : cases) {
        Formatea_Fecha_En(c.stored, shown);
        EXPECT_EQ(shown, QString(c.shown)) << c.stored;
    }
}

TEST_F(BasicoTest, FechaTextoWritesADateAsItsDayMonthAndYear) {
    // Qt's own formatting is the reference. The list goes beyond ordinary dates: years of fewer or
    // more than four digits, a year before Christ, a null date and 29 February 2023, which makes
    // an invalid QDate.
    for (const QDate& d : {QDate(2024, 2, 29), QDate(2013, 1, 5), QDate(9999, 12, 31), QDate(1, 1, 1), QDate(999, 3, 4),
                           QDate(-44, 3, 15), QDate(10000, 1, 1), QDate(), QDate(2023, 2, 29)})
        EXPECT_EQ(Fecha_Texto(d), d.toString("dd/MM/yyyy")) << d.toString(Qt::ISODate).toStdString();
    // Steps of 97 days, a little over three months, move through days, months and leap years
    // without testing each date. ASSERT stops at the first mismatch, where EXPECT could report
    // hundreds.
    for (QDate d(1899, 12, 30); d.year() < 2101; d = d.addDays(97)) ASSERT_EQ(Fecha_Texto(d), d.toString("dd/MM/yyyy"));
}

TEST_F(BasicoTest, HorasEnTextoYDeVuelta) {
    // The colon goes after the second character and nothing is padded or checked. Three digits
    // therefore give "93:0" and not "9:30", and an empty text gives the colon alone.
    EXPECT_EQ(Formatea_Hora("0930"), "09:30");
    EXPECT_EQ(Formatea_Hora("930"), "93:0");
    EXPECT_EQ(Formatea_Hora(""), ":");

    struct Case { const char* shown; const char* stored; };
    // Hours and minutes are judged separately. A part that is out of range or not a number becomes
    // "00" while the other is kept, so "12:75" gives "1200" and "24:30" gives "0030". Text with no
    // colon gives "0000".
    const Case cases[] = {
        {"09:30", "0930"}, {"9:30", "0930"}, {"9:5", "0905"}, {"930", "0000"}, {"12:75", "1200"},
        {"24:30", "0030"}, {"ab:cd", "0000"}, {"23:59", "2359"}, {"-1:10", "0010"}, {":", "0000"},
        {"10:30:15", "1030"},  // the minutes are read from everything after the first ":"
    };
    for (const Case& c : cases) EXPECT_EQ(Desformatea_Hora(c.shown), QString(c.stored)) << c.shown;
}

TEST_F(BasicoTest, NumeroSqlUsesAPointWhateverTheLocale) {
    // A default-constructed QLocale copies the current default, so this must come before
    // setDefault. The default belongs to the whole process and is restored on the last line. The
    // checks in between are EXPECT because an ASSERT would return early and leave the Spanish
    // locale to later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {1234.5, "1234.5"}, {0.25, "0.25"}, {3, "3"}, {-2.5, "-2.5"}, {0, "0"},
        {double(10.26f), "10.26"},          // a single keeps its own short form
        {123456.78, "123456.78"},           // large amounts keep their cents
        {1234567.0, "1234567"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases) {
        const QString text = Numero_SQL(c.value);
        EXPECT_EQ(text, QString(c.text)) << c.value;
        EXPECT_FALSE(text.contains(',')) << c.value;
    }
    // Very large and very small values come back as the same number.
    for (double v : {1.5e20, -3.25e-9}) EXPECT_DOUBLE_EQ(Numero_SQL(v).toDouble(), v);
    QLocale::setDefault(previous);
}

TEST_F(BasicoTest, ShownNumbersHaveFifteenSignificantDigitsAtMost) {
    struct Case { double value; const char* text; };
    // Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 is stored as
    // 0.30000000000000004 and shows as 0.3. The digits before the point count too, so
    // 123456789012.345678 has room for three decimals and ends in .346. A whole number of sixteen
    // digits is still written in full, without an exponent.
    const Case cases[] = {
        {0.1 + 0.2, "0.3"}, {1.1 * 3, "3.3"}, {12, "12"}, {-2.5, "-2.5"}, {0, "0"}, {-0.0, "0"},
        {1234567.891, "1234567.891"}, {0.000125, "0.000125"}, {1e15, "1000000000000000"},
        {123456789012.345678, "123456789012.346"}, {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Numero_Texto(c.value), QString(c.text)) << c.text;
}

// Numbers shown and amounts read by the thousand (lists, reports): every
// number gives the text fifteen significant digits give, and every plain
// amount the correctly rounded number of its digits, whatever way of
// writing or reading is taken for it.
TEST_F(BasicoTest, NumbersShownAndAmountsReadAsTheGeneralConversionsGiveThem) {
    // A slow but plain reference for Numero_Texto. The power of ten of the first digit says how
    // many decimals complete fifteen digits: 123456789.12345 has power 8, so 14 - 8 = 6 decimals
    // give "123456789.123450", and trimming leaves "123456789.12345". The clamp stops at 15
    // decimals, so very small values come out as zero.
    const auto fifteenDigits = [](double v) {
        if (!std::isfinite(v) || v == 0) return QString("0");
        const int decimals = std::clamp(14 - int(std::floor(std::log10(std::fabs(v)))), 0, 15);
        QString t = QString::number(v, 'f', decimals);
        // Zeros are trimmed only after a point. From 1e14 upwards no decimals are written, and
        // trimming there would cut digits off the number itself.
        if (t.contains('.')) {
            while (t.endsWith('0')) t.chop(1);
            if (t.endsWith('.')) t.chop(1);
        }
        // A tiny negative value such as -1e-20 rounds to zero decimals but keeps its sign, which
        // would be shown as "-0".
        return t == "-0" ? QString("0") : t;
    };
    // The reference for ParseAmount. std::from_chars rounds correctly and ignores the locale, but
    // accepts neither a comma nor a leading "+", so both are dealt with first. The text is taken
    // by value and the caller's copy stays as it was.
    const auto correctlyRounded = [](QString t) {
        t.replace(',', '.');
        if (t.startsWith('+')) t.remove(0, 1);
        const QByteArray b = t.toLatin1();
        double v = 0;
        std::from_chars(b.constData(), b.constData() + b.size(), v);
        return v;
    };
    // The fixed seed gives the same values on every run of a build, so a failure can be repeated.
    // The loops below share this generator, and one more draw in an early loop changes all the
    // later ones.
    std::mt19937_64 random(20261219);
    std::vector<double> values = {0.0001, -0.0001, 0.25, 3.5, 3.05, 0.1 + 0.2, 1e11, 99999999999.9999,
                                  -99999999999.9999, 1e11 - 0.5, 123456789.12345, 1e-5, 2.675, 1.005, 350};
    // Amounts of every size and up to five decimals, and any number at all.
    for (int i = 0; i < 50000; ++i) {
        const int decimals = int(random() % 6);
        // The draw is unsigned, so it is converted to a signed type before the subtraction, which
        // would otherwise wrap round for the lower half of the range.
        const double whole = double(qint64(random() % 200000000000ULL) - 100000000000LL);
        // The first division sets the size and the second the decimals. With whole = 12345678901,
        // a division by 1000 rounds to 12345679, and two decimals make it 123456.79.
        values.push_back(std::round(whole / std::pow(10.0, 11 - int(random() % 12))) / std::pow(10.0, decimals));
    }
    for (int i = 0; i < 2000; ++i) {
        double any;
        const quint64 bits = random();
        // Copying 64 random bits into the double reaches the whole range, including infinities,
        // NaN and values near zero that the amounts above do not produce.
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
    }
    // Every mismatch is counted but only the first five are printed, because the increment comes
    // before the comparison with 5. The check after the loop still reports the full count.
    int shownWrong = 0;
    for (double v : values)
        if (Numero_Texto(v) != fifteenDigits(v) && ++shownWrong <= 5)
            ADD_FAILURE() << std::setprecision(17) << v << ": " << Numero_Texto(v).toStdString() << " against "
                          << fifteenDigits(v).toStdString();
    EXPECT_EQ(shownWrong, 0);

    int readWrong = 0;
    for (int i = 0; i < 100000; ++i) {
        // Up to 16 digits, a separator of either kind anywhere, a sign now and then.
        const int digits = 1 + int(random() % 16);
        // Sixteen digits can pass 2^53, 9007199254740992, above which a double cannot hold every
        // whole number, so some of these texts need real rounding.
        QString t;
        for (int d = 0; d < digits; ++d) t += QChar('0' + int(random() % 10));
        // The position runs from 0 to the number of digits, both included, so the separator can
        // also come first or last, as in ",5" and "5,". One text in four, on average, has none.
        if (random() % 4 != 0) t.insert(int(random() % (digits + 1)), random() % 2 ? '.' : ',');
        if (random() % 5 == 0) t.prepend(random() % 2 ? '-' : '+');
        const double want = correctlyRounded(t);
        const double got = ParseAmount(t);
        // The signs are compared as well because -0.0 == 0.0 is true, and a lost minus in "-0,0"
        // would go unnoticed.
        if ((got != want || std::signbit(got) != std::signbit(want)) && ++readWrong <= 5)
            ADD_FAILURE() << t.toStdString() << ": " << std::setprecision(17) << got << " against " << want;
    }
    EXPECT_EQ(readWrong, 0);
    EXPECT_TRUE(std::signbit(ParseAmount("-0"))) << "a negative zero stays one, as before";
}

TEST_F(BasicoTest, RellenaTextoPadsWithoutCutting) {
    struct Case { const char* text; const char* fill; int length; int left; const char* result; };
    // The fill is added once for each missing character, whatever its own length. "7" padded to 3
    // lacks two, so "ab" goes in twice and the result, "abab7", is longer than asked. Any nonzero
    // value of left, -1 included, pads on the left. An empty fill leaves the text alone.
    const Case cases[] = {
        {"7", "0", 5, 1, "00007"}, {"7", "0", 5, 0, "70000"}, {"123456", "0", 5, 1, "123456"},
        {"12345", "0", 5, 1, "12345"}, {"7", "ab", 3, -1, "abab7"}, {"7", "", 5, 1, "7"},
        {"", " ", 3, 0, "   "},
    };
    for (const Case& c : cases) {
        QString variable = c.text;
        EXPECT_EQ(Rellena_Texto(variable, c.fill, c.length, c.left), QString(c.result)) << c.text;
        EXPECT_EQ(variable, QString(c.result)) << "the caller's variable holds the padded text";
    }
}

TEST_F(BasicoTest, CharacterFilters) {
    // Only spaces go, inner ones included; the tab stays. The alphanumeric filter below keeps
    // unaccented letters and digits only, so ñ, Ñ, á and the underscore are dropped.
    EXPECT_EQ(Quita_Espacios(" a b\tc "), "ab\tc");
    EXPECT_EQ(Deja_Solo_Digitos("ES-12 34.5,6+"), "123456");
    EXPECT_EQ(Deja_Solo_Alfanumericos(QString::fromUtf8("aB-9 ñÑá_z·Z")), "aB9zZ");
    EXPECT_EQ(Deja_Solo_Digitos(""), "");
}

TEST_F(BasicoTest, ComprobarCcc) {
    struct Case { const char* account; bool ok; };
    // An empty account is accepted as not filled in. Otherwise the first 20 characters must all be
    // digits, and signs or spaces among them are refused. The bad characters are spread over the
    // positions so that each stretch of the account is checked.
    const Case cases[] = {
        {"", true},
        {"1234567890123456789", false},          // 19 digits
        {"12345678901234567890", true},          // control digits are not computed
        {"12345678991234567890", true},
        {"123456789012345678901234", true},      // only the first 20 are looked at
        {"12345678901234567890XX", true},
        {"1A345678901234567890", false}, {"12345B78901234567890", false},
        {"12345678C01234567890", false}, {"1234567890123456789D", false},
        {"1234 678901234567890", false}, {"-123+678901234567890", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Comprueba_CCC(c.account), c.ok) << c.account;
}

TEST_F(BasicoTest, DevuelveMaximo) {
    db::Database base = db::Database::Create(PathOf("Revisiones.mdb"));
    ASSERT_TRUE(base.IsOpen());
    ASSERT_TRUE(base.Execute("CREATE TABLE Plantillas (ID LONG, Nombre VARCHAR(100), Kms SINGLE)"));
    EXPECT_EQ(Devuelve_Maximo("ID", "Plantillas", base), 0) << "empty table";

    ASSERT_TRUE(base.Execute("INSERT INTO Plantillas (ID, Nombre, Kms) VALUES (7, 'a', 2.5)"));
    ASSERT_TRUE(base.Execute("INSERT INTO Plantillas (ID, Nombre, Kms) VALUES (41, 'b', 3.5)"));
    // A row with a null ID must not disturb the maximum, which stays at 41.
    ASSERT_TRUE(base.Execute("INSERT INTO Plantillas (ID, Nombre) VALUES (NULL, 'c')"));
    EXPECT_EQ(Devuelve_Maximo("ID", "Plantillas", base), 41);
    EXPECT_EQ(Devuelve_Maximo("Kms", "Plantillas", base), 4) << "whole-number conversion, half to even";
    EXPECT_EQ(Devuelve_Maximo("Nombre", "Plantillas", base), 0) << "not a number";
    EXPECT_EQ(Devuelve_Maximo("ID", "NoExiste", base), 0);
    db::Err::Clear();

    // The caller's database stays open.
    EXPECT_TRUE(base.IsOpen());
    // The new row serves two checks: the insert works only on a database still open, and the next
    // maximum, 42, shows that the value is read again on each call.
    EXPECT_TRUE(base.Execute("INSERT INTO Plantillas (ID) VALUES (42)"));
    EXPECT_EQ(Devuelve_Maximo("ID", "Plantillas", base), 42);
    base.Close();
}

TEST_F(BasicoTest, DevuelvePrimerAnoFindsTheUnbrokenRun) {
    // Taken from the clock, as the expected results are relative to the current year. The file
    // names are built from it, so the test holds in any year.
    const int year = QDate::currentDate().year();
    auto file = [&](int y) { return PathOf(QString::number(y) + ".mdb"); };

    // The run is counted back from the current year. Without that year's file there is no run, and
    // the answer is next year, even when older files exist.
    EXPECT_EQ(Devuelve_Primer_Ano(), year + 1) << "no yearly file at all";

    Touch(file(year - 2));
    Touch(file(year - 1));
    EXPECT_EQ(Devuelve_Primer_Ano(), year + 1) << "the current year's file is missing";

    // The run is now year, year - 1 and year - 2. The missing year - 3 ends it, so the file of
    // year - 4 does not count.
    Touch(file(year));
    Touch(file(year - 4));  // behind a gap: not part of the run
    EXPECT_EQ(Devuelve_Primer_Ano(), year - 2);

    // A folder with the year's name is no yearly file.
    QFile::remove(file(year - 2));
    QDir(Folder()).mkdir(QString::number(year - 2) + ".mdb");
    EXPECT_EQ(Devuelve_Primer_Ano(), year - 1);
}

TEST_F(BasicoTest, SumaImportesAddsOnlyTheCountedCollections) {
    // The collections are globals, so they are cleared at the start, in case an earlier test left
    // some, and again at the end.
    ClearSchedule();
    EXPECT_EQ(Suma_Importes(), 0.0);

    // Counting starts at element 1, so Num_Cobros = 3 takes 100000.01, 0.02 and 7.5, which add up
    // to 100007.53. Were the 999.0 included, the sum would be 1106.53 over...
    Importes_Cobros = {0.0, 100000.01, 0.02, 7.5, 999.0};
    Num_Cobros = 3;  // the last element is not a collection
    EXPECT_NEAR(Suma_Importes(), 100007.53, 1e-9);
    ClearSchedule();
}

TEST_F(BasicoTest, NumbersTypedWithACommaOrAPoint) {
    struct Case { const char* text; double value; };
    // This reading is lenient and takes what it can. When both marks appear, the last one is the
    // decimal mark; a mark that repeats is a thousands mark, so "1.234.567" is a whole number. In
    // "1,234.567.8" the last mark repeats, so all of them are dropped. Trailing text is ignored,
    // and text without a number gives 0.
    const Case cases[] = {
        {"12,50", 12.5}, {"12.50", 12.5}, {"1.234,50", 1234.5}, {"1,234.50", 1234.5},
        {"1.234.567", 1234567}, {" -3,25 ", -3.25}, {"21", 21}, {"", 0}, {"abc", 0}, {"7 kg", 7},
        {"+5,5", 5.5}, {",5", 0.5}, {"5,", 5}, {"1,234.567.8", 12345678}, {"1.234.567,25", 1234567.25},
        {"\t2.675\n", 2.675}, {"0,1", 0.1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseAmount(c.text), c.value) << c.text;

    EXPECT_DOUBLE_EQ(Val(" 12abc"), 12);
    EXPECT_DOUBLE_EQ(Val("1.5e2x"), 150);
    EXPECT_DOUBLE_EQ(Val("12,5"), 12) << "Val reads the point only";
    EXPECT_DOUBLE_EQ(Val("-"), 0);
    // Sign, exponent (e or d, either case) and what is out of range.
    const Case vals[] = {
        {"+7", 7}, {"-.5", -0.5}, {"5.", 5}, {" \t\r\n8", 8}, {"1.5E+2", 150}, {"1d3", 1000}, {"2D-1", 0.2},
        {"1e", 1}, {"1e+", 1}, {"1e-x", 1}, {"1e400", 0}, {"1e-400", 0}, {"- 5", 0}, {"+-5", 0},
        {"123456789012345678901234567890", 1.2345678901234568e29}, {"0.1", 0.1},
    };
    // An exponent without digits is left out and the number before it kept, so "1e+" gives 1. A
    // sign must touch its number, and a value too large or too small for a double gives 0.
    for (const Case& c : vals) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
    EXPECT_TRUE(std::signbit(Val("-0")));
}

// A box's amount is read only when its text spells one number: one decimal
// separator at most, thousands marks only between groups of three. A click
// into a box that showed "14520.00" and "12.000,00" typed after it is a typo,
// never 145.200.012.000.
TEST_F(BasicoTest, AnAmountIsReadOnlyWhenItsTextSpellsOneNumber) {
    // Marks the refused rows, so no well-formed row may have the value -1.
    constexpr double kNo = -1;   // refused as no number
    struct Case { const char* text; double value; };
    // A lone mark is always the decimal one, so "1.234" is 1.234, while in "1.234," the comma
    // takes that role and the point marks thousands, giving 1234.
    const Case cases[] = {
        // Well-formed: a lone mark is the decimal one, whichever it is.
        {"12,50", 12.5}, {"12.5", 12.5}, {"1.5", 1.5}, {"1.234", 1.234}, {"-12,5", -12.5}, {"+5,5", 5.5},
        {"12000", 12000}, {" 14520.00 ", 14520}, {",5", 0.5}, {"5,", 5}, {"-0,5", -0.5},
        // Thousands between groups of three, the other mark the decimal one.
        {"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"1.234.567,89", 1234567.89}, {"1.234.567", 1234567},
        {"1,234,567", 1234567}, {"12.000,00", 12000}, {"-1.234,5", -1234.5}, {"1.234,", 1234},
        {"999.999.999.999,99", 999999999999.99},
        // What the program writes: shortest texts and exponents.
        {"1.234568e+07", 12345680}, {"1e-05", 0.00001}, {"2.5E3", 2500},
        // Typos that spell no number.
        {"14520.0012.000,00", kNo}, {"12,5,3", kNo}, {"1.2.3", kNo}, {"12..5", kNo}, {"1.23,45", kNo},
        {"12.345.6", kNo}, {"1.234.5", kNo}, {"1,234.567.8", kNo}, {"1.234,5,6", kNo}, {".234,5", kNo},
        {"1234.567,8", kNo}, {"1.2345,6", kNo}, {".", kNo}, {",", kNo}, {"-", kNo}, {"1.,5", kNo},
        {"1 234,5", kNo}, {"- 5", kNo}, {"12abc", kNo}, {"1e", kNo}, {"1e5x", kNo}, {"0x10", kNo},
        {"1.5€", kNo},
    };
    for (const Case& c : cases) {
        // Starts at a value no row expects, which shows whether the call wrote its result. A
        // refused text must leave 0 and not the old value.
        double v = -7;
        const Lectura_Importe l = Lee_Importe(c.text, v);
        if (c.value == kNo) {
            EXPECT_EQ(l, Lectura_Importe::NoNumero) << c.text;
            EXPECT_EQ(v, 0) << c.text;
        } else {
            EXPECT_EQ(l, Lectura_Importe::Valido) << c.text;
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
        double checked = -7;
        EXPECT_EQ(ParseAmount(c.text, checked), c.value != kNo) << c.text << ": the checked reading agrees";
    }

    // Whatever the program itself writes into a box reads back as what it wrote.
    for (const double v : {0.0, 14520.0, -0.5, 0.1 + 0.2, 1234567.891, 12345678.9, 1e-5, 99999999999.99, 2.675}) {
        for (const QString& escrito : {Numero_Texto(v), Numero_SQL(v), monedas::Formatea(v, 2), monedas::Formatea(v, 3)}) {
            double leido = 0;
            EXPECT_EQ(Lee_Importe(escrito, leido), Lectura_Importe::Valido) << escrito.toStdString();
            EXPECT_DOUBLE_EQ(leido, escrito.toDouble()) << escrito.toStdString();
        }
    }
}

// A count or number box takes digits alone, never the printed forms of
// numbers with their symbols.
TEST_F(BasicoTest, ACountOrNumberIsDigitsAlone) {
    struct Case { const char* text; bool digits; };
    // Spaces around the digits are allowed, but not between them, and leading zeros do no harm.
    // Signs, separators and exponents are refused even where the value would be whole, as in
    // "1.000" or "1e3".
    const Case cases[] = {
        {"7", true}, {" 30 ", true}, {"0007", true}, {"123456789012345678", true},
        {"", false}, {"   ", false}, {"7 €", false}, {"30 %", false}, {"€7", false}, {"1.5", false}, {"1,5", false},
        {"1.000", false}, {"-3", false}, {"+3", false}, {"1e3", false}, {"12a", false}, {"1 2", false},
        {"1234567890123456789", false},   // past what a 64-bit whole number holds
    };
    for (const Case& c : cases) EXPECT_EQ(Son_Digitos(QString::fromUtf8(c.text)), c.digits) << c.text;
}

// Whole numbers of a range without an overflowing conversion: the ends
// themselves fit, one past an end (or past +-2^63) gives false and the end.
TEST_F(BasicoTest, KilometresAreAWholeNumberWithOrWithoutThousandsPoints) {
    const struct {
        const char* texto;
        bool ok;
        qint64 valor;
    } casos[] = {
        {"12.500", true, 12500},         {" 12500 ", true, 12500},      {"1.234.567", true, 1234567},
        {"-500", true, -500},            {"0", true, 0},                {"2147483647", true, 2147483647},
        {"2.147.483.648", false, 0},     {"99999999999", false, 0},     {"", false, 0},
        {"abc", false, 0},               {"12x", false, 0},             {"12,5", false, 0},
        {"12.50", false, 0},             {"1234.567", false, 0},        {".500", false, 0},
        {"12.", false, 0},               {"1..500", false, 0},          {"1e308", false, 0},
        {"-", false, 0},
    };
    for (const auto& c : casos) {
        qint64 v = -1;
        EXPECT_EQ(Basico::Lee_Kilometros(c.texto, v), c.ok) << c.texto;
        EXPECT_EQ(v, c.valor) << c.texto;
    }
}

TEST_F(BasicoTest, EnteroValidoTakesTheWholePartOrSaysItDoesNotFit) {
    constexpr qint64 kMin64 = std::numeric_limits<qint64>::min(), kMax64 = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin32 = std::numeric_limits<qint32>::min(), kMax32 = std::numeric_limits<qint32>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case { double numero; qint64 minimo, maximo; bool cabe; qint64 valor; };
    // The fraction is cut towards zero before the range is checked, so 2147483647.5 fits as
    // 2147483647. A number outside gives false and the nearer end. NaN gives 0, or the end nearest
    // to 0 when the range leaves it out, hence 1 for the range 1 to 9.
    const Case cases[] = {
        {7, kMin32, kMax32, true, 7},
        {3.99, kMin32, kMax32, true, 3},
        {-3.99, kMin32, kMax32, true, -3},
        {2147483647.5, kMin32, kMax32, true, kMax32},
        {2147483648.0, kMin32, kMax32, false, kMax32},
        {-2147483648.0, kMin32, kMax32, true, kMin32},
        {-2147483649.0, kMin32, kMax32, false, kMin32},
        {1e308, kMin32, kMax32, false, kMax32},
        {-1e308, kMin32, kMax32, false, kMin32},
        {inf, 1, 9, false, 9},
        {-inf, 1, 9, false, 1},
        {nan, kMin32, kMax32, false, 0},
        {nan, 1, 9, false, 1},
        {9223372036854775807.0, kMin64, kMax64, false, kMax64},   // the double is 2^63
        {-9223372036854775808.0, kMin64, kMax64, true, kMin64},
        {9223372036854774784.0, kMin64, kMax64, true, 9223372036854774784LL},
        {1e19, kMin64, kMax64, false, kMax64},
        {0, 1, 9, false, 1},
    };
    for (const Case& c : cases) {
        qint64 valor = -12345;
        EXPECT_EQ(Entero_Valido(c.numero, c.minimo, c.maximo, valor), c.cabe) << c.numero;
        EXPECT_EQ(valor, c.valor) << c.numero;
    }
}

TEST_F(BasicoTest, ParseDateReadsDayFirst) {
    int y = 0, m = 0, d = 0;
    // ASSERT is used because the three numbers mean nothing after a failed reading. Years of two
    // digits get their century: 26 becomes 2026 and 95 becomes 1995.
    ASSERT_TRUE(ParseDate("5/1/2013", y, m, d));
    EXPECT_EQ(QDate(y, m, d), QDate(2013, 1, 5));
    ASSERT_TRUE(ParseDate("15-03-26", y, m, d));
    EXPECT_EQ(QDate(y, m, d), QDate(2026, 3, 15));
    ASSERT_TRUE(ParseDate("01.02.95", y, m, d));
    EXPECT_EQ(QDate(y, m, d), QDate(1995, 2, 1));
    // A month of 13 is refused and not swapped with the day. Exactly three parts are needed, and a
    // year of three digits is refused.
    for (const char* bad : {"30/02/2013", "", "2013", "1/2", "a/b/2013", "1/2/2013/4", "1/13/2013", "1/2/201"})
        EXPECT_FALSE(ParseDate(bad, y, m, d)) << bad;
}
