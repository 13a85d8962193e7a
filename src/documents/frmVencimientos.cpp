/*
 * Runs the modal window where the due dates of a document and the money collected or paid for it
 * are edited. The lists and counts in Basico are the shared state: Entrar copies them into the two
 * grids, all editing happens in the grids, and Aceptar alone writes them back. An entry passes
 * through Introduce, which checks it and finds its place by date, while a click on a row deletes
 * it or marks it for editing. After each change Calcula_Pendiente works out the summary labels,
 * and the next amount proposed is read from those labels, so it has to come second.
 */
#include "documents/frmVencimientos.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Vencimientos.h"
#include "common/frmCalendar.h"
#include "data/Esquema_Documentos.h"
#include "data/Upgrade.h"
#include "documents/frmUniversal.h"
#include "documents/frmUniversal_Geometria.h"
#include "platform/db/Database.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "common/MonedaActiva.h"

GARVENDO_FORM_IMPL(FrmVencimientos, frmVencimientos)

namespace {

QString VencHoy() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

// "yyyymmdd" of a typed or stored date; "" when it is no date.
QString VencClave(const QString& fecha) {
    int y = 0, m = 0, d = 0;
    if (!Basico::ParseDate(fecha, y, m, d)) return QString();
    // The zeros give every key the same width, so comparing keys as text compares dates; without
    // them month 10 would sort before month 9. The empty key of a text that is no date sorts
    // before all of them.
    return QStringLiteral("%1%2%3").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10,
                                                                                                      QLatin1Char('0'));
}

// Amount text of the article prices of currency 1; two decimals when the
// currency settings cannot be read.
QString VencFormato(double v) {
    // A null text, not merely an empty one, is the sign that the settings could not be read.
    // Amounts go through single precision here as in the sums of this window.
    const QString t = Basico::Formato_Moneda(double(float(v)));
    if (!t.isNull()) return t;
    // The fallback settles the failure, so its error is not left behind for a later database
    // check.
    db::Err::Clear();
    return QString::number(double(float(v)), 'f', 2);
}

QPushButton* VencBoton(QWidget* p, const char* name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, p);
    b->setObjectName(QLatin1String(name));
    if (!tip.isEmpty()) b->setToolTip(tip);
    // A click on the button leaves the focus in the box being typed in, and Tab goes from box to
    // box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* VencEtiqueta(QWidget* p, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, p);
    // A label without a name is plain text that nothing looks up.
    if (name) l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

FrmVencimientos::FrmVencimientos() : ui::Form(QStringLiteral("frmVencimientos"), false) {}

// Lays out the due dates on the left, the collections on the right and the summary with the
// buttons below. The widgets belong to top or to its frames and go with them; the members only
// point at them.
void FrmVencimientos::Build(QWidget* top) {
    using frmu::Pon;
    SetCaption(QStringLiteral("Cobros y Vencimientos"));

    Frame1 = new QGroupBox(QStringLiteral("Vencimientos:"), top);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Pon(Frame1, 120, 60, 4200, 4200);
    auto* l1 = VencEtiqueta(Frame1, nullptr, QStringLiteral("&Fecha Vencimiento"));
    Pon(l1, 420, 300, 1800, 240);
    auto* l2 = VencEtiqueta(Frame1, nullptr, QStringLiteral("&Importe"));
    Pon(l2, 2340, 300, 1400, 240);
    Picture6 = VencBoton(Frame1, "Picture6", QStringLiteral("..."), QStringLiteral("Insertar Fecha"));
    Pon(Picture6, 120, 540, 300, 330);
    txtFVenc = new QLineEdit(Frame1);
    txtFVenc->setObjectName(QStringLiteral("txtFVenc"));
    Pon(txtFVenc, 420, 540, 1900, 330);
    // The buddy gives the & letter of the caption its effect: it moves the focus to this box. The
    // other captions are tied to their boxes the same way.
    l1->setBuddy(txtFVenc);
    txtImpVenc = new QLineEdit(Frame1);
    txtImpVenc->setObjectName(QStringLiteral("txtImpVenc"));
    txtImpVenc->setAlignment(Qt::AlignRight);
    Pon(txtImpVenc, 2340, 540, 1400, 330);
    l2->setBuddy(txtImpVenc);
    Picture3 = VencBoton(Frame1, "Picture3", QStringLiteral("↵"), QStringLiteral("Introducir la línea"));
    Pon(Picture3, 3760, 540, 330, 330);
    Grid1 = new ui::Grid(Frame1);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Pon(Grid1, 120, 900, 3970, 3180);

    Frame2 = new QGroupBox(top);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Pon(Frame2, 4440, 60, 6300, 6000);
    auto* l3 = VencEtiqueta(Frame2, nullptr, QStringLiteral("&Fecha Cobro"));
    Pon(l3, 420, 300, 1800, 240);
    auto* l4 = VencEtiqueta(Frame2, nullptr, QStringLiteral("&Caja o banco:"));
    Pon(l4, 2340, 300, 2200, 240);
    auto* l5 = VencEtiqueta(Frame2, nullptr, QStringLiteral("&Importe"));
    Pon(l5, 4560, 300, 1300, 240);
    Picture2 = VencBoton(Frame2, "Picture2", QStringLiteral("..."), QStringLiteral("Insertar Fecha"));
    Pon(Picture2, 120, 540, 300, 330);
    txtFCobro = new QLineEdit(Frame2);
    txtFCobro->setObjectName(QStringLiteral("txtFCobro"));
    Pon(txtFCobro, 420, 540, 1900, 330);
    l3->setBuddy(txtFCobro);
    cmbBanco = new QComboBox(Frame2);
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    ui::HazEditable(cmbBanco);
    // A typed account that is not in the list is accepted for the entry but not added to the
    // choices.
    cmbBanco->setInsertPolicy(QComboBox::NoInsert);
    Pon(cmbBanco, 2340, 540, 2200, 330);
    l4->setBuddy(cmbBanco);
    txtImpCobro = new QLineEdit(Frame2);
    txtImpCobro->setObjectName(QStringLiteral("txtImpCobro"));
    txtImpCobro->setAlignment(Qt::AlignRight);
    Pon(txtImpCobro, 4560, 540, 1300, 330);
    l5->setBuddy(txtImpCobro);
    Picture1 = VencBoton(Frame2, "Picture1", QStringLiteral("↵"), QStringLiteral("Introducir la línea"));
    Pon(Picture1, 5880, 540, 330, 330);
    Grid2 = new ui::Grid(Frame2);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    Pon(Grid2, 120, 900, 6090, 4980);

    // Summary under the due dates: caption on the left, value in blue.
    struct Fila { const char* etiqueta; const char* valor; const char* texto; };
    const Fila filas[] = {{nullptr, "lblTotVenc", "Total vencimientos:"},
                          {nullptr, "lblTotDoc", "Total documento:"},
                          {nullptr, "lblPendiente", "Total pendiente de pago:"},
                          {"Label10", "lblPendienteAct", "Pendiente a día de hoy:"}};
    // Starts below Frame1, which ends at 60 + 4200 = 4260. Four rows of 360 begin at 4380, 4740,
    // 5100 and 5460, and the last ends at 5760, just above the buttons at 5820.
    int y = 4380;
    for (const Fila& f : filas) {
        // The captions hold an accented letter, so they are read as UTF-8.
        QLabel* e = VencEtiqueta(top, f.etiqueta, QString::fromUtf8(f.texto));
        Pon(e, 120, y, 2400, 300);
        QLabel* v = VencEtiqueta(top, f.valor, QString());
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setStyleSheet(QStringLiteral("color: #0000FF;"));
        Pon(v, 2640, y, 1680, 300);
        y += 360;
        // The name of the value label decides which member gets it. Whatever is not one of the
        // first three counts as the row owed today, so a new row needs its own branch. That row
        // keeps its caption too, because Calcula_Pendiente rewrites it.
        if (QLatin1String(f.valor) == QLatin1String("lblTotVenc")) lblTotVenc = v;
        else if (QLatin1String(f.valor) == QLatin1String("lblTotDoc")) lblTotDoc = v;
        else if (QLatin1String(f.valor) == QLatin1String("lblPendiente")) lblPendiente = v;
        else { lblPendienteAct = v; Label10 = e; }
    }
    // What is owed today shows in red; the pale yellow is the focused box's.
    lblPendienteAct->setStyleSheet(QStringLiteral("color: #FF0000;"));

    cmdOk = VencBoton(top, "cmdOk", QStringLiteral("Aceptar"), QStringLiteral("Aceptar los vencimientos (F6)"));
    Pon(cmdOk, 120, 5820, 1400, 420);
    Command7 = VencBoton(top, "Command7", QStringLiteral("Cancelar"), QStringLiteral("Salir sin cambios (Esc)"));
    Pon(Command7, 1640, 5820, 1400, 420);

    // The box that has the focus is lit, as in every window.
    QObject* resalte = Basico::Filtro_Resalte(top);
    for (QWidget* caja : {static_cast<QWidget*>(txtFVenc), static_cast<QWidget*>(txtImpVenc),
                          static_cast<QWidget*>(txtFCobro), static_cast<QWidget*>(cmbBanco),
                          static_cast<QWidget*>(txtImpCobro)})
        caja->installEventFilter(resalte);

    // With top as context, the connections end with the window, and a reopened one makes its own.
    // Enter in an amount box does the same as the button beside it.
    QObject::connect(Picture3, &QPushButton::clicked, top, [this] { Introduce_Vencimiento(); });
    QObject::connect(Picture1, &QPushButton::clicked, top, [this] { Introduce_Cobro(); });
    QObject::connect(txtImpVenc, &QLineEdit::returnPressed, top, [this] { Introduce_Vencimiento(); });
    QObject::connect(txtImpCobro, &QLineEdit::returnPressed, top, [this] { Introduce_Cobro(); });
    QObject::connect(Picture6, &QPushButton::clicked, top, [this] {
        // The text already in the box goes to the calendar, and what comes back replaces it. The
        // focus then moves on to the amount, the next thing to type.
        txtFVenc->setText(frmCalendar().Devuelve_Fecha(txtFVenc->text()));
        txtImpVenc->setFocus();
    });
    QObject::connect(Picture2, &QPushButton::clicked, top, [this] {
        txtFCobro->setText(frmCalendar().Devuelve_Fecha(txtFCobro->text()));
        txtImpCobro->setFocus();
    });
    QObject::connect(Grid1, &ui::Grid::Click, top, [this] { Click_Grid1(); });
    QObject::connect(Grid2, &ui::Grid::Click, top, [this] { Click_Grid2(); });
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Aceptar(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Cancelar(); });

    SetSize(10860, 6360);
}

// Only arms the key and claims Esc and F6 as handled; the action waits for the release in KeyUp.
bool FrmVencimientos::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_F6;
}

bool FrmVencimientos::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Aceptar(); }, false);
}

// ------------------------------------------------------------------ opening

void FrmVencimientos::Entrar(const QString& NCobrosEntrada) {
    QString total;
    // The total is taken from the document window only when it is loaded. Otherwise it stays empty
    // and counts as 0 in the summary.
    if (frmUniversal().IsLoaded())
        if (auto* t = frmUniversal().Ctl<QLineEdit>(QStringLiteral("txtTotal"))) total = t->text();
    Entrar(NCobrosEntrada, total);
}

// Opens the window for one document and returns when it is closed, so the caller can read the
// lists straight afterwards. The word given, "Cobros" or another such as "Pagos", sets the titles.
void FrmVencimientos::Entrar(const QString& NCobrosEntrada, const QString& totalDocumento) {
    // Built anew at each opening: rows, marks and boxes start from the lists.
    if (IsLoaded()) Close();
    // Builds the widgets; the members used from here on point at nothing valid before it.
    Widget();
    Palabra = NCobrosEntrada;
    SetCaption(Palabra + QStringLiteral(" y Vencimientos"));
    // Written before the grids are filled, because Calcula_Pendiente subtracts the collections
    // from this label.
    lblTotDoc->setText(totalDocumento);
    Frame2->setTitle(Palabra + (Palabra == QLatin1String("Cobros") ? QStringLiteral(" recibidos:")
                                                                   : QStringLiteral(" realizados:")));
    txtFCobro->setText(VencHoy());
    Basico::Centra_Formulario(*this);
    Muestra_Vencimientos();
    // Needs the labels that Muestra_Vencimientos has just worked out.
    Importe_Siguiente();
    // -1 means that no row is marked for editing; any other value is the grid row the next entry
    // will take the place of.
    Fila_Vencimiento_Modificada = -1;
    Fila_Cobro_Modificada = -1;
    Rellena_Bancos();
    ShowModal();
}

// Column 0 is the row number, 1 the date and 2 the amount. Column 3 has no width and only gives
// the cursor a place to rest. There is no heading row, so data starts at row 0.
void FrmVencimientos::Inicializa_Grid_Vencimientos() {
    Grid1->Clear();
    Grid1->SetFixedRows(0);
    Grid1->SetRows(0);
    Grid1->SetCols(4);
    Grid1->SetFixedCols(1);
    Grid1->SetColWidth(0, 300);
    // The date column covers the calendar button and the box above it: 300 + 1900 - 100 = 2100
    // with the widths of Build.
    Grid1->SetColWidth(1, frmu::Width(Picture6) + frmu::Width(txtFVenc) - 100);
    Grid1->SetColWidth(2, frmu::Width(txtImpVenc));
    Grid1->SetColWidth(3, 0);
}

void FrmVencimientos::Inicializa_Grid_Cobros() {
    Grid2->Clear();
    Grid2->SetFixedRows(0);
    Grid2->SetRows(0);
    // One column more than Grid1: the account takes column 2, which moves the amount to 3 and the
    // zero-width column to 4. Code shared by both grids has to choose the column by kind.
    Grid2->SetCols(5);
    Grid2->SetFixedCols(1);
    Grid2->SetColWidth(0, 300);
    Grid2->SetColWidth(1, frmu::Width(Picture2) + frmu::Width(txtFCobro) - 100);
    Grid2->SetColWidth(2, frmu::Width(cmbBanco));
    Grid2->SetColWidth(3, frmu::Width(txtImpCobro));
    Grid2->SetColWidth(4, 0);
}

void FrmVencimientos::Muestra_Vencimientos() {
    Inicializa_Grid_Vencimientos();
    Inicializa_Grid_Cobros();
    // The lists are read from 1, as slot 0 is a filler. The count and the length of each list both
    // limit the loop: a count of 3 with lists of 3 slots copies two rows.
    for (long i = 1; i <= Basico::Num_Vencimientos && i < Basico::Fechas_Vencimientos.size() &&
                     i < Basico::Importes_Vencimientos.size();
         ++i) {
        const int r = Grid1->Rows();
        Grid1->SetRows(r + 1);
        Grid1->SetTextMatrix(r, 0, QString::number(i));
        Grid1->SetTextMatrix(r, 1, Basico::Fechas_Vencimientos[i]);
        Grid1->SetTextMatrix(r, 2, VencFormato(Basico::Importes_Vencimientos[i]));
    }
    for (long i = 1; i <= Basico::Num_Cobros && i < Basico::Fechas_Cobros.size() && i < Basico::Bancos_Cobros.size() &&
                     i < Basico::Importes_Cobros.size();
         ++i) {
        const int r = Grid2->Rows();
        Grid2->SetRows(r + 1);
        Grid2->SetTextMatrix(r, 0, QString::number(i));
        Grid2->SetTextMatrix(r, 1, Basico::Fechas_Cobros[i]);
        Grid2->SetTextMatrix(r, 2, Basico::Bancos_Cobros[i]);
        Grid2->SetTextMatrix(r, 3, VencFormato(Basico::Importes_Cobros[i]));
    }
    // Runs once both grids are full, since the summary crosses due dates with collections.
    Calcula_Pendiente();
}

// Offers the stored accounts in name order. If the file or the table cannot be read, the list
// stays empty and an account can still be typed.
void FrmVencimientos::Rellena_Bancos() {
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM Bancos ORDER BY Nombre"));
        if (rs.IsOpen()) {
            cmbBanco->clear();
            for (; !rs.Eof(); rs.MoveNext()) {
                const QVariant v = rs.Field(0);
                if (!v.isNull()) cmbBanco->addItem(v.toString());
            }
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    // Comes after the filling because the first item added to an empty combo box becomes its text.
    cmbBanco->setEditText(QStringLiteral("Caja"));
}

// Proposes what is still to be given a due date. With a total of 300, 100 collected and 150
// scheduled, it is 200 - 150 = 50. A result of 0 or less is shown as well, but Introduce refuses
// it as an entry.
void FrmVencimientos::Importe_Siguiente() {
    txtImpVenc->setText(VencFormato(float(Basico::Val(lblPendiente->text())) - float(Basico::Val(lblTotVenc->text()))));
}

// ------------------------------------------------------------------ summary

void FrmVencimientos::Calcula_Pendiente() {
    // a is the sum of all due dates, b that of the ones already past and c the money collected.
    float a = 0, b = 0, c = 0;
    const QString cero = VencFormato(0);
    lblTotVenc->setText(cero);
    lblPendiente->setText(cero);
    lblPendienteAct->setText(cero);
    // Same form as the keys of VencClave, so the two compare as text. The comparison is strict: an
    // amount due today is not yet counted as owed.
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    for (int r = 0; r < Grid1->Rows(); ++r) {
        const float x = float(Basico::Val(Grid1->TextMatrix(r, 2)));
        a += x;
        // A text that is no date counts as already due.
        if (VencClave(Grid1->TextMatrix(r, 1)) < hoy) b += x;
    }
    for (int r = 0; r < Grid2->Rows(); ++r) c += float(Basico::Val(Grid2->TextMatrix(r, 3)));
    lblTotVenc->setText(VencFormato(a));
    lblPendiente->setText(VencFormato(float(Basico::Val(lblTotDoc->text())) - c));
    // Collections are set against past due dates. With 200 past due, 50 collected leaves 150 in
    // red; 260 collected gives -60, shown as 60 on account in blue.
    const float d = b - c;
    if (d >= 0) {
        Label10->setText(QStringLiteral("Pendiente a día de hoy: "));
        lblPendienteAct->setStyleSheet(QStringLiteral("color: #FF0000;"));
        lblPendienteAct->setText(VencFormato(d));
    } else {
        Label10->setText(QStringLiteral("Entregas a cuenta: "));
        lblPendienteAct->setStyleSheet(QStringLiteral("color: #0000FF;"));
        lblPendienteAct->setText(VencFormato(c - b));
    }
    // Parks the cursor in the column without width. An empty grid has no cell to put it on.
    if (Grid1->Rows() > 0) Grid1->SetCol(3);
    if (Grid2->Rows() > 0) Grid2->SetCol(4);
}

// ------------------------------------------------------------------ entries

bool FrmVencimientos::Introduce(ui::Grid* grid, QLineEdit* fecha, QLineEdit* importe, long& marcada, bool cobro) {
    // Shows the message, puts the focus in the box at fault and gives false, so each check can end
    // in a single return.
    auto aviso = [](const QString& texto, QWidget* foco) {
        ui::MsgBox(texto, ui::vbExclamation, QStringLiteral("Atención"));
        foco->setFocus();
        return false;
    };
    // All the checks and the question come before the first change to the grid, so a false result
    // leaves rows and mark untouched. The callers rely on it to keep the typed text.
    const QString f = fecha->text();
    if (f.trimmed().isEmpty())
        return aviso(cobro ? QStringLiteral("La fecha de cobro o pago es necesaria.")
                           : QStringLiteral("La fecha de vencimiento es necesaria."),
                     fecha);
    // The key serves to check and compare; the row stores the date as it was typed.
    const QString clave = VencClave(f);
    if (clave.isEmpty())
        return aviso(cobro ? QStringLiteral("La fecha de cobro o pago introducida no es válida.")
                           : QStringLiteral("La fecha de vencimiento introducida no es válida."),
                     fecha);
    // The amount as the amount reader takes it ("40,50", "1.234,56").
    const QString imp = importe->text();
    double valor = 0;
    const Basico::Lectura_Importe lectura = Basico::Lee_Importe(imp, valor);
    if (lectura == Basico::Lectura_Importe::Vacio)
        return aviso(cobro ? QStringLiteral("El importe de cobro o pago es necesario.")
                           : QStringLiteral("El importe de vencimiento es necesario."),
                     importe);
    if (lectura != Basico::Lectura_Importe::Valido)
        return aviso(Basico::Aviso_Importe(lectura,
                                           cobro ? QStringLiteral("El importe de cobro o pago")
                                                 : QStringLiteral("El importe de vencimiento"),
                                           imp),
                     importe);
    // Written as a negation so that a value that is not a number is refused too.
    if (!(valor > 0))
        return aviso(cobro ? QStringLiteral("El importe de cobro o pago ha de ser mayor que cero.")
                           : QStringLiteral("El importe de vencimiento ha de ser mayor que cero."),
                     importe);

    // Place: the rows stay in date order; the marked row is left out. A
    // collection replaces only one of the same day into the same account:
    // one into another account that day (cash and the rest by card) goes in
    // beside it, after those of its day.
    const QString banco = cobro ? cmbBanco->currentText() : QString();
    int sitio = -1;      // insert before this row
    int sobre = -1;      // overwrite this row
    for (int r = 0; r < grid->Rows(); ++r) {
        // The marked row is about to be replaced by this entry. If it were compared, saving it
        // with the same date would ask about replacing itself.
        if (r == marcada) continue;
        // A stored text that is no date has an empty key, neither equal to nor later than the new
        // one, so the search passes over it.
        const QString k = VencClave(grid->TextMatrix(r, 1));
        if (!k.isEmpty() && k == clave && (!cobro || grid->TextMatrix(r, 2) == banco)) {
            const int resp = ui::AskBeforeDestroying(cobro ? QStringLiteral("Ya existe un cobro o pago con dicha fecha, ¿desea remplazarlo?")
                                              : QStringLiteral("Ya existe un vencimiento con dicha fecha, ¿desea remplazarlo?"),
                                        ui::vbQuestion | ui::vbYesNo, QStringLiteral("Atención"));
            // No cancels the add: grid and mark as they were, boxes keep the text.
            if (resp != ui::vbYes) return false;
            sobre = r;
            break;
        }
        // The first later row ends the search, which is enough because the rows are in order. Rows
        // of the same day are passed, so the new one goes in after them.
        if (k > clave) {
            sitio = r;
            break;
        }
    }
    // Removed only now that nothing can refuse the entry. Rows below it move up by one, and so
    // must the place found: with row 1 marked and a place before row 3, the new row goes in before
    // row 2.
    if (marcada >= 0 && marcada < grid->Rows()) {
        Basico::Borra_Fila(*grid, marcada);
        if (sobre > marcada) --sobre;
        if (sitio > marcada) --sitio;
    }
    // This is the form's own field, passed by reference: the edit is over, and the next entry is a
    // new row unless another is marked.
    marcada = -1;
    int fila;
    if (sobre >= 0) {
        fila = sobre;
    } else if (sitio >= 0) {
        Basico::Inserta_Fila(*grid, sitio);
        fila = sitio;
    } else {
        // No later date was found, so the row goes at the end; an empty grid comes here too.
        fila = grid->Rows();
        grid->SetRows(fila + 1);
    }
    grid->SetTextMatrix(fila, 1, f);
    if (cobro) {
        grid->SetTextMatrix(fila, 2, banco);
        grid->SetTextMatrix(fila, 3, VencFormato(float(valor)));
    } else {
        grid->SetTextMatrix(fila, 2, VencFormato(float(valor)));
    }
    // Insertions and removals leave the numbers of column 0 out of step, so they are written
    // again.
    Basico::Numera_Filas(*grid, 0);
    return true;
}

// After a due date of 100 on an uncollected total of 300, the amount box proposes the 200 left.
// The date is emptied because each due date needs its own.
void FrmVencimientos::Introduce_Vencimiento() {
    if (!Introduce(Grid1, txtFVenc, txtImpVenc, Fila_Vencimiento_Modificada, false)) return;
    txtFVenc->clear();
    Calcula_Pendiente();
    Importe_Siguiente();
    txtFVenc->setFocus();
}

void FrmVencimientos::Introduce_Cobro() {
    // A refused entry leaves the boxes as typed, ready to be corrected. An accepted one sets them
    // to today, "Caja" and no amount.
    if (!Introduce(Grid2, txtFCobro, txtImpCobro, Fila_Cobro_Modificada, true)) return;
    txtFCobro->setText(VencHoy());
    cmbBanco->setEditText(QStringLiteral("Caja"));
    txtImpCobro->clear();
    Calcula_Pendiente();
    txtFCobro->setFocus();
}

// A click asks first whether to delete the row. Yes removes it; No marks it and loads it into the
// boxes for editing.
void FrmVencimientos::Click_Grid(ui::Grid* grid, long& marcada, bool cobro) {
    // The row is noted before the question is shown, and -1 stands for an empty grid. It is
    // checked against the grid again before use.
    const int fila = grid->Rows() > 0 ? grid->Row() : -1;
    if (ui::AskBeforeDestroying(QStringLiteral("¿Desea eliminar la fila seleccionada?"), ui::vbQuestion | ui::vbYesNo,
                   QApplication::applicationName()) == ui::vbYes) {
        if (fila >= 0 && fila < grid->Rows()) {
            Basico::Borra_Fila(*grid, fila);
            // The mark has to follow its row: deleting row 1 turns a mark on 3 into 2, and
            // deleting the marked row itself drops the mark.
            if (marcada == fila) marcada = -1;
            else if (marcada > fila) --marcada;
            Basico::Numera_Filas(*grid, 0);
        }
        Calcula_Pendiente();
        return;
    }
    if (fila < 0 || fila >= grid->Rows()) return;
    // The row stays in the grid and in the sums until Introduce accepts its replacement, so an
    // edit left halfway loses nothing.
    marcada = fila;
    if (cobro) {
        txtFCobro->setText(grid->TextMatrix(fila, 1));
        cmbBanco->setEditText(grid->TextMatrix(fila, 2));
        txtImpCobro->setText(grid->TextMatrix(fila, 3));
        grid->SetCol(3);
    } else {
        txtFVenc->setText(grid->TextMatrix(fila, 1));
        txtImpVenc->setText(grid->TextMatrix(fila, 2));
        grid->SetCol(2);
    }
}

void FrmVencimientos::Click_Grid1() { Click_Grid(Grid1, Fila_Vencimiento_Modificada, false); }
void FrmVencimientos::Click_Grid2() { Click_Grid(Grid2, Fila_Cobro_Modificada, true); }

// Rebuilds the lists from the grids, reading the amounts back from their text.
void FrmVencimientos::Aceptar() {
    // Slot 0 is a filler so that entries start at 1, as the readers of these lists expect. Two
    // rows give lists of three slots and a count of 2; an empty grid gives the filler alone and 0.
    Basico::Fechas_Vencimientos = {QString()};
    Basico::Importes_Vencimientos = {0.0};
    for (int r = 0; r < Grid1->Rows(); ++r) {
        Basico::Fechas_Vencimientos << Grid1->TextMatrix(r, 1);
        Basico::Importes_Vencimientos << double(float(Basico::Val(Grid1->TextMatrix(r, 2))));
    }
    Basico::Num_Vencimientos = Grid1->Rows();
    Basico::Fechas_Cobros = {QString()};
    Basico::Bancos_Cobros = {QString()};
    Basico::Importes_Cobros = {0.0};
    for (int r = 0; r < Grid2->Rows(); ++r) {
        Basico::Fechas_Cobros << Grid2->TextMatrix(r, 1);
        Basico::Bancos_Cobros << Grid2->TextMatrix(r, 2);
        Basico::Importes_Cobros << double(float(Basico::Val(Grid2->TextMatrix(r, 3))));
    }
    // The counts are set along with the lists, as the loops over them are limited by both.
    Basico::Num_Cobros = Grid2->Rows();
    Close();
}

// The edits live only in the grids, so closing drops them and the lists stay as they were at
// opening.
void FrmVencimientos::Cancelar() { Close(); }

// ------------------------------------------------------------------ schema

void FrmVencimientos::Serie_Ano(db::Database& base) { esquema::Serie_Vencimientos_Ano(base); }

void FrmVencimientos::Actualiza_Serie() {
    // Hands Serie_Ano to the walk over the yearly files, with an upper bound ten years past the
    // current one. Errors are cleared afterwards, so a year that fails is not reported from here.
    upgrade::ForEachYear(0, upgrade::CurrentYear() + 10, &Serie_Ano);
    db::Err::Clear();
}
