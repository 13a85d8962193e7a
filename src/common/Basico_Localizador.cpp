/*
 * Feeds the search boxes of the locator windows with lists, moves the focus between them, and
 * fills and exports their grids. Texts read by Lista_Consulta reach a combo through Carga_Lista,
 * either at once or, by way of an event filter hung on the combo, at its first use. Whatever opens
 * a database here also closes it, and the delete helper closes the one it is handed. The data
 * layer's shared error is cleared on the way out, so a failure shows only in what comes back: a
 * short or empty list, or false.
 */
#include "common/Basico_Localizador.h"

#include "common/Basico.h"
#include "common/Basico_Exporta.h"
#include "common/Basico_Informes.h"
#include "common/frmFileOpen.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QVariant>
#include <QWidget>

namespace Basico {

QComboBox* Combo_Busqueda(QWidget* padre, const QString& nombre, QObject* resalte) {
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    // Has to come before lineEdit() is used below, which is null while a combo is not editable.
    ui::HazEditable(c);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (resalte) {
        c->installEventFilter(resalte);
        // The inner line edit is a widget of its own, and a filter on the combo does not see its
        // events.
        c->lineEdit()->installEventFilter(resalte);
    }
    return c;
}

QLineEdit* Casilla_Busqueda(QWidget* padre, const QString& nombre, QObject* resalte) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    if (resalte) e->installEventFilter(resalte);
    return e;
}

QLabel* Etiqueta_Busqueda(QWidget* padre, const QString& texto, QWidget* casilla, const QFont& letra) {
    auto* l = new QLabel(texto, padre);
    l->setFont(letra);
    // A mnemonic (&) in the text then moves the focus to the box.
    l->setBuddy(casilla);
    return l;
}

QStringList Lista_Consulta(const QString& fichero, const QString& sql, bool sinVacios) {
    QStringList out;
    db::Database base = db::Database::Open(Ruta_Fichero(fichero));
    if (base.IsOpen()) {
        base.ForEachRow(sql, {}, [&](const db::RowTexts& row) {
            if (row.nulls[0] || (sinVacios && row.texts[0].isEmpty())) return;
            out << row.texts[0];
        });
        base.Close();
    }
    db::Err::Clear();
    return out;
}

namespace {

// A list model whose look-up of a whole text (what an editable combo does
// on Enter, among tens of thousands of names) compares the strings directly
// instead of going through a QVariant per row.
class LocalizadorLista : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    // Takes over only exact or fixed-string searches on column 0, without wrapping or recursion;
    // the base class answers the rest. Rows are tried from start downwards, and hits = -1 collects
    // every match.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override {
        const int type = int(flags & Qt::MatchTypeMask);
        const bool plain = (role == Qt::DisplayRole || role == Qt::EditRole) && start.isValid() &&
                           start.column() == 0 && (type == Qt::MatchExactly || type == Qt::MatchFixedString) &&
                           !(flags & (Qt::MatchWrap | Qt::MatchRecursive));
        if (!plain) return QStringListModel::match(start, role, value, hits, flags);
        const QString text = value.toString();
        // MatchExactly is case sensitive by itself; MatchFixedString ignores case unless
        // MatchCaseSensitive is added.
        const Qt::CaseSensitivity cs = type == Qt::MatchExactly || (flags & Qt::MatchCaseSensitive)
                                           ? Qt::CaseSensitive
                                           : Qt::CaseInsensitive;
        const QStringList lista = stringList();
        QModelIndexList out;
        for (qsizetype r = start.row(); r < lista.size(); ++r) {
            // Case folding keeps the length: texts of another length never match.
            if (lista[r].size() != text.size()) continue;
            if (lista[r].compare(text, cs) != 0) continue;
            out << index(int(r), 0);
            if (hits != -1 && out.size() >= hits) break;
        }
        return out;
    }
};

}  // namespace

void Carga_Lista(QComboBox* combo, const QStringList& items) {
    if (!combo) return;
    // A combo loaded before keeps its model and only the strings change. The class has no
    // Q_OBJECT, hence dynamic_cast and not qobject_cast.
    auto* modelo = dynamic_cast<LocalizadorLista*>(combo->model());
    if (!modelo) {
        modelo = new LocalizadorLista(combo);
        // The completer follows the combo's model.
        combo->setModel(modelo);
    }
    modelo->setStringList(items);
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(QString());
}

namespace {

// Fills its combo at the first key, click or turn of the wheel in it, then
// goes away.
class ListaAlUsarla : public QObject {
public:
    static constexpr const char* kNombre = "garvendoListaAlUsarla";
    // The combo is the parent, so a list never used goes away with it. Clicks in the text part
    // reach the line edit, not the combo, so both are watched.
    ListaAlUsarla(QComboBox* combo, std::function<QStringList()> lee)
        : QObject(combo), combo_(combo), lee_(std::move(lee)) {
        setObjectName(QLatin1String(kNombre));
        combo->installEventFilter(this);
        if (QLineEdit* le = combo->lineEdit()) le->installEventFilter(this);
    }
    void Cambia(std::function<QStringList()> lee) { lee_ = std::move(lee); }
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            if (lee_) Carga();
            break;
        default:
            break;
        }
        return false;   // the event goes on to the box, now with its list
    }

private:
    // Runs once: the reader is moved out and both filters are removed before the reading starts,
    // so events arriving meanwhile cannot start a second one. deleteLater is needed because
    // eventFilter of this same object is still running.
    void Carga() {
        QComboBox* c = combo_;
        QLineEdit* le = c->lineEdit();
        const auto lee = std::move(lee_);
        lee_ = nullptr;
        c->removeEventFilter(this);
        if (le) le->removeEventFilter(this);
        deleteLater();
        // Carga_Lista empties the box, so its state is taken first. With "Garc" all selected,
        // desde is 0 and largo 4; with nothing selected desde is -1 and only the cursor is put
        // back.
        const QString texto = c->currentText();
        const int cursor = le ? le->cursorPosition() : 0;
        const int desde = le ? le->selectionStart() : -1;
        const int largo = le ? int(le->selectedText().size()) : 0;
        Carga_Lista(c, lee());
        if (!le) return;
        c->setEditText(texto);
        if (desde >= 0) le->setSelection(desde, largo);
        else le->setCursorPosition(cursor);
    }

    QComboBox* combo_;
    std::function<QStringList()> lee_;
};

}  // namespace

void Carga_Lista_Al_Usarla(QComboBox* combo, std::function<QStringList()> lee) {
    if (!combo || !lee) return;
    // An old list never shows in its place; the text typed stays.
    if (combo->count() > 0) {
        const QString texto = combo->currentText();
        Carga_Lista(combo, {});
        if (combo->isEditable()) combo->setEditText(texto);
    }
    // A list still waiting for its first use takes the new one's place.
    if (auto* espera = combo->findChild<QObject*>(QLatin1String(ListaAlUsarla::kNombre), Qt::FindDirectChildrenOnly)) {
        // Changing the reader in place avoids two filters that would both load the combo.
        static_cast<ListaAlUsarla*>(espera)->Cambia(std::move(lee));
        return;
    }
    new ListaAlUsarla(combo, std::move(lee));
}

void Rellena_Combo_Consulta(QComboBox* combo, const QString& sql) {
    Carga_Lista(combo, Lista_Consulta(QStringLiteral("Ventas.mdb"), sql));
}

// Entries are numbered without gaps: with filters A (empty) and B ("x"), B goes to entry 1 and the
// result is 1. Entries above the result keep their earlier contents, so callers must go by the
// count.
int Fija_Filtros_Listado(const QList<QPair<QString, QString>>& filtros) {
    int n = 0;
    for (const auto& f : filtros) {
        if (f.second.isEmpty()) continue;
        ++n;
        Etiquetas_Filtro[n] = f.first;
        Valores_Filtro[n] = f.second;
    }
    return n;
}

bool Salta_Casilla(QWidget* desde, const QList<QPair<QWidget*, QWidget*>>& pasos) {
    if (!desde) return false;
    for (const auto& paso : pasos) {
        // isAncestorOf covers a focus held by an inner part of the box. The first pair that fits
        // wins, and both widgets of a pair must exist.
        if (desde == paso.first || paso.first->isAncestorOf(desde)) {
            paso.second->setFocus();
            return true;
        }
    }
    return false;
}

void Exporta_Grid(ui::Grid& grid) {
    // True means the spreadsheet took the grid, and no file is asked for.
    if (Exporta_Excel(grid)) return;
    const QString fichero = frmFileOpen().Devuelve_Fichero(files::ProgramFolder());
    if (!fichero.isEmpty()) Exporta_Texto(QString(), grid, fichero);
}

bool Termina_Borrado(db::Database& base, bool ok, const QString& que) {
    ok = ok && base.CommitTrans();
    // Read before the rollback, the close and the clearing, which could lose the reason. A failed
    // commit arrives here with ok false and is rolled back if the transaction is still open.
    const QString detalle = db::Err::Description();
    if (!ok && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    if (!ok)
        ui::MsgBox(QStringLiteral("No se ha podido eliminar ") + que + QStringLiteral("; queda como estaba.") +
                       (detalle.isEmpty() ? QString() : QStringLiteral("\n") + detalle),
                   ui::vbExclamation, QStringLiteral("Atención"));
    return ok;
}

bool Llena_Grid_Rayado(ui::Grid& grid, const QString& sql, const QVariantList& params, int columnas) {
    db::Database base = db::Database::Open(Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (!base.IsOpen()) {
        db::Err::Clear();
        return false;
    }
    // Whole rows at a time, straight from the query, striped white and grey
    // from column 1. The grid is emptied when the query has run (until then
    // a query that cannot run leaves it as it was); its rows grow in steps
    // (each one insertion for the view) and are cut to those read.
    bool empezada = false;
    // Acts only on its first call, from the first row read or after the query, and cuts the grid
    // to its title row.
    const auto empieza = [&] {
        if (empezada) return;
        empezada = true;
        grid.SetRedraw(false);
        grid.SetRows(1);
    };
    // Next grid row to write, row 0 being the titles; after 3 rows read it is 4, the final row
    // count.
    int filas = 1;
    QList<QStringView> fila;
    const bool ok = base.ForEachRow(sql, params, [&](const db::RowTexts& leida) {
        empieza();
        grid.MakeRoomFor(filas);
        // A query with fewer fields than columnas fills only those it has. The views point into
        // the row being read, so they serve only within this call.
        fila.resize(std::min<qsizetype>(columnas, leida.texts.size()));
        for (qsizetype c = 0; c < fila.size(); ++c) fila[c] = leida.texts[c];
        grid.SetRowTextViews(filas, fila, 1, (filas % 2 == 1) ? 0xFFFFFF : 0xE0E0E0);
        ++filas;
    });
    base.Close();
    db::Err::Clear();
    // A query that returned no rows still empties the grid; one that failed before its first row
    // does not.
    if (ok) empieza();
    if (empezada) {
        grid.SetRows(filas);
        grid.SetRedraw(true);
    }
    return ok;
}

std::function<void(const QString& orden, int mision)>& Localizador_Tecnicos() {
    // Callers share this one object by reference; calling it while unset throws, so test it first.
    static std::function<void(const QString&, int)> abre;
    return abre;
}

}  // namespace Basico
