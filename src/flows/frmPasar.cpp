#include "flows/frmPasar.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Vencimientos.h"
#include "common/MonedaActiva.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal.h"
#include "money/frmCierre2.h"
#include "money/frmConfRec.h"
#include "money/frmRec.h"
#include "parties/frmClientes.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "printlayout/frmConfImp.h"
#include "settings/frmMonedas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

GARVENDO_FORM_IMPL(FrmPasar, frmPasar)

namespace pasar {

struct Destino { const char* texto; const char* tipo; int corrector; const char* caption; };
// Corrector -2: 1 from a quote, else 0.
const Destino kDestinos[] = {
    {"Presupuesto", "Pres", 0, "Presupuestos"},
    {"Albarán", "Alb", -2, "Albaranes"},
    {"Parte de Reparación", "Reps", 0, "Partes de Reparación"},
    {"Factura", "Fact", -2, "Facturas"},
    {"Albarán de Compra", "ACompra", -1, "Albarán de compra"},
    {"Factura de Compra", "Compras", 0, "Facturas de compra"},
};

const Destino* Busca(const QString& texto) {
    for (const Destino& d : kDestinos)
        if (texto == QString::fromUtf8(d.texto)) return &d;
    return nullptr;
}

// The source still offers the pass as the editor showed it: its link names
// no document it went on to (none, "0", or a delivery note's receipt).
bool Sin_Destino(const QString& envio, const QString& tipo) {
    const QString e = envio.trimmed();
    if (e.isEmpty() || e == QLatin1String("0")) return true;
    return tipo == QLatin1String("Alb") && envio.at(0).toUpper() == QLatin1Char('R') &&
           !envio.startsWith(QLatin1String("Rep"));
}

// "Albarán nº 7", as the refusal names the source.
QString Nombre_Origen(const QString& tipo, long numero) {
    static const struct { const char* tipo; const char* nombre; } nombres[] = {
        {"Pres", "Presupuesto"}, {"Alb", "Albarán"}, {"Reps", "Parte de Reparación"}, {"Ticket", "Ticket"},
        {"Fact", "Factura"}, {"Peds", "Pedido"}, {"ACompra", "Albarán de compra"}, {"Compras", "Factura de compra"},
    };
    QString n = tipo;
    for (const auto& x : nombres)
        if (tipo == QLatin1String(x.tipo)) n = QString::fromUtf8(x.nombre);
    return n + QStringLiteral(" nº ") + QString::number(numero);
}

// A stored date as "yyyymmdd"; "" when it is none.
QString Dia(const QVariant& fecha) {
    if (fecha.isNull() || !fecha.isValid()) return {};
    const QDate d = fecha.typeId() == QMetaType::QDate       ? fecha.toDate()
                    : fecha.typeId() == QMetaType::QDateTime ? fecha.toDateTime().date()
                                                             : QDate::fromString(fecha.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString Texto(FrmUniversal& ed, const char* control) {
    if (auto* e = ed.Ctl<QLineEdit>(QLatin1String(control))) return e->text();
    if (auto* c = ed.Ctl<QComboBox>(QLatin1String(control))) return c->currentText();
    return {};
}

// What a receipt made from the document asks for: the total less what was
// collected on it (its collections, or the whole total when it is marked
// collected without any), never below nothing. Nothing collected, the total
// as the editor shows it.
QString Importe_Pendiente(FrmUniversal& ed) {
    const QString total = Texto(ed, "txtTotal");
    double cobrado = 0;
    if (Basico::Num_Cobros > 0 || Basico::Num_Vencimientos > 0) {
        cobrado = Basico::Suma_Importes();
    } else if (auto* c = ed.Ctl<QCheckBox>(QStringLiteral("chCobro")); c && c->isChecked()) {
        cobrado = Basico::Val(total);
    }
    if (cobrado == 0) return total;
    const double pendiente = std::max(0.0, std::round((Basico::Val(total) - cobrado) * 100.0) / 100.0);
    return frmMonedas().Formato_Moneda_Final(Basico::Moneda_Activa, pendiente);
}

// The first box of a receipt the pass left for the clerk to fill, in the
// order Enter walks them: the place of issue when no default was found,
// else the due date.
QWidget* Primera_Caja_Recibo(FrmRec& rec) {
    for (const char* nombre : {"txtLocalidad", "txtImporte", "txtExpedicion", "txtVencimiento"})
        if (auto* e = rec.Ctl<QLineEdit>(QLatin1String(nombre)); e && e->text().trimmed().isEmpty()) return e;
    return rec.Ctl<QLineEdit>(QStringLiteral("txtVencimiento"));
}

}  // namespace pasar

FrmPasar::FrmPasar() : ui::Form(QStringLiteral("frmPasar"), true) {}

QStringList FrmPasar::Destinos(const QString& tipo, QString& preseleccion) {
    preseleccion.clear();
    QStringList l;
    if (tipo == QLatin1String("Pres")) l = {"Albarán", "Parte de Reparación", "Factura", "Recibo"};
    else if (tipo == QLatin1String("Alb")) l = {"Presupuesto", "Parte de Reparación", "Factura", "Recibo"};
    else if (tipo == QLatin1String("Reps")) l = {"Presupuesto", "Albarán", "Factura", "Recibo"};
    else if (tipo == QLatin1String("Ticket")) l = {"Factura"};
    else if (tipo == QLatin1String("Fact")) l = {"Recibo"};
    else if (tipo == QLatin1String("Peds")) l = {"Albarán de Compra", "Factura de Compra"};
    else if (tipo == QLatin1String("ACompra")) l = {"Factura de Compra"};
    if (l.contains(QStringLiteral("Factura"))) preseleccion = QStringLiteral("Factura");
    else if (l.contains(QStringLiteral("Factura de Compra"))) preseleccion = QStringLiteral("Factura de Compra");
    else if (!l.isEmpty()) preseleccion = l.first();
    return l;
}

void FrmPasar::Build(QWidget* top) {
    SetCaption(QStringLiteral("Pasar a"));
    cmbPasar = new QComboBox(top);
    cmbPasar->setObjectName(QStringLiteral("cmbPasar"));
    ui::Place(cmbPasar, 1200, 150, 3000, 330);
    auto* l = new QLabel(QStringLiteral("Pasar a:"), top);
    l->setObjectName(QStringLiteral("Label1"));
    l->setBuddy(cmbPasar);
    ui::Place(l, 120, 180, 1000, 300);
    cmdOK = new QPushButton(QStringLiteral("Aceptar (F6)"), top);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    ui::Place(cmdOK, 1200, 700, 1450, 420);
    Command7 = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    ui::Place(Command7, 2750, 700, 1450, 420);
    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Acepta_Paso(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(4500, 1700);
}

void FrmPasar::Load() {
    pasado_ = false;
    Basico::Centra_Formulario(*this);
    Rellena_Destinos();
}

bool FrmPasar::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    if (cmbPasar->view() && cmbPasar->view()->isVisible()) return false;
    return key == Qt::Key_Escape || key == Qt::Key_F6 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmPasar::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Paso(); }, true);
}

void FrmPasar::Rellena_Destinos() {
    QString pre;
    cmbPasar->clear();
    cmbPasar->addItems(Destinos(frmUniversal().Nombre_Form, pre));
    cmbPasar->setCurrentIndex(cmbPasar->findText(pre));
}

void FrmPasar::Acepta_Paso() {
    // The editor holds the new document once the pass has run: passing it
    // again would make a second document from the first one.
    if (!IsLoaded() || pasado_) return;
    if (cmbPasar->currentText().isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar el tipo de documento."), ui::vbOKOnly, QStringLiteral("Garvendo"));
        return;
    }
    const QString destino = cmbPasar->currentText();
    if (destino != QLatin1String("Recibo") && !pasar::Busca(destino)) return;   // only the list's targets
    // The document is passed on as stored: one never saved, or changed on
    // screen, is saved first as what it is; a save that fails (it said why)
    // passes nothing.
    pasado_ = true;
    if (!Graba_Origen()) {
        if (IsLoaded()) Close();
        return;
    }
    if (!IsLoaded()) return;   // closed while the save ran
    if (destino == QLatin1String("Recibo")) Pasa_A_Recibo();
    else Pasa_Documento();
}

bool FrmPasar::Graba_Origen() {
    FrmUniversal& ed = frmUniversal();
    if (!ed.IsLoaded()) return false;
    if (ed.ID_Actual >= 0 && !ed.Documento_Sin_Grabar()) return true;
    const bool nuevo = ed.ID_Actual < 0;
    int y = 0, m = 0, d = 0;
    const bool conFecha = Basico::ParseDate(pasar::Texto(ed, "txtFecha").trimmed(), y, m, d);
    // With its own kind's stock sign and checks; the document stays on screen.
    if (!ed.Aceptar(false)) return false;
    if (!ed.IsLoaded()) return false;
    if (nuevo) {
        ed.ID_Actual = ed.Numero_Grabado;
        if (conFecha) ed.Ano_Actual = y;
    }
    ed.Muestra();   // as stored
    QApplication::processEvents();
    return ed.IsLoaded() && ed.ID_Actual >= 0;
}

// A ticket's prices include the tax: each line loses its own rate (the
// panel's rate serves a line without one).
void FrmPasar::Quita_Impuestos_Lineas() {
    FrmUniversal& ed = frmUniversal();
    ui::Grid* g = ed.Grid();
    const double general = Basico::Val(pasar::Texto(ed, "txtPorcIva"));
    const QString activa = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    for (int r = 0; r + 1 < g->Rows(); ++r) {
        const QString celda = g->TextMatrix(r, 8).trimmed();
        const double tasa = celda.isEmpty() ? general : Basico::Val(celda);
        for (int c : {4, 6}) {
            if (g->TextMatrix(r, c).trimmed().isEmpty()) continue;
            g->SetTextMatrix(r, c, frmMonedas().Formato_Moneda_Articulo(activa, Basico::Val(g->TextMatrix(r, c)) / (tasa * 0.01 + 1)));
        }
    }
}

void FrmPasar::Pasa_Documento() {
    FrmUniversal& ed = frmUniversal();
    const pasar::Destino* d = pasar::Busca(cmbPasar->currentText());
    if (!d) return;   // only the list's targets
    const long origen = ed.ID_Actual;
    const QString tipoOrigen = ed.Nombre_Form;
    const int anoOrigen = ed.Ano_Actual;
    const QString serie = ed.Serie();
    const QString tipo = QString::fromLatin1(d->tipo);

    ed.ID_Actual = -2;
    ed.Corrector = d->corrector == -2 ? (tipoOrigen == QLatin1String("Pres") ? 1 : 0) : d->corrector;
    ed.Nombre_Form = tipo;
    ed.SetCaption(QString::fromUtf8(d->caption));
    if (tipo == QLatin1String("Fact")) {
        if (tipoOrigen == QLatin1String("Ticket")) Quita_Impuestos_Lineas();
        bool entero = false;
        QString parte;
        if (ed.FactAseguradora.trimmed().toInt(&entero) == 1 && entero) parte = ed.Aseguradora;
        else if (!ed.FacturarA.isEmpty()) parte = ed.FacturarA;
        else parte = ed.cmbClientes()->currentText();
        if (parte != ed.cmbClientes()->currentText()) {
            ui::Grid* g = ed.Grid();
            g->SetRows(g->Rows() + 1);
            for (int r = g->Rows() - 1; r >= 1; --r)
                for (int c = 1; c < g->Cols(); ++c) g->SetTextMatrix(r, c, g->TextMatrix(r - 1, c));
            for (int c = 1; c < g->Cols(); ++c) g->SetTextMatrix(0, c, QString());
            QString t = QStringLiteral("Cliente: ") + ed.Nombre;
            if (!ed.DNI.trimmed().isEmpty()) t += QStringLiteral(" - NIF: ") + ed.DNI.trimmed();
            if (!ed.Poliza.trimmed().isEmpty()) t += QStringLiteral(" - Póliza: ") + ed.Poliza.trimmed();
            if (!ed.RefSiniestro.trimmed().isEmpty()) t += QStringLiteral(" - Siniestro: ") + ed.RefSiniestro.trimmed();
            g->SetTextMatrix(0, 2, t);
            for (QString* s : {&ed.Nombre, &ed.DNI, &ed.Calle, &ed.Tfno, &ed.EMail, &ed.Poblacion, &ed.Provincia, &ed.CPostal})
                s->clear();
            ed.cmbClientes()->setEditText(parte);
            if (auto* cod = ed.Ctl<QLineEdit>(QStringLiteral("txtCodCli"))) cod->setText(frmClientes().DevuelveCodigo(parte));
        }
    }
    ed.Muestra();   // the content under a new number of the new kind
    QApplication::processEvents();
    if (!ed.IsLoaded()) return;
    const int hoy = QDate::currentDate().year();
    if (auto* f = ed.Ctl<QLineEdit>(QStringLiteral("txtFecha")))
        f->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    frmConfImp().Lee_Configuraciones_Impresion(QStringLiteral("ConfImp") + tipo + QStringLiteral(".ini"));
    ed.Visualiza_Finales();

    // The source's link, payment and schedule go with the new document's save,
    // in its transaction, and only while the source is still as shown (not
    // passed on nor deleted by another workstation meanwhile): else nothing
    // is stored.
    QString diaOrigen;
    if (origen != -1) {
        FrmUniversal::Anexo_Grabacion anexo;
        QString prefijo;
        if (anoOrigen != hoy) {
            anexo.Ficheros << Basico::Ruta_Fichero(yearly::FileName(anoOrigen));
            prefijo = QStringLiteral("anexo1.");
        }
        const QString metodo = pasar::Texto(ed, "txtFPago");
        // The source's collections move to the new document (into the file
        // of its year): the checkpoints from the source's first day are
        // forgotten, this year's with the save, the other years' right after it.
        diaOrigen = frmCierre2().Primera_Fecha_Documento(tipoOrigen, origen, serie, anoOrigen);
        // Cash counts on the day it was taken: a delivery note or ticket paid
        // at once keeps its collection on its own day, and the invoice made
        // from it is stored paid but counts no new cash.
        const bool alContado = tipo == QLatin1String("Fact") &&
                               (tipoOrigen == QLatin1String("Alb") || tipoOrigen == QLatin1String("Ticket"));
        anexo.Paso = [=](db::Database& base, long numero) {
            const QVariantList clave{qint64(origen), tipoOrigen, serie};
            const QString gral = QStringLiteral("%1Gral%2").arg(prefijo, tipoOrigen);
            auto cambiado = [&] {
                if (!db::Err::Failed())
                    db::Err::Raise(db::errExecute, pasar::Nombre_Origen(tipoOrigen, origen) +
                                                       QStringLiteral(" ya no está pendiente de pasar: se ha pasado o "
                                                                      "eliminado desde otro puesto."));
                return false;
            };
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT g.Envio, g.Pago, g.Fecha, (SELECT COUNT(*) FROM %1Vencimientos AS v WHERE v.ID = "
                               "g.Numero AND v.Nombre_Form = ? AND v.Serie = ?) AS Plazos FROM %2 AS g "
                               "WHERE g.Numero = ? AND g.Serie = ?")
                    .arg(prefijo, gral),
                {tipoOrigen, serie, qint64(origen), serie});
            if (!rs.IsOpen() || rs.Eof()) return cambiado();
            const QString envio = rs.FieldText(QStringLiteral("Envio"));
            // Paid (its state begins with "1") it stays paid; unpaid, what it
            // owes goes with the new document, and it takes no cash it never had.
            const bool pagado = rs.FieldText(QStringLiteral("Pago")).startsWith(QLatin1Char('1'));
            const QString dia = pasar::Dia(rs.Field(QStringLiteral("Fecha")));
            const bool cobrado = alContado && pagado && rs.FieldLong(QStringLiteral("Plazos")) == 0 && !dia.isEmpty();
            rs.Close();
            if (!pasar::Sin_Destino(envio, tipoOrigen)) return cambiado();
            const QString pago = QLatin1String(pagado ? "1" : "0") + metodo;
            if (!base.Execute(QStringLiteral("UPDATE ") + gral +
                                  QStringLiteral(" SET Envio = ?, Pago = ?, FCobro = ? WHERE Numero = ? AND Serie = ? "
                                                 "AND Nz(Envio, '') = ?"),
                              {tipo + QString::number(numero), pago, cobrado ? QVariant(dia) : QVariant(),
                               qint64(origen), serie, envio}))
                return false;
            if (base.RecordsAffected() != 1) return cambiado();
            if (cobrado &&
                !base.Execute(QStringLiteral("UPDATE GralFact SET FCobro = ?, Pago = ? WHERE Numero = ? AND Serie = ?"),
                              {dia, QStringLiteral("1") + metodo, qint64(numero), serie}))
                return false;
            if (!frmCierre2().Depura_Documento(base, diaOrigen, QString())) return false;
            return base.Execute(QStringLiteral("DELETE FROM %1Cobros WHERE ID = ? AND Nombre_Form = ? AND Serie = ?").arg(prefijo),
                                clave) &&
                   base.Execute(QStringLiteral("DELETE FROM %1Vencimientos WHERE ID = ? AND Nombre_Form = ? AND Serie = ?")
                                    .arg(prefijo),
                                clave);
        };
        ed.Anexo = anexo;
    }
    if (!ed.Aceptar(true)) {
        // Aceptar said why; the source is as it was.
        Close();
        return;
    }
    if (!diaOrigen.isEmpty()) frmCierre2().Depura_Documento(diaOrigen, QString(), hoy);
    const long nuevo = ed.Numero_Grabado;
    ed.ID_Actual = nuevo;
    ed.Ano_Actual = hoy;
    ed.Muestra();
    QApplication::processEvents();
    ui::MsgBox(QStringLiteral("Los datos ya han sido pasados. Si añade o modifica datos no se olvide de pulsar OK para "
                              "guardarlos."),
               ui::vbInformation, QStringLiteral("Garvendo"));
    Close();
}

void FrmPasar::Pasa_A_Recibo() {
    FrmUniversal& ed = frmUniversal();
    FrmRec& rec = frmRec();
    rec.ID_Actual = -1;
    rec.Ano_Actual = QDate::currentDate().year();
    rec.Actualiza = false;
    rec.Muestra();
    rec.Show();
    auto* localidad = rec.Ctl<QLineEdit>(QStringLiteral("txtLocalidad"));
    localidad->setFocus();
    if (files::Exists(Basico::Ruta_Fichero(QStringLiteral("ConfImpRec.ini"))))
        localidad->setText(FrmConfRec::Localidad_Defecto());
    rec.Ctl<QLineEdit>(QStringLiteral("txtImporte"))->setText(pasar::Importe_Pendiente(ed));
    rec.Ctl<QLineEdit>(QStringLiteral("txtExpedicion"))->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QString concepto;
    const QString k = ed.Nombre_Form;
    if (k == QLatin1String("Pres")) concepto = QStringLiteral("Presupuesto Nº: ");
    else if (k == QLatin1String("Alb")) concepto = QStringLiteral("Albarán Nº: ");
    else if (k == QLatin1String("Fact")) concepto = QStringLiteral("Factura Nº: ");
    else if (k == QLatin1String("Reps")) concepto = QStringLiteral("Parte de Reparación Nº: ");
    rec.Ctl<QPlainTextEdit>(QStringLiteral("txtConcepto"))->setPlainText(concepto + pasar::Texto(ed, "txtNumero"));
    rec.Ctl<QLineEdit>(QStringLiteral("txtFPago"))->setText(pasar::Texto(ed, "txtFPago"));
    const QString ccc = pasar::Texto(ed, "txtCCC");
    if (!ccc.isEmpty()) rec.Ctl<QLineEdit>(QStringLiteral("txtCuenta"))->setText(ccc);
    rec.Ctl<QComboBox>(QStringLiteral("cmbNombre"))->setEditText(ed.cmbClientes()->currentText());
    ui::MsgBox(QStringLiteral("Los datos ya han sido pasados. Añada la fecha de vencimiento y no se olvide de pulsar OK "
                              "para guardarlos."),
               ui::vbInformation, QStringLiteral("Garvendo"));
    Close();
    // Closing hands the front back to the editor that opened this window:
    // the receipt, still to be finished, takes it and the focus instead, so
    // that what the clerk types next goes into the receipt.
    if (!rec.IsLoaded()) return;
    rec.SetFocus();
    if (QWidget* caja = pasar::Primera_Caja_Recibo(rec)) caja->setFocus(Qt::OtherFocusReason);
}
