// Series and numbers: a new document proposes the counter of its kind and
// series plus one; a change of series renumbers the document and reads that
// series' page layout; a number typed into the number box opens the stored
// document of that number or starts a new one.

#include "documents/frmUniversal.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/ValoresDefecto.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal_Geometria.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "printlayout/frmConfImp.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <QtMath>

#include <cmath>
#include <limits>

namespace {

// The number box read as a document number: the number its text begins
// with, and that number rounded to whole in `numero`. One the Numero column
// (Long) cannot hold counts as a text that is no number: both read 0.
double NumeracionCaja(const QString& texto, qint64& numero) {
    const double valor = Basico::Val(texto);
    if (Basico::Entero_Valido(std::round(valor), std::numeric_limits<qint32>::min(),
                              std::numeric_limits<qint32>::max(), numero))
        return valor;
    numero = 0;
    return 0;
}

// A typed number that is no digits alone ("7 €", "1,5", "-3", "1e3"); an
// empty box is read as 0, as before.
bool NumeracionMala(const QString& texto) { return !texto.trimmed().isEmpty() && !Basico::Son_Digitos(texto); }

}  // namespace

void FrmUniversal::Impon_Serie(const QString& Serie) {
    Widget();
    if (!cmbSerie) return;
    for (int i = 0; i < cmbSerie->count(); ++i)
        if (cmbSerie->itemText(i) == Serie) Selecciona_Serie(i);
}

// A selection made by the program raises the series click as the user's does.
void FrmUniversal::Selecciona_Serie(int index) {
    {
        const QSignalBlocker quieto(cmbSerie);
        cmbSerie->setCurrentIndex(index);
    }
    Serie_Click();
}

// The clerk's choice of a series renumbers the document and drops what is
// on screen: typed work is asked about first, and No puts the series of the
// document back.
void FrmUniversal::Serie_Elegida() {
    if (boActuaSerie && !Abandona_Trabajo()) {
        const QSignalBlocker quieto(cmbSerie);
        const int i = cmbSerie->findText(serieMostrada_);
        if (i >= 0) cmbSerie->setCurrentIndex(i);
        return;
    }
    Serie_Click();
}

void FrmUniversal::Serie_Click() {
    Cambia_Serie();
    if (!IsLoaded()) return;
    Basico::Carga_Impuestos(Serie(), Corrector);
    Tasas_Panel(false);
    Visualiza_Finales();
}

void FrmUniversal::Cambia_Serie() {
    if (!boActuaSerie) return;
    frmu::PonTexto(txtNumero, QString::number(Proximo_Numero()));
    ID_Actual = -1;
    Lee_Disposicion_Serie();
    Muestra();
}

// The page layout of the series, read at the first activation and at every
// change of series: made from the kind's own layout when the series has none
// yet (from the template when the kind has none either). A ticket reads the
// template's values and makes no file (its settings file bears the name a
// layout of its series would).
void FrmUniversal::Lee_Disposicion_Serie() {
    if (Nombre_Form == QLatin1String("Ticket")) {
        frmConfImp().Lee_Configuraciones_Impresion(QStringLiteral("ModeloConfImp.ini"));
        return;
    }
    frmConfImp().Fichero_Serie(QStringLiteral("ConfImp") + Nombre_Form + QStringLiteral(".ini"), Serie());
    frmConfImp().Lee_Configuraciones_Impresion(frmConfImp().Fichero);
}

void FrmUniversal::Numero_GotFocus() {
    // Back in a box refused as no number, or holding a number not shown yet
    // (the question about the typed work still to come): the document shown
    // is still the one of the number recorded before.
    if (!numeroPendiente_ && !NumeracionMala(txtNumero->text())) {
        qint64 numero = 0;
        NumeracionCaja(txtNumero->text(), numero);
        iNumero_Anterior = long(numero);
    }
    Basico::Resalta_Control(txtNumero);
}

void FrmUniversal::Numero_LostFocus(Qt::FocusReason motivo) {
    if (!txtNumero || cerrando_) return;
    if (!Mostrando && !boEntra_Muestra && NumeracionMala(txtNumero->text())) {
        // Nothing is looked up for it; once the focus has settled, the box
        // says so and takes the focus back (a message shown meanwhile, or
        // the window left, leaves it for the save to refuse).
        Basico::Quita_Resalte(txtNumero);
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return;
        Basico::Rechaza_Caja_Al_Salir(txtNumero, Widget(), QStringLiteral("El número introducido no es válido."), [this] {
            return IsLoaded() && !cerrando_ && txtNumero && NumeracionMala(txtNumero->text());
        });
        return;
    }
    qint64 numero = 0;
    const double valor = NumeracionCaja(txtNumero->text(), numero);
    if (!Mostrando && !boEntra_Muestra && valor != double(iNumero_Anterior)) {
        if (Cierre_Pierde_Cambios())
            Pregunta_Numero(motivo);   // typed work on screen: asked first
        else
            Muestra_Numero();
    }
    Basico::Quita_Resalte(txtNumero);
}

// The document of the number in the box: the stored one, or a new one when
// no document of the series has it.
void FrmUniversal::Muestra_Numero() {
    numeroPendiente_ = false;
    qint64 numero = 0;
    const double valor = NumeracionCaja(txtNumero->text(), numero);
    bool legible = false;
    bool encontrado = false;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(Ano_Actual)));
    if (base.IsOpen() && Tipo_Conocido(Nombre_Form)) {
        db::Err::Clear();
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Numero FROM Gral") + Nombre_Form +
                                                  QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
                                              {valor, Serie()});
        legible = rs.IsOpen() && !db::Err::Failed();
        encontrado = legible && !rs.Eof();
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    // An unreadable database is shown as if the number were there: the
    // showing reports it and starts a new document.
    ID_Actual = (encontrado || !legible) ? long(numero) : -1;
    Muestra();
}

// A number typed over a document holding typed work: once the focus has
// settled in the box the clerk went to, the editor asks whether to leave the
// document. Sí shows the number; No puts back the number of the document on
// screen and the focus in the box. Left for another window, the box keeps
// the number typed, and leaving it again asks.
void FrmUniversal::Pregunta_Numero(Qt::FocusReason motivo) {
    numeroPendiente_ = true;
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return;
    const QString tecleado = txtNumero->text();
    const QPointer<QWidget> ventana(Widget());
    QTimer::singleShot(0, txtNumero, [this, tecleado, ventana] {
        if (!ventana || !IsLoaded() || cerrando_ || !numeroPendiente_ || !txtNumero || txtNumero->hasFocus() ||
            txtNumero->text() != tecleado)
            return;
        if (QWidget* foco = QApplication::focusWidget(); !foco || !ventana->isAncestorOf(foco)) return;
        if (Abandona_Trabajo()) {
            Muestra_Numero();
            return;
        }
        numeroPendiente_ = false;
        if (!IsLoaded() || !txtNumero) return;
        frmu::PonTexto(txtNumero, numeroMostrado_);
        txtNumero->setFocus(Qt::OtherFocusReason);
        txtNumero->selectAll();
    });
}
