// The families and subfamilies editor: the family list and the subfamily
// pairs are edited in memory and stored together on Aceptar.
#include "catalogue/frmSubFam.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "data/Esquema_Articulos.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

// Lets the user edit article families and their subfamilies on two in-memory lists, and writes to
// the database only when the whole is accepted. Entrar reads both tables, keeping beside each
// working list a snapshot of what was read. Adding and deleting change the working lists and then
// redraw the widgets from them. On saving, Graba_Familias compares the file with the snapshots to
// tell what was deleted here from what others added meanwhile, and rewrites both tables in one
// transaction. Two flags, boListo and refrescando_, keep the widget signals quiet while lists are
// being filled.
GARVENDO_FORM_IMPL(FrmSubFam, frmSubFam)

namespace {

const QString kSubFamAtencion = QStringLiteral("Atención");
// The width of Familia.Nombre and of the columns of SubFamilias.
constexpr int kSubFamLargo = 50;

QString SubFamVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// Names compare as the database compares text: letter case aside.
bool SubFamIgual(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

bool SubFamContiene(const QStringList& lista, const QString& nombre) {
    return std::any_of(lista.begin(), lista.end(), [&](const QString& n) { return SubFamIgual(n, nombre); });
}

// Both halves have to match: Bebidas/Zumos equals BEBIDAS/zumos but not Postres/Zumos, so two
// families may each hold a subfamily of the same name.
template <class Par>
bool SubFamContienePar(const QVector<Par>& lista, const Par& p) {
    return std::any_of(lista.begin(), lista.end(),
                       [&](const Par& q) { return SubFamIgual(q.first, p.first) && SubFamIgual(q.second, p.second); });
}

QPushButton* SubFamBoton(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    // A click on a button leaves the keyboard focus where it was, so the user can go on typing in
    // the text box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Enter in a text box runs its action.
class SubFamIntro : public QObject {
public:
    // The watched window part owns the filter, so it is destroyed with it and needs no deleting by
    // hand.
    SubFamIntro(QObject* owner, std::function<void()> action) : QObject(owner), action_(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(ev)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        action_();
        // Returning true consumes the key, so Enter reaches neither the text box nor the form
        // after the action has run.
        return true;
    }
private:
    std::function<void()> action_;
};

// A change of the current row made from the keyboard runs the action with
// the new row, as a click on it does.
class SubFamTeclaFila : public QObject {
public:
    SubFamTeclaFila(QListWidget* list, std::function<void(int)> action) : QObject(list), list_(list), action_(std::move(action)) {}
    // The press notes the row before the list moves, and the release compares it with the row
    // reached. Releases made by auto-repeat are skipped: holding Down from row 2 to row 5 notes
    // row 4 at the last press and runs the action once, for row 5.
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::KeyPress) {
            antes_ = list_->currentRow();
        } else if (ev->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(ev)->isAutoRepeat()) {
            const int ahora = list_->currentRow();
            if (ahora >= 0 && ahora != antes_) {
                // Noted before the action runs, so another release without a press in between does
                // not run it again for the same row.
                antes_ = ahora;
                action_(ahora);
            }
        }
        return false;
    }
private:
    QListWidget* list_;
    std::function<void(int)> action_;
    int antes_ = -1;
};

}  // namespace

FrmSubFam::FrmSubFam() : ui::Form(QStringLiteral("frmSubFam"), true) {}

// ------------------------------------------------------------------ schema step

void FrmSubFam::Actualiza_Subfamilias() { esquema::Actualiza_Subfamilias(); }

// ------------------------------------------------------------------ window

void FrmSubFam::Build(QWidget* top) {
    SetCaption(QStringLiteral("Familias y subfamilias"));
    auto* focus = Basico::Filtro_Resalte(top);
    auto* main = new QVBoxLayout(top);
    auto* sides = new QHBoxLayout();

    auto* left = new QVBoxLayout();
    auto* label1 = new QLabel(QStringLiteral("&Familias:"), top);
    label1->setObjectName(QStringLiteral("Label1"));
    txtFamilia = new QLineEdit(top);
    txtFamilia->setObjectName(QStringLiteral("txtFamilia"));
    txtFamilia->setMaxLength(kSubFamLargo);
    txtFamilia->installEventFilter(focus);
    label1->setBuddy(txtFamilia);
    auto* picture3 = SubFamBoton(top, QStringLiteral("Picture3"), QStringLiteral("↓"), QStringLiteral("Introducir la línea"));
    auto* entradaFamilia = new QHBoxLayout();
    entradaFamilia->addWidget(txtFamilia, 1);
    entradaFamilia->addWidget(picture3);
    lstFamilia = new QListWidget(top);
    lstFamilia->setObjectName(QStringLiteral("lstFamilia"));
    auto* command5 = SubFamBoton(top, QStringLiteral("Command5"), QStringLiteral("Borrar"),
                                 QStringLiteral("Eliminar la familia seleccionada y sus subfamilias"));
    left->addWidget(label1);
    left->addLayout(entradaFamilia);
    left->addWidget(lstFamilia, 1);
    left->addWidget(command5);

    auto* right = new QVBoxLayout();
    Label2 = new QLabel(QStringLiteral("&Subfamilias:"), top);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtSubFamilia = new QLineEdit(top);
    txtSubFamilia->setObjectName(QStringLiteral("txtSubFamilia"));
    txtSubFamilia->setMaxLength(kSubFamLargo);
    txtSubFamilia->installEventFilter(focus);
    Label2->setBuddy(txtSubFamilia);
    Picture1 = SubFamBoton(top, QStringLiteral("Picture1"), QStringLiteral("↓"), QStringLiteral("Introducir la línea"));
    auto* entradaSub = new QHBoxLayout();
    entradaSub->addWidget(txtSubFamilia, 1);
    entradaSub->addWidget(Picture1);
    lstSubFamilia = new QListWidget(top);
    lstSubFamilia->setObjectName(QStringLiteral("lstSubFamilia"));
    lstSubFamilia->setToolTip(QStringLiteral("Pulse sobre una subfamilia para eliminarla"));
    right->addWidget(Label2);
    right->addLayout(entradaSub);
    right->addWidget(lstSubFamilia, 1);
    // Fills the height that the Borrar button takes on the left, so that both lists end at the
    // same level.
    right->addSpacing(command5->sizeHint().height());

    sides->addLayout(left, 1);
    sides->addLayout(right, 1);
    main->addLayout(sides, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = SubFamBoton(top, QStringLiteral("cmdOk"), QStringLiteral("Aceptar"),
                           QStringLiteral("Grabar las familias y subfamilias (F6)"));
    auto* salir = SubFamBoton(top, QStringLiteral("Command7"), QStringLiteral("Salir"),
                              QStringLiteral("Salir sin grabar (Esc)"));
    buttons->addWidget(ok);
    buttons->addWidget(salir);
    main->addLayout(buttons);

    // Qt calls the filter installed last first, so these see Enter before the highlight filter
    // installed above on the same boxes.
    txtFamilia->installEventFilter(new SubFamIntro(top, [this] { Anade_Familia(); }));
    txtSubFamilia->installEventFilter(new SubFamIntro(top, [this] { Anade_Subfamilia(); }));
    QObject::connect(picture3, &QPushButton::clicked, top, [this] { Anade_Familia(); });
    QObject::connect(Picture1, &QPushButton::clicked, top, [this] { Anade_Subfamilia(); });
    QObject::connect(command5, &QPushButton::clicked, top, [this] { Borra_Familia(); });
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Graba_Familias(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    // Only a selection made by the user refreshes the right side from here. Refills are ignored,
    // and so is an emptied selection, which is why the methods that clear the selection call
    // Muestra_Subfamilias themselves.
    QObject::connect(lstFamilia, &QListWidget::itemSelectionChanged, top, [this] {
        if (boListo && !refrescando_ && !Familia_Seleccionada().isNull()) Muestra_Subfamilias();
    });
    // A click on a subfamily asks to delete it; the filter below gives the arrow keys the same
    // effect.
    QObject::connect(lstSubFamilia, &QListWidget::itemClicked, top,
                     [this](QListWidgetItem* item) { Borra_Subfamilia(lstSubFamilia->row(item)); });
    lstSubFamilia->installEventFilter(new SubFamTeclaFila(lstSubFamilia, [this](int fila) { Borra_Subfamilia(fila); }));

    SetSize(7200, 5400);
}

bool FrmSubFam::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press is only noted and, for F6 and Esc, reported as handled; saving is left to the
    // release, in KeyUp.
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmSubFam::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba_Familias(); }, false);
}

void FrmSubFam::Entrar() {
    ui::WaitCursor wait;
    // A window already open is closed and everything is read again, so edits not yet stored are
    // dropped. Widget() has to come before Rellena_Familias, which writes to the family list, and
    // Muestra_Subfamilias after it, as it hides the right side while no family is selected.
    if (IsLoaded()) Close();
    Copia_Subfamilias();
    boListo = true;
    Widget();
    Basico::Centra_Formulario(*this);
    Rellena_Familias();
    Muestra_Subfamilias();
    Show();
    txtFamilia->setFocus();
}

// ------------------------------------------------------------------ the copy

bool FrmSubFam::Copia_Subfamilias() {
    // Fills the working pairs from the file and returns false when the database or the query
    // cannot be opened; the pairs are then left empty.
    subfamilias_.clear();
    db::Err::Clear();
    db::Database ventas = db::Database::Open(SubFamVentas());
    bool ok = ventas.IsOpen();
    if (ok) {
        // Earlier versions kept the copy as a table of the shared file; one
        // left behind is of no use to anyone.
        if (ventas.TableExists(QStringLiteral("Prov_SubFamilias")))
            ventas.Execute(QStringLiteral("DROP TABLE Prov_SubFamilias"));
        // Clears whatever the DROP may have left, since the check after the query would otherwise
        // take a failed drop for a failed read.
        db::Err::Clear();
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT Familia, Subfamilia FROM SubFamilias"));
        ok = rs.IsOpen() && !db::Err::Failed();
        for (; ok && !rs.Eof(); rs.MoveNext()) {
            const QVariant f = rs.Field(0), s = rs.Field(1);
            // A row without a subfamily names nothing to offer.
            if (s.isNull()) continue;
            subfamilias_.append({f.isNull() ? QString() : f.toString(), s.toString()});
        }
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    // The snapshot stays untouched while the user edits; Graba_Familias needs it to recognise
    // pairs that were deleted here.
    subfamiliasLeidas_ = subfamilias_;
    return ok;
}

void FrmSubFam::Rellena_Familias() {
    // Keeps the selection handler and the delete actions idle until the list and its snapshot
    // agree again.
    boListo = false;
    familias_.clear();
    db::Database ventas = db::Database::Open(SubFamVentas());
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT nombre FROM Familia ORDER BY nombre"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            if (!v.isNull()) familias_.append(v.toString());
        }
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    familiasLeidas_ = familias_;
    Muestra_Lista_Familias(-1);
    boListo = true;
}

// Redraws the list from familias_, so a row number is also the index in familias_, which
// Borra_Familia relies on. A negative seleccion leaves no family selected. The subfamilies are not
// refreshed here, because the flag silences the handler; the caller does it afterwards.
void FrmSubFam::Muestra_Lista_Familias(int seleccion) {
    refrescando_ = true;
    lstFamilia->clear();
    lstFamilia->addItems(familias_);
    lstFamilia->setCurrentRow(seleccion);
    if (seleccion < 0) lstFamilia->clearSelection();
    refrescando_ = false;
}

// A null string means that no family is selected, or that the window is not built yet. Callers
// test isNull, not isEmpty, so a family whose name is empty text is turned into a non-null empty
// string and still counts as selected.
QString FrmSubFam::Familia_Seleccionada() const {
    if (!lstFamilia) return QString();
    const QList<QListWidgetItem*> sel = lstFamilia->selectedItems();
    if (sel.isEmpty()) return QString();
    const QString t = sel.first()->text();
    return t.isNull() ? QStringLiteral("") : t;
}

// Pairs are matched without regard to case, so those stored under BEBIDAS appear for Bebidas. The
// stable sort leaves names that differ only in case in the order they were read or added.
QStringList FrmSubFam::Subfamilias_De(const QString& familia) const {
    QStringList nombres;
    for (const Par& p : subfamilias_)
        if (SubFamIgual(p.first, familia)) nombres.append(p.second);
    std::stable_sort(nombres.begin(), nombres.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return nombres;
}

// Shows the right side only while a family is selected, since a subfamily cannot be added without
// one. With a family selected the focus moves to the subfamily box, so a caller that wants it
// elsewhere has to set it after this call.
void FrmSubFam::Muestra_Subfamilias() {
    const QString familia = Familia_Seleccionada();
    const bool hay = !familia.isNull();
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(txtSubFamilia),
                       static_cast<QWidget*>(lstSubFamilia), static_cast<QWidget*>(Picture1)})
        w->setVisible(hay);
    refrescando_ = true;
    lstSubFamilia->clear();
    if (hay) lstSubFamilia->addItems(Subfamilias_De(familia));
    lstSubFamilia->setCurrentRow(-1);
    refrescando_ = false;
    if (hay) txtSubFamilia->setFocus();
}

// ------------------------------------------------------------------ families

void FrmSubFam::Anade_Familia() {
    Widget();
    const QString nombre = txtFamilia->text();
    if (nombre.isEmpty()) {
        ui::MsgBox(QStringLiteral("El nombre de la familia no puede dejarse en blanco."), ui::vbExclamation,
                   kSubFamAtencion);
        return;
    }
    // The list keeps the upper-cased names in ascending order of their codes.
    const QString clave = nombre.toUpper();
    // The new name goes before the first one that compares greater. With Aceites and Vinos in the
    // list, Bebidas passes ACEITES, stops at VINOS and is inserted at 1; Zumos finds none greater
    // and keeps the size, 2, as its position.
    int posicion = int(familias_.size());
    bool repetida = false;
    for (int i = 0; i < familias_.size(); ++i) {
        const int c = QString::compare(familias_[i].toUpper(), clave, Qt::CaseSensitive);
        if (c == 0) {
            repetida = true;
            break;
        }
        if (c > 0) {
            posicion = i;
            break;
        }
    }
    if (repetida) {
        ui::MsgBox(QStringLiteral("Ya existe dicha familia."), ui::vbExclamation, kSubFamAtencion);
    } else {
        // A family inserted between others becomes the selected one, and the user goes on to its
        // subfamilies. One added at the end leaves nothing selected, and the focus returns to the
        // family box for the next name. This is tested before the insert, which changes the size.
        const bool alFinal = posicion == familias_.size();
        familias_.insert(posicion, nombre);
        Muestra_Lista_Familias(alFinal ? -1 : posicion);
    }
    txtFamilia->clear();
    boListo = false;
    Muestra_Subfamilias();
    boListo = true;
    if (Familia_Seleccionada().isNull()) txtFamilia->setFocus();
}

void FrmSubFam::Borra_Familia() {
    Widget();
    const QString familia = Familia_Seleccionada();
    if (!boListo || familia.isNull()) return;
    if (ui::AskBeforeDestroying(QStringLiteral("¿Desea eliminar la familia seleccionada?\n"
                                  "(Se eliminarán también las subfamilias correspondientes a dicha familia)"),
                   ui::vbYesNo | ui::vbQuestion, kSubFamAtencion) != ui::vbYes)
        return;
    // The deletion stays in memory until the save. The pairs go first, by name, and then the
    // family by its row, which has to be read before the list is redrawn and loses its selection.
    subfamilias_.erase(std::remove_if(subfamilias_.begin(), subfamilias_.end(),
                                      [&](const Par& p) { return SubFamIgual(p.first, familia); }),
                       subfamilias_.end());
    familias_.removeAt(lstFamilia->row(lstFamilia->selectedItems().first()));
    Muestra_Lista_Familias(-1);
    Muestra_Subfamilias();
}

// ------------------------------------------------------------------ subfamilies

void FrmSubFam::Anade_Subfamilia() {
    Widget();
    const QString familia = Familia_Seleccionada();
    if (familia.isNull()) return;
    const QString nombre = txtSubFamilia->text();
    if (nombre.isEmpty()) {
        ui::MsgBox(QStringLiteral("El nombre de la subfamilia no puede dejarse en blanco."), ui::vbExclamation,
                   kSubFamAtencion);
        return;
    }
    const Par par{familia, nombre};
    // A repeated name is left in the box so that it can be corrected; only an accepted one clears
    // it.
    if (SubFamContienePar(subfamilias_, par)) {
        ui::MsgBox(QStringLiteral("Ya existe dicha subfamilia."), ui::vbExclamation, kSubFamAtencion);
    } else {
        subfamilias_.append(par);
        txtSubFamilia->clear();
    }
    Muestra_Subfamilias();
    txtSubFamilia->setFocus();
}

void FrmSubFam::Borra_Subfamilia(int fila) {
    Widget();
    if (!boListo || refrescando_) return;
    const QString familia = Familia_Seleccionada();
    // A row outside the list gives a null item, and the call then does nothing.
    QListWidgetItem* item = lstSubFamilia->item(fila);
    if (familia.isNull() || !item) return;
    // The name is copied before the question is asked, because the item itself is destroyed when
    // the list is refilled.
    const QString nombre = item->text();
    if (ui::AskBeforeDestroying(QStringLiteral("¿Desea eliminar la subfamilia seleccionada?"), ui::vbYesNo | ui::vbQuestion,
                   kSubFamAtencion) != ui::vbYes)
        return;
    subfamilias_.erase(std::remove_if(subfamilias_.begin(), subfamilias_.end(),
                                      [&](const Par& p) { return SubFamIgual(p.first, familia) && SubFamIgual(p.second, nombre); }),
                       subfamilias_.end());
    Muestra_Subfamilias();
}

// ------------------------------------------------------------------ save

bool FrmSubFam::Graba_Familias() {
    Widget();
    // Checked before the file is opened; a refusal leaves the window open with its edits intact.
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 5)) {
        ui::MsgBox(QStringLiteral("Su perfil no le permite modificar las familias de artículos."), ui::vbExclamation,
                   kSubFamAtencion);
        return false;
    }
    ui::WaitCursor wait;
    // The merge below works on copies, so after a failed save the lists still hold just the user's
    // own edits and a second attempt merges afresh.
    QStringList familias = familias_;
    QVector<Par> subfamilias = subfamilias_;
    db::Err::Clear();
    db::Database ventas = db::Database::Open(SubFamVentas());
    bool ok = ventas.IsOpen() && ventas.BeginTrans();
    if (ok) {
        // Names stored elsewhere while the editor was open (the article card,
        // another workstation) are kept; a family deleted here takes the
        // subfamilies added meanwhile under it along.
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT Nombre FROM Familia ORDER BY Nombre"));
        ok = rs.IsOpen() && !db::Err::Failed();
        for (; ok && !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            if (v.isNull()) continue;
            const QString n = v.toString();
            // Only a name missing from both the snapshot and the edited list was added elsewhere.
            // If A and B were read, B was deleted here and the file now holds A, B and C, then B
            // stays out because it was read, C is appended, and A and C are stored.
            if (!SubFamContiene(familiasLeidas_, n) && !SubFamContiene(familias, n)) familias.append(n);
        }
        rs.Close();
    }
    if (ok) {
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT Familia, Subfamilia FROM SubFamilias"));
        ok = rs.IsOpen() && !db::Err::Failed();
        for (; ok && !rs.Eof(); rs.MoveNext()) {
            if (rs.Field(1).isNull()) continue;
            const Par p{rs.Field(0).isNull() ? QString() : rs.Field(0).toString(), rs.Field(1).toString()};
            // The family counts as deleted here when it was read at the start and is no longer in
            // the edited list. The member familias_ is asked, not the merged copy. A family added
            // elsewhere was never read, so its pairs are kept.
            const bool borrada = SubFamContiene(familiasLeidas_, p.first) && !SubFamContiene(familias_, p.first);
            if (!borrada && !SubFamContienePar(subfamiliasLeidas_, p) && !SubFamContienePar(subfamilias, p))
                subfamilias.append(p);
        }
        rs.Close();
    }
    // Both tables are emptied and written anew from the merged lists, so anything not in those
    // lists is gone after the commit. Each step runs only if the one before succeeded, and the
    // loops stop at the first failed insert.
    ok = ok && ventas.Execute(QStringLiteral("DELETE FROM SubFamilias"));
    for (int i = 0; ok && i < subfamilias.size(); ++i)
        ok = ventas.Execute(QStringLiteral("INSERT INTO SubFamilias (Familia, Subfamilia) VALUES (?, ?)"),
                            {subfamilias[i].first.isNull() ? QVariant(QStringLiteral("")) : QVariant(subfamilias[i].first),
                             subfamilias[i].second});
    ok = ok && ventas.Execute(QStringLiteral("DELETE FROM Familia"));
    for (int i = 0; ok && i < familias.size(); ++i)
        ok = ventas.Execute(QStringLiteral("INSERT INTO Familia (Nombre) VALUES (?)"), {familias[i]});
    ok = ok && ventas.CommitTrans();
    // Undoes the deletes together with the inserts. The test is needed because a failure to open
    // the file or to begin leaves no transaction to roll back.
    if (!ok && ventas.InTransaction()) ventas.Rollback();
    ventas.Close();
    db::Err::Clear();
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se han podido grabar las familias; quedan como estaban."), ui::vbExclamation,
                   kSubFamAtencion);
        return false;
    }
    // The window closes only after a successful commit; on failure it stays open so that the user
    // can try again.
    Close();
    return true;
}
