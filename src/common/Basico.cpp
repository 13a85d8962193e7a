#include "common/Basico.h"

#include "platform/db/AccessText.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Basico {

namespace {

bool IsSeparator(QChar c) { return c == u'\\' || c == u'/'; }

bool AllDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Shortest round-trip text of a number ("." decimals, exponent when shorter).
template <class T>
QString ShortestText(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return QStringLiteral("0");
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

}  // namespace

QString Ruta_Datos;

QString Ruta_Servidor() {
    if (!Ruta_Datos.isEmpty()) return Ruta_Datos;
    QDir::setCurrent(files::ProgramFolder());
    QString folder = files::ProgramFolder();
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
    Ruta_Datos = folder;
    return Ruta_Datos;
}

QString Ruta_Fichero(const QString& name) {
    if (name.contains(QStringLiteral(":\\"))) return name;
    if (name.startsWith(u'/')) return files::FindExisting(name);

    QString folder = Ruta_Servidor();
    if (!folder.isEmpty() && IsSeparator(folder.back())) folder.chop(1);

    QString file = name;
    if (file.startsWith(u'\\')) file.remove(0, 1);
    file.replace(u'\\', u'/');

    return files::FindExisting(folder + u'/' + file);
}

namespace {
// The usual stored form, eight digits first, read without splitting: 1 and
// the date shown in `shown`, 0 for eight digits that are no date, -1 for
// any other form.
int Fecha_De_Ocho_Cifras(QStringView stored, char16_t (&shown)[10]) {
    if (stored.size() < 8) return -1;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        const char16_t c = stored[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v[i] = c - u'0';
    }
    const int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], m = v[4] * 10 + v[5], d = v[6] * 10 + v[7];
    if (y < 100 || !QDate::isValid(y, m, d)) return 0;
    const int order[10] = {6, 7, -1, 4, 5, -1, 0, 1, 2, 3};
    for (int i = 0; i < 10; ++i) shown[i] = order[i] < 0 ? u'/' : char16_t(u'0' + v[order[i]]);
    return 1;
}
}  // namespace

QString Formatea_Fecha(const QString& stored) {
    char16_t shown[10];
    switch (Fecha_De_Ocho_Cifras(stored, shown)) {
    case 1: return QString(reinterpret_cast<const QChar*>(shown), 10);
    case 0: return QString();
    default: break;
    }
    const QString text = stored.mid(6, 2) + u'/' + stored.mid(4, 2) + u'/' + stored.left(4);
    int year = 0, month = 0, day = 0;
    if (!ParseDate(text, year, month, day)) return QString();
    return text;
}

void Formatea_Fecha_En(const QString& stored, QString& shown) {
    char16_t digits[10];
    switch (Fecha_De_Ocho_Cifras(stored, digits)) {
    case 1:
        // Written over the text's own room when it has it (a text filled
        // row after row allocates once).
        shown.resize(10);
        std::copy(std::begin(digits), std::end(digits), reinterpret_cast<char16_t*>(shown.data()));
        return;
    case 0: shown.resize(0); return;
    default: shown = Formatea_Fecha(stored); return;
    }
}

QString Fecha_Texto(const QDate& fecha) {
    int ano = 0, mes = 0, dia = 0;
    fecha.getDate(&ano, &mes, &dia);
    if (!fecha.isValid() || ano < 1 || ano > 9999) return fecha.toString(QStringLiteral("dd/MM/yyyy"));
    char16_t texto[10] = {char16_t(u'0' + dia / 10), char16_t(u'0' + dia % 10), u'/',
                          char16_t(u'0' + mes / 10), char16_t(u'0' + mes % 10), u'/',
                          char16_t(u'0' + ano / 1000), char16_t(u'0' + ano / 100 % 10),
                          char16_t(u'0' + ano / 10 % 10), char16_t(u'0' + ano % 10)};
    return QString(reinterpret_cast<const QChar*>(texto), 10);
}

QString Formatea_Hora(const QString& stored) {
    return stored.mid(0, 2) + u':' + stored.mid(2, 2);
}

QString Desformatea_Hora(const QString& shown) {
    const int colon = shown.indexOf(u':');
    if (colon < 0) return QStringLiteral("0000");
    const double hours = Val(shown.left(colon));
    const double minutes = Val(shown.mid(colon + 1));
    auto part = [](double value, double highest) {
        if (value > highest || value < 0) return QStringLiteral("00");
        return QStringLiteral("%1").arg(qint64(std::round(value)), 2, 10, QLatin1Char('0'));
    };
    return part(hours, 23) + part(minutes, 59);
}

QString Numero_SQL(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    // A value that came in single precision gets the single's own shortest
    // text (10.26f writes 10.26, not its double expansion); any other value
    // keeps all its digits, so large amounts never lose their cents.
    const float single = static_cast<float>(value);
    if (std::isfinite(single) && static_cast<double>(single) == value) return ShortestText(single);
    return ShortestText(value);
}

QString Numero_Texto(double value) {
    if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
    const int magnitude = int(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(14 - magnitude, 0, 15);
    // An amount of a few decimals, all of them kept: its own digits, which
    // it rounds to.
    qint64 m = 0;
    int k = 0;
    if (db::text::ShortAmount(std::fabs(value), m, k) && k <= decimals)
        return db::text::DecimalText(m, k, k, value < 0);
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

QString Rellena_Texto(QString& text, const QString& fill, int length, int left) {
    const int missing = length - int(text.size());
    if (missing > 0 && !fill.isEmpty()) {
        const QString padding = fill.repeated(missing);
        text = left != 0 ? padding + text : text + padding;
    }
    return text;
}

QString Quita_Espacios(const QString& text) {
    QString out = text;
    out.remove(u' ');
    return out;
}

QString Deja_Solo_Digitos(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

QString Deja_Solo_Alfanumericos(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        if ((c >= u'0' && c <= u'9') || (upper >= u'A' && upper <= u'Z' && c.unicode() < 0x80))
            out += c;
    }
    return out;
}

bool Comprueba_CCC(const QString& account) {
    if (account.isEmpty()) return true;
    if (account.size() < 20) return false;
    return AllDigits(account.mid(0, 4)) && AllDigits(account.mid(4, 4)) &&
           AllDigits(account.mid(8, 2)) && AllDigits(account.mid(10, 10));
}

long Devuelve_Maximo(const QString& column, const QString& table, db::Database& base) {
    db::Recordset rs =
        base.OpenRecordset(QStringLiteral("SELECT MAX(") + column + QStringLiteral(") AS Maximo FROM ") + table);
    if (!rs.IsOpen()) return 0;
    QVariant value;
    if (!rs.Eof()) value = rs.Field(QStringLiteral("Maximo"));
    rs.Close();
    if (!value.isValid() || value.isNull()) return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number)) return 0;
    const double rounded = std::nearbyint(number);  // half to even, as a whole-number conversion
    if (rounded > std::numeric_limits<qint32>::max() || rounded < std::numeric_limits<qint32>::min())
        return 0;
    return long(rounded);
}

int Devuelve_Primer_Ano() {
    int year = QDate::currentDate().year();
    while (year > 0 &&
           QFileInfo(Ruta_Fichero(QStringLiteral("%1.mdb").arg(year, 4, 10, QLatin1Char('0')))).isFile())
        --year;
    return year + 1;
}

void Atiende_Combo(QWidget*) {}
void No_Hace_Nada() {}

double Val(QStringView text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto at = [&text](qsizetype k) { return text[k].unicode(); };
    const auto digit = [&](qsizetype k) { return k < n && at(k) >= u'0' && at(k) <= u'9'; };
    while (i < n && (at(i) == u' ' || at(i) == u'\t' || at(i) == u'\r' || at(i) == u'\n')) ++i;
    // The number's characters as the conversion reads them (a plus sign is
    // left out); a short number stays in the string's own buffer.
    std::string number;
    if (i < n && (at(i) == u'+' || at(i) == u'-')) {
        if (at(i) == u'-') number += '-';
        ++i;
    }
    bool digits = false;
    for (; digit(i); ++i, digits = true) number += char(at(i));
    if (i < n && at(i) == u'.') {
        number += '.';
        for (++i; digit(i); ++i, digits = true) number += char(at(i));
    }
    if (!digits) return 0;
    if (i < n && (at(i) == u'e' || at(i) == u'E' || at(i) == u'd' || at(i) == u'D')) {
        qsizetype j = i + 1;
        const bool sign = j < n && (at(j) == u'+' || at(j) == u'-');
        if (digit(j + (sign ? 1 : 0))) {
            number += 'e';
            if (sign) number += char(at(j++));
            for (; digit(j); ++j) number += char(at(j));
        }
    }
    // Correctly rounded; out of range (too big or too small) reads 0.
    double value = 0;
    const std::from_chars_result r = std::from_chars(number.data(), number.data() + number.size(), value);
    return r.ec == std::errc() && std::isfinite(value) ? value : 0;
}

double Val(const QString& text) { return Val(QStringView(text)); }

namespace {

// A plain amount ("7", "-3.5", "12,50", ".5") of at most 15 digits, read at
// once: the whole digits over a power of ten is one correctly rounded
// division, the same number the general reading gives. False for any other
// text (thousands, exponents, signs or text around it).
bool Importe_Simple(QStringView t, double& value) {
    const qsizetype n = t.size();
    if (n == 0 || n > 17) return false;
    qsizetype i = 0;
    const bool negativo = t[0] == u'-';
    if (negativo || t[0] == u'+') ++i;
    qint64 digitos = 0;
    int cuantos = 0, decimales = 0;
    bool separador = false;
    for (; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digitos = digitos * 10 + (c - u'0');
            ++cuantos;
            if (separador) ++decimales;
        } else if ((c == u'.' || c == u',') && !separador) {
            separador = true;
        } else {
            return false;
        }
    }
    if (cuantos == 0 || cuantos > 15) return false;
    static constexpr double kPotencias[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    value = double(digitos) / kPotencias[decimales];
    if (negativo) value = -value;
    return true;
}

}  // namespace

double ParseAmount(const QString& text) {
    const QStringView t = QStringView(text).trimmed();
    if (double simple; Importe_Simple(t, simple)) return simple;
    const qsizetype lastDot = t.lastIndexOf(u'.');
    const qsizetype lastComma = t.lastIndexOf(u',');
    const qsizetype last = std::max(lastDot, lastComma);
    if (last < 0) return Val(t);
    // "1.234.567": the only separator repeats, so it groups thousands; else
    // the last separator is the decimal one and the others group thousands.
    const bool agrupa = t.count(t[last]) > 1;
    QVarLengthArray<QChar, 64> cleaned;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (i == last && !agrupa) cleaned.append(u'.');
        else if (c != u'.' && c != u',') cleaned.append(c);
    }
    return Val(QStringView(cleaned.constData(), cleaned.size()));
}

namespace {

bool Digito_Importe(QChar c) { return c >= u'0' && c <= u'9'; }

// The text of one typed amount (trimmed) as a plain number for from_chars
// ("-1234.5e3"), when it spells one: an optional sign; digits with at most
// one decimal separator ("." or ","), the other mark, when there is one,
// grouping thousands: the first group of one to three digits, then groups of
// exactly three ("1.234.567,89", "1,234.5"); a lone mark is the decimal one
// ("1.5", "12,50", ",5"), and one mark that repeats groups thousands with no
// decimals ("1.234.567"); then an optional exponent. False for anything else:
// "12,5,3", "1.2.3", "12..5", "1.23,45", "12.345.6", "14520.0012.000,00".
bool Forma_Importe(QStringView t, std::string& numero) {
    numero.clear();
    const qsizetype n = t.size();
    qsizetype i = 0;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-') numero += '-';
        ++i;
    }
    const qsizetype inicio = i;
    while (i < n && (Digito_Importe(t[i]) || t[i] == u'.' || t[i] == u',')) ++i;
    const QStringView cifra = t.mid(inicio, i - inicio);
    std::string exponente;
    if (i < n) {
        if (t[i] != u'e' && t[i] != u'E') return false;
        exponente += 'e';
        if (++i < n && (t[i] == u'+' || t[i] == u'-')) exponente += char(t[i++].unicode());
        const qsizetype digitos = i;
        for (; i < n && Digito_Importe(t[i]); ++i) exponente += char(t[i].unicode());
        if (i == digitos || i != n) return false;
    }
    const qsizetype puntos = cifra.count(u'.');
    const qsizetype comas = cifra.count(u',');
    QChar decimal, miles;
    if (puntos + comas == 1) {
        decimal = puntos ? u'.' : u',';
    } else if (puntos && comas) {
        decimal = cifra[std::max(cifra.lastIndexOf(u'.'), cifra.lastIndexOf(u','))];
        if (cifra.count(decimal) != 1) return false;
        miles = decimal == u'.' ? u',' : u'.';
    } else if (puntos || comas) {
        miles = puntos ? u'.' : u',';
    }
    const qsizetype d = decimal.isNull() ? -1 : cifra.indexOf(decimal);
    const QStringView entera = d < 0 ? cifra : cifra.left(d);
    const QStringView fraccion = d < 0 ? QStringView() : cifra.mid(d + 1);
    if (entera.isEmpty() && fraccion.isEmpty()) return false;
    int grupo = 0;  // digits since the last thousands mark
    bool primero = true;
    for (const QChar c : entera) {
        if (c == miles) {
            if (grupo == 0 || (primero ? grupo > 3 : grupo != 3)) return false;
            primero = false;
            grupo = 0;
            continue;
        }
        if (!Digito_Importe(c)) return false;
        numero += char(c.unicode());
        ++grupo;
    }
    if (!miles.isNull() && (primero || grupo != 3)) return false;
    if (entera.isEmpty()) numero += '0';
    if (!fraccion.isEmpty()) {
        numero += '.';
        for (const QChar c : fraccion) {
            if (!Digito_Importe(c)) return false;
            numero += char(c.unicode());
        }
    }
    numero += exponente;
    return true;
}

// Lee_Importe's reading of a text that is not blank.
Lectura_Importe Lee_Forma(QStringView t, double& value) {
    value = 0;
    if (double simple; Importe_Simple(t, simple)) {
        value = simple;
        return Lectura_Importe::Valido;
    }
    std::string numero;
    if (!Forma_Importe(t, numero)) return Lectura_Importe::NoNumero;
    double v = 0;
    const std::from_chars_result r = std::from_chars(numero.data(), numero.data() + numero.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Past what a double holds: too big, or too small to be told from 0.
        return std::isinf(QString::fromLatin1(numero.data(), qsizetype(numero.size())).toDouble())
                   ? Lectura_Importe::Excesivo
                   : Lectura_Importe::NoNumero;
    }
    if (r.ec != std::errc() || r.ptr != numero.data() + numero.size() || !std::isfinite(v))
        return Lectura_Importe::NoNumero;
    value = v;
    return Lectura_Importe::Valido;
}

}  // namespace

bool ParseAmount(const QString& text, double& value) {
    value = 0;
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty()) return false;
    double v = 0;
    if (Lee_Forma(t, v) != Lectura_Importe::Valido) return false;
    value = v;
    return true;
}

Lectura_Importe Lee_Importe(const QString& text, double& value) {
    value = 0;
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty()) return Lectura_Importe::Vacio;
    double v = 0;
    const Lectura_Importe lectura = Lee_Forma(t, v);
    if (lectura != Lectura_Importe::Valido) return lectura;
    if (!(std::fabs(v) < kImporteMaximo)) return Lectura_Importe::Excesivo;
    value = v;
    return Lectura_Importe::Valido;
}

QString Aviso_Importe(Lectura_Importe lectura, const QString& nombre, const QString& text) {
    const QString t = QStringLiteral(": \"") + text.trimmed().left(40) + QStringLiteral("\" ");
    switch (lectura) {
    case Lectura_Importe::Valido: return {};
    case Lectura_Importe::Vacio: return nombre + QStringLiteral(": no puede dejarse en blanco.");
    case Lectura_Importe::NoNumero:
        return nombre + t +
               QStringLiteral("no es una cifra válida. Escriba solo la cifra, con coma o punto para los decimales "
                              "(por ejemplo 40,50).");
    case Lectura_Importe::Excesivo: return nombre + t + QStringLiteral("es demasiado grande para guardarse.");
    }
    return {};
}

bool Son_Digitos(const QString& text) {
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty() || t.size() > 18) return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool Lee_Kilometros(const QString& text, qint64& value) {
    value = 0;
    QStringView t = QStringView(text).trimmed();
    bool negativo = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negativo = t.front() == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty()) return false;
    // Plain digits, or groups of three after the first separated by points.
    const bool conPuntos = t.contains(u'.');
    qint64 v = 0;
    int grupo = 0;   // digits since the last point
    bool primero = true;
    for (const QChar c : t) {
        if (c == u'.') {
            if (!conPuntos || grupo == 0 || (primero ? grupo > 3 : grupo != 3)) return false;
            primero = false;
            grupo = 0;
            continue;
        }
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c.unicode() - u'0');
        if (v > 2147483647) return false;
        ++grupo;
    }
    if (conPuntos && grupo != 3) return false;
    value = negativo ? -v : v;
    return true;
}

bool Entero_Valido(double numero, qint64 minimo, qint64 maximo, qint64& valor) {
    if (std::isnan(numero)) {
        valor = std::clamp<qint64>(0, minimo, maximo);
        return false;
    }
    // 2^63 is exact in double; only a whole part strictly inside +-2^63 is
    // converted, and it is then compared as a whole number.
    constexpr double kLimite = 9223372036854775808.0;
    const double entero = std::trunc(numero);
    if (entero < -kLimite || entero >= kLimite) {
        valor = entero < 0 ? minimo : maximo;
        return false;
    }
    const qint64 leido = qint64(entero);
    valor = std::clamp(leido, minimo, maximo);
    return leido == valor;
}

bool ParseDate(const QString& text, int& year, int& month, int& day) {
    const QString t = text.trimmed();
    QStringList parts;
    QString current;
    for (const QChar c : t) {
        if (c == u'/' || c == u'-' || c == u'.') {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    if (parts.size() != 3) return false;
    for (QString& p : parts) {
        p = p.trimmed();
        if (!AllDigits(p) || p.size() > 4) return false;
    }
    if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() == 3) return false;
    const int d = parts[0].toInt(), m = parts[1].toInt();
    int y = parts[2].toInt();
    if (parts[2].size() <= 2) y += y < 30 ? 2000 : 1900;
    if (y < 100 || !QDate::isValid(y, m, d)) return false;
    year = y;
    month = m;
    day = d;
    return true;
}

}  // namespace Basico
