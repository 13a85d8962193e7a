// Currency settings: money.jpg, the loader of the currency state, the amount
// formatters and the two currency windows.
#include "support/TestEnv.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "settings/MonedaActiva.h"
#include "settings/frmMonedas.h"
#include "settings/frmMonedas2.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QTemporaryDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <random>
#include <cmath>

namespace {

// Exercises the currency settings kept in money.jpg, a text file of ten lines: two names, the
// active currency, the exchange factor, four numbers of decimals and two symbols. A typical test
// writes the file, then formats amounts, loads the shared state in Basico or drives one of the two
// currency windows, and checks the text, the state or the exact bytes left on disk. The formatters
// keep what they have read, so a file written by hand is followed by monedas::Olvida unless the
// test is about noticing the change. Failures are reported through db::Err, which has to be
// cleared between checks.
class Monedas : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        // With this default locale, a formatter that followed the locale would write a decimal
        // comma. The tests expect a point, so they also show that amounts do not depend on it.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));  // writes ","
        // These are values no test file contains, so a test can tell a field the loader wrote from
        // one it left alone.
        Basico::Nombre_Moneda1 = Basico::Nombre_Moneda2 = QStringLiteral("sin cargar");
        Basico::Moneda_Activa = QStringLiteral("x");
        Basico::Cambio_Monedas = -1;
        Basico::Simbolo_Moneda1 = Basico::Simbolo_Moneda2 = QStringLiteral("?");
        db::Err::Clear();
    }
    // The windows are closed before the environment goes, and the default locale is put back to C
    // so that the Spanish one does not reach tests that run later.
    void TearDown() override {
        frmMonedas().Close();
        frmMonedas2().Close();
        QLocale::setDefault(QLocale::c());
        TestEnv::TearDown();
    }

    // The file written by hand, then the formats read afresh (as the
    // currency windows say after they write it).
    void Escribe(const QStringList& lines) {
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), lines));
        monedas::Olvida();
    }
    // The usual ten lines with the four decimals lines given.
    void Escribe_Decimales(const QString& d5, const QString& d6, const QString& d7,
                           const QString& d8) {
        // d5 and d6 are the item decimals of currencies 1 and 2, d7 and d8 the decimals of totals
        // for the same two. The active currency is 2 and the factor 1.
        Escribe({"Euros", "Euros", " 2 ", " 1 ", d5, d6, d7, d8, "€", "€"});
    }
    // Raw bytes, so that line ends and the one-byte encoding of accents and symbols can be
    // compared. A file that cannot be opened gives the same empty result as an empty file.
    QByteArray Bytes() {
        QFile f(PathOf("money.jpg"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Tecla(ui::Form& form, int key) {
        // The key goes to the box with the focus, or to the window itself when no box has it. The
        // target is chosen once, so press and release reach the same widget.
        QWidget* target = form.Widget()->focusWidget() ? form.Widget()->focusWidget() : form.Widget();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    static QLineEdit* Caja(ui::Form& form, const char* name) {
        return form.Ctl<QLineEdit>(QString::fromLatin1(name));
    }
};

// ------------------------------------------------------------ formatters

struct CasoFormato {
    // The four decimals lines are kept as text because some cases hold blanks or something that is
    // not a number. totales chooses between the formatter of totals and that of items.
    const char* d5;
    const char* d6;
    const char* d7;
    const char* d8;
    bool totales;
    const char* tipo;
    double cantidad;
    const char* esperado;
};

TEST_F(Monedas, FormattersPickTheDecimalsOfTheCurrencyAndRoundHalfAwayFromZero) {
    // Lines that should not be used mostly hold 9, so picking the wrong one shows at once.
    // Rounding works on the decimal digits, not on the binary value: 1.005 is stored slightly
    // below itself, yet gives "1.01". A result of zero carries no sign, so -0.001 gives "0.00".
    const CasoFormato casos[] = {
        {"2", "9", "9", "9", false, "1", 3.456, "3.46"},
        {"0", "9", "9", "9", false, "1", 3.456, "3"},
        {"3", "9", "9", "9", false, "1", 3.456, "3.456"},
        {"9", "9", "9", "2", true, "2", 1000, "1000.00"},
        {"2", "9", "9", "9", false, "1", 1234.5, "1234.50"},
        {"2", "9", "9", "9", false, "1", -0.125, "-0.13"},
        {"2", "9", "9", "9", false, "1", 7, "7.00"},
        {"0", "9", "9", "9", false, "1", 12.5, "13"},
        {"2", "9", "9", "9", false, "1", 1.005, "1.01"},
        {"2", "9", "9", "9", false, "1", 999.995, "1000.00"},
        {"2", "9", "9", "9", false, "1", -0.001, "0.00"},
        {"2", "9", "9", "9", false, "1", 1234567.891, "1234567.89"},
        // which item: "1" (also " 1") is currency 1, anything else currency 2
        {"1", "3", "9", "9", false, " 1", 2.5, "2.5"},
        {"1", "3", "9", "9", false, "2", 2.5, "2.500"},
        {"1", "3", "9", "9", false, "", 2.5, "2.500"},
        {"1", "3", "9", "9", false, "abc", 2.5, "2.500"},
        {"9", "9", "0", "4", true, "1", 2.5, "3"},
        {"9", "9", "0", "4", true, "2", 2.5, "2.5000"},
        // a decimals line that is not a number formats with no decimals
        {"abc", "9", "9", "9", false, "1", 3.6, "4"},
        {"", "9", "9", "9", false, "1", 3.6, "4"},
        {" 3 ", "9", "9", "9", false, "1", 1, "1.000"},
    };
    for (const CasoFormato& c : casos) {
        Escribe_Decimales(c.d5, c.d6, c.d7, c.d8);
        const QString tipo = QString::fromUtf8(c.tipo);
        const QString r = c.totales ? frmMonedas().Formato_Moneda_Final(tipo, c.cantidad)
                                    : frmMonedas().Formato_Moneda_Articulo(tipo, c.cantidad);
        EXPECT_EQ(r, QString::fromLatin1(c.esperado))
            << "decimales " << c.d5 << "/" << c.d6 << "/" << c.d7 << "/" << c.d8 << " tipo '"
            << c.tipo << "' cantidad " << c.cantidad;
        EXPECT_FALSE(db::Err::Failed());
    }
}

// The amount's fifteen significant digits are the correctly rounded ones,
// as Qt's scientific number text gives them: compared, over amounts of
// every size and sign and every number of decimals, with the amount built
// from that text.
TEST_F(Monedas, FormatterDigitsAreThoseOfTheScientificText) {
    // An independent, slower way to the same text, used as the yardstick. For 999.995 with two
    // decimals the digits are 999995000000000 with three before the point; five are kept, the
    // sixth is a 5, so 99999 is raised to 100000 and the text is "1000.00".
    auto porTexto = [](double x, int dec) {
        const bool negativo = x < 0;
        const QString sci = QString::number(std::fabs(x), 'e', 14);
        const qsizetype e = sci.indexOf(u'e');
        QString d = sci.left(e);
        d.remove(u'.');
        // The exponent plus one is the number of digits before the point: e+02 gives 3, e-02 gives
        // -1.
        int enteros = sci.mid(e + 1).toInt() + 1;
        if (enteros <= 0) {
            // Amounts below 1 need zeros in front so that one digit stands before the point: 0.05
            // has enteros -1, gets two zeros and reads 0 and then 05.
            d.prepend(QString(1 - enteros, u'0'));
            enteros = 1;
        }
        // Fifteen digits are too few for larger amounts: 1e15 has sixteen digits before the point,
        // so one zero is added.
        if (d.size() < enteros) d.append(QString(enteros - d.size(), u'0'));
        const int guardar = enteros + dec;
        if (d.size() > guardar) {
            // The first dropped digit settles the rounding; a 5 always goes up, and since the sign
            // was set aside this means away from zero.
            const bool sube = d[guardar] >= u'5';
            d.truncate(guardar);
            if (sube) {
                int i = guardar - 1;
                while (i >= 0 && d[i] == u'9') d[i--] = u'0';
                // Every kept digit was a 9 and has become 0, so the carry needs a new leading
                // digit and the whole part grows by one.
                if (i < 0) {
                    d.prepend(u'1');
                    ++enteros;
                } else {
                    d[i] = QChar(d[i].unicode() + 1);
                }
            }
        } else {
            d.append(QString(guardar - d.size(), u'0'));
        }
        QString entera = d.left(enteros);
        while (entera.size() > 1 && entera.startsWith(u'0')) entera.remove(0, 1);
        QString out = entera;
        if (dec > 0) out += u'.' + d.mid(enteros);
        // The sign is decided after rounding, on the digits that are left: -0.001 with two
        // decimals leaves 000 and loses its minus.
        bool cero = true;
        for (QChar c : d) cero = cero && c == u'0';
        if (negativo && !cero) out.prepend(u'-');
        return out;
    };
    // The seed is fixed, so a failure can be repeated with the same standard library.
    std::mt19937_64 rnd(2026);
    std::uniform_real_distribution<double> mantisa(-1, 1);
    std::uniform_int_distribution<int> potencia(-12, 15);
    // Picked by hand: both zeros, halves that binary cannot hold exactly such as 1.005 and 2.675,
    // a carry through every digit, and the smallest and largest positive doubles.
    QList<double> cantidades = {0, -0.0, 0.5, 1.005, 2.675, 999.995, 1e15, 123456789012345.6, 5e-324, 1.7976931348623157e308,
                                0.1 + 0.2, 8.675, -0.125, 1234567.891};
    for (int i = 0; i < 20000; ++i) cantidades << mantisa(rnd) * std::pow(10.0, potencia(rnd));
    for (int i = 0; i < 2000; ++i) cantidades << std::round(mantisa(rnd) * 1e6) / 1000.0;   // amounts of three decimals
    // Amounts of up to five decimals of every size to 1e11 and past it, and
    // the numbers next to them.
    for (int i = 0; i < 6000; ++i) {
        // Zero to five decimals and a size of up to 1e11. The two neighbours differ from the
        // amount by the smallest step a double can take, which must not upset the rounding of a
        // half.
        const double escala = std::pow(10.0, int(rnd() % 6));
        const double a = std::round(mantisa(rnd) * std::pow(10.0, int(rnd() % 12)) * escala) / escala;
        cantidades << a << std::nextafter(a, 1e300) << std::nextafter(a, -1e300);
    }
    cantidades << 99999999999.9999 << -99999999999.99995 << 1e11 << 0.00005 << -0.00005 << 0.0001 << 2.5 << -2.5
               << 0.125 << 1234.5 << 1e-5;
    // Some 280,000 comparisons are made, so the first five differences are printed in full and the
    // rest are only counted.
    int distintos = 0;
    for (double x : cantidades)
        for (int dec : {0, 1, 2, 3, 4, 6, 18}) {
            const QString nuestro = monedas::Formatea(x, dec), suyo = porTexto(x, dec);
            if (nuestro != suyo && ++distintos <= 5) ADD_FAILURE() << x << " con " << dec << ": " << nuestro.toStdString()
                                                                   << " / " << suyo.toStdString();
        }
    EXPECT_EQ(distintos, 0);
}

TEST_F(Monedas, BasicoFormatoMonedaIsCurrencyOneWhicheverIsActive) {
    Escribe({"Pesos", "Euros", " 2 ", " 1 ", "1", "3", "2", "2", "$", "€"});
    // The file names currency 2 as active, whose items have three decimals, but the result has the
    // one decimal of currency 1: 2.25 gives "2.3", not "2.250".
    EXPECT_EQ(Basico::Formato_Moneda(2.25), "2.3");
    Escribe({"Pesos", "Euros", " 2 ", " 1 ", "4", "3", "2", "2", "$", "€"});
    EXPECT_EQ(Basico::Formato_Moneda(2.25), "2.2500");
}

TEST_F(Monedas, FormatsAreReadOnceAndAgainWhenTheSettingsChange) {
    Escribe({"Pesos", "Euros", " 2 ", " 1 ", "1", "3", "2", "2", "$", "€"});
    // This first amount makes the program read the formats; without it the change that follows
    // would prove nothing.
    EXPECT_EQ(Basico::Formato_Moneda(2.25), "2.3");
    // Written behind the program's back (another workstation, a restored
    // copy): the new formats at once.
    ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Pesos", "Euros", " 2 ", " 1 ", "4", "3", "2", "2", "$", "€"}));
    EXPECT_EQ(Basico::Formato_Moneda(2.25), "2.2500");
    // The currency window's accept, the first-run answers (both write
    // through monedas::Graba) and the settings read again at the start or
    // after a restored copy show the new formats at once.
    ASSERT_TRUE(monedas::Graba("Euros", "3", "2", "€"));
    EXPECT_EQ(Basico::Formato_Moneda(2.25), "2.250");
    ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Pesos", "Euros", " 2 ", " 1 ", "1", "3", "2", "2", "$", "€"}));
    frmMonedas().Establece_Valores();
    EXPECT_EQ(Basico::Formato_Moneda(2.25), "2.3");
    // Another data folder is another file.
    QTemporaryDir otra;
    ASSERT_TRUE(otra.isValid());
    ASSERT_TRUE(files::WriteLines(otra.path() + "/money.jpg", {"Pesos", "Euros", " 2 ", " 1 ", "0", "0", "2", "2", "$", "€"}));
    const QString antes = Basico::Ruta_Datos;
    // The folder is joined directly to the file name, hence the closing slash. Nothing between
    // here and the line that puts the old path back can leave the test early.
    Basico::Ruta_Datos = otra.path() + "/";
    EXPECT_EQ(Basico::Formato_Moneda(2.25), "2");
    Basico::Ruta_Datos = antes;
    EXPECT_EQ(Basico::Formato_Moneda(2.25), "2.3");
    // A file removed: the error is told at once, and a file made later is read.
    QFile::remove(PathOf("money.jpg"));
    monedas::Olvida();
    db::Err::Clear();
    // Failure is a null string together with db::Err, not an empty text. The failed reading must
    // not be remembered either: the file made below is used although Olvida is not called again.
    EXPECT_TRUE(Basico::Formato_Moneda(2.25).isNull());
    EXPECT_TRUE(db::Err::Failed());
    ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Pesos", "Euros", " 2 ", " 1 ", "1", "3", "2", "2", "$", "€"}));
    EXPECT_EQ(Basico::Formato_Moneda(2.25), "2.3");
}

// Two workstations on one data folder: this one has formatted amounts and
// loaded the currency state; the other sets its decimals (and its symbol).
// This one's next amount, shown or stored as a document line stores it,
// takes the new settings, and so does the state it keeps; also when the
// other's file has the same size and a time that reads as before.
TEST_F(Monedas, AnotherWorkstationsSettingsAreUsedAtTheNextAmount) {
    struct Case {
        const char* what;
        QStringList otra;
        bool mismaHora;
        const char* articulo;   // 1234.5 with the article decimals
        const char* simbolo;
    };
    const Case cases[] = {
        {"no decimals", {"Euros", "Euros", " 2 ", " 1 ", "0", "0", "0", "0", "€", "€"}, false, "1235", "€"},
        {"same size, time as before", {"Euros", "Euros", " 2 ", " 1 ", "3", "3", "2", "2", "E", "E"}, true,
         "1234.500", "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Escribe_Decimales("2", "2", "2", "2");
        // Taken before the other workstation writes, so that the second case can give the new file
        // this same time.
        const QDateTime antes = QFileInfo(PathOf("money.jpg")).lastModified();
        // Both the currency state and the formats are loaded here, so the checks after the change
        // are made against settings already in memory.
        frmMonedas().Establece_Valores();
        EXPECT_EQ(Basico::Formato_Moneda(1234.5), "1234.50");
        EXPECT_EQ(frmMonedas().Formato_Moneda_Articulo("2", 1234.5), "1234.50");

        // The other workstation writes as the program does: whole, renamed
        // into place; nothing tells this one.
        files::ItemWriter w;
        for (const QString& line : c.otra) w.Line(line);
        ASSERT_TRUE(w.Save(PathOf("money.jpg")));
        // In this case the new file also has the old size, since "E" takes one byte just as "€"
        // does in the file's encoding. With size and time both equal, comparing those two alone
        // would keep the old decimals.
        if (c.mismaHora) {
            QFile f(PathOf("money.jpg"));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(antes, QFileDevice::FileModificationTime));
        }
        EXPECT_EQ(Basico::Formato_Moneda(1234.5), c.articulo);
        EXPECT_EQ(frmMonedas().Formato_Moneda_Articulo("2", 1234.5), c.articulo);
        // Establece_Valores is not called again, so formatting an amount has to refresh the state
        // in Basico as well.
        EXPECT_EQ(Basico::Simbolo_Moneda2, c.simbolo);
    }
}

TEST_F(Monedas, FormatterFailsWhenTheFileIsMissingOrShort) {
    // No file has been written yet, so this is the missing-file case.
    EXPECT_TRUE(frmMonedas().Formato_Moneda_Articulo("1", 1).isNull());
    EXPECT_TRUE(db::Err::Failed());
    db::Err::Clear();
    EXPECT_TRUE(Basico::Formato_Moneda(1).isNull());
    EXPECT_TRUE(db::Err::Failed());

    db::Err::Clear();
    // Items are looked up one by one: line five is enough for articles in currency 1, while
    // currency 2 needs line six and totals in currency 1 need line seven, which are not there.
    Escribe({"Euros", "Euros", " 2 ", " 1 ", "2"});  // five items
    EXPECT_EQ(frmMonedas().Formato_Moneda_Articulo("1", 1), "1.00");
    EXPECT_FALSE(db::Err::Failed());
    EXPECT_TRUE(frmMonedas().Formato_Moneda_Articulo("2", 1).isNull());
    EXPECT_TRUE(db::Err::Failed());
    db::Err::Clear();
    EXPECT_TRUE(frmMonedas().Formato_Moneda_Final("1", 1).isNull());
    EXPECT_TRUE(db::Err::Failed());
}

// ------------------------------------------------------------ loader

TEST_F(Monedas, LoaderCopiesNamesActiveCurrencyFactorAndSymbols) {
    Escribe({"Pesetas", "Euros", " 1 ", " 166.386 ", "0", "2", "0", "2", "Pts", "€"});
    frmMonedas().Establece_Valores();
    EXPECT_EQ(Basico::Nombre_Moneda1, "Pesetas");
    EXPECT_EQ(Basico::Nombre_Moneda2, "Euros");
    EXPECT_EQ(Basico::Moneda_Activa, "1");
    // The factor is read with a decimal point whatever the default locale, and the blanks around
    // it are dropped.
    EXPECT_DOUBLE_EQ(Basico::Cambio_Monedas, 166.386);
    EXPECT_EQ(Basico::Simbolo_Moneda1, "Pts");
    EXPECT_EQ(Basico::Simbolo_Moneda2, "€");
}

TEST_F(Monedas, LoaderLeavesTheStateAloneWithoutFileAndUnreadItemsAsTheyWere) {
    // With no file this loader returns quietly and sets no error, unlike that of frmMonedas2
    // further down.
    frmMonedas().Establece_Valores();
    EXPECT_EQ(Basico::Nombre_Moneda1, "sin cargar");
    EXPECT_EQ(Basico::Moneda_Activa, "x");
    EXPECT_EQ(Basico::Cambio_Monedas, -1);
    EXPECT_FALSE(db::Err::Failed());

    // An older file without symbols, and a factor that is not a number.
    Escribe({"Euros", "Euros", " 2 ", "uno", "2", "2", "2", "2"});
    frmMonedas().Establece_Valores();
    EXPECT_EQ(Basico::Nombre_Moneda1, "Euros");
    EXPECT_EQ(Basico::Moneda_Activa, "2");
    // A factor that does not read keeps its earlier value instead of turning into 0, and symbols
    // the file lacks keep theirs.
    EXPECT_EQ(Basico::Cambio_Monedas, -1);
    EXPECT_EQ(Basico::Simbolo_Moneda1, "?");
    EXPECT_EQ(Basico::Simbolo_Moneda2, "?");

    // frmMonedas2's loader reports the missing file instead.
    QFile::remove(PathOf("money.jpg"));
    frmMonedas2().Establece_Valores();
    EXPECT_TRUE(db::Err::Failed());
}

TEST_F(Monedas, AnActiveCurrencyThatDoesNotReadFallsBackToTheFirst) {
    for (const char* line : {" 3 ", "dos", "", " 0 ", "2.5"}) {
        // Reset on every turn: otherwise the "1" left by the previous line would hide a loader
        // that writes nothing.
        Basico::Moneda_Activa = QStringLiteral("x");
        Escribe({"Euros", "Euros", line, " 1 ", "2", "2", "2", "2", "€", "€"});
        frmMonedas().Establece_Valores();
        EXPECT_EQ(Basico::Moneda_Activa, "1") << line;
        EXPECT_EQ(Basico::Simbolo_Moneda2, "€") << line;   // the items after it still read
    }
    Escribe({"Euros", "Euros", " 2 ", " 1 ", "2", "2", "2", "2", "€", "€"});
    frmMonedas().Establece_Valores();
    EXPECT_EQ(Basico::Moneda_Activa, "2");
}

// ------------------------------------------------------------ frmMonedas

TEST_F(Monedas, WindowShowsTheFileAndAcceptWritesOneCurrencyInBothHalves) {
    Escribe({"Euros", "Dólares", " 1 ", " 0.9 ", " 3 ", "1", "2", "1", "€", "$"});
    FrmMonedas& w = frmMonedas();
    w.Show();
    EXPECT_EQ(w.Caption(), "Monedas");
    EXPECT_EQ(Caja(w, "Text2")->text(), "Euros");
    EXPECT_EQ(Caja(w, "txtDecMon2")->text(), "3");
    EXPECT_EQ(Caja(w, "txtDecFin2")->text(), "2");
    EXPECT_EQ(Caja(w, "Text5")->text(), "€");

    Caja(w, "Text2")->setText("Libras");
    Caja(w, "Text5")->setText("£");
    Caja(w, "txtDecMon2")->setText("3");
    Caja(w, "txtDecFin2")->setText("2");
    w.Ctl<QPushButton>("Command1")->click();

    // Each answer is written twice, while the active currency and the factor are always " 2 " and
    // " 1 ", whatever the file said before. The pound sign is the single byte A3, and lines end in
    // CR LF.
    EXPECT_EQ(Bytes(), QByteArray("Libras\r\nLibras\r\n 2 \r\n 1 \r\n3\r\n3\r\n2\r\n2\r\n\xA3\r\n\xA3\r\n"));
    EXPECT_EQ(Basico::Moneda_Activa, "2");
    EXPECT_EQ(Basico::Cambio_Monedas, 1);
    EXPECT_EQ(Basico::Nombre_Moneda1, "Libras");
    EXPECT_EQ(Basico::Simbolo_Moneda2, "£");
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(Monedas, WindowKeysF6AcceptsEscCancelsEnterDoesNothing) {
    Escribe_Decimales("2", "2", "2", "2");
    const QByteArray antes = Bytes();
    FrmMonedas& w = frmMonedas();

    w.Show();
    Caja(w, "txtDecMon2")->setFocus();
    Caja(w, "txtDecMon2")->setText("4");
    // Enter leaves the window open and the typed 4 unsaved; Escape then discards it.
    Tecla(w, Qt::Key_Return);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(Bytes(), antes);
    Tecla(w, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(Bytes(), antes);

    w.Show();
    Caja(w, "txtDecMon2")->setText("4");
    Tecla(w, Qt::Key_F6);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(frmMonedas().Formato_Moneda_Articulo("1", 1), "1.0000");
}

TEST_F(Monedas, TheWindowsBoxesAreYellowWhileTheyHaveTheFocus) {
    Escribe_Decimales("2", "2", "2", "2");
    FrmMonedas& w = frmMonedas();
    w.Show();
    const auto fondo = [](QLineEdit* e) { return e->palette().color(QPalette::Base); };
    // The focus goes from box to box as Tab takes it (the window is not
    // the active one offscreen, so its boxes are told as the system would).
    QLineEdit* anterior = nullptr;
    // After each move all four boxes are checked, so a box that stays highlighted once the focus
    // has left it fails as well.
    for (const char* caja : {"Text2", "Text5", "txtDecMon2", "txtDecFin2"}) {
        SCOPED_TRACE(caja);
        if (anterior) {
            // The old box is told it lost the focus before the new one is told it gained it, the
            // order in which Qt delivers these events.
            QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(anterior, &sale);
        }
        QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(Caja(w, caja), &entra);
        anterior = Caja(w, caja);
        for (const char* otra : {"Text2", "Text5", "txtDecMon2", "txtDecFin2"})
            EXPECT_EQ(fondo(Caja(w, otra)),
                      ui::VbColor(QLatin1String(otra) == QLatin1String(caja) ? Basico::kColorResalte : Basico::kColorNormal))
                << otra;
    }
    w.Close();
}

TEST_F(Monedas, NameWithCommaSurvivesForWindowsLoaderAndFormatters) {
    Escribe_Decimales("2", "2", "2", "2");
    FrmMonedas& w = frmMonedas();
    w.Show();
    Caja(w, "Text2")->setText("Peso, mexicano");
    // Commas and quotation marks have to come back exactly as typed, so neither may be taken for a
    // separator or a delimiter when the file is read.
    Caja(w, "Text5")->setText("\"M$\"");
    Caja(w, "txtDecMon2")->setText("1");
    Caja(w, "txtDecFin2")->setText("3");
    w.Ctl<QPushButton>("Command1")->click();

    EXPECT_EQ(Basico::Nombre_Moneda1, "Peso, mexicano");
    EXPECT_EQ(Basico::Moneda_Activa, "2");
    EXPECT_EQ(Basico::Simbolo_Moneda2, "\"M$\"");
    EXPECT_EQ(frmMonedas().Formato_Moneda_Articulo("1", 2.26), "2.3");
    EXPECT_EQ(frmMonedas().Formato_Moneda_Final("2", 2.26), "2.260");

    w.Show();
    EXPECT_EQ(Caja(w, "Text2")->text(), "Peso, mexicano");
    EXPECT_EQ(Caja(w, "Text5")->text(), "\"M$\"");
}

TEST_F(Monedas, WindowOpensWithoutFileAndReportsAFileItCannotWrite) {
    FrmMonedas& w = frmMonedas();
    w.Show();
    EXPECT_EQ(Caja(w, "Text2")->text(), "");
    EXPECT_EQ(Caja(w, "txtDecMon2")->text(), "");

    // A folder in the file's place: nothing can be written there.
    ASSERT_TRUE(QDir(Folder()).mkdir("money.jpg"));
    Caja(w, "Text2")->setText("Euros");
    Caja(w, "txtDecMon2")->setText("2");
    Caja(w, "txtDecFin2")->setText("2");
    w.Ctl<QPushButton>("Command1")->click();
    // The window stays open with what was typed, and the state in Basico is not loaded, as the "x"
    // below shows.
    EXPECT_TRUE(w.IsLoaded());
    ASSERT_FALSE(ui::Dialogs::Shown().isEmpty());
    EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("No se ha podido grabar"));
    EXPECT_EQ(Basico::Moneda_Activa, "x");
}

// ------------------------------------------------------------ frmMonedas2

TEST_F(Monedas, FirstRunWindowAcceptsWithEnterAndLoadsTheState) {
    Escribe({"Pesos", "Pesos", " 2 ", " 1 ", "2", "2", "2", "2", "$", "$"});
    QString nombreVisto;
    // The script must be queued before ShowModal, which returns once the window has closed.
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        nombreVisto = Caja(f, "Text1")->text();
        EXPECT_EQ(Caja(f, "Text4")->text(), "$");
        Caja(f, "Text1")->setText("Dólares");
        Caja(f, "txtDecFin2")->setText("0");
        Caja(f, "txtDecFin2")->setFocus();
        // Enter in the last box accepts here, whereas in frmMonedas it does nothing.
        Tecla(f, Qt::Key_Return);
    });
    frmMonedas2().ShowModal();
    EXPECT_EQ(nombreVisto, "Pesos");
    // The 0 typed for totals fills lines seven and eight; the other decimals and the symbol are
    // written back as they were read.
    EXPECT_EQ(Bytes(), QByteArray("D\xF3lares\r\nD\xF3lares\r\n 2 \r\n 1 \r\n2\r\n2\r\n0\r\n0\r\n$\r\n$\r\n"));
    EXPECT_EQ(Basico::Nombre_Moneda1, "Dólares");
    EXPECT_EQ(Basico::Moneda_Activa, "2");
    EXPECT_FALSE(frmMonedas2().IsLoaded());
}

TEST_F(Monedas, FirstRunWindowCancelWritesNothing) {
    Escribe_Decimales("2", "2", "2", "2");
    const QByteArray antes = Bytes();
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        Caja(f, "Text1")->setText("Otra");
        f.Ctl<QPushButton>("Command2")->click();
    });
    frmMonedas2().ShowModal();
    EXPECT_EQ(Bytes(), antes);
    EXPECT_EQ(Basico::Moneda_Activa, "x");
}

TEST_F(Monedas, SecondFormattersBringAnEightItemFileToTenLines) {
    Escribe({"Euros", "Euros", " 2 ", " 1 ", "1", "2", "3", "4"});
    // Line eight says four decimals, but the file is first rewritten with currency 1's numbers in
    // both places, 1, 1, 3, 3, so currency 2 totals now have three.
    EXPECT_EQ(frmMonedas2().Formato_Moneda_Final("2", 1), "1.000");
    EXPECT_EQ(Bytes(), QByteArray("Euros\r\nEuros\r\n 2 \r\n 1 \r\n1\r\n1\r\n3\r\n3\r\n\x80\r\n\x80\r\n"));

    // For Mexico the symbol that stands in is the peso's.
    ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "México"}));
    Escribe({"Pesos", "Pesos", " 2 ", " 1 ", "2", "2", "2", "2"});
    EXPECT_EQ(frmMonedas2().Formato_Moneda_Articulo("1", 1), "1.00");
    QStringList lines;
    ASSERT_TRUE(files::ReadLines(PathOf("money.jpg"), lines));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.at(8), "$");
}

TEST_F(Monedas, SecondFormattersFailOnMissingOrTooShortFile) {
    EXPECT_TRUE(frmMonedas2().Formato_Moneda_Articulo("1", 1).isNull());
    EXPECT_TRUE(db::Err::Failed());
    db::Err::Clear();
    Escribe({"Euros", "Euros", " 2 "});
    EXPECT_TRUE(frmMonedas2().Formato_Moneda_Final("1", 1).isNull());
    EXPECT_TRUE(db::Err::Failed());
    // Three lines are too few to complete, so the file is left as it was and not filled with
    // made-up values.
    EXPECT_EQ(Bytes(), QByteArray("Euros\r\nEuros\r\n 2 \r\n"));
}

}  // namespace

// The fixture lives in the unnamed namespace closed above, yet can be used here because this is
// the same translation unit.
TEST_F(Monedas, KeysActOnTheirReleaseOnly) {
    Escribe_Decimales("2", "2", "2", "2");
    FrmMonedas& w = frmMonedas();
    w.Show();
    Caja(w, "txtDecMon2")->setFocus();
    Caja(w, "txtDecMon2")->setText("3");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(Caja(w, "txtDecMon2"), &press);
    EXPECT_TRUE(w.IsLoaded()) << "a press alone does nothing";
    // The release of a key pressed elsewhere (the one that opened the window) neither.
    QKeyEvent otherRelease(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Caja(w, "txtDecMon2"), &otherRelease);
    EXPECT_TRUE(w.IsLoaded());
    // This release completes the F6 press sent earlier; the unrelated Escape release in between
    // did not cancel it.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(Caja(w, "txtDecMon2"), &release);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(frmMonedas().Formato_Moneda_Articulo("1", 1), "1.000");
}

// Accept takes a whole number of decimals from 0 to the formatters' most;
// anything else is said in the box that holds it and nothing is written.
TEST_F(Monedas, AcceptTakesAWholeNumberOfDecimalsAndRefusesTheRest) {
    // Blanks around a number are accepted and 30 is the highest value allowed. A decimal comma is
    // refused even under the Spanish locale, and 1e308 is refused like any other text that is not
    // a whole number in range.
    const struct {
        const char* mon;
        const char* fin;
        const char* focus;   // the box refused, nullptr when accepted
    } cases[] = {
        {"3", " 0 ", nullptr},
        {"30", "2", nullptr},
        {"2,5", "2", "txtDecMon2"},
        {"dos", "2", "txtDecMon2"},
        {"", "2", "txtDecMon2"},
        {"-1", "2", "txtDecMon2"},
        {"2", "31", "txtDecFin2"},
        {"2", "1e308", "txtDecFin2"},
        {"2", "x", "txtDecFin2"},
    };
    // Both windows share a base class and the names of these boxes, so one loop holds them to the
    // same rules.
    for (FrmMonedasBase* w : {static_cast<FrmMonedasBase*>(&frmMonedas()), static_cast<FrmMonedasBase*>(&frmMonedas2())}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w->Name().toStdString()) + " " + c.mon + "/" + c.fin);
            Escribe_Decimales("2", "2", "2", "2");
            const QByteArray before = Bytes();
            // The list of messages grows from case to case, and the count of one below relies on
            // starting empty.
            ui::Dialogs::ClearShown();
            w->Show();
            Caja(*w, "txtDecMon2")->setText(c.mon);
            Caja(*w, "txtDecFin2")->setText(c.fin);
            // The focus starts in the first box, so finding it in txtDecFin2 later shows that the
            // refusal moved it there.
            Caja(*w, "txtDecMon2")->setFocus();
            Tecla(*w, Qt::Key_F6);
            if (!c.focus) {
                EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << ui::Dialogs::LastPrompt().toStdString();
                EXPECT_FALSE(w->IsLoaded());
                // Neither accepted case uses 2 for both numbers, so a file that was really written
                // has to differ.
                EXPECT_NE(Bytes(), before);
                continue;
            }
            ASSERT_EQ(ui::Dialogs::Shown().size(), 1);
            EXPECT_EQ(ui::Dialogs::LastPrompt(),
                      "Introduzca un valor válido: el número de decimales ha de ser un número entero de 0 a 30.");
            EXPECT_TRUE(w->IsLoaded());
            EXPECT_EQ(w->Widget()->focusWidget(), Caja(*w, c.focus));
            EXPECT_EQ(Bytes(), before) << "nothing is written";
            // A refused window stays loaded, so it is closed here to let the next case open it
            // afresh from the file.
            w->Close();
        }
    }
}
