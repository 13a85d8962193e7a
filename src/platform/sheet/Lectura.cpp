/*
 * Reads the first sheet of an .xlsx or .xls workbook into rows of cells, each row cut or padded to
 * the number of columns asked for. LeeCeldasPrimeraHoja looks at the first bytes of the file and
 * hands it to LecturaXlsx (zip and XML) or LecturaXls (FreeXL). Both readers fill one map from row
 * number to cells through LecturaPon, and LecturaFilas turns that map into consecutive rows,
 * ending at the first gap or blank first column. LeeFilasPrimeraHoja keeps only the texts of the
 * same result. A failure gives false, a message for the user in `error` and no rows.
 */
#include "platform/sheet/Lectura.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <QDate>
#include <QTime>

#include <cmath>
#include <map>

namespace sheet {

namespace {

constexpr qint64 kLecturaMaxParte = 256LL * 1024 * 1024;   // unpacked size of one part
// Row and column limits, both counted from 1. LecturaReferencia refuses a cell beyond them, so a
// damaged reference cannot create a far-off key in the map.
constexpr int kLecturaMaxFilas = 1048576;
constexpr int kLecturaMaxColumnas = 16384;
// Limits the shared strings and also the cell styles, two lists that grow with what the workbook
// holds.
constexpr qint64 kLecturaMaxCadenas = 2000000;

// Fifteen significant digits hide the binary noise of a double: 0.1 + 0.2 comes out as "0.3". A
// value that would show an exponent is written again with ten fixed decimals, so 1e15 gives
// "1000000000000000" once its zeros are cut, and anything too small for ten decimals ends as zero.
QString LecturaNumero(double v) {
    QString t = QString::number(v, 'g', 15);
    if (t.contains(u'e')) t = QString::number(v, 'f', 10);
    // Zeros are cut only behind a decimal point; without this test "100" would become "1".
    if (t.contains(u'.') && !t.contains(u'e')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    return t;
}

// Keeps the first columns of each row, by row number.
using LecturaCeldas = std::map<int, QList<Celda>>;

// Tells whether the first cell of a row ends the list. A formula without value or an error cell
// has an empty text too, but something was written there, so the row counts and reading goes on.
bool LecturaCodigoAcaba(const Celda& c) {
    if (c.tipo == TipoCelda::SinValor || c.tipo == TipoCelda::Error) return false;
    return c.texto.trimmed().isEmpty();
}

// Walks the row numbers from 1 and stops at the first one missing from the map or with a blank
// first cell. With rows 1, 2 and 4 filled, only 1 and 2 are given back. Rows may have entered the
// map in any order, since each is looked up by its number.
bool LecturaFilas(const LecturaCeldas& celdas, int columns, QList<QList<Celda>>& rows) {
    rows.clear();
    for (int r = 1;; ++r) {
        const auto it = celdas.find(r);
        if (it == celdas.end() || LecturaCodigoAcaba(it->second.value(0))) break;
        rows << it->second;
    }
    return true;
}

// Stores one cell; `fila` and `col` count from 1. A column outside the range is dropped before the
// map is touched, so it creates no row. The first cell of a row pads it to `columns`, so later
// code can index any column. A cell given twice keeps the last value.
void LecturaPon(LecturaCeldas& celdas, int fila, int col, int columns, const QString& texto, TipoCelda tipo,
                const QString& fecha = QString()) {
    if (col < 1 || col > columns) return;
    QList<Celda>& f = celdas[fila];
    while (f.size() < columns) f << Celda();
    f[col - 1] = Celda{texto, tipo, fecha};
}

// A number format that shows a date or a time: the built-in ones, or a
// format code with a day, month, year, hour or second outside its quoted
// texts, escaped characters and bracketed parts (colours, conditions).
bool LecturaFormatoFecha(int id, const QString& codigo) {
    // The built-in formats are known by number alone, as a workbook need not write out their
    // codes.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    if (codigo.isEmpty()) return false;
    bool comillas = false;
    int corchetes = 0;
    // Examples: "dd/mm/yyyy" is a date at its first letter; in 0.00"dias" the letters are quoted
    // and in "[Red]0" the d is inside brackets, so neither is one. A backslash, an underscore or
    // an asterisk takes the next character with it, hence the extra step of the index. "[h]:mm" is
    // a time because of the m after the bracket.
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        if (comillas) {
            if (c == u'"') comillas = false;
            continue;
        }
        if (c == u'"') comillas = true;
        else if (c == u'\\' || c == u'_' || c == u'*') ++i;
        else if (c == u'[') ++corchetes;
        else if (c == u']') corchetes = qMax(0, corchetes - 1);
        else if (corchetes == 0 && QStringLiteral("dmyhsDMYHS").contains(c)) return true;
    }
    return false;
}

// ---- formulas saved without their result ----

// Plain arithmetic on numbers: + - * / ^, brackets, signs and a trailing %.
// Anything else (a cell, a name, a function, a text) cannot be worked out
// here and leaves the formula without value.
class LecturaCalculo {
public:
    // A recursive descent parser with one method per level of precedence, loosest first: Suma,
    // Producto, Potencia, Signo, Primario, which goes back to Suma inside brackets. Each method
    // reads from pos_ and leaves it after what it took. A false from any of them abandons the
    // whole formula, so pos_ and `v` mean nothing then.
    explicit LecturaCalculo(const QString& f) : f_(f) {}
    bool Calcula(double& v) {
        pos_ = f_.startsWith(u'=') ? 1 : 0;
        profundidad_ = 0;
        if (!Suma(v)) return false;
        Blancos();
        // The whole text must have been used: "2 3" reads the 2 and is refused for the rest. An
        // overflow, or a root of a negative number such as (-8)^0.5, is refused because it is not
        // finite.
        return pos_ == f_.size() && std::isfinite(v);
    }
private:
    void Blancos() { while (pos_ < f_.size() && f_[pos_].isSpace()) ++pos_; }
    bool Toma(QChar c) {
        Blancos();
        if (pos_ < f_.size() && f_[pos_] == c) { ++pos_; return true; }
        return false;
    }
    bool Suma(double& v) {
        if (!Producto(v)) return false;
        for (;;) {
            double w = 0;
            if (Toma(u'+')) { if (!Producto(w)) return false; v += w; }
            else if (Toma(u'-')) { if (!Producto(w)) return false; v -= w; }
            else return true;
        }
    }
    bool Producto(double& v) {
        if (!Potencia(v)) return false;
        for (;;) {
            double w = 0;
            if (Toma(u'*')) { if (!Potencia(w)) return false; v *= w; }
            else if (Toma(u'/')) {
                // Division by zero leaves the formula without value instead of carrying an
                // infinity on.
                if (!Potencia(w) || w == 0) return false;
                v /= w;
            } else return true;
        }
    }
    // Powers group from the left, so 2^3^2 is 8^2 = 64. Each operand comes through Signo, so a
    // sign binds tighter than the power and -2^2 gives 4, as spreadsheets work it out.
    bool Potencia(double& v) {
        if (!Signo(v)) return false;
        while (Toma(u'^')) {
            double w = 0;
            if (!Signo(w)) return false;
            v = std::pow(v, w);
        }
        return true;
    }
    bool Signo(double& v) {
        // Signs one after another ("=--2") are counted, not nested: a
        // formula of many never runs the reader out of stack.
        bool negativo = false;
        for (;;) {
            if (Toma(u'-')) negativo = !negativo;
            else if (!Toma(u'+')) break;
        }
        if (!Primario(v)) return false;
        while (Toma(u'%')) v /= 100;
        if (negativo) v = -v;
        return true;
    }
    bool Primario(double& v) {
        if (Toma(u'(')) {
            // Each bracket nests four more levels of calls, so the depth is limited: 100 open
            // brackets pass and the next one fails. The counter goes down only on success; after a
            // failure nothing more is parsed, and Calcula sets it back to 0.
            if (++profundidad_ > 100 || !Suma(v)) return false;
            --profundidad_;
            return Toma(u')');
        }
        Blancos();
        const qsizetype inicio = pos_;
        while (pos_ < f_.size() && (f_[pos_].isDigit() || f_[pos_] == u'.')) ++pos_;
        // The exponent is taken only when a digit follows it, with or without a sign: "1.5E3" is
        // 1500. In "2e" the number ends at the 2 and the letter left over makes Calcula refuse the
        // formula.
        if (pos_ < f_.size() && (f_[pos_] == u'e' || f_[pos_] == u'E') && pos_ > inicio) {
            qsizetype p = pos_ + 1;
            if (p < f_.size() && (f_[p] == u'+' || f_[p] == u'-')) ++p;
            if (p < f_.size() && f_[p].isDigit()) {
                pos_ = p;
                while (pos_ < f_.size() && f_[pos_].isDigit()) ++pos_;
            }
        }
        if (pos_ == inicio) return false;
        bool ok = false;
        // The scan lets several points through; this conversion is what refuses "1.2.3".
        v = f_.mid(inicio, pos_ - inicio).toDouble(&ok);
        return ok;
    }
    const QString f_;
    qsizetype pos_ = 0;
    int profundidad_ = 0;
};

// ---- dates as a person reads them ----

QString LecturaHora(int segundos) {
    const QTime t = QTime(0, 0).addSecs(segundos);
    return t.toString(t.second() ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
}

// A time of exactly midnight is not shown after a date, since a plain date carries the same zero.
// With `soloHora` the date is not looked at and may be invalid.
QString LecturaFechaTexto(const QDate& d, int segundos, bool soloHora) {
    if (soloHora) return LecturaHora(segundos);
    if (!d.isValid()) return QString();
    QString t = d.toString(QStringLiteral("dd/MM/yyyy"));
    if (segundos > 0) t += QLatin1Char(' ') + LecturaHora(segundos);
    return t;
}

// A date serial of the workbook: days since its base, the time as the
// fraction. The 1900 base counts a 29 February 1900 that never was.
QString LecturaFechaSerie(double serie, bool base1904) {
    // A negative, infinite or out-of-range serial gives an empty text; the check comes first
    // because converting such a double to an integer is not defined.
    if (!std::isfinite(serie) || serie < 0 || serie > 2958466) return QString();
    qint64 dias = qint64(std::floor(serie));
    int segundos = int(std::llround((serie - double(dias)) * 86400.0));
    // Rounding can reach a full day: in 45000.999999 the fraction makes 86399.91 seconds, rounded
    // to 86400, which becomes day 45001 at midnight.
    if (segundos >= 86400) { ++dias; segundos -= 86400; }
    if (base1904) return LecturaFechaTexto(QDate(1904, 1, 1).addDays(dias), segundos, false);
    // In the 1900 base day 0 stands for no date, so 0.5 reads "12:00".
    if (dias == 0) return LecturaFechaTexto(QDate(), segundos, true);
    // The two bases step over the day that never was: serial 59 is 28/02/1900 and 61 is
    // 01/03/1900. Serial 60, the false day itself, reads 28/02/1900 as well.
    const QDate d = dias < 60 ? QDate(1899, 12, 31).addDays(dias) : QDate(1899, 12, 30).addDays(dias);
    return LecturaFechaTexto(d, segundos, false);
}

// "2026-01-15", "2026-01-15T10:30:00", "2026-01-15 10:30:00" or "10:30:00".
QString LecturaFechaIso(const QString& t) {
    const QString s = t.trimmed();
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    const QString resto = d.isValid() ? s.mid(10).trimmed() : s;
    QString hora = resto.startsWith(u'T') ? resto.mid(1) : resto;
    // Eight characters hold hours, minutes and seconds; fractions and a zone behind them are
    // dropped, so "10:30:00.000Z" reads as 10:30:00 with no shift of zone.
    hora = hora.left(8);
    QTime h;
    if (!hora.isEmpty()) {
        h = QTime::fromString(hora, hora.size() > 5 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        // A time that cannot be read does not lose a good date before it.
        if (!h.isValid()) return d.isValid() ? LecturaFechaTexto(d, 0, false) : s;
    }
    const int segundos = h.isValid() ? QTime(0, 0).secsTo(h) : 0;
    if (!d.isValid()) return h.isValid() ? LecturaFechaTexto(QDate(), segundos, true) : s;
    return LecturaFechaTexto(d, segundos, false);
}

// ---- .xlsx ----

// Texts in a workbook write some characters as _xHHHH_ (a line feed
// _x000A_, a literal "_x" as _x005F_x): read back as the characters.
QString LecturaTexto(const QString& t) {
    if (!t.contains(QLatin1String("_x"))) return t;
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Seven characters form one escape: "_x", four hexadecimal digits and "_". What was
        // decoded is not looked at again, so "_x005F_x000A_" gives the literal text "_x000A_" and
        // not a line feed.
        if (t.at(i) == u'_' && i + 6 < t.size() && t.at(i + 1) == u'x' && t.at(i + 6) == u'_') {
            bool ok = false;
            const ushort code = t.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += t.at(i);
    }
    return out;
}

// Unpacks one part of the zip into `out`, finding its name in any mix of cases. A missing optional
// part is a success with `out` empty, which is what callers test for. After a failure `out` may
// hold the beginning of the part.
bool LecturaParte(zip_t* z, const QString& nombre, QByteArray& out, bool obligatoria, QString& error) {
    out.clear();
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray n = nombre.toUtf8();
    if (zip_stat(z, n.constData(), ZIP_FL_NOCASE, &st) != 0) {
        if (obligatoria) error = QStringLiteral("Al libro le falta una parte (%1): está dañado.").arg(nombre);
        return !obligatoria;
    }
    // A declared size over the limit is refused before anything is unpacked.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > quint64(kLecturaMaxParte)) {
        error = QStringLiteral("El libro es demasiado grande para importarlo.");
        return false;
    }
    zip_file_t* f = zip_fopen(z, n.constData(), ZIP_FL_NOCASE);
    if (!f) {
        error = QStringLiteral("No se pudo leer el libro: está dañado.");
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t leidos = zip_fread(f, buffer, sizeof buffer);
        if (leidos < 0) {
            error = QStringLiteral("No se pudo leer el libro: está dañado.");
            ok = false;
            // Leaves the loop instead of returning, so that the part is closed below.
            break;
        }
        if (leidos == 0) break;
        // The declared size may lie: the limit holds for what really unpacks.
        if (out.size() + leidos > kLecturaMaxParte) {
            error = QStringLiteral("El libro es demasiado grande para importarlo.");
            ok = false;
            break;
        }
        out.append(buffer, int(leidos));
    }
    zip_fclose(f);
    return ok;
}

// To be called after each readNext. Entities declared in a DTD expand during parsing, after
// LecturaParte has measured the part, so a workbook with a DTD is refused whole.
bool LecturaXmlValido(QXmlStreamReader& xml, QString& error) {
    if (xml.tokenType() == QXmlStreamReader::DTD) {
        error = QStringLiteral("El libro contiene definiciones no admitidas: no se importa.");
        return false;
    }
    return true;
}

// True means there was no error. It belongs after a reading loop, because atEnd is also true when
// the XML breaks off. A message already set is kept.
bool LecturaXmlError(const QXmlStreamReader& xml, QString& error) {
    if (!xml.hasError()) return true;
    if (error.isEmpty()) error = QStringLiteral("No se pudo leer el libro: está dañado.");
    return false;
}

// "B12" -> column 2, row 12; false when the reference is not one.
bool LecturaReferencia(QStringView ref, int& fila, int& col) {
    col = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        const char16_t c = ref[i].toUpper().unicode();
        if (c < u'A' || c > u'Z') return false;
        // Letters are digits in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28, and "XFD" is 16384,
        // the last column accepted. Testing the limit at each letter keeps a long run of them from
        // overflowing.
        col = col * 26 + (c - u'A' + 1);
        if (col > kLecturaMaxColumnas) return false;
        ++i;
    }
    // Letters alone or a number alone is not a cell.
    if (i == 0 || i == ref.size()) return false;
    bool ok = false;
    fila = ref.mid(i).toInt(&ok);
    return ok && fila >= 1 && fila <= kLecturaMaxFilas;
}

// Turns the target of a relation into a name inside the zip, which has no leading slash. With base
// "xl/", "worksheets/sheet2.xml" gives "xl/worksheets/sheet2.xml" and "../x.xml" gives "x.xml"; a
// ".." above the root is ignored.
QString LecturaDestino(const QString& base, QString target) {
    if (target.startsWith(u'/')) return target.mid(1);
    QString r = base + target;
    // "xl/worksheets/../x" forms
    QStringList partes;
    for (const QString& p : r.split(u'/')) {
        if (p == QLatin1String("..")) { if (!partes.isEmpty()) partes.removeLast(); }
        else if (p != QLatin1String(".") && !p.isEmpty()) partes << p;
    }
    return partes.join(u'/');
}

// Reads the parts in the order they depend on each other: the workbook names the sheet, and the
// shared strings and styles must be in memory before the cells, which refer to both by index.
// `parte` is used again for each part, so each reader must be done before the next one is loaded.
bool LecturaXlsx(const QString& path, int columns, LecturaCeldas& celdas, QString& error) {
    int zerr = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr);
    if (!z) {
        error = QStringLiteral("El fichero no es un libro que se pueda leer.");
        return false;
    }
    // Closes the zip at every return below; discarding fits an archive that was only read.
    struct Cierra { zip_t* z; ~Cierra() { zip_discard(z); } } cierra{z};

    // The first sheet: the first <sheet> of the workbook, through its relation.
    QByteArray parte;
    if (!LecturaParte(z, QStringLiteral("xl/workbook.xml"), parte, true, error)) return false;
    QString relacion;
    bool base1904 = false;
    {
        QXmlStreamReader xml(parte);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!LecturaXmlValido(xml, error)) return false;
            if (xml.isStartElement() && xml.name() == QLatin1String("workbookPr")) {
                const auto v = xml.attributes().value(QLatin1String("date1904"));
                base1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            }
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                // Compared by local name, so the prefix given to the relations namespace does not
                // matter, and "sheetId" is a different attribute.
                for (const auto& a : xml.attributes())
                    if (a.name() == QLatin1String("id")) relacion = a.value().toString();
                break;
            }
        }
        if (!LecturaXmlError(xml, error)) return false;
    }
    // Used when the sheet names no relation, or one that the relations part does not list.
    QString hoja = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!relacion.isEmpty()) {
        if (!LecturaParte(z, QStringLiteral("xl/_rels/workbook.xml.rels"), parte, true, error)) return false;
        QXmlStreamReader xml(parte);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!LecturaXmlValido(xml, error)) return false;
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship") &&
                xml.attributes().value(QLatin1String("Id")) == relacion) {
                hoja = LecturaDestino(QStringLiteral("xl/"), xml.attributes().value(QLatin1String("Target")).toString());
                break;
            }
        }
        if (!LecturaXmlError(xml, error)) return false;
    }

    // Shared strings (a workbook with none has no such part).
    QStringList cadenas;
    if (!LecturaParte(z, QStringLiteral("xl/sharedStrings.xml"), parte, false, error)) return false;
    if (!parte.isEmpty()) {
        QXmlStreamReader xml(parte);
        QString actual;
        bool dentro = false;
        // Depth inside phonetic readings (rPh), whose <t> texts are not part of the cell's text.
        // The other <t> of one <si> are joined, since text with mixed formats is split into
        // several.
        int profundidadRuby = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!LecturaXmlValido(xml, error)) return false;
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("si")) { dentro = true; actual.clear(); }
                else if (xml.name() == QLatin1String("rPh")) ++profundidadRuby;
                else if (dentro && profundidadRuby == 0 && xml.name() == QLatin1String("t")) actual += xml.readElementText();
            } else if (xml.isEndElement()) {
                if (xml.name() == QLatin1String("si")) {
                    // Added even when empty: cells refer to a string by its position, and a
                    // skipped one would shift all that follow.
                    cadenas << LecturaTexto(actual);
                    dentro = false;
                    if (cadenas.size() > kLecturaMaxCadenas) {
                        error = QStringLiteral("El libro es demasiado grande para importarlo.");
                        return false;
                    }
                } else if (xml.name() == QLatin1String("rPh")) {
                    --profundidadRuby;
                }
            }
        }
        if (!LecturaXmlError(xml, error)) return false;
    }

    // The cell styles whose number format shows a date.
    QList<bool> estiloFecha;
    if (!LecturaParte(z, QStringLiteral("xl/styles.xml"), parte, false, error)) return false;
    if (!parte.isEmpty()) {
        QXmlStreamReader xml(parte);
        QHash<int, QString> formatos;
        // Only the <xf> inside cellXfs count, because the "s" of a cell is an index into that
        // list; other lists of the styles part hold <xf> elements too.
        bool enCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!LecturaXmlValido(xml, error)) return false;
            if (xml.isStartElement()) {
                const auto n = xml.name();
                if (n == QLatin1String("numFmt")) {
                    formatos.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                    xml.attributes().value(QLatin1String("formatCode")).toString());
                } else if (n == QLatin1String("cellXfs")) {
                    enCellXfs = true;
                } else if (enCellXfs && n == QLatin1String("xf")) {
                    const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                    estiloFecha << LecturaFormatoFecha(id, formatos.value(id));
                    if (estiloFecha.size() > kLecturaMaxCadenas) {
                        error = QStringLiteral("El libro es demasiado grande para importarlo.");
                        return false;
                    }
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
                enCellXfs = false;
            }
        }
        if (!LecturaXmlError(xml, error)) return false;
    }

    if (!LecturaParte(z, hoja, parte, true, error)) return false;
    QXmlStreamReader xml(parte);
    int fila = 0, col = 0, filaActual = 0, colSiguiente = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!LecturaXmlValido(xml, error)) return false;
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("row")) {
            const auto r = xml.attributes().value(QLatin1String("r"));
            // Row numbers are optional: a row without one follows the row before it, and a cell
            // without a reference goes to the column after the previous cell.
            if (r.isEmpty()) {
                ++filaActual;
            } else {
                bool ok = false;
                filaActual = r.toInt(&ok);
                if (!ok || filaActual < 1 || filaActual > kLecturaMaxFilas) {
                    error = QStringLiteral("El libro tiene una fila fuera de la hoja: está dañado.");
                    return false;
                }
            }
            colSiguiente = 1;
        } else if (xml.name() == QLatin1String("c")) {
            const auto attrs = xml.attributes();
            const QStringView ref = attrs.value(QLatin1String("r"));
            if (ref.isEmpty()) {
                fila = filaActual;
                col = colSiguiente;
            } else if (!LecturaReferencia(ref, fila, col)) {
                error = QStringLiteral("El libro tiene una celda fuera de la hoja: está dañado.");
                return false;
            }
            // A cell without a reference before any <row> would land on row 0.
            if (fila < 1) {
                error = QStringLiteral("El libro tiene una celda fuera de la hoja: está dañado.");
                return false;
            }
            colSiguiente = col + 1;
            const QString tipo = attrs.value(QLatin1String("t")).toString();
            const int estilo = attrs.value(QLatin1String("s")).toInt();
            QString valor;
            bool tieneValor = false;
            bool formula = false;
            QString textoFormula;
            // Walk the cell's children: <v>, <is><t>...</t></is>, <f>.
            while (!xml.atEnd()) {
                xml.readNext();
                if (!LecturaXmlValido(xml, error)) return false;
                if (xml.isEndElement() && xml.name() == QLatin1String("c")) break;
                if (!xml.isStartElement()) continue;
                if (xml.name() == QLatin1String("v")) {
                    valor = xml.readElementText();
                    tieneValor = true;
                } else if (xml.name() == QLatin1String("t") && tipo == QLatin1String("inlineStr")) {
                    valor += xml.readElementText();
                    tieneValor = true;
                } else if (xml.name() == QLatin1String("f")) {
                    formula = true;
                    textoFormula = xml.readElementText();
                }
            }
            // Tested after the children have been walked, so the reader already stands at the end
            // of the cell. Columns not asked for are never checked further, not even for a bad
            // string index.
            if (col > columns) continue;
            // A formula saved without its result: no <v>, or an empty one
            // where the result would be a number (an empty text result is
            // written as an empty <v> of a text cell).
            const bool esTexto = tipo == QLatin1String("str") || tipo == QLatin1String("inlineStr");
            // "=2*3" saved without a result is stored as the number 6. A formula that cannot be
            // worked out is stored as SinValor, which in the first column keeps LecturaCodigoAcaba
            // from ending the list there.
            if (formula && (!tieneValor || (valor.isEmpty() && !esTexto))) {
                double v = 0;
                if (LecturaCalculo(textoFormula).Calcula(v))
                    LecturaPon(celdas, fila, col, columns, LecturaNumero(v), TipoCelda::Numero);
                else
                    LecturaPon(celdas, fila, col, columns, QString(), TipoCelda::SinValor);
                continue;
            }
            // A cell with only a format is not stored, so a row of such cells does not exist for
            // LecturaFilas.
            if (!tieneValor) continue;
            QString texto;
            TipoCelda clase = TipoCelda::Texto;
            if (tipo == QLatin1String("s")) {
                bool ok = false;
                // The value of an "s" cell is an index from 0 into `cadenas`, whose texts were
                // decoded when they were loaded.
                const qsizetype i = valor.trimmed().toLongLong(&ok);
                if (!ok || i < 0 || i >= cadenas.size()) {
                    error = QStringLiteral("El libro remite a un texto que no tiene: está dañado.");
                    return false;
                }
                texto = cadenas.at(i);
            } else if (tipo == QLatin1String("str") || tipo == QLatin1String("inlineStr")) {
                texto = LecturaTexto(valor);
            } else if (tipo == QLatin1String("b")) {
                texto = valor.trimmed() == QLatin1String("1") ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
                clase = TipoCelda::Logico;
            } else if (tipo == QLatin1String("e")) {
                // The text is emptied and the type alone tells of the error.
                texto.clear();
                clase = TipoCelda::Error;
            } else if (tipo == QLatin1String("d")) {
                texto = valor;
                clase = TipoCelda::Fecha;
            } else {
                bool ok = false;
                const double v = valor.trimmed().toDouble(&ok);
                texto = ok ? LecturaNumero(v) : valor;
                // A value that is not a number stays as text. A number whose style shows a date
                // keeps the serial in `texto` and gets the readable date in `fecha`: 46037 in the
                // 1900 base gives "15/01/2026". A cell with no style counts as style 0.
                clase = !ok ? TipoCelda::Texto
                        : (estilo >= 0 && estilo < estiloFecha.size() && estiloFecha.at(estilo)) ? TipoCelda::Fecha
                                                                                                 : TipoCelda::Numero;
            }
            QString fecha;
            if (clase == TipoCelda::Fecha)
                fecha = tipo == QLatin1String("d") ? LecturaFechaIso(valor) : LecturaFechaSerie(valor.toDouble(), base1904);
            LecturaPon(celdas, fila, col, columns, texto, clase, fecha);
        }
    }
    return LecturaXmlError(xml, error);
}

// ---- .xls ----

bool LecturaXls(const QString& path, int columns, LecturaCeldas& celdas, QString& error) {
    const void* h = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK || !h) {
        // The guard below does not exist yet, so a handle given back along with a failure is
        // closed here.
        if (h) freexl_close(h);
        error = QStringLiteral("El fichero no es un libro que se pueda leer.");
        return false;
    }
    struct Cierra { const void* h; ~Cierra() { freexl_close(h); } } cierra{h};
    unsigned int hojas = 0;
    // The sheet must be selected before its size or cells are asked for; sheets count from 0.
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &hojas) != FREEXL_OK || hojas == 0 ||
        freexl_select_active_worksheet(h, 0) != FREEXL_OK) {
        error = QStringLiteral("El libro no tiene ninguna hoja que leer.");
        return false;
    }
    unsigned int filas = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(h, &filas, &cols) != FREEXL_OK) {
        error = QStringLiteral("No se pudo leer el libro: está dañado.");
        return false;
    }
    // Never asks FreeXL for a column the sheet does not have; LecturaPon pads the missing ones.
    const int ncols = qMin<int>(cols, columns);
    for (unsigned int r = 0; r < filas && r < unsigned(kLecturaMaxFilas); ++r) {
        FreeXL_CellValue c0;
        if (freexl_get_cell_value(h, r, 0, &c0) != FREEXL_OK) {
            error = QStringLiteral("No se pudo leer el libro: está dañado.");
            return false;
        }
        for (int c = 0; c < ncols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, r, static_cast<unsigned short>(c), &v) != FREEXL_OK) {
                error = QStringLiteral("No se pudo leer el libro: está dañado.");
                return false;
            }
            QString texto;
            TipoCelda clase = TipoCelda::Texto;
            switch (v.type) {
            case FREEXL_CELL_INT:
                texto = QString::number(v.value.int_value);
                clase = TipoCelda::Numero;
                break;
            case FREEXL_CELL_DOUBLE:
                texto = LecturaNumero(v.value.double_value);
                clase = TipoCelda::Numero;
                break;
            // FreeXL gives dates and times as ISO text, so they share the reading of texts and
            // only their type differs. `texto` keeps that form and LecturaFechaIso makes the
            // readable one.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                clase = TipoCelda::Fecha;
                [[fallthrough]];
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                texto = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
                break;
            default: break;
            }
            // Empty cells are not stored, so a blank row leaves no entry in the map and ends the
            // loop below. FreeXL counts rows and columns from 0, the map from 1.
            if (!texto.isEmpty())
                LecturaPon(celdas, int(r) + 1, c + 1, columns, texto, clase,
                           clase == TipoCelda::Fecha ? LecturaFechaIso(texto) : QString());
        }
        // Nothing past the first empty code is read.
        if (celdas.find(int(r) + 1) == celdas.end() || LecturaCodigoAcaba(celdas[int(r) + 1].value(0))) break;
    }
    return true;
}

}  // namespace

// Gives `texto` for each cell, so a date comes as the workbook stores it (in .xlsx usually its
// serial number) and not as `fecha`. Callers that need the date or the type use
// LeeCeldasPrimeraHoja.
bool LeeFilasPrimeraHoja(const QString& path, int columns, QList<QStringList>& rows, QString& error) {
    rows.clear();
    QList<QList<Celda>> celdas;
    if (!LeeCeldasPrimeraHoja(path, columns, celdas, error)) return false;
    rows.reserve(celdas.size());
    for (const QList<Celda>& fila : celdas) {
        QStringList textos;
        textos.reserve(fila.size());
        for (const Celda& c : fila) textos << c.texto;
        rows << textos;
    }
    return true;
}

bool LeeCeldasPrimeraHoja(const QString& path, int columns, QList<QList<Celda>>& rows, QString& error) {
    rows.clear();
    error.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se pudo abrir el fichero a importar.");
        return false;
    }
    // The content decides the format, whatever the extension says. The file is closed again before
    // zip or FreeXL opens it by its path. A file shorter than a signature matches neither and is
    // refused.
    const QByteArray firma = f.read(8);
    f.close();
    LecturaCeldas celdas;
    bool ok = false;
    if (firma.startsWith("PK\x03\x04")) {
        ok = LecturaXlsx(path, columns, celdas, error);
    } else if (firma.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        ok = LecturaXls(path, columns, celdas, error);
    } else {
        error = QStringLiteral("El fichero no es un libro que se pueda leer (.xlsx o .xls).");
    }
    // `rows` is filled only after a complete reading, so a workbook that fails halfway gives no
    // rows at all.
    if (!ok) return false;
    return LecturaFilas(celdas, columns, rows);
}

}  // namespace sheet
