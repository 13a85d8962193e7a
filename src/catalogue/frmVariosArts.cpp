// "Selección de concepto": the candidates a caller adds, and the chosen one
// written into the document editor's entry row.
#include "catalogue/frmVariosArts.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "common/MonedaActiva.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Fills a grid with candidate rows and, on accept, copies the current one into the editor. The
// grid is the only store: Anade appends rows to it as text, and Acepta_Articulo reads them back
// from its cells. Build sets grid_ and Label2 and Unload clears them, so the methods that use them
// test for null first. Entrar comes last, because the rows must be in place before the modal call.
GARVENDO_FORM_IMPL(FrmVariosArts, frmVariosArts)

namespace {

// Column 0 is the fixed one, 1 to 3 hold type, concept and price, and 4 has zero width.
constexpr int kVariosColumnas = 5;

// A null text from Formato_Moneda falls back to two decimals. db::Err is cleared on both paths, so
// no formatting error stays pending for the caller.
QString VariosImporte(double v) {
    QString t = Basico::Formato_Moneda(v);
    if (t.isNull()) t = monedas::Formatea(v, 2);
    db::Err::Clear();
    return t;
}

// Writes a text into a box of the entry row, whichever kind of box it is.
void VariosEscribe(QWidget* box, const QString& texto) {
    // A null box fails both casts and nothing is written. In a non-editable combo a text missing
    // from its list gives index -1, which leaves nothing selected.
    if (auto* e = qobject_cast<QLineEdit*>(box)) e->setText(texto);
    else if (auto* c = qobject_cast<QComboBox*>(box); c && c->isEditable()) c->setEditText(texto);
    else if (c) c->setCurrentIndex(c->findText(texto));
}

QPushButton* VariosBoton(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Without a focus policy, a click on the button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

FrmVariosArts::FrmVariosArts() : ui::Form(QStringLiteral("frmVariosArts"), false) {}

void FrmVariosArts::Build(QWidget* top) {
    SetCaption(QStringLiteral("Selección de concepto"));
    auto* main = new QVBoxLayout(top);
    Label2 = new QLabel(QStringLiteral("Existe más de un artículo con dicho concepto. Seleccione el adecuado."), top);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont f = Label2->font();
    f.setBold(true);
    Label2->setFont(f);
    main->addWidget(Label2);
    grid_ = new ui::Grid(top);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->SetSelectionMode(ui::flexSelectionByRow);
    main->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = VariosBoton(top, QStringLiteral("cmdOK"), QStringLiteral("Aceptar"), QStringLiteral("Elegir el artículo (F6)"));
    auto* cancel = VariosBoton(top, QStringLiteral("Command7"), QStringLiteral("Salir"), QStringLiteral("Salir sin elegir (Esc)"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    // With top as the context object, these connections end when top is destroyed, so the captured
    // this is not called through them afterwards.
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Acepta_Articulo(); });
    QObject::connect(cancel, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(grid_, &ui::Grid::DblClick, top, [this] { Acepta_Articulo(); });
    SetSize(8400, 4200);
}

void FrmVariosArts::Load() {
    Prepara_Grid();
    Basico::Centra_Formulario(*this);
}

// Only the pointers are dropped; the widgets belong to their Qt parent.
void FrmVariosArts::Unload() {
    grid_ = nullptr;
    Label2 = nullptr;
}

// The press only arms the key; the accept or cancel waits for the release in KeyUp.
bool FrmVariosArts::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmVariosArts::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Articulo(); }, true);
}

void FrmVariosArts::Prepara_Grid() {
    Widget();
    if (!grid_) return;
    grid_->SetCols(kVariosColumnas);
    grid_->SetRows(1);
    grid_->SetFixedRows(1);
    grid_->SetFixedCols(1);
    // Brings the layout up to date first, since the column widths below depend on the grid's
    // width.
    if (QWidget* top = grid_->parentWidget(); top && top->layout()) top->layout()->activate();
    const int ancho = ui::toTwips(grid_->width());
    // The concept column takes what is left: a width of 8400 gives 5100, while 4000 would give 700
    // and is raised to 1500.
    const int anchos[kVariosColumnas] = {300, 1500, std::max(ancho - 3300, 1500), 1200, 0};
    for (int c = 0; c < kVariosColumnas; ++c) grid_->SetColWidth(c, anchos[c]);
    grid_->SetTextMatrix(0, 1, QStringLiteral("Tipo"));
    grid_->SetTextMatrix(0, 2, QStringLiteral("Concepto"));
    grid_->SetTextMatrix(0, 3, QStringLiteral("Base"));
    grid_->SetColAlignment(3, ui::flexAlignRightCenter);
}

void FrmVariosArts::Anade(const QString& Tipo, const QString& concepto, double Precio) {
    Widget();
    if (!grid_) return;
    // The old row count is the new row's index: with the header alone it is 1.
    const int fila = grid_->Rows();
    grid_->SetRows(fila + 1);
    grid_->SetTextMatrix(fila, 1, Tipo);
    grid_->SetTextMatrix(fila, 2, concepto);
    grid_->SetTextMatrix(fila, 3, VariosImporte(Precio));
    grid_->SetRow(fila);
    grid_->SetCol(1);
    grid_->SetColSel(kVariosColumnas - 1);
}

void FrmVariosArts::Entrar(const QString& Cabecera) {
    Widget();
    if (Label2) Label2->setText(Cabecera);
    ShowModal();
}

void FrmVariosArts::Acepta_Articulo() {
    if (!grid_) return;
    const int fila = grid_->Row();
    // With one fixed row, row 0 is refused and the dialog stays open.
    if (fila < grid_->FixedRows() || fila >= grid_->Rows()) return;
    const QString concepto = grid_->TextMatrix(fila, 2);
    const QString precio = VariosImporte(Basico::Val(grid_->TextMatrix(fila, 3)));
    // Only an open editor is written into: the dialog never opens one.
    FrmUniversal& editor = frmUniversal();
    const bool abierto = editor.IsLoaded();
    if (abierto) {
        VariosEscribe(editor.Ctl<QWidget>(QStringLiteral("cmbConcepto")), concepto);
        VariosEscribe(editor.Ctl<QWidget>(QStringLiteral("txtPrecio")), precio);
    }
    // Closing comes before the focus change, because a modal dialog blocks input to the editor's
    // window.
    Close();
    if (abierto)
        if (QWidget* uds = editor.Ctl<QWidget>(QStringLiteral("txtUds"))) uds->setFocus();
}
