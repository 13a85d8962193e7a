// Reading and writing the 17-line label layouts.

#include "parties/ConfEtiquetas.h"

#include "common/Basico.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

namespace etiquetas {

// Any tipo other than 1 means the second layout. Copia_Si_Falta creates the file with capitals in
// its name, so the path is resolved with files::FindExisting before it is opened.
QString Fichero_Clientes(int tipo) {
    return Basico::Ruta_Fichero(tipo == 1 ? QStringLiteral("confetclis1.dll") : QStringLiteral("confetclis2.dll"));
}

QString Fichero_Articulos(int tipo) {
    return Basico::Ruta_Fichero(tipo == 1 ? QStringLiteral("confet1.dll") : QStringLiteral("confet2.dll"));
}

namespace {

// Blanks count for nothing wherever they stand, as the layouts are read.
double ConfEtValor(const QString& linea) {
    // "1 2" is read as 12, and the padded " 1 " that Graba_Valores writes as 1.
    QString sinBlancos = linea;
    sinBlancos.remove(u' ');
    sinBlancos.remove(u'\t');
    return Basico::Val(sinBlancos);
}

// False covers both a missing and an unreadable file; callers cannot tell them apart.
bool ConfEtLee(const QString& path, QStringList& lineas) {
    const QString real = files::FindExisting(path);
    if (!QFile::exists(real)) return false;
    return files::ReadLines(real, lineas);
}

}  // namespace

// A missing or empty file gives all zeros. In a short one the last value read fills the remaining
// places: lines "3" and "2" give 3, 2, 2, 2 and so on. Lee_Para_Imprimir is stricter and refuses a
// short file.
std::array<double, kLineas> Lee_Valores(const QString& path) {
    std::array<double, kLineas> v{};
    QStringList lineas;
    if (!ConfEtLee(path, lineas)) return v;
    double ultimo = 0;
    for (int i = 0; i < kLineas; ++i) {
        if (i < lineas.size()) ultimo = ConfEtValor(lineas[i]);
        v[i] = ultimo;
    }
    return v;
}

bool Graba_Valores(const QString& path, const QStringList& textos) {
    QStringList lineas;
    for (int i = 0; i < kLineas; ++i) {
        // value(i) yields an empty text past the end of the list, so kLineas lines are written
        // whatever the caller passes.
        const QString t = textos.value(i);
        // Mark lines are reduced to 1 or 0 after rounding: "1.2" is stored as 1, but "2" as 0. The
        // other lines are stored as typed, without a check; their limits are tested in
        // Lee_Para_Imprimir.
        if (EsLineaMarca(i)) lineas << (std::nearbyint(ConfEtValor(t)) == 1 ? QStringLiteral(" 1 ") : QStringLiteral(" 0 "));
        else lineas << t;
    }
    // An existing file keeps the case of its name.
    return files::WriteLines(files::FindExisting(path), lineas);
}

// Returns an empty text on success, otherwise the reason for the refusal. After a refusal c may be
// partly filled and must not be used for printing.
QString Lee_Para_Imprimir(const QString& path, Config_Etiqueta& c) {
    QStringList lineas;
    if (!ConfEtLee(path, lineas)) return QStringLiteral("no existe el fichero");
    if (lineas.size() < kLineas) return QStringLiteral("el fichero ha de tener 17 líneas");
    double v[kLineas];
    for (int i = 0; i < kLineas; ++i) v[i] = ConfEtValor(lineas[i]);
    bool fuera = false;
    // Rounds halves to the even number (2.5 gives 2, 3.5 gives 4) and keeps to the 16-bit range.
    // fuera stays set after the first value outside it, so one test after all the fields is
    // enough.
    auto entero = [&](double x) {
        const double r = std::nearbyint(x);
        if (r < -32768 || r > 32767) fuera = true;
        return fuera ? 0 : int(r);
    };
    // The file carries no labels: a value is known only by its line position, so this order is the
    // file format.
    c.filas = entero(v[0]);
    c.columnas = entero(v[1]);
    c.sup_margen = float(v[2]);
    c.lat_margen = float(v[3]);
    c.ancho_etiqueta = entero(v[4]);
    c.alto_etiqueta = entero(v[5]);
    c.imprimir_cbarras = entero(v[6]);
    c.h_cbarras = float(v[7]);
    c.v_cbarras = float(v[8]);
    c.ancho_cbarras = float(v[9]);
    c.alto_cbarras = float(v[10]);
    c.imprimir_PVP = entero(v[11]);
    c.h_PVP = float(v[12]);
    c.v_PVP = float(v[13]);
    c.imprimir_concepto = entero(v[14]);
    c.h_concepto = float(v[15]);
    c.v_concepto = float(v[16]);
    if (fuera) return QStringLiteral("tiene un valor fuera de límites");
    // Tested after rounding, so 0.4 rows count as 0 and are refused. Imprime_Hojas relies on this:
    // with columnas at 0 its column counter would never match and the row would never end.
    if (c.filas <= 0 || c.columnas <= 0 || c.ancho_etiqueta <= 0 || c.alto_etiqueta <= 0)
        return QStringLiteral("las filas, las etiquetas por fila, el ancho y el alto de etiqueta han de ser mayores que 0");
    return QString();
}

// Gives the client labels a first layout by copying the article one of the same tipo. An existing
// client layout is left alone, and without an article layout nothing is created.
void Copia_Si_Falta(int tipo) {
    const QString destino = Basico::Ruta_Fichero(tipo == 1 ? QStringLiteral("ConfEtClis1.dll")
                                                           : QStringLiteral("ConfEtClis2.dll"));
    if (files::Exists(destino)) return;
    const QString origen = files::FindExisting(Fichero_Articulos(tipo));
    if (!QFile::exists(origen)) return;
    // Whole or not at all: a copy under a temporary name, renamed into place.
    const QString temporal = destino + QStringLiteral(".tmp");
    // QFile::copy does not overwrite, so a temporary file left by an interrupted run would block
    // the copy.
    QFile::remove(temporal);
    if (!QFile::copy(origen, temporal)) {
        QFile::remove(temporal);
        return;
    }
    // Looks again because the layout may have appeared during the copy; that one wins and the
    // temporary file is dropped, as it is when the rename fails.
    if (files::Exists(destino) || !QFile::rename(temporal, destino)) QFile::remove(temporal);
}

// Takes one number with an optional sign and a single comma or point: "12", "-3" and ",5" pass,
// while "", "1e3" and "1.234,5" do not. The result is rounded to a whole number, and cantidad is
// left untouched on failure.
bool Lee_Cantidad(const QString& texto, int& cantidad) {
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    if (!numero.match(texto).hasMatch()) return false;
    const double r = std::nearbyint(Basico::ParseAmount(texto.trimmed()));
    if (r < -32768 || r > 32767) return false;
    cantidad = int(r);
    return true;
}

bool Pide_Cantidad(QLineEdit* caja, int& cantidad) {
    if (Lee_Cantidad(caja->text(), cantidad)) return true;
    ui::MsgBox(QStringLiteral("La cantidad introducida no es válida."), ui::vbExclamation, QStringLiteral("Atención"));
    caja->setFocus();
    return false;
}

// Removes a row by copying each later row one place up and cutting the last: with five rows,
// removing row 2 moves 3 to 2 and 4 to 3. Column 0 is not moved, so its texts stay with their
// positions.
void Quita_Fila(ui::Grid& lista, int fila, int ultimaCol) {
    const int ultima = lista.Rows() - 1;
    for (int r = fila; r < ultima; ++r)
        for (int c = 1; c <= ultimaCol; ++c) lista.SetTextMatrix(r, c, lista.TextMatrix(r + 1, c));
    lista.SetRows(ultima);
}

void Cantidad_A_Todas(ui::Grid& lista, int col, int cantidad, int oculta) {
    for (int r = 0; r < lista.Rows(); ++r) lista.SetTextMatrix(r, col, QString::number(cantidad));
    if (lista.Rows() > 0) lista.SetCol(oculta);
}

// Turns millimetres from the paper's corner into twips from the printable area's corner. With a
// paper 12000 wide and 11400 printable, 300 is taken off x. Points in the unprintable margin come
// out negative; Caja_Etiqueta clips them.
QPointF Punto_Papel(double xMm, double yMm) {
    print::PrinterObject& p = print::Printer();
    // The printable area stands centred on the paper.
    const double ox = std::max(0.0, (p.Width() - p.ScaleWidth()) / 2);
    const double oy = std::max(0.0, (p.Height() - p.ScaleHeight()) / 2);
    return {xMm * kTwipsPorMm - ox, yMm * kTwipsPorMm - oy};
}

QRectF Caja_Etiqueta(const Config_Etiqueta& c, int x, int y) {
    print::PrinterObject& p = print::Printer();
    // Labels adjoin without a gap: with a side margin of 5 and a width of 70, column 1 starts at
    // 75, plus the inner margin.
    const double izquierda = c.lat_margen + double(x) * c.ancho_etiqueta + kMargenInterior;
    const double arriba = c.sup_margen + double(y) * c.alto_etiqueta + kMargenInterior;
    const QPointF a = Punto_Papel(izquierda, arriba);
    const QPointF b = Punto_Papel(izquierda + c.ancho_etiqueta - 2 * kMargenInterior,
                                  arriba + c.alto_etiqueta - 2 * kMargenInterior);
    const double l = std::max(0.0, a.x()), t = std::max(0.0, a.y());
    const double r = std::min(p.ScaleWidth(), b.x()), bt = std::min(p.ScaleHeight(), b.y());
    // A label wholly outside the printable area becomes an empty box instead of one with its edges
    // crossed.
    return QRectF(QPointF(l, t), QPointF(std::max(l, r), std::max(t, bt)));
}

// Fills each sheet across and then down. The position carries on from one list row to the next, so
// different rows share a sheet: with 3 columns and 8 rows of labels, the 25th label starts the
// second page at (0, 0).
void Imprime_Hojas(ui::Grid& lista, const Config_Etiqueta& c, const std::function<int(int)>& cuantas,
                   const std::function<void(int, int)>& imprime) {
    print::PrinterObject& p = print::Printer();
    int x = 0, y = 0;
    for (int r = 0; r < lista.Rows(); ++r) {
        // Made current before cuantas and imprime run, so that they can read the row from the
        // grid. A count of 0 or less prints nothing.
        lista.SetRow(r);
        const int n = cuantas(r);
        for (int i = 0; i < n; ++i) {
            imprime(x, y);
            if (++x == c.columnas) {
                x = 0;
                if (++y == c.filas) {
                    y = 0;
                    p.NewPage();   // begins only when a label is drawn on it
                }
            }
        }
    }
}

}  // namespace etiquetas
