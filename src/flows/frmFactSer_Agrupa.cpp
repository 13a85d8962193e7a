// The invoicing run: the documents of the lower list, in list order, go
// into one invoice per party to invoice, through the document editor. A new
// party starts a new invoice; a later document of a party seen in this run
// reopens that party's invoice. Each invoice is stored by the editor's save,
// which marks the documents it takes in within the same transaction; a
// party and its invoice number are recorded only once that save stored
// them. A refused or failed save stops the run there.

#include "flows/frmFactSer.h"

#include "common/Basico.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "parties/frmClientes.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Memoria.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <optional>

namespace factser_agrupa {

bool FechaTexto(const QString& t, QDate& out) {
    int y = 0, m = 0, d = 0;
    if (!Basico::ParseDate(t.trimmed(), y, m, d)) return false;
    out = QDate(y, m, d);
    return true;
}

}  // namespace factser_agrupa

FrmFactSer::Documento FrmFactSer::Lee_Fila(int fila) const {
    Documento d;
    const bool m = matricula_;
    d.numeroTexto = Grid2->TextMatrix(fila, m ? 6 : 1).trimmed();
    d.numero = long(Basico::Val(d.numeroTexto));
    d.letra = Grid2->TextMatrix(fila, 2);
    d.fechaTexto = Grid2->TextMatrix(fila, m ? 7 : 3);
    QDate f;
    if (factser_agrupa::FechaTexto(d.fechaTexto, f)) d.ano = f.year();
    d.parte = Grid2->TextMatrix(fila, m ? 8 : 4);
    return d;
}

QString FrmFactSer::Tipo_Origen(const QString& letra) const {
    if (letra == QLatin1String("A")) return Corrector == 1 ? QStringLiteral("Alb") : QStringLiteral("ACompra");
    return QStringLiteral("Reps");
}

QString FrmFactSer::Nombre_Documento(const Documento& d) {
    QString n = (d.letra == QLatin1String("A") ? QStringLiteral("Albarán nº ") : QStringLiteral("Reparación nº ")) +
                d.numeroTexto;
    if (!d.fechaTexto.isEmpty()) n += QStringLiteral(" (") + d.fechaTexto + QStringLiteral(")");
    return n;
}

int FrmFactSer::Busca_Factura_Iniciada(const QString& clave) const {
    for (int i = 0; i < Clientes_Agrupados.size(); ++i)
        if (Clientes_Agrupados[i] == clave) return i;   // exact: case counts
    return -1;
}

// Waits until the editor is idle (its OK button shown again). False when
// the editor window has been closed meanwhile.
bool FrmFactSer::Espera_Editor() {
    FrmUniversal& ed = frmUniversal();
    for (;;) {
        if (!ed.IsLoaded()) return false;
        auto* ok = ed.Ctl<QPushButton>(QStringLiteral("cmdOK"));
        if (ok && !ok->isHidden()) return true;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void FrmFactSer::Agrupa() {
    Widget();
    if (boAgrupando) return;
    Graba_Opciones();
    if (ui::MsgBox(QStringLiteral("Esta acción no tendrá vuelta atrás. ¿ Está Seguro ?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Atención")) != ui::vbYes)
        return;

    boAgrupando = true;
    // The files of the run (the yearly files, the master file) stay open
    // from one invoice to the next; each invoice is still stored in a
    // transaction of its own.
    std::optional<db::Database::HoldOpen> conserva;
    conserva.emplace();
    propias_.clear();
    Bloquea(true);
    const bool matricula = matricula_;
    const bool ventas = Corrector == 1;
    const QString tipoFactura = ventas ? QStringLiteral("Fact") : QStringLiteral("Compras");
    const QString serieLote = cmbSerie->currentText();
    QList<Documento> docs;
    for (int r = 1; r < Grid2->Rows(); ++r) docs << Lee_Fila(r);

    FrmUniversal& ed = frmUniversal();
    if (!ed.Abre_Nuevo(tipoFactura, 0, ventas ? QStringLiteral("Facturas") : QStringLiteral("Facturas de compra"))) {
        // The document on screen is kept: the run does not start over it.
        Bloquea(false);
        boAgrupando = false;
        return;
    }
    if (!serieLote.isEmpty() && ed.IsLoaded() && ed.Serie() != serieLote) ed.Impon_Serie(serieLote);
    ed.Corrector = 0;
    // One connection stores every invoice of the run. The invoices go in
    // batches of a fraction of a second, each batch one transaction (and each
    // invoice whole in it), so that a disk's syncs are paid per batch, not
    // per invoice; a program killed meanwhile leaves every document of the
    // batch pending. The vehicle captions of the layout are read once.
    ed.Conserva_Grabacion(true);
    ed.Graba_En_Lote(true);
    rotulosLote_ = Rotulos_Vehiculo();
    QApplication::processEvents();
    // The editor is not painted while the run fills and stores invoice after
    // invoice: it shows the first invoice once the run is over.
    QPointer<QWidget> editor = ed.IsLoaded() ? ed.Widget() : nullptr;
    if (editor) editor->setUpdatesEnabled(false);
    const auto pinta = [&editor] {
        if (editor) editor->setUpdatesEnabled(true);
    };

    Clientes_Agrupados.clear();
    Facturas_Agrupadas.clear();
    Num_Agrupadas = 0;
    QStringList pendientes;   // documents left pending, for the closing message
    QString parada;           // why the run stopped early, if it did
    const int anoFacturas = QDate::currentDate().year();

    // What the open batch holds: the run's lists as they were when it
    // began, and the documents it has stored since.
    struct Lote {
        qsizetype agrupadas = 0, propias = 0;
        QList<int> docs;
        int ano = 0;   // the year of its documents' file
    } lote;
    QElapsedTimer reloj;
    const auto abreLote = [&] {
        lote.agrupadas = Clientes_Agrupados.size();
        lote.propias = propias_.size();
        lote.docs.clear();
        reloj.restart();
    };
    // The batch could not be stored: its invoices are not, its documents
    // stay pending, and the run stops.
    const auto pierdeLote = [&](const QString& motivo) {
        Clientes_Agrupados.resize(lote.agrupadas);
        Facturas_Agrupadas.resize(lote.agrupadas);
        propias_.resize(lote.propias);
        Num_Agrupadas = int(Clientes_Agrupados.size());
        for (int j : lote.docs) pendientes << Nombre_Documento(docs[j]);
        parada = QStringLiteral("no se pudieron grabar las últimas facturas");
        if (!motivo.isEmpty()) parada += QStringLiteral(" (") + motivo.trimmed() + QStringLiteral(")");
        abreLote();
    };
    const auto confirmaLote = [&] {
        if (!ed.Lote_Abierto()) {
            abreLote();
            return true;
        }
        const bool ok = ed.Confirma_Lote();
        if (!ok) pierdeLote(db::Err::Description());
        db::Err::Clear();
        abreLote();
        return ok;
    };
    abreLote();

    for (int i = 0; i < docs.size(); ++i) {
        const Documento& d = docs[i];
        Fuente f;
        QString error;
        if (!Lee_Documento(d, f, error)) {
            ui::MsgBox(error, ui::vbExclamation, QStringLiteral("Atención"));
            pendientes << Nombre_Documento(d);
            continue;
        }
        // The party to invoice: the document's FacturarA, else its party.
        QString clave = !f.facturarA.isEmpty() ? f.facturarA : f.cliente;
        if (clave.isEmpty()) clave = d.parte;
        const int k = Busca_Factura_Iniciada(clave);
        // An invoice of this run is read again only once stored; a document
        // of another year joins another file to the save.
        if (ed.Lote_Abierto() && (k >= 0 || d.ano != lote.ano) && !confirmaLote()) {
            for (int j = i; j < docs.size(); ++j) pendientes << Nombre_Documento(docs[j]);
            break;
        }
        lote.ano = d.ano;
        if (!Espera_Editor()) {
            parada = QStringLiteral("se cerró la ventana de la factura");
            for (int j = i; j < docs.size(); ++j) pendientes << Nombre_Documento(docs[j]);
            break;
        }
        if (k < 0) {
            // A new invoice: the editor must show a new, empty one.
            if (ed.ID_Actual != -1 || ed.Grid()->Rows() > 1 || Basico::Num_Lineas_Obra > 0) {
                ed.ID_Actual = -1;
                ed.Muestra();
            }
            ed.cmbClientes()->setEditText(clave);
            if (ventas)
                ed.Ctl<QLineEdit>(QStringLiteral("txtCodCli"))->setText(frmClientes().DevuelveCodigo(clave));
        } else {
            ed.ID_Actual = Facturas_Agrupadas[k];
            ed.Ano_Actual = anoFacturas;
            ed.Muestra();
            if (!Espera_Editor()) {
                parada = QStringLiteral("se cerró la ventana de la factura");
                for (int j = i; j < docs.size(); ++j) pendientes << Nombre_Documento(docs[j]);
                break;
            }
        }
        ed.boImpreso = true;
        Copia_Documento(d, f, matricula);
        long numero = 0;
        const Copia r = Finaliza_Factura(d, f, numero);
        // The batch before this document lost (this one is told by `r`).
        QString motivo;
        const bool perdido = ed.Toma_Lote_Perdido(&motivo);
        if (perdido) pierdeLote(motivo);
        if (r == Copia::Guardada) {
            if (k < 0) {
                Clientes_Agrupados << clave;
                Facturas_Agrupadas << numero;
                Num_Agrupadas = int(Clientes_Agrupados.size());
                propias_ << Propia{tipoFactura, ed.Serie(), anoFacturas, numero};
            }
            lote.docs << i;
            if (perdido) {
                for (int j = i + 1; j < docs.size(); ++j) pendientes << Nombre_Documento(docs[j]);
                break;
            }
            // A batch is stored every fraction of a second, and the screen
            // follows only then.
            if (reloj.elapsed() >= 400 || lote.docs.size() >= 250) {
                if (!confirmaLote()) {
                    for (int j = i + 1; j < docs.size(); ++j) pendientes << Nombre_Documento(docs[j]);
                    break;
                }
                QApplication::processEvents();
            }
            continue;
        }
        if (perdido) {
            pendientes << Nombre_Documento(d);
            for (int j = i + 1; j < docs.size(); ++j) pendientes << Nombre_Documento(docs[j]);
            break;
        }
        pendientes << Nombre_Documento(d);
        if (r == Copia::Vacia) continue;
        parada = r == Copia::EditorCerrado ? QStringLiteral("se cerró la ventana de la factura")
                                           : QStringLiteral("no se pudo grabar la factura de ") + clave;
        for (int j = i + 1; j < docs.size(); ++j) pendientes << Nombre_Documento(docs[j]);
        break;
    }

    // What the last batch holds is stored now.
    ed.Graba_En_Lote(false);
    if (QString motivo; ed.Toma_Lote_Perdido(&motivo)) pierdeLote(motivo);
    ed.Conserva_Grabacion(false);
    if (QString motivo; ed.Toma_Lote_Perdido(&motivo)) pierdeLote(motivo);
    rotulosLote_.clear();
    pinta();
    if (Espera_Editor() && Num_Agrupadas > 0 && parada.isEmpty()) {
        ed.ID_Actual = Facturas_Agrupadas.first();
        ed.Ano_Actual = anoFacturas;
        ed.Muestra();
        Espera_Editor();
    }
    QString mensaje;
    if (parada.isEmpty() && pendientes.isEmpty()) {
        if (Num_Agrupadas > 0)
            mensaje = QStringLiteral("Los datos ya han sido pasados. Se generaron las facturas: ") +
                      QString::number(Facturas_Agrupadas.first()) + QStringLiteral(" a ") +
                      QString::number(Facturas_Agrupadas.last());
    } else {
        if (!parada.isEmpty()) mensaje = QStringLiteral("La agrupación se ha detenido: ") + parada + QStringLiteral(".\n");
        if (Num_Agrupadas > 0) {
            QStringList numeros;
            for (long n : Facturas_Agrupadas) numeros << QString::number(n);
            mensaje += QStringLiteral("Se generaron las facturas: ") + numeros.join(QStringLiteral(", ")) +
                       QStringLiteral(".\n");
        } else {
            mensaje += QStringLiteral("No se generó ninguna factura.\n");
        }
        if (!pendientes.isEmpty())
            mensaje += QStringLiteral("Quedan pendientes de facturar: ") + pendientes.join(QStringLiteral(", ")) +
                       QStringLiteral(".");
    }
    if (!mensaje.isEmpty())
        ui::MsgBox(mensaje.trimmed(), parada.isEmpty() && pendientes.isEmpty() ? ui::vbInformation : ui::vbExclamation);

    Graba_Mostrar_Matricula();
    boAgrupando = false;
    propias_.clear();
    Bloquea(false);
    // What the run built and dropped, invoice after invoice, goes back,
    // once the files it held open are closed too.
    conserva.reset();
    ui::Devuelve_Memoria_Al_Cerrar(Widget());
    Close();
}
