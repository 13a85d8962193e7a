#include "data/ModeloConfImp.h"

#include "common/Basico.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

namespace ModeloConfImp {

// Positions in centimetres on an A4 page (21 x 29.7), from the top-left
// corner of the printable area:
//   0.5 - 3.0   logo (left), company text (middle), name, number, date (right)
//   3.8 - 6.2   vehicle (left) and client (right)
//   6.8 - 7.6   the party's supplier code, under the client block
//   7.8 - 8.4   breakdown and repair
//   9.0 - 21.5  line table, 18.5 cm wide from 0.5 (the grey rate of a line
//               fits right of it), the totals rows under it
//   25.2        payment and remarks blocks
//   27.8        conformity text
// Every total of the footer shows (the document editor's totals panel
// follows the same switches); the second-currency amount does not.
QStringList Lineas() {
    return {
        // Section 1: logo, company text (N = 4), footer.
        QStringLiteral("[*1*]"),
        QString(), QStringLiteral("00"),
        QStringLiteral("0.5"), QStringLiteral("4"), QStringLiteral("0.5"), QStringLiteral("2.5"),
        QStringLiteral("4"),
        QStringLiteral("NOMBRE DEL TALLER"), QStringLiteral("Dirección"),
        QStringLiteral("C.P. Población (Provincia)"), QStringLiteral("Tfno.:             C.I.F.:"),
        QStringLiteral("5"), QStringLiteral("0.5"),
        QString(),
        // Section 2: document name, number, date, client block.
        QStringLiteral("[*2*]"),
        QString(), QStringLiteral("11@11"), QStringLiteral("0.5@6.8"),
        QStringLiteral("Número:"), QStringLiteral("Fecha:"),
        QStringLiteral("11Tfno.:"), QStringLiteral("11"),
        QStringLiteral("1.9"), QStringLiteral("2.5"),
        QStringLiteral("11Cliente:"), QStringLiteral("11Dirección:"),
        QStringLiteral("11Población:"), QStringLiteral("11Provincia:"),
        QStringLiteral("3.8"), QStringLiteral("4.4"), QStringLiteral("5"), QStringLiteral("5.6"),
        QStringLiteral("C.I.F.:"), QStringLiteral("11"), QStringLiteral("6.2"),
        QStringLiteral("0"),
        // Section 3: vehicle, breakdown, conformity text (M = 1).
        QStringLiteral("[*3*]"),
        QStringLiteral("Kms.:"), QStringLiteral("Marca:"), QStringLiteral("Modelo:"), QStringLiteral("Matrícula:"),
        QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
        QStringLiteral("3.8"), QStringLiteral("4.4"), QStringLiteral("5"), QStringLiteral("5.6"),
        QStringLiteral("0"),
        QStringLiteral("Avería:"), QStringLiteral("Reparación:"),
        QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("7.8"), QStringLiteral("8.4"),
        QStringLiteral("0"),
        QStringLiteral("1"), QStringLiteral("Conforme el cliente:"),
        QStringLiteral("1"), QStringLiteral("27.8"),
        // Section 4: line table and its columns.
        QStringLiteral("[*4*]"),
        QStringLiteral("0.5"), QStringLiteral("18.5"), QStringLiteral("9"), QStringLiteral("12.5"),
        QStringLiteral("3"), QStringLiteral("Código"),
        QStringLiteral("7"), QStringLiteral("Concepto"),
        QStringLiteral("1.8"), QStringLiteral("Cant."),
        QStringLiteral("2.6"), QStringLiteral("Precio"),
        QStringLiteral("1.4"), QStringLiteral("%Dto"),
        // Rows as tight as their text: a hair between one row and the next.
        QStringLiteral("Total"), QStringLiteral("0.1"),
        // Section 5: totals row, second currency, payment and remarks.
        QStringLiteral("[*5*]"),
        QStringLiteral("3.5"), QStringLiteral("Base imponible"), QStringLiteral("0"),
        QStringLiteral("3"), QStringLiteral("I.V.A."), QStringLiteral("0"),
        QStringLiteral("3"), QStringLiteral("R.E."), QStringLiteral("0"),
        QStringLiteral("3"), QStringLiteral("Retención"), QStringLiteral("0"),
        QStringLiteral("3.5"), QStringLiteral("TOTAL"), QStringLiteral("0"),
        QStringLiteral("15"), QStringLiteral("25.2"), QStringLiteral("1"),
        QStringLiteral("1"), QStringLiteral("25.2"), QStringLiteral("9*Forma de pago:"),
        QStringLiteral("10.5"), QStringLiteral("25.2"), QStringLiteral("8.5*Observaciones:"),
        // Section 6: print style.
        QStringLiteral("[*6*]"),
        QStringLiteral("0"),
        // Section 7: labour table captions and place.
        QStringLiteral("[*7*]"),
        QStringLiteral("Mano de Obra"), QStringLiteral("Horas"), QStringLiteral("PVP. Hora"),
        QStringLiteral("%Dto"), QStringLiteral("Total"), QStringLiteral("0"),
    };
}

bool Escribe_Si_Falta() {
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("ModeloConfImp.ini"));
    if (files::Exists(ruta)) return true;
    return files::WriteLines(ruta, Lineas());
}

}  // namespace ModeloConfImp
