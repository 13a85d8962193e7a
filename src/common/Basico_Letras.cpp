/*
 * Spells an amount in Spanish from its formatted text, not from the number itself, so the words
 * follow that text's rounding. The text is split at its decimal mark, and each part is padded with
 * zeros to whole groups of three digits. Millions are split off by recursion, then thousands, and
 * each group is read as hundreds, tens and units. Zero gives an empty text at every level, which
 * tells the level above to leave out the joining word.
 */
#include "common/Basico_Letras.h"

#include <cmath>

#include "platform/db/Database.h"
#include "common/MonedaActiva.h"

namespace Basico {

namespace {

// Empty, unreadable or negative text counts as 0, so callers need to check only the upper limit
// before indexing a word table.
int LetValue(const QString& digits) {
    bool ok = false;
    const int v = digits.trimmed().toInt(&ok);
    return ok && v >= 0 ? v : 0;
}

const char* const kLetUnidades[] = {"", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
const char* const kLetDiez[] = {"diez", "once", "doce", "trece", "catorce", "quince",
                             "dieciseis", "diecisiete", "dieciocho", "diecinueve"};
const char* const kLetDecenas[] = {"", "", "veinte", "treinta", "cuarenta", "cincuenta",
                                "sesenta", "setenta", "ochenta", "noventa"};
// Joined straight to the unit's word: 25 gives "veinti" + "cinco". Entries 0 and 1 only keep the
// index equal to the tens digit.
const char* const kLetPrefijos[] = {"", "", "veinti", "treinta y ", "cuarenta y ", "cincuenta y ",
                                 "sesenta y ", "setenta y ", "ochenta y ", "noventa y "};
const char* const kLetCientos[] = {"", "cien", "doscientos", "trescientos", "cuatrocientos", "quinientos",
                                "seiscientos", "setecientos", "ochocientos", "novecientos"};

// Words of a digit text of up to six digits (a multiple of three long):
// thousands joined with "mil " / " mil " as they always were.
QString LetMiles(const QString& digits) {
    QString words;
    const int groups = int(digits.size()) / 3;
    for (int g = 0; g < groups; ++g) {
        // Groups are taken from the right: "001234" gives "234" first, then "001".
        const QString group = digits.mid(digits.size() - 3 * (g + 1), 3);
        const QString w = Letra_Centena(group);
        // A thousands group of "001" gives "mil" alone, not "uno mil"; a group of zeros adds
        // nothing.
        if (g == 0)
            words = w;
        else if (w == QLatin1String("uno"))
            words = QStringLiteral("mil ") + words;
        else if (!w.isEmpty())
            words = w + QStringLiteral(" mil ") + words;
    }
    return words;
}

// Words of a whole-number digit text (a multiple of three long): from one
// million up, "un millón" / "... millones" before the words of the rest.
QString LetEntero(const QString& digits) {
    if (digits.size() <= 6) return LetMiles(digits);
    const QString millions = digits.left(digits.size() - 6);
    const QString rest = digits.right(6);
    // LetMiles leaves a blank after "mil" when the last three digits are zero; untrimmed, "001000"
    // would put two blanks before "millones".
    QString m = LetEntero(millions).trimmed();
    QString words;
    // Before "millón" and "millones" a closing "uno" is shortened: "un
    // millón", "veintiún millones", "ciento un millones".
    if (m == QLatin1String("uno")) {
        words = QStringLiteral("un millón");
    } else if (!m.isEmpty()) {
        // "veintiuno" needs its own test because it has no blank before "uno", and its short form
        // takes an accent.
        if (m.endsWith(QLatin1String("veintiuno")))
            m = m.left(m.size() - 9) + QStringLiteral("veintiún");
        else if (m.endsWith(QLatin1String(" uno")))
            m.chop(1);
        words = m + QStringLiteral(" millones");
    }
    const QString r = LetMiles(rest);
    if (words.isEmpty()) return r;
    return words + u' ' + r;
}

QString LetPadToThrees(QString digits) {
    while (digits.size() % 3 != 0) digits.prepend(u'0');
    return digits;
}

}  // namespace

QString Letra_Unidad(const QString& cifra) {
    const int n = LetValue(cifra);
    return n <= 9 ? QLatin1String(kLetUnidades[n]) : QString();
}

// The unit is read from the second character, so a small number needs its leading zero: "05" gives
// "cinco", but "5" gives an empty text.
QString Letra_Decena(const QString& cifras) {
    const int n = LetValue(cifras);
    if (n > 99) return QString();
    if (n < 10) return Letra_Unidad(cifras.mid(1, 1));
    if (n < 20) return QLatin1String(kLetDiez[n - 10]);
    const QString unit = Letra_Unidad(cifras.mid(1, 1));
    const int tens = n / 10;
    return unit.isEmpty() ? QString::fromLatin1(kLetDecenas[tens]) : QLatin1String(kLetPrefijos[tens]) + unit;
}

QString Letra_Centena(const QString& cifras) {
    const int n = LetValue(cifras);
    if (n > 999) return QString();
    if (n < 100) return Letra_Decena(cifras.right(2));
    const QString w = Letra_Decena(cifras.right(2));
    const int hundreds = n / 100;
    if (w.isEmpty()) return QLatin1String(kLetCientos[hundreds]);
    // "cien" stands only for exactly 100; with more after it the word is "ciento", so "101" gives
    // "ciento uno".
    return (hundreds == 1 ? QStringLiteral("ciento") : QString::fromLatin1(kLetCientos[hundreds])) + u' ' + w;
}

QString Importe_En_Letra(double importe) {
    if (!std::isfinite(importe) || std::fabs(importe) >= 1e15) return QString();
    QString text = Formato_Moneda(importe);
    if (text.isNull()) {   // no currency settings: two decimals
        db::Err::Clear();
        text = monedas::Formatea(importe, 2);
    }
    text.replace(u',', u'.');
    QString words;
    if (text.startsWith(u'-')) {
        text.remove(0, 1);
        words = QStringLiteral("menos ");
    }
    const qsizetype dot = text.indexOf(u'.');
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString decimals = dot < 0 ? QString() : text.mid(dot + 1);
    words += whole.isEmpty() ? QString() : LetEntero(LetPadToThrees(whole));
    // Decimals are read as a whole number, so their count matters: "50" is padded to "050" and
    // gives "cincuenta", "05" gives "cinco", and "00" has no words and drops the "con".
    const QString cents = decimals.isEmpty() ? QString() : LetEntero(LetPadToThrees(decimals));
    if (!cents.isEmpty()) words += QStringLiteral(" con ") + cents;
    return words;
}

}  // namespace Basico
