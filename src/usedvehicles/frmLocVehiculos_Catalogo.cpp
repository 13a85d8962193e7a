// The printed catalogue of the vehicles listed in the locator: one sheet per
// vehicle (photo, make and model, nine characteristics), four to a page
// under the company header.
#include "usedvehicles/frmLocVehiculos.h"

#include "common/Basico.h"
#include "platform/db/Database.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "printlayout/frmConfImp.h"
#include "usedvehicles/binding/mdIDE.h"

#include <QFileInfo>
#include <QImage>
#include <cmath>

namespace frmlocvehiculos_catalogo_cpp {

// A number as the sheet prints it: the decimal comma, a blank in place of
// the sign of a positive number.
QString Numero_Ficha(double valor) {
    // Fifteen significant digits in the general format drop trailing zeros: 12500.50 gives "
    // 12500,5" and -3 gives "-3". Zero takes the blank as well and comes out as " 0".
    QString texto = QString::number(valor, 'g', 15);
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return valor >= 0 ? QLatin1Char(' ') + texto : texto;
}

}  // namespace frmlocvehiculos_catalogo_cpp

using namespace frmlocvehiculos_catalogo_cpp;

// Works in centimetres and relies on Imprime_Catalogo having set that scale. The font goes in
// before TextWidth is asked, because the X that ends the text 1 cm from the right edge depends on
// its width: on a sheet 21 wide, a heading 6 wide starts at 14.
void FrmLocVehiculos::Imprime_Cabecera_Catalogo(const QString& empresa, int pagina) {
    print::PrinterObject& p = print::Printer();
    const double W = p.ScaleWidth();
    p.SetCurrentY(0.5);
    print::Font f;
    f.Name = QStringLiteral("Arial");
    f.Size = 10;
    f.Bold = true;
    p.SetFont(f);
    const QString cabecera = empresa + QStringLiteral(" - Catálogo ") + QString::number(pagina);
    p.SetCurrentX(W - p.TextWidth(cabecera) - 1);
    p.Print(cabecera);
    // Drawn at the Y that Print left behind, so the rule follows the heading whatever the height
    // of the font.
    p.Line(1, p.CurrentY(), W - 1, p.CurrentY(), Qt::black);
}

// Prints the grid's rows as they stand. T is the top of the current band and bandas counts the
// bands used on the page; after the fourth, a new page and heading begin and T returns to 1.
// Widget() comes first because grid_ belongs to the built window.
void FrmLocVehiculos::Imprime_Catalogo() {
    Widget();
    const QString empresa = frmConfImp().Devuelve_Datos_Empresa(QStringLiteral("Fact"));
    print::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbCentimeters);
    // One centimetre at the top is kept for the heading and the rest is cut into four: a height of
    // 29.7 gives bands of 7.175, with tops at 1, 8.175, 15.35 and 22.525.
    const double B = (p.ScaleHeight() - 1) / 4;
    const double M = p.ScaleWidth() / 2;
    double T = 1;
    int bandas = 0;
    int pagina = 1;
    Imprime_Cabecera_Catalogo(empresa, pagina);
    for (int i = 1; i < grid_->Rows(); ++i) {
        ++bandas;
        grid_->SetRow(i);
        grid_->SetCol(1);
        // The vehicle's ID is read back from the text of column 1 and rounded to the whole number
        // the query needs.
        const qint64 id = std::llround(mdIDE::Numero_Inicial(grid_->TextMatrix(i, 1)));
        Imprime_Ficha_Vehiculo(id, B, M, T);
        if (bandas == 4) {
            p.NewPage();
            ++pagina;
            Imprime_Cabecera_Catalogo(empresa, pagina);
            bandas = 0;
            T = 1;
        } else {
            T += B;
        }
    }
    // EndDoc may return false with no error text; the method then ends without a message.
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}

// Draws one vehicle in the band that starts at T: the photo from the left margin, the title and
// characteristics beside it. The database is opened for each vehicle, and the early exits clear
// db::Err so that no old error is left for the next one.
void FrmLocVehiculos::Imprime_Ficha_Vehiculo(qint64 ID, double B, double M, double T) {
    print::PrinterObject& p = print::Printer();
    const double W = p.ScaleWidth();
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (!ventas.IsOpen()) {
        db::Err::Clear();
        return;
    }
    db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT * FROM Vehiculos WHERE ID = ?"), {ID});
    if (!rs.IsOpen() || rs.Eof()) {
        db::Err::Clear();
        return;
    }
    const QString ruta = rs.FieldText(QStringLiteral("Ruta"));
    const QString fichero = ruta.isEmpty() ? QString() : Basico::Ruta_Fichero(ruta);
    if (fichero.isEmpty() || !QFileInfo(fichero).isFile()) {
        db::Err::Clear();
        return;
    }
    // The photo fitted into M - 1 by B, its proportions kept.
    const QImage foto(fichero);
    // An image that can't be read is null and is skipped, which also keeps the divisions below
    // away from zero; the texts are still printed.
    if (!foto.isNull() && foto.width() > 0 && foto.height() > 0) {
        // The smaller ratio wins: with M - 1 at 9.5 and B at 7.175, a photo of 1600 by 900 scales
        // by 0.0059375 and measures 9.5 by 5.34.
        double s = (M - 1) / foto.width();
        if (B / foto.height() < s) s = B / foto.height();
        p.PaintPicture(foto, 1, T + 0.5, foto.width() * s, foto.height() * s);
    }
    // Title: make and model, centred on the right half.
    QString titulo = rs.FieldText(QStringLiteral("Marca"));
    if (!rs.FieldIsNull(QStringLiteral("Modelo"))) titulo += QStringLiteral("  ") + rs.FieldText(QStringLiteral("Modelo"));
    print::Font f;
    f.Name = QStringLiteral("Arial");
    f.Size = 12;
    f.Bold = true;
    f.Underline = true;
    p.SetFont(f);
    p.SetCurrentY(T + 0.5);
    p.SetCurrentX((M - 1) + (W - M - p.TextWidth(titulo) - 2) / 2);
    p.Print(titulo);
    struct Caracteristica { const char* columna; const char* caption; bool numero; };
    static const Caracteristica caracteristicas[] = {
        {"Tipo", "Tipo: ", false},           {"Estado", "Estado: ", false}, {"Carroceria", "Carrocería: ", false},
        {"Cilindrada", "Cilindrada: ", false}, {"Combustible", "Combustible: ", false}, {"Ano", "Año: ", false},
        {"Color", "Color: ", false},         {"Kms", "Kilómetros: ", true}, {"Precio", "Precio: ", true},
    };
    for (const Caracteristica& c : caracteristicas) {
        const QString columna = QLatin1String(c.columna);
        const QString valor = rs.FieldIsNull(columna) ? QString()
                              : c.numero          ? Numero_Ficha(rs.FieldDouble(columna))
                                                  : rs.FieldText(columna);
        // An empty characteristic still prints an empty line, so the ones below don't move up.
        // Zero kilometres is not empty: " 0" keeps its digit when trimmed.
        if (valor.trimmed().isEmpty()) {
            p.Print();
            continue;
        }
        const double y = p.CurrentY();
        // Set again on each round, because the title leaves 12 points underlined and a printed
        // value leaves the bold off.
        p.SetFontSize(10);
        p.SetFontBold(true);
        p.SetFontUnderline(false);
        const QString caption = QString::fromUtf8(c.caption);
        p.SetCurrentX(M + 1);
        p.PrintInline(caption);
        // Caption and value share one line, so Y goes back to the saved one. The caption is
        // measured while bold is still on, as it was printed; in normal type it would measure less
        // and the value could run into it.
        p.SetCurrentY(y);
        p.SetCurrentX(M + 1 + p.TextWidth(caption));
        p.SetFontBold(false);
        p.Print(valor);
    }
    rs.Close();
    ventas.Close();
    db::Err::Clear();
}
