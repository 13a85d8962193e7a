// The receipt printout: one block of boxed cells drawn downward from a top
// edge the caller gives (one receipt at the top of a page, or three on a
// page in range printing), and the two lookups on stored receipts that the
// bank remittance uses.

#include "money/frmRec.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Texto.h"
#include "data/YearlyFiles.h"
#include "money/frmConfRec.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "common/MonedaActiva.h"
#include "settings/frmMonedas.h"
#include "platform/print/Eleccion.h"

#include <algorithm>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

print::PrinterObject& RecPrn() { return print::Printer(); }

void RecFuenteEtiqueta() {
    print::Font f;
    f.Name = QStringLiteral("Arial");
    f.Size = 10;
    f.Bold = true;
    f.Italic = RecPrn().FontItalic();
    f.Underline = RecPrn().FontUnderline();
    RecPrn().SetFont(f);
}

void RecFuenteValor() {
    print::Font f;
    f.Name = QStringLiteral("Courier New");
    f.Size = 10;
    f.Bold = false;
    f.Italic = RecPrn().FontItalic();
    f.Underline = RecPrn().FontUnderline();
    RecPrn().SetFont(f);
}

double RecTH() { return RecPrn().TextHeight(QStringLiteral("A")); }

// The text centred in the cell from L + ini to L + fin, at y.
void RecCentrado(double L, double ini, double fin, double y, const QString& texto) {
    RecPrn().SetCurrentX(L + ini + ((fin - ini) - RecPrn().TextWidth(texto)) / 2);
    RecPrn().SetCurrentY(y);
    RecPrn().Print(texto);
}

// A caption band filled grey and outlined, with its caption centred.
void RecBanda(double L, double ini, double fin, double y, const QString& etiqueta) {
    RecFuenteEtiqueta();
    const double th = RecTH();
    RecPrn().BoxFilled(L + ini, y, L + fin, y + 1.4 * th, QColor(0xC0, 0xC0, 0xC0));
    RecPrn().Box(L + ini, y, L + fin, y + 1.4 * th);
    RecCentrado(L, ini, fin, y + 0.2 * th, etiqueta);
}

void RecCelda(double L, double ini, double fin, double y, const QString& etiqueta, const QString& valor,
              bool conValor) {
    RecBanda(L, ini, fin, y, etiqueta);
    if (conValor) {
        RecFuenteValor();
        RecCentrado(L, ini, fin, y + 1.8 * RecTH(), valor);
    }
    RecFuenteEtiqueta();
    RecPrn().Box(L + ini, y, L + fin, y + 2.8 * RecTH());
}

// The amount as money: the currency's decimals for totals, thousands points,
// a decimal comma and its symbol ("1.234,57 €").
QString RecImporteTexto(double importe) {
    const QString simbolo = Basico::Simbolo_Moneda1.trimmed();
    return frmMonedas().Importe_Escrito(importe) + (simbolo.isEmpty() ? QString() : QStringLiteral(" ") + simbolo);
}

// One text of the payer's or the issuer's column, wrapped at blanks inside
// `ancho` from x: a word wider than the column (an e-mail address) prints
// smaller, down to 7 points, and is broken at the column's edge only when
// even then it does not fit.
void RecTextoColumna(const QString& texto, double ancho, double x) {
    const double tamano = RecPrn().FontSize();
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    const QStringList palabras = texto.split(blancos, Qt::SkipEmptyParts);
    auto cabe = [&] {
        for (const QString& w : palabras)
            if (RecPrn().TextWidth(w) > ancho) return false;
        return true;
    };
    if (!cabe()) Basico::Reduce_Hasta_Que_Quepa(cabe);
    const QStringList lineas = Basico::Parte_En_Lineas(texto, ancho, true);
    if (lineas.isEmpty()) RecPrn().Print();
    for (const QString& l : lineas) {
        RecPrn().SetCurrentX(x);
        RecPrn().Print(l);
    }
    RecPrn().SetFontSize(tamano);
}

// The concept justified inside its cell, from the current height down to
// `fondo`: in the value font when its lines fit, else smaller down to 7
// points; what even then does not fit is left out, whole words from the end.
void RecConcepto(const QString& concepto, double ancho, double x, double fondo) {
    const double y = RecPrn().CurrentY();
    auto cabe = [&](const QString& t) {
        return Basico::Cuenta_Lineas_Memo(t, ancho, x) * RecTH() <= fondo - y;
    };
    Basico::Reduce_Hasta_Que_Quepa([&] { return cabe(concepto); });
    QString texto = concepto;
    while (!texto.isEmpty() && !cabe(texto)) {
        const qsizetype corte = std::max(texto.lastIndexOf(u' '), texto.lastIndexOf(u'\n'));
        texto = texto.left(std::max<qsizetype>(0, corte)).trimmed();
    }
    RecPrn().SetCurrentY(y);
    int lineas = 0;
    if (!texto.isEmpty()) Basico::Imprime_Memo_Justificado(texto, ancho, x, lineas);
}

QString RecCampo(const db::Recordset& rs, const char* campo) {
    return rs.FieldText(QString::fromUtf8(campo));
}

}  // namespace

void FrmRec::Imprimir(double Act_Y) {
    boImpreso = true;
    Widget();
    if (!txtNumero) return;
    const long numero = long(std::llround(Basico::Val(txtNumero->text())));
    const double importe = Basico::ParseAmount(txtImporte->text());
    Imprime_Recibo(Act_Y, numero, txtLocalidad->text(), importe, txtExpedicion->text(), txtVencimiento->text(),
                   txtConcepto->toPlainText(), txtFPago->text() + QStringLiteral(" ") + txtCuenta->text(),
                   cmbNombre->currentText());
}

void FrmRec::Imprime_Uno() {
    // An amount the save would refuse is printed neither in figures nor in
    // words: the box says what is wrong with it first.
    Widget();
    double importe = 0;
    Basico::Formatea_Caja_Importe(txtImporte);
    if (txtImporte && !Basico::Importe_Caja(txtImporte, QStringLiteral("El importe"), importe)) return;
    print::Fija_Impresora();
    RecPrn().SetScaleMode(print::vbTwips);
    Imprimir(500);
    if (!RecPrn().EndDoc())
        ui::MsgBox(QStringLiteral("No se ha podido imprimir el recibo. ") + RecPrn().ErrorText(), ui::vbExclamation,
                   QStringLiteral("Atención"));
}

void FrmRec::Fija_Impresora() { print::Fija_Impresora(); }

void FrmRec::Imprime_Recibo(double y, long numero, const QString& localidad, double importe,
                            const QString& expedicion, const QString& vencimiento, const QString& concepto,
                            const QString& cuenta, const QString& pagador) {
    const double L = 500;
    const double W = RecPrn().ScaleWidth() - 500 - 500;
    FrmConfRec& c = frmConfRec();
    c.Carga_Configuraciones();

    // Rows 1 and 2: banded cells.
    RecCelda(L, 0, 0.2 * W, y, c.RNumero, QString::number(numero), numero != 0);
    RecCelda(L, 0.2 * W, 0.8 * W, y, c.RLocalidad, localidad, !localidad.isEmpty());
    RecCelda(L, 0.8 * W, W, y, c.RImporte, RecImporteTexto(importe), importe >= 0);
    y += 2.8 * RecTH();
    RecCelda(L, 0, 0.5 * W, y, c.RFExp, expedicion, !expedicion.isEmpty());
    RecCelda(L, 0.5 * W, W, y, c.RFVenc, vencimiento, !vencimiento.isEmpty());
    y += 2.8 * RecTH();

    // Row 3: the concept, justified inside the cell.
    RecBanda(L, 0, W, y, c.RConc);
    RecFuenteValor();
    const double altoConcepto = 4.2 * RecTH();
    RecPrn().SetCurrentY(y + 1.6 * RecTH());
    if (!concepto.isEmpty()) RecConcepto(concepto, W - 1000, L + 500, y + altoConcepto - 0.1 * RecTH());
    RecFuenteEtiqueta();
    RecPrn().Box(L, y, L + W, y + altoConcepto);
    y += altoConcepto;

    // Row 4: the account line beside its caption band.
    RecBanda(L, 0, 0.3 * W, y, c.RCta);
    RecFuenteValor();
    RecPrn().SetCurrentX(L + 0.3 * W + 100);
    RecPrn().SetCurrentY(y + 0.2 * RecTH());
    Basico::Imprime_Ajustado(cuenta, 0.7 * W - 200);
    RecFuenteEtiqueta();
    RecPrn().Box(L, y, L + W, y + 1.4 * RecTH());
    y += 1.6 * RecTH();

    // The payer column: the client's name, address and tax id.
    const double ancho = W / 2 - 300;   // inside its box, a margin on each side
    RecFuenteEtiqueta();
    RecPrn().SetCurrentY(y);
    RecPrn().SetCurrentX(L + 100);
    RecPrn().Print(c.RPagador);
    RecFuenteValor();
    QStringList textos;
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(
            QStringLiteral("SELECT Nombre, Calle, Población, CPostal, Provincia, DNI FROM Clientes WHERE Nombre = ?"),
            {pagador});
        if (rs.IsOpen() && !db::Err::Failed()) {
            if (rs.Eof()) {
                textos << pagador;
            } else {
                if (!rs.FieldIsNull(QStringLiteral("Nombre"))) textos << RecCampo(rs, "Nombre");
                if (!rs.FieldIsNull(QStringLiteral("Calle"))) textos << RecCampo(rs, "Calle");
                QString poblacion;
                if (!rs.FieldIsNull(QStringLiteral("Población"))) poblacion = RecCampo(rs, "Población") + QStringLiteral(" - ");
                if (!rs.FieldIsNull(QStringLiteral("CPostal"))) poblacion += RecCampo(rs, "CPostal");
                if (!rs.FieldIsNull(QStringLiteral("Provincia"))) poblacion += QStringLiteral(" ") + RecCampo(rs, "Provincia");
                if (!poblacion.isEmpty()) textos << poblacion;
                if (!rs.FieldIsNull(QStringLiteral("DNI"))) textos << QStringLiteral("N.I.F.: ") + RecCampo(rs, "DNI");
            }
        }
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    for (const QString& t : textos) RecTextoColumna(t, ancho, L + 100);
    const double finPagador = RecPrn().CurrentY();

    // The issuer column: the user's issuer lines.
    RecPrn().SetCurrentY(y);
    RecFuenteEtiqueta();
    RecPrn().SetCurrentX(L + W / 2 + 100);
    RecPrn().Print(c.RExpedidor);
    RecFuenteValor();
    for (const QString& t : FrmConfRec::Lineas_Expedidor()) RecTextoColumna(t, ancho, L + W / 2 + 100);
    const double B = std::max(finPagador, RecPrn().CurrentY());
    RecPrn().Box(L, y, L + W / 2 - 100, B);
    RecPrn().Box(L + W / 2, y, L + W, B);
    // The current Y comes back under the receipt.
    RecPrn().SetCurrentY(B);
}

// ------------------------------------------------------------------ lookups

namespace {

QString RecColumna(int iAno, long Numero, const QString& columna) {
    db::Err::Clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(iAno)));
    QString out;
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT %1 FROM Recibos WHERE Numero = ?").arg(columna), {qint64(Numero)});
        if (rs.IsOpen() && !rs.Eof() && !rs.FieldIsNull(0)) out = rs.FieldText(0);
        rs.Close();
    }
    base.Close();
    return out;
}

}  // namespace

QString FrmRec::Devuelve_Cta_Recibo(int iAno, long Numero) {
    return Basico::Deja_Solo_Digitos(RecColumna(iAno, Numero, QStringLiteral("Cuenta")));
}

QString FrmRec::Devuelve_Concepto_Recibo(int iAno, long Numero) {
    return RecColumna(iAno, Numero, QStringLiteral("Concepto"));
}
