/*
 * Turns a grid's cells into a spreadsheet workbook or into comma-separated text. Both exporters
 * walk the grid row by row and pass over columns of no width, but each writes a cell by its own
 * rules. The workbook export says nothing to the user and reports failure by its result, so a
 * caller can go on to the text export, which shows the outcome itself.
 */
#include "common/Basico_Exporta.h"
#include "platform/files/FileError.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include "common/Basico.h"
#include "platform/files/TextFile.h"
#include "platform/sheet/Sheet.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

namespace Basico {

namespace {

// A text the sheet would take for a date: day/month/year as typed here.
bool ExpReadsAsDate(const QString& text) {
    // Only the shape is tested here: "31/12/24" goes on to ParseDate, "2024-12-31" does not, as
    // the first group takes two digits at most.
    static const QRegularExpression re(QStringLiteral("^\\s*\\d{1,2}[/-]\\d{1,2}[/-]\\d{2,4}\\s*$"));
    if (!re.match(text).hasMatch()) return false;
    int y = 0, m = 0, d = 0;
    return ParseDate(text.trimmed(), y, m, d);
}

}  // namespace

bool Exporta_Excel(ui::Grid& grid) {
    sheet::Workbook book;
    for (int c = 0; c < grid.Cols(); ++c)
        if (grid.ColWidth(c) > 0) book.SetColumnWidth(c, grid.ColWidth(c));
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            // The column number still advances, so a hidden column leaves an empty sheet column
            // and later ones keep their place.
            if (grid.ColWidth(c) <= 0) continue;
            const QString text = grid.TextMatrix(r, c);
            if (text.isEmpty()) continue;
            if (ExpReadsAsDate(text))
                book.SetText(r, c, u' ' + text);   // kept as the text shown
            else
                book.SetTyped(r, c, text);         // numbers become numbers; "=..." stays text
        }
    }
    const QString path = book.SaveAndOpen(false);
    if (path.isEmpty()) return false;
    if (!shell::Open(path)) {
        QFile::remove(path);
        return false;
    }
    return true;
}

QString Campo_Texto(const QString& celda) {
    if (celda.isEmpty()) return QStringLiteral("\" \"");
    QString t = celda;
    // The pair goes before the lone line feed, so that CR LF gives one space and leaves no CR
    // behind.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\n', u' ');
    if (t.contains(u',') || t.contains(u'"')) {
        // Inner quotes are doubled before the outer ones are added, which must stay single: 5"
        // tubo, rojo becomes "5"" tubo, rojo".
        t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        t = u'"' + t + u'"';
    }
    return t;
}

void Exporta_Texto(const QString& cabecera, ui::Grid& grid, const QString& fichero) {
    const QString path = Ruta_Fichero(fichero);
    QString text;
    if (!cabecera.isEmpty()) text += cabecera + QStringLiteral("\r\n");
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            // Unlike in the workbook, a hidden column leaves no empty field here; later fields
            // move left.
            if (grid.ColWidth(c) <= 0) continue;
            text += Campo_Texto(grid.TextMatrix(r, c));
            text += u',';
        }
        text += QStringLiteral("\r\n");
    }
    // Written whole under a temporary name and put in place when complete.
    QSaveFile out(path);
    // Stays empty while all goes well; any text in it means failure below.
    QString error;
    if (fichero.trimmed().isEmpty() || !out.open(QIODevice::WriteOnly)) {
        error = fichero.trimmed().isEmpty() ? QStringLiteral("Nombre de fichero no válido.") : files::DescribeError(out);
    } else {
        // A short write (a full disk) keeps the file that was there.
        const QByteArray bytes = files::ToCp1252(text);
        if (out.write(bytes) != bytes.size()) {
            out.cancelWriting();
            error = QStringLiteral("no se pudo escribir entero (¿queda espacio en el disco?)");
        } else if (!out.commit()) {
            // The file takes its final name only here, so this step can fail after a full write.
            error = files::DescribeError(out);
        }
    }
    if (!error.isEmpty()) {
        // Both values go in one arg call, so a "%2" inside the path is not taken for a
        // placeholder.
        ui::MsgBox(QStringLiteral("No se pudo exportar a %1: %2").arg(path, error), ui::vbOKOnly,
                   QStringLiteral("Garvendo"));
        return;
    }
    ui::MsgBox(QStringLiteral("La exportación concluyó con éxito."), ui::vbInformation, QStringLiteral("Atención"));
}

}  // namespace Basico
