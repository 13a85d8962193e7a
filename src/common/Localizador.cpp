/*
 * Builds the controls of a search window, runs its search and turns keys into actions. Empieza has
 * to come first, since the builders use the parent, font and highlight it sets, and Crea_Grid has
 * to precede Columnas, which uses grid_ unchecked. A search goes from Busca through the derived
 * class's Localizar to Tras_Busqueda. Condiciones_Busqueda grows two parallel lists, condition
 * texts and bound values, so the values match the question marks only in the order they were
 * added.
 */
#include "common/Localizador.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Localizador.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

// ------------------------------------------------------------------ conditions

void Condiciones_Busqueda::Contiene(const QString& columna, const QString& texto) {
    // An empty box adds neither condition nor value, which keeps both lists in step. Only the text
    // is bound; the column name becomes part of the statement. With "Nombre" and "ana" this adds
    // "[Nombre] Like ?" and "*ana*".
    if (texto.isEmpty()) return;
    condiciones_ << QStringLiteral("[%1] Like ?").arg(columna);
    valores_ << QStringLiteral("*") + texto + QStringLiteral("*");
}

void Condiciones_Busqueda::Empieza_Por(const QString& columna, const QString& texto) {
    if (texto.isEmpty()) return;
    condiciones_ << QStringLiteral("[%1] Like ?").arg(columna);
    valores_ << texto + QStringLiteral("*");
}

void Condiciones_Busqueda::Igual(const QString& columna, const QString& texto) {
    if (texto.isEmpty()) return;
    condiciones_ << QStringLiteral("[%1] = ?").arg(columna);
    valores_ << texto;
}

void Condiciones_Busqueda::Telefono(const QString& texto, const QStringList& columnas) {
    if (texto.isEmpty() || columnas.isEmpty()) return;
    QStringList partes;
    // Each column brings its own question mark, so the same text is added once per column: the
    // four default columns give four values.
    for (const QString& c : columnas) {
        partes << c + QStringLiteral(" = ?");
        valores_ << texto;
    }
    // The parentheses keep the Or group whole once Where joins it with And, which binds tighter.
    condiciones_ << QStringLiteral("(") + partes.join(QStringLiteral(" Or ")) + QStringLiteral(")");
}

// The condition goes in as given, without parentheses, so one with an Or needs its own; `valores`
// must follow the order of its question marks.
void Condiciones_Busqueda::Agrega(const QString& condicion, const QVariantList& valores) {
    condiciones_ << condicion;
    valores_ << valores;
}

QString Condiciones_Busqueda::Where() const {
    return condiciones_.isEmpty() ? QString() : QStringLiteral(" Where ") + condiciones_.join(QStringLiteral(" And "));
}

QString Condiciones_Busqueda::Orden_Valido(const QString& orden, const QStringList& permitidos) {
    // The comparison is case-sensitive: "nombre" does not match an allowed "Nombre" and gives the
    // first of the list, or an empty text when the list is empty.
    if (permitidos.contains(orden)) return orden;
    return permitidos.isEmpty() ? QString() : permitidos.first();
}

// ------------------------------------------------------------------ building

void Localizador::Empieza(QWidget* top, const QString& caption) {
    top_ = top;
    SetCaption(caption);
    letra_ = QFont(QStringLiteral("Tahoma"));
    letra_.setPointSizeF(9);
    letra_.setBold(true);
    resalte_ = Basico::Filtro_Resalte(top);
    // Pointers left by an earlier build are dropped, so the null checks on grid_ hold until
    // Crea_Grid runs again.
    cadena_.clear();
    grid_ = nullptr;
    botonesSinFoco_ = false;
}

QFont Localizador::Letra_Datos() {
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(9.75);
    return f;
}

void Localizador::Pinta_Fondo(int color) {
    // Without this a child widget would not paint the Window colour of its own palette.
    top_->setAutoFillBackground(true);
    QPalette fondo = top_->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(color));
    top_->setPalette(fondo);
}

QLabel* Localizador::Rotulo(const QString& texto, QWidget* casilla, int left, int top, int width, int height) {
    auto* l = Basico::Etiqueta_Busqueda(top_, texto, casilla, letra_);
    l->setObjectName(QStringLiteral("Label1"));
    ui::Place(l, left, top, width, height);
    return l;
}

QComboBox* Localizador::Combo_Filtro(const QString& nombre, int left, int top, int width, int height, bool resalta) {
    auto* c = Basico::Combo_Busqueda(top_, nombre, resalta ? resalte_ : nullptr);
    ui::Place(c, left, top, width, height);
    return c;
}

QLineEdit* Localizador::Casilla_Filtro(const QString& nombre, int left, int top, int width, int height, bool resalta) {
    auto* e = Basico::Casilla_Busqueda(top_, nombre, resalta ? resalte_ : nullptr);
    ui::Place(e, left, top, width, height);
    return e;
}

QPushButton* Localizador::Boton(const QString& nombre, const QString& texto, int left, int top, QWidget* padre,
                                int width, int height) {
    // The position is relative to `padre` when one is given, otherwise to the window surface.
    auto* b = new QPushButton(texto, padre ? padre : top_);
    b->setObjectName(nombre);
    b->setFont(letra_);
    // Read as the button is made: buttons created before Botones_Sin_Foco keep their focus policy.
    if (botonesSinFoco_) b->setFocusPolicy(Qt::NoFocus);
    ui::Place(b, left, top, width, height);
    return b;
}

ui::Grid* Localizador::Crea_Grid(int left, int top, int width, int height, bool porFilas) {
    grid_ = new ui::Grid(top_);
    grid_->setObjectName(QStringLiteral("Grid"));
    if (porFilas) grid_->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(grid_, left, top, width, height);
    return grid_;
}

void Localizador::Cadena(const QList<QWidget*>& casillas, const QList<QWidget*>& resto) {
    // Only `casillas` are walked by Enter; `resto` takes part in the tab order alone.
    cadena_ = casillas;
    const QList<QWidget*> orden = casillas + resto;
    for (int i = 0; i + 1 < orden.size(); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
}

void Localizador::Columnas(const QList<int>& anchos, const QStringList& titulos) {
    // The longer list sets the column count: three widths and five headings give five columns, the
    // last two of width 0.
    const int n = int(std::max(anchos.size(), titulos.size()));
    grid_->SetCols(n);
    grid_->SetFixedCols(1);
    grid_->SetFixedRows(1);
    for (int c = 0; c < n; ++c) {
        grid_->SetColWidth(c, c < anchos.size() ? anchos[c] : 0);
        grid_->SetTextMatrix(0, c, c < titulos.size() ? titulos[c] : QString());
    }
}

// ------------------------------------------------------------------ the grid

void Localizador::Selecciona_Primera() {
    // Row 0 holds the headings, so fewer than two rows means there is no result to select.
    if (!grid_ || grid_->Rows() < 2) return;
    grid_->SetRow(1);
    grid_->SetRowSel(1);
    grid_->SetCol(colDesde_);
    grid_->SetColSel(colHasta_);
}

bool Localizador::Llena(const QString& sql, const QVariantList& params, int columnas) {
    Widget();
    if (!grid_) return false;
    if (!Basico::Llena_Grid_Rayado(*grid_, sql, params, columnas)) return false;   // the grid stays as it was
    Selecciona_Primera();
    return true;
}

void Localizador::Tras_Busqueda() {
    if (grid_ && grid_->Rows() < 2) {
        // One heading row plus one blank row; with fewer than two, Selecciona_Primera would return
        // without selecting.
        grid_->SetRows(2);
        Selecciona_Primera();
    }
}

QString Localizador::Texto_Fila(int col) const {
    if (!grid_) return QString();
    const int row = grid_->Row();
    // Row 0 would give a heading instead of data, and a row past the end has no text to read.
    if (row < 1 || row >= grid_->Rows()) return QString();
    return grid_->TextMatrix(row, col);
}

void Localizador::Busca() {
    Widget();
    if (!IsLoaded()) return;
    {
        // The inner block ends the waiting cursor before the focus moves back to the first box.
        ui::WaitCursor wait;
        Localizar();
        Tras_Busqueda();
    }
    if (!cadena_.isEmpty()) cadena_.first()->setFocus();
}

// ------------------------------------------------------------------ hand-off

QWidget* Localizador::Entrega_A(const QString& ventana, const QString& caja, const QString& valor, bool activar) {
    // A window of the right name is passed over when it lacks the box or the box is of another
    // kind, and the search goes on. allWidgets has no set order, so among several matches any may
    // be the one filled.
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != ventana) continue;
        QWidget* destino = w->findChild<QWidget*>(caja);
        if (!destino) continue;
        // A drop-down list takes the value only when it lists it (chosen as
        // the user would); a box with text takes it as typed.
        if (auto* combo = qobject_cast<QComboBox*>(destino)) {
            if (combo->isEditable()) combo->setEditText(valor);
            else if (const int i = combo->findText(valor); i >= 0) combo->setCurrentIndex(i);
        } else if (auto* edit = qobject_cast<QLineEdit*>(destino)) edit->setText(valor);
        else continue;
        if (activar) {
            w->activateWindow();
            destino->setFocus();
        }
        // A non-null result says that the box was found, not that it changed: a drop-down list
        // without `valor` keeps its choice.
        return destino;
    }
    return nullptr;
}

// ------------------------------------------------------------------ export

void Localizador::Exporta() {
    Widget();
    if (!IsLoaded() || !grid_) return;
    Basico::Exporta_Grid(*grid_);
}

// ------------------------------------------------------------------ keys

void Localizador::Enter_En_Ultima() {
    // Runs the search alone, without the blank row of Tras_Busqueda; by default the release of the
    // same Enter then goes through Busca.
    Localizar();
    if (!cadena_.isEmpty()) cadena_.first()->setFocus();
}

bool Localizador::KeyPress(int key, Qt::KeyboardModifiers) {
    // Pairs with ReleaseArmedKey in KeyUp, which does nothing when that call returns false.
    ArmKey(key);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* from = Widget()->focusWidget();
        QList<QPair<QWidget*, QWidget*>> pasos;
        // Boxes a, b and c give the steps a to b and b to c. The last box starts no step, so Enter
        // there is handled below.
        for (int i = 0; i + 1 < cadena_.size(); ++i) pasos.append(qMakePair(cadena_[i], cadena_[i + 1]));
        if (Basico::Salta_Casilla(from, pasos)) return true;
        QWidget* ultima = cadena_.isEmpty() ? nullptr : cadena_.last();
        // The focus may sit in a child of the box, as with the line edit inside an editable combo,
        // so ancestors count too.
        if (from && ultima && (from == ultima || ultima->isAncestorOf(from))) Enter_En_Ultima();
        // Enter is taken even when nothing moved, for instance with the focus outside the chain.
        return true;
    }
    // Esc and F6 are only claimed here; KeyUp acts on them. With f6_ off, F6 is left unhandled in
    // both.
    return key == Qt::Key_Escape || (f6_ && key == Qt::Key_F6);
}

bool Localizador::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Enter_Suelta();
        return true;
    }
    if (f6_ && key == Qt::Key_F6) {
        Aceptar();
        return true;
    }
    return false;
}
