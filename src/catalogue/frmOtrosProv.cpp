// "Otros precios y proveedores": the entry row (supplier, price without and
// with taxes, each price keeping its partner), the list of the article's
// other suppliers, and the hand-back of the list to the article card.
#include "catalogue/frmOtrosProv.h"

#include "catalogue/frmArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/Esquema_Articulos.h"
#include "data/ValoresDefecto.h"
#include "platform/db/Database.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "common/MonedaActiva.h"
#include "settings/frmMonedas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Edits an article's other suppliers, each with a price without and with taxes, in a grid fed from
// an entry row. Entrar builds and fills the window and waits until it closes. Lines pass from the
// boxes through Valida_Linea and Introduce_Linea into the grid, and Click_Fila deletes them or
// loads them back into the boxes. The card's list is written only by Guarda_Proveedores, so
// leaving with Salir changes nothing there. Two members steer this: iFila_Editada tells which row
// the next line replaces, and boRecalcula keeps the two price boxes from triggering each other.
GARVENDO_FORM_IMPL(FrmOtrosProv, frmOtrosProv)

namespace {

const QString kOtrosAtencion = QStringLiteral("Atención");
// The width of OtrosPC.Proveedor.
constexpr int kOtrosLargoProveedor = 50;
constexpr int kOtrosAnchoProveedor = 3600;
constexpr int kOtrosAnchoPrecio = 1500;

// Reads a card control whether it is a line edit or a combo. A null pointer or another kind of
// widget gives an empty text, because qobject_cast yields null for both, so the callers need no
// test of their own.
QString OtrosTexto(const QWidget* box) {
    if (auto* e = qobject_cast<const QLineEdit*>(box)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(box)) return c->currentText();
    return QString();
}

// An article amount of currency 1 ("0.00" style when the currency settings
// cannot be read).
QString OtrosMoneda1(double v) {
    // The fallback depends on a null text, not on an empty one. The error is cleared in both
    // cases, so a failed read of the currency settings does not stay set for later database work.
    QString t = Basico::Formato_Moneda(v);
    if (t.isNull()) t = monedas::Formatea(v, 2);
    db::Err::Clear();
    return t;
}

QString OtrosMonedaActiva(double v) {
    QString t = frmMonedas().Formato_Moneda_Articulo(Basico::Moneda_Activa, v);
    if (t.isNull()) t = monedas::Formatea(v, 2);
    db::Err::Clear();
    return t;
}

QPushButton* OtrosBoton(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    // A button without focus leaves the keyboard in the box being typed in when it is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

FrmOtrosProv::FrmOtrosProv() : ui::Form(QStringLiteral("frmOtrosProv"), false) {}

void FrmOtrosProv::Actualiza_Otros_Proveedores() { esquema::Actualiza_Otros_Proveedores(); }

// ------------------------------------------------------------------ window

void FrmOtrosProv::Build(QWidget* top) {
    SetCaption(QStringLiteral("Otros precios y proveedores"));
    auto* focus = Basico::Filtro_Resalte(top);
    auto* main = new QVBoxLayout(top);

    lblConcepto = new QLabel(top);
    lblConcepto->setObjectName(QStringLiteral("lblConcepto"));
    QFont negrita = lblConcepto->font();
    negrita.setBold(true);
    lblConcepto->setFont(negrita);
    main->addWidget(lblConcepto);

    auto* entrada = new QGridLayout();
    cmbProveedor = new QComboBox(top);
    cmbProveedor->setObjectName(QStringLiteral("cmbProveedor"));
    ui::HazEditable(cmbProveedor);
    cmbProveedor->setInsertPolicy(QComboBox::NoInsert);
    // lineEdit() exists only on an editable combo, so HazEditable has to come before this call.
    cmbProveedor->lineEdit()->setMaxLength(kOtrosLargoProveedor);
    cmbProveedor->setFixedWidth(ui::twips(kOtrosAnchoProveedor));
    txtBase = new QLineEdit(top);
    txtBase->setObjectName(QStringLiteral("txtBase"));
    txtBase->setFixedWidth(ui::twips(kOtrosAnchoPrecio));
    txtBaseImp = new QLineEdit(top);
    txtBaseImp->setObjectName(QStringLiteral("txtBaseImp"));
    txtBaseImp->setFixedWidth(ui::twips(kOtrosAnchoPrecio));
    for (QWidget* w : {static_cast<QWidget*>(cmbProveedor), static_cast<QWidget*>(txtBase),
                       static_cast<QWidget*>(txtBaseImp)})
        w->installEventFilter(focus);
    auto* l1 = new QLabel(QStringLiteral("&Proveedor"), top);
    l1->setBuddy(cmbProveedor);
    auto* l2 = new QLabel(QStringLiteral("&Base"), top);
    l2->setBuddy(txtBase);
    auto* l3 = new QLabel(QStringLiteral("&Base + Imp."), top);
    l3->setBuddy(txtBaseImp);
    auto* picture3 = OtrosBoton(top, QStringLiteral("Picture3"), QStringLiteral("↓"), QStringLiteral("Introducir la línea"));
    entrada->addWidget(l1, 0, 1);
    entrada->addWidget(l2, 0, 2);
    entrada->addWidget(l3, 0, 3);
    entrada->addWidget(cmbProveedor, 1, 1);
    entrada->addWidget(txtBase, 1, 2);
    entrada->addWidget(txtBaseImp, 1, 3);
    entrada->addWidget(picture3, 1, 4);
    // The empty first column repeats the 300 twips of grid column 0 and the spacing is 0, so each
    // box stands over the grid column it feeds. Change these together with the widths in
    // Prepara_Grid.
    entrada->setColumnMinimumWidth(0, ui::twips(300));
    entrada->setColumnStretch(5, 1);
    entrada->setHorizontalSpacing(0);
    main->addLayout(entrada);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetSelectionMode(ui::flexSelectionByRow);
    main->addWidget(Grid, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = OtrosBoton(top, QStringLiteral("cmdOK"), QStringLiteral("Aceptar"),
                          QStringLiteral("Aceptar la lista de proveedores (F6)"));
    auto* cancel = OtrosBoton(top, QStringLiteral("Command7"), QStringLiteral("Salir"),
                              QStringLiteral("Salir sin cambiar la lista (Esc)"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);

    QObject::connect(picture3, &QPushButton::clicked, top, [this] { Introduce_Entrada(); });
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Guarda_Proveedores(); });
    QObject::connect(cancel, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Grid, &ui::Grid::Click, top, [this] { Click_Fila(Grid->Row()); });
    // textChanged also fires when the program sets the text, so loading a price from the card or
    // from a grid row recomputes its partner just as typing does. It does not fire when the new
    // text equals the old one.
    QObject::connect(txtBase, &QLineEdit::textChanged, top, [this] { Recalcula(txtBase, txtBaseImp, true); });
    QObject::connect(txtBaseImp, &QLineEdit::textChanged, top, [this] { Recalcula(txtBaseImp, txtBase, false); });

    SetSize(7800, 4800);
}

void FrmOtrosProv::Activate() {
    if (cmbProveedor) cmbProveedor->setFocus();
}

// The press only arms the key; accepting with F6 runs in KeyUp, when it is released. Other keys
// return false here.
bool FrmOtrosProv::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmOtrosProv::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Guarda_Proveedores(); }, false);
}

// Widget() must come first, since the steps after it use the controls without testing for null.
// boRecalcula goes on before the prices are loaded, or the boxes would not produce their partners.
// Clearing iFila_Editada forgets a row that was still loaded for replacement when the window last
// closed.
void FrmOtrosProv::Entrar() {
    Widget();
    Basico::Centra_Formulario(*this);
    Prepara_Grid();
    Rellena_Proveedores();
    boRecalcula = true;
    Entrada_Del_Articulo();
    lblConcepto->setText(OtrosTexto(frmArts().Ctl<QWidget>(QStringLiteral("concepto"))));
    Muestra_Proveedores();
    iFila_Editada = -1;
    ShowModal();
}

// ------------------------------------------------------------------ routines

void FrmOtrosProv::Prepara_Grid() {
    // With no fixed rows there is no title line, so grid row i is entry i of the card's list, both
    // when showing and when saving. Column 4 has no width and serves only as the end of the row
    // selection.
    Grid->SetFixedRows(0);
    Grid->SetFixedCols(0);
    Grid->SetRows(0);
    Grid->SetCols(5);
    Grid->SetColWidth(0, 300);
    Grid->SetColWidth(1, kOtrosAnchoProveedor);
    Grid->SetColWidth(2, kOtrosAnchoPrecio);
    Grid->SetColWidth(3, kOtrosAnchoPrecio);
    Grid->SetColWidth(4, 0);
    Grid->SetColAlignment(2, ui::flexAlignRightCenter);
    Grid->SetColAlignment(3, ui::flexAlignRightCenter);
}

void FrmOtrosProv::Rellena_Proveedores() {
    cmbProveedor->clear();
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("select proveedor from proveedores order by proveedor"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            if (!v.isNull()) cmbProveedor->addItem(v.toString());
        }
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    // Qt makes the first item current when an empty combo is filled. Blanking the text keeps that
    // supplier from being entered unnoticed, as Valida_Linea refuses an empty name.
    cmbProveedor->setEditText(QString());
}

// The entry starts from the article's purchase price: the base, then the
// price with taxes, each write giving its partner.
void FrmOtrosProv::Entrada_Del_Articulo() {
    // The second write has the last word. With a rate of 21, a base of 10 first proposes 12.10; if
    // the card says 12 with taxes, writing it turns the base into 12 / 1.21, about 9.92.
    txtBase->setText(OtrosTexto(frmArts().Ctl<QWidget>(QStringLiteral("puc"))));
    txtBaseImp->setText(OtrosTexto(frmArts().Ctl<QWidget>(QStringLiteral("pucimp"))));
}

void FrmOtrosProv::Muestra_Proveedores() {
    const QVector<FrmArts::OtroProveedor>& lista = frmArts().Otros_Proveedores();
    Grid->SetRows(int(lista.size()));
    for (int i = 0; i < lista.size(); ++i) {
        Grid->SetTextMatrix(i, 1, lista[i].Proveedor);
        Grid->SetTextMatrix(i, 2, OtrosMonedaActiva(lista[i].Base));
        Grid->SetTextMatrix(i, 3, OtrosMonedaActiva(lista[i].BaseImp));
    }
}

double FrmOtrosProv::Tasa() const {
    // Both parts are percentages and are added: 5 here and "21" in the card's combo give 26, which
    // Recalcula turns into a factor of 1.26. The combo is read on each call, so the rate follows
    // the card.
    const double recargo = Basico::Tasas_Impuesto.value(2);
    return recargo + Basico::Val(OtrosTexto(frmArts().Ctl<QWidget>(QStringLiteral("Combo1"))));
}

void FrmOtrosProv::Recalcula(QLineEdit* desde, QLineEdit* hacia, bool conImpuestos) {
    if (!boRecalcula) return;
    // Writing the partner below fires its own textChanged, which calls this method again with the
    // boxes swapped. With the flag down that inner call returns at once, and the price being typed
    // is not overwritten.
    boRecalcula = false;
    const double factor = 1 + Tasa() * 0.01;
    // A price the line will refuse gives no other price.
    double v = 0;
    // With a rate of 21 the factor is 1.21, so a base of 100 gives 121 and a price of 121 with
    // taxes gives 100. An empty box goes through the same sum as a valid amount.
    const Basico::Lectura_Importe l = Basico::Lee_Importe(desde->text(), v);
    if (l == Basico::Lectura_Importe::Valido || l == Basico::Lectura_Importe::Vacio)
        hacia->setText(OtrosMoneda1(conImpuestos ? v * factor : v / factor));
    else
        hacia->clear();
    boRecalcula = true;
}

// Stops at the first failure, tells the user and puts the focus on the box to correct. Only the
// base is checked: an unreadable price with taxes has already cleared the base through Recalcula,
// so it is refused here too.
bool FrmOtrosProv::Valida_Linea() {
    if (cmbProveedor->currentText().isEmpty()) {
        ui::MsgBox(QStringLiteral("El proveedor no puede dejarse en blanco"), ui::vbExclamation, kOtrosAtencion);
        cmbProveedor->setFocus();
        return false;
    }
    double precio = 0;
    const Basico::Lectura_Importe lectura = Basico::Lee_Importe(txtBase->text(), precio);
    if (lectura == Basico::Lectura_Importe::NoNumero || lectura == Basico::Lectura_Importe::Excesivo) {
        ui::MsgBox(Basico::Aviso_Importe(lectura, QStringLiteral("El precio"), txtBase->text()), ui::vbExclamation,
                   kOtrosAtencion);
        txtBase->setFocus();
        return false;
    }
    // An empty box passes the reading test above and is caught here with zero and negative prices.
    // Written as a negation, the test also refuses a value that is not a number.
    if (!(precio > 0)) {
        ui::MsgBox(QStringLiteral("El precio ha de ser mayor de cero."), ui::vbExclamation, kOtrosAtencion);
        txtBase->setFocus();
        return false;
    }
    return true;
}

void FrmOtrosProv::Introduce_Entrada() {
    Widget();
    if (Valida_Linea()) Introduce_Linea();
}

void FrmOtrosProv::Introduce_Linea() {
    // A row outside the grid means a new line. With 3 rows and iFila_Editada at -1, the grid grows
    // to 4 and the line goes into row 3; with iFila_Editada at 1, row 1 is overwritten.
    int fila = iFila_Editada;
    if (fila < 0 || fila >= Grid->Rows()) {
        Grid->SetRows(Grid->Rows() + 1);
        fila = Grid->Rows() - 1;
    }
    Grid->SetRow(fila);
    Grid->SetTextMatrix(fila, 1, cmbProveedor->currentText());
    cmbProveedor->setEditText(QString());
    Grid->SetTextMatrix(fila, 2, txtBase->text());
    Grid->SetTextMatrix(fila, 3, txtBaseImp->text());
    // Both prices must be in the grid by now, because this puts the article's own purchase price
    // back into the boxes.
    Entrada_Del_Articulo();
    Grid->SetCol(4);
    iFila_Editada = -1;
    cmbProveedor->setFocus();
}

void FrmOtrosProv::Resalta_Fila(int fila) {
    Grid->SetRow(fila);
    Grid->SetCol(1);
    Grid->SetColSel(4);
}

void FrmOtrosProv::Click_Fila(int fila) {
    Widget();
    if (fila < 0 || fila >= Grid->Rows()) return;
    Resalta_Fila(fila);
    if (ui::AskBeforeDestroying(QStringLiteral("¿Desea eliminar la línea seleccionada?"), ui::vbYesNo | ui::vbQuestion,
                   kOtrosAtencion) == ui::vbYes) {
        Grid->RemoveItem(fila);
        // Removing a row moves the later ones up, so a remembered number could point at another
        // supplier. Whatever is still in the entry will therefore be added as a new row.
        iFila_Editada = -1;
        return;
    }
    cmbProveedor->setEditText(Grid->TextMatrix(fila, 1));
    txtBase->setText(Grid->TextMatrix(fila, 2));
    txtBaseImp->setText(Grid->TextMatrix(fila, 3));
    // The row stays in the grid while it is being edited; Introduce_Linea overwrites it, and until
    // then its old values still count if the list is accepted.
    iFila_Editada = fila;
    Resalta_Fila(fila);
}

void FrmOtrosProv::Guarda_Proveedores() {
    Widget();
    // The list is rebuilt from the grid in row order, and an empty grid leaves the card with no
    // other suppliers. Amounts are read back from the text of the cells, and a line still in the
    // entry boxes is not included.
    QVector<FrmArts::OtroProveedor> lista;
    for (int r = 0; r < Grid->Rows(); ++r)
        lista.append({Grid->TextMatrix(r, 1), Basico::ParseAmount(Grid->TextMatrix(r, 2)),
                      Basico::ParseAmount(Grid->TextMatrix(r, 3))});
    frmArts().Otros_Proveedores() = lista;
    Close();
}
