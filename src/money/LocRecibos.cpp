/*
 * Finds the receipts issued in a period for the text in the payer box, lists them in a grid and
 * opens, deletes or prints from there. Two windows share this code; one adds a button through
 * Botones_Extra. Build makes the controls and Load fills in the current month and runs the first
 * search; later searches by button or Enter pass through Comprueba_Y_Localiza, which checks the
 * dates before Busca_Recibos refills the grid. The grid does not show a receipt's year, so anos_
 * keeps it by row number, and the two must be resized and filled together.
 */
#include "money/LocRecibos.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Perfil.h"
#include "common/frmCalendar.h"
#include "data/Recibos.h"
#include "money/frmGenRecs.h"
#include "money/frmRec.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Host.h"
#include "settings/MonedaActiva.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

GARVENDO_FORM_IMPL(FrmLocRecsAnt, frmLocRecsAnt)
GARVENDO_FORM_IMPL(FrmLocRecs, frmLocRecs)

namespace {

// The least size of the window (twips): it takes the main window's width.
constexpr int kLocRecAncho = 7695;
constexpr int kLocRecAlto = 5625;

// Gives an invalid date both for text that does not parse and for a day that does not exist;
// callers test isValid().
QDate LocRecFecha(const QString& t) {
    int y = 0, m = 0, d = 0;
    if (!Basico::ParseDate(t.trimmed(), y, m, d)) return {};
    return QDate(y, m, d);
}

}  // namespace

LocRecibos::LocRecibos(const QString& name) : ui::Form(name, true) {}

FrmLocRecsAnt::FrmLocRecsAnt() : LocRecibos(QStringLiteral("frmLocRecsAnt")) {}
FrmLocRecs::FrmLocRecs() : LocRecibos(QStringLiteral("frmLocRecs")) {}

// Build calls this once the common buttons exist. The button ends at 4800 + 2775 = 7575, level
// with the grid's right edge in its unwidened size (120 + 7455).
void FrmLocRecs::Botones_Extra(QWidget* top) {
    Command4 = new QPushButton(QStringLiteral("Recibos &electrónicos"), top);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral("Generar la remesa bancaria de los recibos de la lista"));
    ui::Place(Command4, 4800, 1560, 2775, 495);
    QObject::connect(Command4, &QPushButton::clicked, top, [this] { Abre_Recibos_Electronicos(); });
}

void FrmLocRecs::Abre_Recibos_Electronicos() {
    Widget();
    frmGenRecs().ShowModal();
}

void LocRecibos::Build(QWidget* top) {
    SetCaption(QStringLiteral("Localización de Recibos"));
    auto* resalte = Basico::Filtro_Resalte(top);
    auto* l1 = new QLabel(QStringLiteral("&Cliente:"), top);
    ui::Place(l1, 120, 150, 735, 300);
    cmbClientes = new QComboBox(top);
    cmbClientes->setObjectName(QStringLiteral("cmbClientes"));
    ui::HazEditable(cmbClientes);
    // Without this, a text typed and ended with Enter would be added to the payers' list.
    cmbClientes->setInsertPolicy(QComboBox::NoInsert);
    // Keeps the box's size hint from following the longest payer name in a long list.
    cmbClientes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbClientes->installEventFilter(resalte);
    ui::Place(cmbClientes, 840, 120, 6735, 330);
    l1->setBuddy(cmbClientes);

    auto* marco = new QGroupBox(QStringLiteral("Período de Emisión"), top);
    marco->setObjectName(QStringLiteral("Frame2"));
    ui::Place(marco, 120, 600, 7455, 855);
    // Builds one date box with its label and calendar button inside the frame. The box is
    // returned, while the button goes out through the reference, so one call sets both members.
    auto fecha = [&](const char* name, const QString& etiqueta, int xEtiqueta, int xCaja, const char* boton,
                     QPointer<QPushButton>& picture) {
        auto* e = new QLineEdit(marco);
        e->setObjectName(QLatin1String(name));
        e->installEventFilter(resalte);
        ui::Place(e, xCaja, 360, 1320, 315);
        auto* l = new QLabel(etiqueta, marco);
        ui::Place(l, xEtiqueta, 390, 1200, 300);
        l->setBuddy(e);
        picture = new QPushButton(QStringLiteral("..."), marco);
        picture->setObjectName(QLatin1String(boton));
        picture->setToolTip(QStringLiteral("Insertar Fecha"));
        // Never takes the focus, so the focus stays where it was and KeyPress does not meet this
        // button as the focused one.
        picture->setFocusPolicy(Qt::NoFocus);
        // Starts where the box ends: for the first date, 2160 + 1320 = 3480.
        ui::Place(picture, xCaja + 1320, 340, 300, 315);
        QObject::connect(picture, &QPushButton::clicked, top,
                         [e] { e->setText(frmCalendar().Devuelve_Fecha(e->text())); });
        return e;
    };
    txtFecha_Inicio = fecha("txtFecha_Inicio", QStringLiteral("Fecha &Inicio:"), 960, 2160, "Picture6", Picture6);
    txtFecha_Fin = fecha("txtFecha_Fin", QStringLiteral("Fecha &Fin:"), 4320, 5520, "Picture1", Picture1);

    auto boton = [&](const char* name, const QString& texto, const QString& tip, int x, int y) {
        auto* b = new QPushButton(texto, top);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        ui::Place(b, x, y, 1575, 495);
        return b;
    };
    Command1 = boton("Command1", QStringLiteral("&Localizar"), QStringLiteral("Localizar los recibos"), 3120, 1560);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(Grid, 120, 2160, 7455, 2775);
    Command2 = boton("Command2", QStringLiteral("&Borrar"), QStringLiteral("Eliminar el recibo seleccionado"), 120, 5040);
    Command6 = boton("Command6", QStringLiteral("Imprimir"), QStringLiteral("Imprimir la lista"), 1800, 5040);
    Command3 = boton("Command3", QStringLiteral("C&onsultar"), QStringLiteral("Ver el recibo seleccionado"), 4320, 5040);
    Command5 = boton("Command5", QStringLiteral("Salir"), QStringLiteral("Salir (Esc)"), 6000, 5040);
    Botones_Extra(top);

    // Each call puts its second control right after its first, so the calls must follow the chain
    // from start to end. Printing and deleting come before the grid, though they sit below it.
    QWidget::setTabOrder(cmbClientes, txtFecha_Inicio);
    QWidget::setTabOrder(txtFecha_Inicio, txtFecha_Fin);
    QWidget::setTabOrder(txtFecha_Fin, Command1);
    QWidget::setTabOrder(Command1, Command6);
    QWidget::setTabOrder(Command6, Command2);
    QWidget::setTabOrder(Command2, Grid);
    QWidget::setTabOrder(Grid, Command3);
    QWidget::setTabOrder(Command3, Command5);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Comprueba_Y_Localiza(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Borra_Recibo(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Consulta_Recibo(); });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { Imprime_Listado(); });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Grid, &ui::Grid::DblClick, top, [this] { Consulta_Recibo(); });
    SetSize(kLocRecAncho, kLocRecAlto);
}

void LocRecibos::Load() {
    ui::WaitCursor wait;
    blanca_ = true;
    const QDate hoy = QDate::currentDate();
    // On 15 March 2024 the period becomes "1/03/2024" to "15/03/2024".
    txtFecha_Inicio->setText(QStringLiteral("1/") + hoy.toString(QStringLiteral("MM/yyyy")));
    txtFecha_Fin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    // The width of the main window's area, as the client locator takes it:
    // the payer's box and the grid across it, the close button at its right
    // end, and the spare width to the payers' names (Inicializa_Grid).
    const int ancho = std::max(kLocRecAncho, int(ui::ScaleWidth()) - 120);
    // With a ScaleWidth of 12120, ancho is 12000 and mas 4305: the payer box grows to 11040, the
    // grid to 11760 and the close button moves to 10305, so all three end at 11880. At the least
    // width the places set by Build stand.
    if (ancho > kLocRecAncho) {
        const int mas = ancho - kLocRecAncho;
        SetSize(ancho, kLocRecAlto);
        ui::Place(cmbClientes, 840, 120, 6735 + mas, 330);
        ui::Place(Grid, 120, 2160, 7455 + mas, 2775);
        ui::Place(Command5, 6000 + mas, 5040, 1575, 495);
    }
    // Comes after the widening because the payer column is worked out from the grid's present
    // width.
    Inicializa_Grid();
    // The first search runs before the payers are loaded; it needs just the text of the box, not
    // its list.
    Busca_Recibos();
    Carga_Clientes();
    Basico::Centra_Formulario(*this);
}

// Handles the press of Escape and Enter; KeyUp completes what must wait for the release. Returning
// true means the key is used up here. Enter has two modes, told apart by EnterPaso(): stepping
// through the filter boxes, or acting at once.
bool LocRecibos::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Swallowed here and acted on in KeyUp, so the window closes on the release.
    if (key == Qt::Key_Escape) return true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // While the payers' list is dropped down, Enter belongs to it and picks the entry.
    if (cmbClientes->view() && cmbClientes->view()->isVisible()) return false;
    QWidget* foco = Widget()->focusWidget();
    if (EnterPaso()) {
        // Enter walks the filter boxes when pressed; its release searches.
        if (foco == cmbClientes || (cmbClientes->lineEdit() && foco == cmbClientes->lineEdit())) {
            txtFecha_Inicio->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (foco == txtFecha_Inicio) {
            txtFecha_Fin->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Not used up here: from the last date box or beyond, the search waits for the release in
        // KeyUp.
        return false;
    }
    // The search is the window's default button: Enter anywhere but on
    // another button runs it.
    auto* boton = qobject_cast<QPushButton*>(foco);
    if (boton && boton != Command1) {
        // Another button takes its Enter: pressed (a button of a child
        // window takes no Enter of its own).
        ReleaseArmedKey(key);
        boton->click();
        return true;
    }
    Comprueba_Y_Localiza();
    return true;
}

bool LocRecibos::KeyUp(int key, Qt::KeyboardModifiers) {
    // Goes on just for a key that KeyPress armed and that is still armed, so a stray release does
    // nothing.
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    // In the other mode the press has already searched, and searching here too would do it twice.
    if (EnterPaso() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        Comprueba_Y_Localiza();
        return true;
    }
    return false;
}

// Cuts the grid back to its heading row and sets the columns again. Each search starts with it,
// which is how the previous list goes away.
void LocRecibos::Inicializa_Grid() {
    Grid->SetRows(1);
    Grid->SetCols(5);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    // The payer takes what the grid has beyond the other columns (its
    // vertical scroll bar kept clear).
    const int dentro = Grid->width() - 2 * Grid->frameWidth() -
                       Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid);
    // The 3500 is the sum of the other four columns: 300 + 900 + 1300 + 1000. The payer never gets
    // less than 3600, however narrow the grid.
    const int anchos[] = {300, 900, std::max(3600, ui::toTwips(dentro) - 3500), 1300, 1000};
    const char* const titulos[] = {"", "Num.", "Pagador", "F. Exp.", "Importe"};
    for (int c = 0; c < 5; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
    Grid->SetColAlignment(4, ui::flexAlignRightCenter);
}

// The year of the receipt on a grid row; 0 for the heading row or a row out of range.
int LocRecibos::Ano_Fila(int fila) const {
    if (!Grid || fila < 1 || fila >= Grid->Rows() || fila >= anos_.size()) return 0;
    return anos_[fila];
}

// Searches after both dates are present and valid. The first failing test shows its message, puts
// the focus on the box at fault and leaves the current list as it was.
void LocRecibos::Comprueba_Y_Localiza() {
    Widget();
    auto falla = [](const char* texto, QLineEdit* caja) {
        ui::MsgBox(QString::fromUtf8(texto), ui::vbExclamation, QStringLiteral("Atención"));
        caja->setFocus();
    };
    if (txtFecha_Inicio->text().trimmed().isEmpty()) return falla("La Fecha Inicial es obligatoria.", txtFecha_Inicio);
    if (txtFecha_Fin->text().trimmed().isEmpty()) return falla("La Fecha Final es obligatoria.", txtFecha_Fin);
    if (!LocRecFecha(txtFecha_Inicio->text()).isValid()) return falla("La Fecha Inicial es incorrecta.", txtFecha_Inicio);
    if (!LocRecFecha(txtFecha_Fin->text()).isValid()) return falla("La Fecha Final es incorrecta.", txtFecha_Fin);
    Busca_Recibos();
}

void LocRecibos::Busca_Recibos() {
    Widget();
    ui::WaitCursor wait;
    Grid->SetRedraw(false);
    Inicializa_Grid();
    const QList<recibos::Fila> filas =
        recibos::Lista(LocRecFecha(txtFecha_Inicio->text()), LocRecFecha(txtFecha_Fin->text()), cmbClientes->currentText());
    // The row count changes before the model's signals are blocked below, so the view still learns
    // of the new rows.
    Grid->SetRows(1 + int(filas.size()));
    // Sized like the grid, heading included, so that one index serves both; Anade_Fila writes into
    // it without checking the range.
    anos_ = QList<int>(Grid->Rows(), 0);
    // Amounts with the currency's decimals, read once for the list; as
    // stored while the currency settings cannot be read.
    QString decimales;
    // The value -1 tells Anade_Fila that there are no decimals to format with.
    decimales_ = monedas::Lee_Decimales(QStringLiteral("1"), false, decimales) ? monedas::Decimales(decimales) : -1;
    db::Err::Clear();
    {
        // The cells are painted from the model when the grid is shown again:
        // a change signal per cell of a long list is only cost.
        const QSignalBlocker silencio(Grid->model());
        int r = 0;
        // The counter goes up before use, so the first receipt lands on row 1, below the heading.
        for (const recibos::Fila& f : filas) Anade_Fila(++r, f);
    }
    // The current row is the last one listed.
    Grid->SetRow(Grid->Rows() - 1);
    Grid->SetRedraw(true);
}

// Writes one receipt on row r, which must already exist in both the grid and anos_. A missing
// number, date or amount leaves its cell blank instead of showing a zero.
void LocRecibos::Anade_Fila(int r, const recibos::Fila& f) {
    anos_[r] = f.Ano;
    // Without currency decimals the amount is shown with up to seven significant digits: 1234.5
    // stays "1234.5", while 1234567.89 becomes "1234568".
    const QString celdas[] = {
        f.ConNumero ? QString::number(f.Numero) : QString(),
        f.Pagador,
        f.Expedicion.isValid() ? f.Expedicion.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
        !f.ConImporte      ? QString()
        : decimales_ >= 0 ? monedas::Formatea(f.Importe, decimales_)
                          : QString::number(double(float(f.Importe)), 'g', 7),
    };
    // The texts start at column 1, leaving the fixed column empty. The background alternates
    // between white and grey from one row to the next.
    Grid->SetRowTexts(r, QStringList(celdas, celdas + 4), 1, blanca_ ? 0xFFFFFF : 0xE0E0E0);
    blanca_ = !blanca_;
}

// Reloads the payers' list and keeps what the user has in the box. If the database cannot be read
// the list is left empty, but a name can still be typed.
void LocRecibos::Carga_Clientes() {
    const QString texto = cmbClientes->currentText();
    QStringList nombres;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (!rs.FieldIsNull(0)) nombres << rs.FieldText(0);
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    cmbClientes->clear();
    cmbClientes->addItems(nombres);
    // Adding items to an empty combo box selects the first, which would silently filter the next
    // search by that payer; the saved text is put back over it.
    cmbClientes->setEditText(texto);
}

void LocRecibos::Consulta_Recibo() {
    Widget();
    const int fila = Grid->Row();
    // An empty list leaves the heading, row 0, as the current row, so this also covers a search
    // that found nothing.
    if (fila < 1 || fila >= Grid->Rows()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar el recibo a consultar o modificar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        cmbClientes->setFocus();
        return;
    }
    bool ok = false;
    const long numero = Grid->TextMatrix(fila, 1).toLong(&ok);
    // A receipt listed without a number has a blank cell, which does not convert, so there is
    // nothing to open it by.
    if (!ok) {
        ui::MsgBox(QStringLiteral("El recibo seleccionado no tiene número."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    // The receipt to show is handed over in these fields, so they are set before Muestra(). The
    // year comes from anos_, by the same row as the number.
    frmRec().Actualiza = true;
    frmRec().ID_Actual = numero;
    frmRec().Ano_Actual = Ano_Fila(fila);
    frmRec().Muestra();
}

void LocRecibos::Borra_Recibo() {
    Widget();
    const int fila = Grid->Row();
    if (fila < 1 || fila >= Grid->Rows()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar el recibo a eliminar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    // Permission is tested before the question, so a user without it is never asked to confirm.
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 10)) {
        ui::MsgBox(QStringLiteral("No tiene permiso para variar o eliminar el presente documento."), ui::vbInformation,
                   QStringLiteral("Atención"));
        return;
    }
    const int respuesta = ui::AskBeforeDestroying(QStringLiteral("¿Está seguro de eliminar el recibo seleccionado?"),
                                     ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención"));
    bool ok = false;
    const qint64 numero = Grid->TextMatrix(fila, 1).toLongLong(&ok);
    // Deletion needs both a Yes and a number that converts; a row with a blank number is left
    // alone.
    if (respuesta == ui::vbYes && ok) {
        ui::WaitCursor wait;
        if (!recibos::Elimina_Todos(Ano_Fila(fila), numero)) {
            // The reason is copied first, because clearing the error loses it and the message
            // still needs it.
            const QString motivo = db::Err::Description();
            db::Err::Clear();
            ui::MsgBox(QStringLiteral("No se ha podido eliminar el recibo. ") + motivo, ui::vbCritical,
                       QStringLiteral("Atención"));
        }
        // The list is read again after a failure too, so it shows what is really stored.
        Busca_Recibos();
    }
    cmbClientes->setFocus();
}

void LocRecibos::Imprime_Listado() {
    Widget();
    // The current row is noted before printing and selected again afterwards, in case printing
    // moves the selection.
    const int fila = Grid->Row();
    FrmRec::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    Basico::Imprime_Grid_Titulado(*Grid, Caption(), [this] { Imprime_Filtros(); });
    if (fila > 0 && fila < Grid->Rows()) {
        // Selecting from column 4 back to column 1 highlights the row's data cells.
        Grid->SetRow(fila);
        Grid->SetCol(4);
        Grid->SetColSel(1);
    }
    // A print job that ends without success and without an error text passes in silence.
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}

// Prints the filters in use through the callback given to the grid's printing; blank ones are left
// out.
void LocRecibos::Imprime_Filtros() {
    print::PrinterObject& p = print::Printer();
    auto par = [&p](const QString& etiqueta, const QString& valor, double x, double y) {
        p.SetFontBold(true);
        p.SetCurrentY(y);
        p.SetCurrentX(x);
        p.PrintInline(etiqueta);
        // Measured while the font is still bold, as the label was printed; in the plain font the
        // width would differ and the value would be misplaced.
        const double ancho = p.TextWidth(etiqueta);
        p.SetFontBold(false);
        p.SetCurrentY(y);
        p.SetCurrentX(x + ancho);
        p.Print(valor);
    };
    if (!cmbClientes->currentText().isEmpty())
        par(QStringLiteral("Cliente: "), cmbClientes->currentText(), 1000, p.CurrentY());
    // Both dates share this height, the first at 1000 and the last at 6000. When there is a first
    // date it is taken again one line further down.
    double y = p.CurrentY();
    if (!txtFecha_Inicio->text().isEmpty()) {
        p.Print();
        y = p.CurrentY();
        par(QStringLiteral("Fecha Inicio de Emisión: "), txtFecha_Inicio->text(), 1000, y);
    }
    if (!txtFecha_Fin->text().isEmpty()) {
        par(QStringLiteral("Fecha Final de Emisión: "), txtFecha_Fin->text(), 6000, y);
        p.Print();
    }
    p.Print();
    p.Print();
    // The values were printed in plain type, so bold is set again for what prints next.
    p.SetFontBold(true);
}
