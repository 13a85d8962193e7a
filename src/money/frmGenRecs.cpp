/*
 * Collects the data of a remittance of receipts, checks it and writes the file of electronic
 * receipts. Genera_Remesa drives it: Comprueba_Datos checks the boxes, Comprueba_Errores reads the
 * receipts listed in the frmLocRecs window into lineas_ and checks them, and Graba_Ordenante saves
 * the payer-side boxes and then starts Genera_Fichero_Adeudos. The file is built from the same
 * lineas_ that were checked, so the order matters. generando_ blocks a second start while the file
 * is being made, and fallo_ tells a failed write from a cancelled one.
 */
#include "money/frmGenRecs.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/frmCalendar.h"
#include "data/YearlyFiles.h"
#include "money/LocRecibos.h"
#include "money/frmErrores.h"
#include "money/frmRuta3.h"
#include "parties/frmClientes.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

#include <cmath>

GARVENDO_FORM_IMPL(FrmGenRecs, frmGenRecs)

namespace {

QString GenRecsOrdenante() { return Basico::Ruta_Fichero(QStringLiteral("Ordenante.ini")); }

// Text that cannot be parsed gives a null date, and QDate itself rejects impossible days, so
// callers need only test isValid().
QDate GenRecsFecha(const QString& t) {
    int y = 0, m = 0, d = 0;
    if (!Basico::ParseDate(t.trimmed(), y, m, d)) return {};
    return QDate(y, m, d);
}

// A remittance number: a whole number 1 .. 2^31-1.
bool GenRecsNumero(const QString& t, qint64& n) {
    bool ok = false;
    // Text that is not a number leaves n at 0; callers must look at the result before using n.
    n = t.trimmed().toLongLong(&ok);
    return ok && n >= 1 && n <= 2147483647LL;
}

// An account the banks take: exactly 20 digits.
bool GenRecsCuenta(const QString& digitos) {
    // Stripping the non-digits and comparing with the original shows that nothing but digits was
    // there. A caller with spaces or dashes in the account must strip them first.
    return digitos.size() == 20 && Basico::Deja_Solo_Digitos(digitos) == digitos;
}

}  // namespace

FrmGenRecs::FrmGenRecs() : ui::Form(QStringLiteral("frmGenRecs"), true) {}

void FrmGenRecs::Build(QWidget* top) {
    SetCaption(QStringLiteral("Generación de Recibos"));
    auto* resalte = Basico::Filtro_Resalte(top);
    // y is the top of the next row. The helpers below place their controls there and then move it
    // down, so the order of the calls is the order on screen.
    int y = 120;
    auto fila = [&](const QString& etiqueta, QWidget* w, int ancho) {
        auto* l = new QLabel(etiqueta, top);
        ui::Place(l, 120, y + 30, 3500, 300);
        l->setBuddy(w);
        ui::Place(w, 3720, y, ancho, 330);
        y += 420;
    };
    auto caja = [&](const char* name, int max) {
        auto* e = new QLineEdit(top);
        e->setObjectName(QLatin1String(name));
        // A max of 0 would mean no length limit.
        if (max > 0) e->setMaxLength(max);
        e->installEventFilter(resalte);
        return e;
    };
    txtNombre = caja("txtNombre", 100);
    fila(QStringLiteral("&Nombre del Ordenante:"), txtNombre, 4500);
    txtCif = caja("txtCif", 9);
    fila(QStringLiteral("&C.I.F./N.I.F.:"), txtCif, 1600);
    txtCta = caja("txtCta", 30);
    fila(QStringLiteral("C&ta. Banc.:"), txtCta, 3600);
    txtNumero = caja("txtNumero", 10);
    fila(QStringLiteral("&Número de Remesa:"), txtNumero, 1600);
    auto fecha = [&](const char* name, const char* boton, const QString& etiqueta, QPointer<QPushButton>& picture) {
        auto* e = caja(name, 10);
        fila(etiqueta, e, 1400);
        picture = new QPushButton(QStringLiteral("..."), top);
        picture->setObjectName(QLatin1String(boton));
        picture->setToolTip(QStringLiteral("Insertar Fecha"));
        picture->setFocusPolicy(Qt::NoFocus);
        // fila has already moved y on, so 420 is taken off to return to the date's own row. For
        // the issue date, the fifth row, y went from 1800 to 2220, and the button goes back to
        // 1800.
        ui::Place(picture, 3720 + 1420, y - 420, 300, 330);
        // e is captured by value: it is a local pointer that is gone by the time the button is
        // clicked.
        QObject::connect(picture, &QPushButton::clicked, top,
                         [e] { e->setText(frmCalendar().Devuelve_Fecha(e->text())); });
        return e;
    };
    txtFechaEmision = fecha("txtFechaEmision", "Picture1", QStringLiteral("Fecha de &Emisión:"), Picture1);
    txtFechaVenc = fecha("txtFechaVenc", "Picture2", QStringLiteral("&Fecha de Vencimiento:"), Picture2);
    cmbFormato = new QComboBox(top);
    cmbFormato->setObjectName(QStringLiteral("cmbFormato"));
    cmbFormato->addItems({QStringLiteral("Electrónico"), QStringLiteral("Papel")});
    // Nothing is known to print or store for the paper format.
    if (auto* m = qobject_cast<QStandardItemModel*>(cmbFormato->model())) m->item(1)->setEnabled(false);
    fila(QStringLiteral("&Generación de Recibos en Formato:"), cmbFormato, 1800);
    cmbImpresora = new QComboBox(top);
    cmbImpresora->setObjectName(QStringLiteral("cmbImpresora"));
    fila(QStringLiteral("&Impresora:"), cmbImpresora, 4500);
    auto casilla = [&](const char* name, const QString& texto) {
        auto* c = new QCheckBox(texto, top);
        c->setObjectName(QLatin1String(name));
        ui::Place(c, 120, y, 5200, 330);
        y += 390;
        return c;
    };
    chNoCobrados = casilla("chNoCobrados", QStringLiteral("Emitir sólo los &No Cobrados"));
    chMarcar = casilla("chMarcar", QStringLiteral("&Marcar como Cobrados"));
    chMismoBanco = casilla("chMismoBanco", QStringLiteral("&Obtener sólo los recibos pertenecientes a la Entidad:"));
    lblEntidad = new QLabel(top);
    lblEntidad->setObjectName(QStringLiteral("lblEntidad"));
    // The last check box moved y down by 390; subtracting it puts the label beside that box.
    ui::Place(lblEntidad, 5400, y - 390, 2400, 330);
    // Shown as the remittance window has them; nothing says what they do.
    for (QWidget* w : {static_cast<QWidget*>(cmbImpresora), static_cast<QWidget*>(chNoCobrados),
                       static_cast<QWidget*>(chMarcar), static_cast<QWidget*>(chMismoBanco),
                       static_cast<QWidget*>(lblEntidad)})
        w->setEnabled(false);

    cmdOK = new QPushButton(QStringLiteral("Aceptar"), top);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Generar la remesa (F6)"));
    ui::Place(cmdOK, 4560, y + 120, 1590, 510);
    Command7 = new QPushButton(QStringLiteral("Salir"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setToolTip(QStringLiteral("Salir (Esc)"));
    ui::Place(Command7, 6240, y + 120, 1590, 510);
    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Genera_Remesa(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    // Eight rows of 420 and three check boxes of 390 bring y from 120 to 4650. The buttons start
    // at 4770 and end at 5280, and the window is 5430 high. A new row moves them all without
    // further changes.
    SetSize(8400, y + 780);
}

// The due date is left blank on purpose of the check in Comprueba_Datos, which refuses to go on
// without a valid one; the issue date starts as today.
void FrmGenRecs::Load() {
    Rellena_Impresoras();
    Lee_Ordenante();
    txtFechaEmision->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    cmbFormato->setCurrentIndex(0);
    Basico::Centra_Formulario(*this);
}

bool FrmGenRecs::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_F6 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmGenRecs::KeyUp(int key, Qt::KeyboardModifiers) {
    // While the file is being made, key releases are swallowed, so one coming from a dialog cannot
    // close the window or start again.
    if (generando_) return true;
    return AcceptCancelOnRelease(key, [this] { Genera_Remesa(); }, true);
}

void FrmGenRecs::Rellena_Impresoras() {
    cmbImpresora->clear();
    cmbImpresora->addItems({QStringLiteral("Vista Previa-Crear PDF"), QStringLiteral("Envío por e-mail")});
    cmbImpresora->addItems(print::InstalledPrinters());
    const int i = cmbImpresora->findText(print::Printer().DeviceName());
    // The first two entries are fixed, so a real printer has index 2 or more. Not found (-1) or a
    // match with a fixed entry both select the first one.
    cmbImpresora->setCurrentIndex(i >= 2 ? i : 0);
}

void FrmGenRecs::Lee_Ordenante() {
    Ultima_Remesa = 0;
    QStringList l;
    const QString path = GenRecsOrdenante();
    if (files::Exists(path) && files::ReadLines(path, l)) {
        // The file holds one value per line: name, tax number, account and last remittance number.
        // value() gives an empty string for a missing line, so a short file is accepted.
        txtNombre->setText(l.value(0));
        txtCif->setText(Basico::Deja_Solo_Alfanumericos(l.value(1)));
        txtCta->setText(l.value(2));
        if (l.size() > 3) {
            const double v = Basico::Val(l[3]);
            // The range is tested on the double, before the conversion. The limit itself is
            // excluded so that the next number still fits: 2147483646 proposes 2147483647, the
            // highest GenRecsNumero takes.
            Ultima_Remesa = v >= 0 && v < 2147483647.0 ? qint64(v) : 0;
        }
    }
    // With no file, or an unusable number in it, the proposal is 1.
    txtNumero->setText(QString::number(Ultima_Remesa + 1));
}

// Returns 0 when the year's file does not open or has no such receipt, so the caller cannot tell
// these from an amount of zero.
double FrmGenRecs::Importe_Total(int iAno, long iID) {
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(iAno)));
    double v = 0;
    if (base.IsOpen()) v = base.Scalar(QStringLiteral("SELECT Importe FROM Recibos WHERE Numero = ?"), {qint64(iID)}).toDouble();
    base.Close();
    db::Err::Clear();
    return v;
}

// ------------------------------------------------------------------ generation

void FrmGenRecs::Genera_Remesa() {
    Widget();
    if (generando_) return;
    // The boxes are checked first because that needs no database. Nothing is saved until both
    // checks have passed.
    if (!Comprueba_Datos()) return;
    if (!Comprueba_Errores()) return;
    Graba_Ordenante();
}

bool FrmGenRecs::Comprueba_Datos() {
    // Always returns false, so that a check can report, move the focus and leave in one statement.
    // Only the first problem is shown.
    auto falla = [](const char* texto, QLineEdit* caja) {
        ui::MsgBox(QString::fromUtf8(texto), ui::vbExclamation, QStringLiteral("Atención"));
        caja->setFocus();
        return false;
    };
    qint64 n = 0;
    if (!GenRecsNumero(txtNumero->text(), n)) return falla("El número introducido no es válido.", txtNumero);
    if (!GenRecsFecha(txtFechaVenc->text()).isValid()) return falla("La fecha introducida no es válida.", txtFechaVenc);
    if (txtNombre->text().trimmed().isEmpty()) return falla("Ha de introducirse el nombre.", txtNombre);
    if (txtCif->text().trimmed().isEmpty()) return falla("Ha de introducirse el NIF o CIF.", txtCif);
    // The account may be typed with spaces or dashes; only its digits are counted, and there must
    // be 20.
    if (!GenRecsCuenta(Basico::Deja_Solo_Digitos(txtCta->text())))
        return falla("La cuenta bancaria introducida no es válida.", txtCta);
    return true;
}

QList<FrmGenRecs::Linea> FrmGenRecs::Lee_Recibos() {
    QList<Linea> out;
    if (!frmLocRecs().IsLoaded()) return out;
    ui::Grid* g = frmLocRecs().Rejilla();
    QHash<int, db::Database> bases;
    QHash<QString, QString> nifs;
    // Row 0 is the grid's heading, so the receipts start at 1.
    for (int r = 1; g && r < g->Rows(); ++r) {
        Linea l;
        l.numero = g->TextMatrix(r, 1);
        l.pagador = g->TextMatrix(r, 2);
        l.fecha = g->TextMatrix(r, 3);
        l.ano = frmLocRecs().Ano_Fila(r);
        bool ok = false;
        const qint64 numero = l.numero.toLongLong(&ok);
        // A receipt without a numeric number or a year is not looked up. It is still returned,
        // with guardado left unset, so that Comprueba_Errores can report it.
        if (ok && l.ano > 0) {
            if (!bases.contains(l.ano)) {
                const QString path = Basico::Ruta_Fichero(yearly::FileName(l.ano));
                // Each year's file is opened once and shared by its receipts. A missing file is
                // remembered as a closed database, so it is not tried again for each row.
                bases.insert(l.ano, files::Exists(path) ? db::Database::Open(path) : db::Database());
            }
            db::Database& base = bases[l.ano];
            if (base.IsOpen()) {
                db::Recordset rs = base.OpenRecordset(
                    QStringLiteral("SELECT Importe, Cuenta, Concepto FROM Recibos WHERE Numero = ?"), {numero});
                if (rs.IsOpen() && !rs.Eof()) {
                    l.guardado = true;
                    // A null amount reads as a number like any other, so it is noted apart: no
                    // amount is an error, zero is not.
                    l.conImporte = !rs.FieldIsNull(0);
                    l.importe = rs.FieldDouble(0);
                    l.cuenta = Basico::Deja_Solo_Digitos(rs.FieldText(1));
                    l.concepto = rs.FieldText(2);
                }
                rs.Close();
            }
        }
        if (!l.pagador.isEmpty()) {
            // The tax number is looked up once per payer, and an empty answer is kept as well.
            if (!nifs.contains(l.pagador)) nifs.insert(l.pagador, frmClientes().Devuelve_Nif(l.pagador));
            l.nif = nifs.value(l.pagador);
        }
        out << l;
    }
    for (db::Database& b : bases) b.Close();
    db::Err::Clear();
    return out;
}

// Unlike Comprueba_Datos, this goes through the whole list and gathers every problem, so the user
// can correct them together.
bool FrmGenRecs::Comprueba_Errores() {
    ui::WaitCursor wait;
    lineas_ = Lee_Recibos();
    QString errores;
    auto linea = [&errores](const QString& t) { errores += t + QStringLiteral("\r\n"); };
    // The file's amount fields take ten digits and no sign: each receipt and
    // the remittance total must fit.
    qint64 total = 0;
    for (const Linea& l : lineas_) {
        if (l.pagador.isEmpty()) linea(QStringLiteral("No hay ningún cliente asociado al recibo nº ") + l.numero);
        // Of this chain a receipt gets one message at most, since each test makes sense only if
        // the earlier ones passed. Payer, tax number and account are reported independently of it.
        if (l.fecha.isEmpty()) {
            linea(QStringLiteral("El recibo nº %1 no tiene fecha de expedición").arg(l.numero));
        } else if (!l.guardado) {
            linea(QStringLiteral("El recibo nº %1 del año %2 ya no está grabado").arg(l.numero).arg(l.ano));
        } else if (!l.conImporte) {
            linea(QStringLiteral("El recibo nº %1 no tiene importe").arg(l.numero));
        } else {
            // Rounding is needed because 19.99 * 100 gives slightly less than 1999 in a double,
            // and cutting it off would lose a cent.
            const double centimos = std::round(l.importe * 100);
            // The upper test is written as a negated <= so that a value that is not a number fails
            // it too and is not converted to an integer.
            if (centimos < 0)
                linea(QStringLiteral("El recibo nº %1 tiene un importe negativo").arg(l.numero));
            else if (!(centimos <= static_cast<double>(remesa::Centimos_Maximos)))
                linea(QStringLiteral("El recibo nº %1 tiene un importe demasiado grande").arg(l.numero));
            else
                total += static_cast<qint64>(centimos);
        }
        if (!l.pagador.isEmpty() && l.nif.isEmpty())
            linea(QStringLiteral("No es válido el C.I.F. del Cliente ") + l.pagador);
        // The account is judged only if the receipt was read; otherwise it is empty merely because
        // there was no record.
        if (l.guardado && !GenRecsCuenta(l.cuenta) && !l.numero.isEmpty())
            linea(QStringLiteral("No es válida la cuenta corriente del recibo ") + l.numero);
    }
    if (total > remesa::Centimos_Maximos)
        linea(QStringLiteral("El importe total de la remesa (%1) es demasiado grande").arg(remesa::Importe_Texto(total)));
    if (errores.isEmpty()) return true;
    // Lista is filled before the window is shown, because its Load copies the text into the box.
    frmErrores().Lista = errores;
    frmErrores().ShowModal();
    return false;
}

void FrmGenRecs::Graba_Ordenante() {
    qint64 n = 0;
    // The result is not tested here, as Comprueba_Datos has already accepted this text.
    GenRecsNumero(txtNumero->text(), n);
    // The larger number is stored, so repeating an old remittance does not turn the count back:
    // with 12 stored, making number 5 again keeps 12, and 13 is proposed next time.
    const QStringList lineas{txtNombre->text(), txtCif->text(), txtCta->text(),
                             QString::number(std::max(n, Ultima_Remesa))};
    if (!files::WriteLines(GenRecsOrdenante(), lineas)) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar el fichero del ordenante (Ordenante.ini)."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    // Updated only after the write succeeded, so memory and file agree.
    Ultima_Remesa = std::max(n, Ultima_Remesa);
    if (cmbFormato->currentText() == QLatin1String("Papel")) {
        Close();
        return;
    }
    generando_ = true;
    // The result of the next call cannot decide whether to close, because it is false both for a
    // cancelled folder choice and for a failed write. Only the failed write sets fallo_.
    fallo_ = false;
    Genera_Fichero_Adeudos();
    generando_ = false;
    // A file that could not be written leaves the window open to try again.
    if (!fallo_) Close();
}

bool FrmGenRecs::Genera_Fichero_Adeudos() {
    const QString elegida = Basico::Pide_Carpeta();
    if (elegida.isEmpty()) return false;
    const QString ruta = Basico::Ruta_Fichero(elegida);
    ui::WaitCursor wait;
    // Normally lineas_ is already filled by Comprueba_Errores. It is read here only if it is empty
    // and the grid has rows below its heading.
    if (lineas_.isEmpty() && frmLocRecs().IsLoaded() && frmLocRecs().Rejilla()->Rows() > 1) lineas_ = Lee_Recibos();
    remesa::Ordenante o;
    o.Nombre = txtNombre->text();
    o.Cif = txtCif->text();
    // Only the digits are passed on, the same form that was checked.
    o.Cuenta = Basico::Deja_Solo_Digitos(txtCta->text());
    o.Emision = GenRecsFecha(txtFechaEmision->text());
    o.Vencimiento = GenRecsFecha(txtFechaVenc->text());
    QList<remesa::Adeudo> adeudos;
    for (const Linea& l : lineas_) {
        remesa::Adeudo a;
        a.Numero = l.numero;
        a.Pagador = l.pagador;
        a.Nif = l.nif;
        a.Cuenta = l.cuenta;
        a.Concepto = l.concepto;
        // Rounds as Comprueba_Errores did, so the cents written are the ones compared with the
        // limit.
        a.Centimos = std::llround(l.importe * 100);
        adeudos << a;
    }
    // Written whole under a temporary name in the chosen folder, then put in
    // place: an existing file stays as it was until the new one is complete.
    if (!files::WriteLines(ruta, remesa::Registros(o, adeudos))) {
        fallo_ = true;
        ui::MsgBox(QStringLiteral("No se ha podido escribir el fichero de recibos electrónicos ") + ruta +
                       QStringLiteral(". Compruebe que la carpeta existe y se puede escribir en ella."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    return true;
}
