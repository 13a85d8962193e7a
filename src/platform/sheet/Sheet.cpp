/*
 * Keeps cell values and column widths in sorted maps and writes them through libxlsxwriter as a
 * one-sheet .xlsx. Typed text is told apart into numbers and texts as it enters, so saving just
 * walks the maps. Save builds the book under a temporary name beside the target, reads it back
 * with libzip and an XML parser, and then puts it in the target's place. SaveAndOpen adds a
 * time-stamped name in a folder setting shared by the whole process and passes the file to the
 * shell code.
 */
#include "platform/sheet/Sheet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <xlsxwriter.h>
#include <zip.h>

#include "platform/shell/Shell.h"

namespace sheet {

namespace {

// Limits of the .xlsx format: rows, columns and characters in one cell. Indexes count from 0, so
// row 1048575 is the last one accepted.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
constexpr int kMaxText = 32767;

QString& FolderSetting() {
    static QString folder;
    return folder;
}

// Column width in the sheet's character units from twips (15 twips a pixel,
// 7 pixels a character plus 5 of padding in the default font).
double CharsFromTwips(double twips) {
    // 1500 twips are 100 pixels, which give (100 - 5) / 7 = 13.57 characters. Up to 12 pixels the
    // width scales straight down to 0 instead; both formulas give 1 at 12 pixels, so there is no
    // jump.
    const double px = twips / 15.0;
    return px <= 12 ? px / 12.0 : (px - 5) / 7.0;
}

// Every part of a written workbook reads whole: the writer builds its parts
// in temporary files and says nothing when one of them could not be written
// (a full temporary folder), which leaves parts cut short inside the book.
bool LibroCompleto(const QString& path) {
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!z) return false;
    bool ok = true;
    const zip_int64_t partes = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; ok && i < partes; ++i) {
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) {
            ok = false;
            break;
        }
        QByteArray datos;
        char bloque[65536];
        // zip_fread gives 0 at the end of a part and a negative number on error. Reading to the
        // end matters even for parts that are not parsed, since libzip checks the part's checksum
        // there.
        for (zip_int64_t n; (n = zip_fread(f, bloque, sizeof bloque)) != 0;) {
            if (n < 0) {
                ok = false;
                break;
            }
            datos.append(bloque, int(n));
        }
        zip_fclose(f);
        const QByteArray nombre(zip_get_name(z, zip_uint64_t(i), 0));
        // A part cut short before it was zipped has a checksum that matches its cut content, so
        // reading it raises no error. Parsing finds it: the root element is never closed.
        if (ok && (nombre.endsWith(".xml") || nombre.endsWith(".rels"))) {
            QXmlStreamReader xml(datos);
            while (!xml.atEnd()) xml.readNext();
            ok = !xml.hasError();
        }
    }
    zip_discard(z);
    return ok;
}

// A text that holds _xHHHH_ would read back as the character of that code:
// its underscore is written escaped (_x005F_), as the format asks.
QString TextoLibro(const QString& text) {
    // The first underscore stays outside the capture: "a_x0041_b" is written as "a_x005F_x0041_b",
    // where _x005F_ reads back as "_".
    static const QRegularExpression escape(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    if (!text.contains(QLatin1String("_x"))) return text;
    QString t = text;
    return t.replace(escape, QStringLiteral("_x005F_\\1"));
}

}  // namespace

bool ReadsAsNumber(const QString& text, double* value) {
    // The program's own amounts carry "." as the decimal point and no
    // thousands separator ("1.000" from the three-decimal formatter is one,
    // "0.125" is 0.125): that reading comes first. A text that only reads
    // as a number the Spanish way ("1.234,56", "12,5", "1.234.567") is
    // read that way.
    static const QRegularExpression plain(QStringLiteral("^([+-]?)(\\d+)(?:\\.(\\d+))?$"));
    // A thousands dot counts in two cases: with two or more groups ("1.234.567"), or with a
    // decimal comma after the groups ("1.234,5"). Uneven groups such as "12.34,5" match neither
    // pattern and stay text.
    static const QRegularExpression spanish(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:\\.\\d{3}){2,}|\\d{1,3}(?:\\.\\d{3})+(?=,)|\\d+)(?:,(\\d+))?$"));
    const QString t = text.trimmed();
    QString sign, whole, frac;
    if (auto p = plain.match(t); p.hasMatch()) {
        sign = p.captured(1);
        whole = p.captured(2);
        frac = p.captured(3);
    } else if (auto m = spanish.match(t); m.hasMatch()) {
        sign = m.captured(1);
        whole = m.captured(2).remove(u'.');
        frac = m.captured(3);
    } else {
        return false;
    }
    // A lone 0 passes, so "0,5" is a number while "00" is not. The sign is captured apart, so
    // "-08" is refused too.
    if (whole.size() > 1 && whole.startsWith(u'0')) return false;   // codes such as 08001
    QString digits = whole + frac;
    while (digits.startsWith(u'0')) digits.remove(0, 1);
    // A double holds any 15 significant decimal digits. Leading zeros are not counted, so
    // "0.000123" counts as 3 digits; trailing zeros are.
    if (digits.size() > 15) return false;                             // would lose digits
    bool ok = false;
    const double v = (sign + whole + (frac.isEmpty() ? QString() : u'.' + frac)).toDouble(&ok);
    if (ok && value) *value = v;
    return ok;
}

void Workbook::SetText(int row, int col, const QString& text) {
    if (row < 0 || col < 0 || row >= kMaxRows || col >= kMaxCols) return;
    // A later value for the same cell replaces the earlier one, whatever its kind.
    cells_[{row, col}] = Cell{false, 0, text.left(kMaxText)};
}

void Workbook::SetNumber(int row, int col, double value) {
    if (row < 0 || col < 0 || row >= kMaxRows || col >= kMaxCols) return;
    cells_[{row, col}] = Cell{true, value, QString()};
}

void Workbook::SetTyped(int row, int col, const QString& text) {
    // An empty text returns before either setter, so a value already in the cell stays.
    if (text.isEmpty()) return;
    double v = 0;
    if (ReadsAsNumber(text, &v))
        SetNumber(row, col, v);
    else
        SetText(row, col, text);
}

void Workbook::SetColumnWidth(int col, double twips) {
    if (col >= 0 && col < kMaxCols && twips > 0) widths_[col] = twips;
}

Workbook Workbook::FromTable(const QList<QStringList>& rows, const QList<double>& widthsTwips) {
    Workbook wb;
    // Rows may differ in length: each is walked to its own size.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c) wb.SetTyped(r, c, rows.at(r).at(c));
    for (int c = 0; c < widthsTwips.size(); ++c) wb.SetColumnWidth(c, widthsTwips.at(c));
    return wb;
}

bool Workbook::Save(const QString& path, QString* error) const {
    auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("No se puede crear la hoja %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    if (path.trimmed().isEmpty()) return fail(QStringLiteral("falta el nombre del fichero."));
    // The temporary file sits in the target's folder, so the final rename stays within one folder.
    // A leftover from an earlier attempt is removed first.
    const QString temp = path + QStringLiteral(".tmp");
    QFile::remove(temp);
    // The options hold a bare pointer into this array, so it must be a named variable that
    // outlives them.
    QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook* wb = workbook_new_opt(tempName.constData(), &options);
    if (!wb) return fail(QStringLiteral("no se puede escribir en esa carpeta."));
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Hoja1");
    bool ok = ws != nullptr;
    // The map is ordered by row, then column, so cells go out row by row. The first failed write
    // ends the loop and the save.
    for (auto it = cells_.begin(); ok && it != cells_.end(); ++it) {
        const auto [row, col] = it->first;
        const Cell& cell = it->second;
        const lxw_error rc = cell.number
            ? worksheet_write_number(ws, row, static_cast<lxw_col_t>(col), cell.value, nullptr)
            : worksheet_write_string(ws, row, static_cast<lxw_col_t>(col), TextoLibro(cell.text).toUtf8().constData(),
                                     nullptr);
        ok = rc == LXW_NO_ERROR;
    }
    // The result of setting a width is not checked: a refused width does not fail the save.
    for (const auto& [col, twips] : widths_)
        if (ok) worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), CharsFromTwips(twips), nullptr);
    const lxw_error closed = workbook_close(wb);  // frees the workbook in every case
    if (!ok || closed != LXW_NO_ERROR) {
        QFile::remove(temp);
        return fail(QString::fromUtf8(lxw_strerror(closed != LXW_NO_ERROR ? closed : LXW_ERROR_MEMORY_MALLOC_FAILED)));
    }
    if (!LibroCompleto(temp)) {
        QFile::remove(temp);
        return fail(QStringLiteral("no se pudo escribir entero (¿queda espacio en el disco?)."));
    }
    // QFile::rename does not overwrite, so the old file has to go first. It is removed after the
    // new book has passed its check; if it cannot be removed, it stays and the new one is dropped.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(temp);
        return fail(QStringLiteral("el fichero existente está en uso."));
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        return fail(QStringLiteral("no se puede escribir en esa carpeta."));
    }
    if (error) error->clear();
    return true;
}

QString Workbook::SaveAndOpen(bool open, QString* error) const {
    // The result is not checked here: without the folder, Save fails and reports it.
    QDir().mkpath(Folder());
    const QString path = QDir(Folder()).filePath(
        QStringLiteral("Hoja-%1.xlsx").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))));
    if (!Save(path, error)) return QString();
    // Whether the file could be opened does not change the result: the path comes back once the
    // file is saved.
    if (open) shell::Open(path);
    return path;
}

void SetFolder(const QString& folder) { FolderSetting() = folder; }

QString Folder() {
    // Setting an empty folder brings back the temporary one.
    if (!FolderSetting().isEmpty()) return FolderSetting();
    return QDir(QDir::tempPath()).filePath(QStringLiteral("garvendo-hojas"));
}

}  // namespace sheet
