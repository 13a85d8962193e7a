/*
 * Prints a run of stored documents of one kind through the shared document editor. The window
 * collects a kind, a number range and a year; Imprime_Serie checks them, asks Numeros_Existentes
 * which numbers are stored, then loads each into the editor and has it print. The flag
 * boImprimiendo ties the parts together: while it is set, keys, closing and a second run are
 * refused, because the loop keeps processing events. It has to be cleared before the window can
 * close itself.
 */
#include "flows/frmIFacSer.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmSeries.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

GARVENDO_FORM_IMPL(FrmIFacSer, frmIFacSer)

namespace ifacser {

// One kind of document: texto is what the list shows and what Tipo_Documento compares, tipo the
// code that completes the table name Gral<tipo>.
struct Clase { const char* texto; const char* tipo; };
// The order here is the order in the list, and the first entry is the one preselected.
const Clase kClases[] = {{"Facturas de venta", "Fact"},    {"Reparaciones", "Reps"},
                         {"Albaranes de venta", "Alb"},    {"Presupuestos", "Pres"},
                         {"Facturas de compra", "Compras"}, {"Albaranes de compra", "ACompra"},
                         {"Pedidos", "Peds"}};

// The leading number of a text, 0 when there is none, rounded half to even;
// one beyond minimo .. maximo reads as that end ("1" to "1e19" is every
// number from 1 on, as "1" to "9999999999").
qint64 Entero(const QString& t, qint64 minimo = std::numeric_limits<qint64>::min(),
              qint64 maximo = std::numeric_limits<qint64>::max()) {
    qint64 n = 0;
    // With the default rounding mode a half goes to the even neighbour: "2.5" reads as 2 and "3.5"
    // as 4.
    Basico::Entero_Valido(std::nearbyint(Basico::Val(t)), minimo, maximo, n);
    return n;
}

}  // namespace ifacser

FrmIFacSer::FrmIFacSer() : ui::Form(QStringLiteral("frmIFacSer"), true) {}

QString FrmIFacSer::Tipo_Documento(const QString& texto) {
    for (const auto& c : ifacser::kClases)
        if (texto == QString::fromUtf8(c.texto)) return QString::fromLatin1(c.tipo);
    return {};
}

// baseExiste lets the caller tell a year without a file from a range without documents. An unknown
// kind gives an empty list with baseExiste still true.
QList<long> FrmIFacSer::Numeros_Existentes(const QString& tipo, int ano, const QString& serie, long desde, long hasta,
                                           bool& baseExiste) {
    QList<long> out;
    const QString ruta = Basico::Ruta_Fichero(yearly::FileName(ano));
    baseExiste = ano > 0 && files::Exists(ruta);
    // The kind becomes part of the table name, which cannot be a bound parameter, so only a known
    // one may reach the SQL below.
    if (!baseExiste || !FrmUniversal::Tipo_Conocido(tipo)) return out;
    db::Database base = db::Database::Open(ruta);
    if (base.IsOpen()) {
        // Both ends count, and DISTINCT gives a number once even if several rows carry it, so it
        // is printed once.
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT DISTINCT Numero FROM Gral") + tipo +
                                                  QStringLiteral(" WHERE Numero >= ? AND Numero <= ? AND Serie = ? "
                                                                 "ORDER BY Numero"),
                                              {qint64(desde), qint64(hasta), serie});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) out << long(rs.FieldLong(0));
        rs.Close();
    }
    base.Close();
    // An error from opening or reading ends here; the caller gets the numbers gathered so far.
    db::Err::Clear();
    return out;
}

void FrmIFacSer::Build(QWidget* top) {
    SetCaption(QStringLiteral("Impresión de documentos en Serie"));
    auto* resalte = Basico::Filtro_Resalte(top);
    // The buddy is what gives a mnemonic its target: Alt+D from "&Documento:" moves the focus to
    // cmbDoc.
    auto etiqueta = [&](const char* name, const QString& t, int x, int y, int w, QWidget* buddy) {
        auto* l = new QLabel(t, top);
        l->setObjectName(QLatin1String(name));
        ui::Place(l, x, y, w, 300);
        if (buddy) l->setBuddy(buddy);
    };
    // Ten characters hold up to 9999999999, but also exponents such as "1e19", which is why Entero
    // limits what it reads.
    auto caja = [&](const char* name, int x, int y) {
        auto* e = new QLineEdit(top);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(10);
        e->installEventFilter(resalte);
        ui::Place(e, x, y, 1200, 330);
        return e;
    };
    cmbDoc = new QComboBox(top);
    cmbDoc->setObjectName(QStringLiteral("cmbDoc"));
    ui::Place(cmbDoc, 1350, 120, 3000, 330);
    etiqueta("Label4", QStringLiteral("&Documento:"), 120, 150, 1200, cmbDoc);
    Text1 = caja("Text1", 1350, 600);
    etiqueta("Label1", QStringLiteral("Números:"), 120, 630, 1200, nullptr);
    Text2 = caja("Text2", 3150, 600);
    etiqueta("Label2", QStringLiteral("a:"), 2700, 630, 400, nullptr);
    Text3 = caja("Text3", 3150, 1050);
    etiqueta("Label3", QStringLiteral("año:"), 2550, 1080, 550, nullptr);
    Command1 = new QPushButton(QStringLiteral("Imprimir"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Imprimir los documentos del intervalo"));
    ui::Place(Command1, 1350, 1600, 1400, 420);
    Command2 = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Salir"));
    ui::Place(Command2, 2950, 1600, 1400, 420);
    // Tab follows this chain, not the order of creation: the range, the year, the kind, then Salir
    // ahead of Imprimir.
    QWidget::setTabOrder(Text1, Text2);
    QWidget::setTabOrder(Text2, Text3);
    QWidget::setTabOrder(Text3, cmbDoc);
    QWidget::setTabOrder(cmbDoc, Command2);
    QWidget::setTabOrder(Command2, Command1);
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Imprime_Serie(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(4700, 2600);
}

void FrmIFacSer::Load() {
    Basico::Centra_Formulario(*this);
    Text3->setText(QString::number(QDate::currentDate().year()));
    Rellena_Documentos();
    Text1->setFocus();
}

// The run processes events between documents, so a request to close can arrive halfway through it.
bool FrmIFacSer::QueryUnload() { return !boImprimiendo; }

bool FrmIFacSer::KeyPress(int key, Qt::KeyboardModifiers) {
    // Reporting the key as handled keeps typing out of the window during a run.
    if (boImprimiendo) return true;
    // Escape is armed on the press and closes on the release, in KeyUp.
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmIFacSer::KeyUp(int key, Qt::KeyboardModifiers) {
    if (boImprimiendo) return true;
    if (key == Qt::Key_Escape && ReleaseArmedKey(key)) {
        Close();
        return true;
    }
    return false;
}

void FrmIFacSer::Rellena_Documentos() {
    cmbDoc->clear();
    for (const auto& c : ifacser::kClases) cmbDoc->addItem(QString::fromUtf8(c.texto));
    cmbDoc->setCurrentIndex(0);
}

void FrmIFacSer::Imprime_Serie() {
    Widget();
    // A click delivered by processEvents inside the loop would otherwise start a second run within
    // the first.
    if (boImprimiendo) return;
    if (Text1->text().isEmpty() || Text2->text().isEmpty()) {
        Text1->setFocus();
        ui::MsgBox(QStringLiteral("Se ha de rellenar el intervalo de números de documento."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    // Equal ends pass, so "5" to "5" prints one document. The values are compared before rounding.
    if (Basico::Val(Text2->text()) < Basico::Val(Text1->text())) {
        Text1->setFocus();
        ui::MsgBox(QStringLiteral("El número inicial no puede ser mayor que el final."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    const QString tipo = Tipo_Documento(cmbDoc->currentText());
    // Limited to int before narrowing. A text with no number gives 0, which Numeros_Existentes
    // treats as a year without a file.
    const int ano =
        int(ifacser::Entero(Text3->text(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    const long desde = long(ifacser::Entero(Text1->text()));
    const long hasta = long(ifacser::Entero(Text2->text()));
    FrmUniversal& ed = frmUniversal();
    // The series the editor shows; a closed editor opens on the default one.
    const QString serie = ed.IsLoaded() ? ed.Serie() : frmSeries().Serie_Defecto();
    bool hayBase = false;
    const QList<long> numeros = Numeros_Existentes(tipo, ano, serie, desde, hasta, hayBase);
    if (!hayBase) {
        ui::MsgBox(QStringLiteral("No existe la base de datos del año %1: no se ha impreso nada.").arg(Text3->text()),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    if (numeros.isEmpty()) {
        ui::MsgBox(QStringLiteral("No hay documentos de esos números en la serie y el año indicados."),
                   ui::vbInformation, QStringLiteral("Atención"));
        return;
    }

    // The documents are shown in the editor one by one, over what it holds.
    if (!ed.Abandona_Documento()) return;
    ui::WaitCursor espera;
    // Set before the first processEvents below, so that no key, click or close gets in between.
    boImprimiendo = true;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbDoc, Text1, Text2, Text3, Command1, Command2}) w->setEnabled(false);
    print::Fija_Impresora();
    print::Printer().SetScaleMode(print::vbCentimeters);
    // Stays false when the editor could not be opened for the first number; then there is no job
    // to end and no editor to close.
    bool entregado = false;
    for (long n : numeros) {
        // For 3, 4 and 7 the editor is normally opened at 3 at most and reused for the others.
        if (!ed.IsLoaded() || ed.Nombre_Form != tipo) {
            ed.Abre_Tipo(tipo);
            // The numbers were looked up in serie; in another series the same number would be a
            // different document.
            if (ed.IsLoaded() && ed.Serie() != serie) ed.Impon_Serie(serie);
            QApplication::processEvents();
        }
        if (!ed.IsLoaded()) break;
        entregado = true;
        // Number, year and kind together name the document, so all three are set before Muestra
        // loads it.
        ed.ID_Actual = n;
        ed.Ano_Actual = ano;
        ed.Nombre_Form = tipo;
        ed.Muestra();
        QApplication::processEvents();
        // The editor may have been closed while events were processed; the run then stops, and
        // what was already handed over is still ended as a job below.
        if (!ed.IsLoaded()) break;
        Imprime_Documento_Editor();
        QApplication::processEvents();
    }
    if (entregado) {
        print::Printer().EndDoc();
        ed.Close();
    }
    // QueryUnload refuses while the flag is set, so it is cleared before Close.
    boImprimiendo = false;
    Close();
}
