/*
 * Edits the billing series in memory and writes them back as a whole. Carga_Lista fills lista_
 * from the table, Guarda_Entrada and Selecciona change only lista_ and redraw through
 * Muestra_Lista, and Graba replaces the table's rows in one transaction. Row r of the visible list
 * is entry r + 1 of lista_, so any change to one needs a redraw of the other. Serie_Defecto,
 * Imprime_Serie and Rellena_Combo_Series read the table itself, so they do not see edits until
 * Graba has committed.
 */
#include "settings/frmSeries.h"

#include <QComboBox>

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmSeries, frmSeries)

namespace {

QString SeriesVentasPath() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// "" is a series of its own: store it as an empty text, never as Null.
QVariant SeriesNameValue(const QString& name) { return name.isNull() ? QVariant(QStringLiteral("")) : QVariant(name); }

// A flag column read as a 16-bit integer; Null or unreadable stays 0.
short SeriesFlag(const QVariant& v) {
    if (v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The range is checked before the cast because converting a double that does not fit a short
    // is undefined. Fractions are cut: 1.9 gives 1, while 40000 gives 0.
    if (!ok || d < -32768 || d > 32767) return 0;
    return static_cast<short>(d);
}

}  // namespace

FrmSeries::FrmSeries() : ui::Form(QStringLiteral("frmSeries"), true) {}

// ------------------------------------------------------------------ services

QString FrmSeries::Serie_Defecto() {
    QString result;
    db::Database base = db::Database::Open(SeriesVentasPath());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Series WHERE Defecto = 1"));
        if (rs.IsOpen() && !rs.Eof()) {
            const QVariant v = rs.Field(QStringLiteral("Serie"));
            if (!v.isNull()) result = v.toString();
        }
        rs.Close();
    }
    base.Close();
    // Errors recorded on the way are dropped, so a caller that tests db::Err afterwards does not
    // take them for its own.
    db::Err::Clear();
    return result;
}

bool FrmSeries::Imprime_Serie(const QString& Serie) {
    // When the table cannot be read the series is printed.
    bool result = true;
    db::Database base = db::Database::Open(SeriesVentasPath());
    if (base.IsOpen()) {
        // Failed() below has to speak for this query only, so an earlier error is cleared first.
        db::Err::Clear();
        db::Recordset rs =
            base.OpenRecordset(QStringLiteral("SELECT Imprimir FROM Series WHERE Serie = ") + db::Quote(Serie));
        if (!db::Err::Failed() && rs.IsOpen()) {
            // The table could be read, so the answer turns round: from here a series without a row
            // is not printed.
            result = false;
            if (!rs.Eof()) {
                const QVariant v = rs.Field(QStringLiteral("Imprimir"));
                result = !v.isNull() && v.toDouble() == 1;
            }
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    return result;
}

// ------------------------------------------------------------------ window

void FrmSeries::Entrar() {
    // A window that is still loaded rereads the table here, which discards changes in lista_ that
    // were not saved.
    if (IsLoaded()) {
        Carga_Lista();
        Muestra_Lista();
    } else {
        Widget();   // the load handler reads the list
    }
    Basico::Centra_Formulario(*this);
    Show();
}

void FrmSeries::Build(QWidget* top) {
    SetCaption(QStringLiteral("Series de facturación"));
    auto* main = new QVBoxLayout(top);

    auto* row = new QHBoxLayout();
    auto* label = new QLabel(QStringLiteral("Serie:"), top);
    txtSerie = new QLineEdit(top);
    txtSerie->setObjectName(QStringLiteral("txtSerie"));
    txtSerie->setMaxLength(30);
    label->setBuddy(txtSerie);
    auto* store = new QPushButton(QStringLiteral("Guardar"), top);
    store->setObjectName(QStringLiteral("Picture3"));
    store->setToolTip(QStringLiteral("Guardar la serie en la lista"));
    row->addWidget(label);
    row->addWidget(txtSerie, 1);
    row->addWidget(store);
    main->addLayout(row);

    chDefecto = new QCheckBox(QStringLiteral("Serie por defecto"), top);
    chDefecto->setObjectName(QStringLiteral("chDefecto"));
    chImprimir = new QCheckBox(QStringLiteral("Imprimir serie tras el número del documento"), top);
    chImprimir->setObjectName(QStringLiteral("chImprimir"));
    main->addWidget(chDefecto);
    main->addWidget(chImprimir);

    lstSeries = new QListWidget(top);
    lstSeries->setObjectName(QStringLiteral("lstSeries"));
    main->addWidget(lstSeries, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), top);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setToolTip(QStringLiteral("Grabar las series y salir (F6)"));
    auto* cancel = new QPushButton(QStringLiteral("Salir"), top);
    cancel->setObjectName(QStringLiteral("command7"));
    cancel->setToolTip(QStringLiteral("Salir sin grabar (Esc)"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);

    QObject::connect(txtSerie, &QLineEdit::returnPressed, top, [this] { Guarda_Entrada(); });
    QObject::connect(store, &QPushButton::clicked, top, [this] { Guarda_Entrada(); });
    // An entry is chosen when it becomes selected (a click or the arrow
    // keys); the list taking the focus selects nothing.
    QObject::connect(lstSeries, &QListWidget::itemSelectionChanged, top, [this] {
        // The signal also comes when the selection is cleared, and then there is no row to act on.
        const QList<QListWidgetItem*> sel = lstSeries->selectedItems();
        if (!sel.isEmpty()) Selecciona(lstSeries->row(sel.first()));
    });
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Graba(); });
    QObject::connect(cancel, &QPushButton::clicked, top, [this] { Close(); });

    SetSize(5400, 5200);
}

void FrmSeries::Load() {
    Carga_Lista();
    Muestra_Lista();
}

bool FrmSeries::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press only arms the key and claims F6 and Esc; the action itself waits for KeyUp, which
    // passes Graba as the accept step.
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmSeries::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba(); }, false);
}

void FrmSeries::Carga_Lista() {
    // Starts again with just the unused element 0, so the first row read lands at index 1. If the
    // table cannot be read the list stays like this and Num_Series() gives 0.
    lista_ = QVector<Entrada>(1);
    db::Database base = db::Database::Open(SeriesVentasPath());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Series ORDER BY Serie"));
        if (rs.IsOpen()) {
            for (; !rs.Eof(); rs.MoveNext()) {
                Entrada e;
                e.Nombre = rs.Field(QStringLiteral("Serie")).toString();   // Null reads ""
                e.Defecto = SeriesFlag(rs.Field(QStringLiteral("Defecto")));
                e.Imprimir = SeriesFlag(rs.Field(QStringLiteral("Imprimir")));
                lista_.append(e);
            }
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
}

void FrmSeries::Vacia_Campos() {
    txtSerie->clear();
    chDefecto->setChecked(false);
    chImprimir->setChecked(false);
    // With no entry under edit, the next Guarda_Entrada adds a series instead of replacing one.
    editando_ = -1;
}

void FrmSeries::Muestra_Lista() {
    Vacia_Campos();
    // Clearing the list or moving its current row can raise the selection signal. Without this
    // flag Selecciona would answer it by asking whether to delete a series.
    rellenando_ = true;
    lstSeries->clear();
    for (int i = 1; i < lista_.size(); ++i) lstSeries->addItem(lista_[i].Nombre);
    lstSeries->setCurrentRow(-1);
    rellenando_ = false;
}

void FrmSeries::Guarda_Entrada() {
    const QString nombre = txtSerie->text();

    // Series become parts of file names (print layouts per series).
    if (!files::IsSafeFileNamePart(nombre)) {
        QApplication::beep();
        ui::MsgBox(QStringLiteral("El nombre de la serie no puede empezar por un punto ni contener "
                                  "ninguno de estos caracteres: \\ / : * ? \" < > |"),
                   ui::vbExclamation, QStringLiteral("Atención"));
        txtSerie->setFocus();
        return;
    }

    for (int i = 1; i < lista_.size(); ++i) {
        // The entry under edit is skipped so that it can be saved under its own name. The
        // comparison is exact: "A" and "a" are two series.
        if (i != editando_ && lista_[i].Nombre == nombre) {
            QApplication::beep();
            ui::MsgBox(QStringLiteral("Ya existe dicha serie."), ui::vbExclamation, QStringLiteral("Atención"));
            // The redraw empties the fields and ends the edit, so a duplicate name has to be typed
            // again; a name with forbidden characters stays in the field.
            Muestra_Lista();
            return;
        }
    }

    // The edited entry is taken out and inserted again below, which moves a renamed series to its
    // place. This has to follow the checks above, because a refused name must leave the old entry
    // in the list.
    if (editando_ > 0 && editando_ < lista_.size()) lista_.remove(editando_);

    int pos = static_cast<int>(lista_.size());
    for (int i = 1; i < lista_.size(); ++i) {
        // The new entry goes before the first greater name, compared by character code, so
        // capitals come before small letters. With A, C, b in the list, B stops at C and takes
        // index 2, and a stops at b and takes index 3. When no name is greater, pos keeps the size
        // and the entry goes last.
        if (QString::compare(lista_[i].Nombre, nombre, Qt::CaseSensitive) > 0) {
            pos = i;
            break;
        }
    }
    Entrada e;
    e.Nombre = nombre;
    e.Defecto = chDefecto->isChecked() ? 1 : 0;
    e.Imprimir = chImprimir->isChecked() ? 1 : 0;
    lista_.insert(pos, e);

    // At most one entry keeps the default mark: the one just stored takes it from the others.
    // Storing without the mark may leave none, which Graba settles.
    if (e.Defecto == 1) {
        for (int i = 1; i < lista_.size(); ++i)
            if (i != pos && lista_[i].Defecto == 1) lista_[i].Defecto = 0;
    }
    Muestra_Lista();
}

void FrmSeries::Selecciona(int row) {
    // Choosing a row first offers to delete it; any answer but yes loads it into the fields for
    // editing.
    if (rellenando_) return;
    const int k = row + 1;
    if (row < 0 || k >= lista_.size()) return;
    if (ui::AskBeforeDestroying(QStringLiteral("¿Desea borrar la serie seleccionada?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Atención")) == ui::vbYes) {
        // Only lista_ loses the entry here; the table keeps its row until Graba.
        lista_.remove(k);
        Muestra_Lista();
        return;
    }
    editando_ = k;
    txtSerie->setText(lista_[k].Nombre);
    chDefecto->setChecked(lista_[k].Defecto == 1);
    chImprimir->setChecked(lista_[k].Imprimir == 1);
}

void FrmSeries::Graba() {
    // A list with series but none marked default gets its first series as
    // the default, so that the default series is always one of the list.
    QVector<Entrada> filas = lista_;
    bool hayDefecto = false;
    for (int i = 1; i < filas.size(); ++i) hayDefecto = hayDefecto || filas[i].Defecto == 1;
    // The mark goes on the copy, so after a failed save lista_ is still as the user left it.
    if (!hayDefecto && filas.size() > 1) filas[1].Defecto = 1;

    db::Err::Clear();
    db::Database base = db::Database::Open(SeriesVentasPath());
    // The transaction opens before the DELETE, so a failed insert can bring the old rows back.
    // Once ok is false the remaining statements are skipped.
    bool ok = base.IsOpen() && base.BeginTrans();
    ok = ok && base.Execute(QStringLiteral("DELETE FROM Series"));
    const QString insert = QStringLiteral("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES (?, ?, ?)");
    if (filas.size() > 1) {
        for (int i = 1; ok && i < filas.size(); ++i)
            ok = base.Execute(insert, {SeriesNameValue(filas[i].Nombre), int(filas[i].Defecto), int(filas[i].Imprimir)});
    } else {
        // An emptied list is stored as one unnamed series, default and printed, so a successful
        // save leaves at least one row in the table.
        ok = ok && base.Execute(insert, {SeriesNameValue(QString()), 1, 1});
    }
    if (ok) ok = base.CommitTrans();
    // When the database did not open or BeginTrans failed there is no transaction to undo.
    if (!ok && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();

    if (!ok) {
        ui::MsgBox(QStringLiteral("No se han podido grabar las series; la tabla de series queda como estaba."),
                   ui::vbCritical, QStringLiteral("Atención"));
        // The window stays open with its list intact, so the user can try again.
        return;
    }
    Close();
}

int Rellena_Combo_Series(QComboBox* combo) {
    combo->clear();
    int elegida = -1;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Series ORDER BY Serie"));
        if (rs.IsOpen()) {
            for (; !rs.Eof(); rs.MoveNext()) {
                const QVariant nombre = rs.Field(QStringLiteral("Serie"));
                // Null names are skipped before the default mark is looked at, so a Null row is
                // never returned as the default.
                if (nombre.isNull()) continue;
                combo->addItem(nombre.toString());
                const QVariant def = rs.Field(QStringLiteral("Defecto"));
                // The index counts combo items, not table rows: with Null, A and B, where B is the
                // default, the result is 1. The combo's current item is not set here; that is left
                // to the caller.
                if (!def.isNull() && def.toDouble() == 1) elegida = combo->count() - 1;
            }
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    return elegida;
}
