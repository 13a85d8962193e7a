// The article card's name lists (brand, family, subfamily, supplier and
// location), the names typed on the card added to their tables when the
// article is stored, and the focus and Enter behaviour of the boxes that
// are not prices.
#include "catalogue/frmArts.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>
#include <utility>

namespace {

QString ArtsNomVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// Empties the box (list and text) and fills it with the first column of the
// query; Null names are skipped, and empty ones unless `vacios`.
void ArtsNomRellena(QComboBox* box, const QString& sql, const QVariantList& params, bool vacios) {
    if (!box) return;
    box->clear();
    db::Database ventas = db::Database::Open(ArtsNomVentas());
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(sql, params);
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            if (v.isNull()) continue;
            const QString nombre = v.toString();
            if (nombre.isEmpty() && !vacios) continue;
            box->addItem(nombre);
        }
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    box->setEditText(QString());
}

// Adds a row holding the name when no row of the table has it (the
// database's comparison: letter case aside). False when the table could not
// be read or written.
bool ArtsNomAnade(db::Database& ventas, const QString& tabla, const QString& columna, const QString& nombre) {
    const QVariant n = ventas.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tabla, columna), {nombre});
    if (db::Err::Failed() || n.isNull()) return false;
    if (n.toLongLong() > 0) return true;
    return ventas.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(tabla, columna), {nombre});
}

bool ArtsNomAnadeSubfamilia(db::Database& ventas, const QString& F, const QString& s) {
    const QVariant n = ventas.Scalar(QStringLiteral("SELECT COUNT(*) FROM SubFamilias WHERE Familia = ? AND Subfamilia = ?"),
                                     {F, s});
    if (db::Err::Failed() || n.isNull()) return false;
    if (n.toLongLong() > 0) return true;
    return ventas.Execute(QStringLiteral("INSERT INTO SubFamilias (Familia, Subfamilia) VALUES (?, ?)"), {F, s});
}

// One name added on its own: the look and the insert under one write lock,
// so two workstations never both add it.
void ArtsNomAnadeSolo(const std::function<bool(db::Database&)>& anade) {
    db::Err::Clear();
    db::Database ventas = db::Database::Open(ArtsNomVentas());
    bool ok = ventas.IsOpen() && ventas.BeginTrans();
    ok = ok && anade(ventas);
    ok = ok && ventas.CommitTrans();
    if (!ok && ventas.InTransaction()) ventas.Rollback();
    ventas.Close();
    db::Err::Clear();
}

// The key behaviour of one box: Enter moves the focus on (when it has a
// next box), some characters are never taken, and no character is added
// while the box holds `limite` characters (deleting always works).
class ArtsNomTeclas : public QObject {
public:
    ArtsNomTeclas(QObject* owner, QWidget* siguiente, int limite, QString descartados)
        : QObject(owner), siguiente_(siguiente), limite_(limite), descartados_(std::move(descartados)) {}
    bool eventFilter(QObject* o, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(ev);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (!siguiente_) return false;
            siguiente_->setFocus();
            return true;
        }
        const QString t = k->text();
        if (t.isEmpty() || !t.at(0).isPrint()) return false;
        if (!descartados_.isEmpty() && descartados_.contains(t.at(0))) return true;
        if (limite_ > 0) {
            QLineEdit* edit = qobject_cast<QLineEdit*>(o);
            if (auto* combo = qobject_cast<QComboBox*>(o)) edit = combo->lineEdit();
            if (edit && edit->text().size() >= limite_ && !edit->hasSelectedText()) return true;
        }
        return false;
    }
private:
    QWidget* siguiente_;
    int limite_;
    QString descartados_;
};

}  // namespace

// ------------------------------------------------------------------ lists

void FrmArts::ActualizaMarcas() {
    Widget();
    ArtsNomRellena(marca, QStringLiteral("select nombre from marca order by nombre"), {}, false);
}

void FrmArts::ActualizaFamilias() {
    Widget();
    ArtsNomRellena(familia, QStringLiteral("select nombre from familia order by nombre"), {}, false);
}

void FrmArts::ActualizaProveedores() {
    Widget();
    ArtsNomRellena(proveedor, QStringLiteral("select proveedor from proveedores order by proveedor"), {}, true);
}

void FrmArts::ActualizaUbicaciones() {
    Widget();
    ArtsNomRellena(ubicacion, QStringLiteral("select nombre from ubicacion order by nombre"), {}, false);
}

void FrmArts::Rellena_Subfamilias() {
    Widget();
    ArtsNomRellena(subfamilia, QStringLiteral("SELECT Subfamilia FROM SubFamilias WHERE Familia = ?"),
                   {familia->currentText()}, true);
}

void FrmArts::Actualiza_Listas() {
    ActualizaMarcas();
    ActualizaFamilias();
    ActualizaProveedores();
    ActualizaUbicaciones();
}

// ------------------------------------------------------------------ new names

void FrmArts::IntroduceMarca(const QString& M) {
    ArtsNomAnadeSolo([&](db::Database& v) { return ArtsNomAnade(v, QStringLiteral("Marca"), QStringLiteral("Nombre"), M); });
}

void FrmArts::IntroduceFamilia(const QString& M) {
    ArtsNomAnadeSolo([&](db::Database& v) { return ArtsNomAnade(v, QStringLiteral("Familia"), QStringLiteral("Nombre"), M); });
}

void FrmArts::IntroduceSubfamilia(const QString& F, const QString& s) {
    ArtsNomAnadeSolo([&](db::Database& v) { return ArtsNomAnadeSubfamilia(v, F, s); });
}

void FrmArts::IntroduceProveedor(const QString& M) {
    ArtsNomAnadeSolo(
        [&](db::Database& v) { return ArtsNomAnade(v, QStringLiteral("Proveedores"), QStringLiteral("Proveedor"), M); });
}

void FrmArts::IntroduceUbicacion(const QString& M) {
    ArtsNomAnadeSolo([&](db::Database& v) { return ArtsNomAnade(v, QStringLiteral("Ubicacion"), QStringLiteral("Nombre"), M); });
}

bool FrmArts::Introduce_Nombres(db::Database& ventas) {
    const QString m = marca->currentText(), f = familia->currentText(), s = subfamilia->currentText(),
                  p = proveedor->currentText(), u = ubicacion->currentText();
    bool ok = true;
    if (ok && !m.isEmpty()) ok = ArtsNomAnade(ventas, QStringLiteral("Marca"), QStringLiteral("Nombre"), m);
    if (ok && !f.isEmpty()) ok = ArtsNomAnade(ventas, QStringLiteral("Familia"), QStringLiteral("Nombre"), f);
    // A subfamily typed with no family is kept under an empty family name.
    if (ok && !s.isEmpty()) ok = ArtsNomAnadeSubfamilia(ventas, f.isNull() ? QStringLiteral("") : f, s);
    if (ok && !p.isEmpty()) ok = ArtsNomAnade(ventas, QStringLiteral("Proveedores"), QStringLiteral("Proveedor"), p);
    if (ok && !u.isEmpty()) ok = ArtsNomAnade(ventas, QStringLiteral("Ubicacion"), QStringLiteral("Nombre"), u);
    return ok;
}

// ------------------------------------------------------------------ keys

void FrmArts::Prepara_Teclas(QWidget* top) {
    QObject* resalte = Basico::Filtro_Resalte(top);
    const struct {
        QWidget* box;
        QWidget* siguiente;
        int limite;
        const char* descartados;
        bool resalta;
    } cajas[] = {
        {codigo, txtReferencia, 0, "", true},
        {txtReferencia, concepto, 0, "", true},
        {concepto, marca, 0, "'\"", true},
        {marca, familia, 29, "", true},
        {familia, ubicacion, 29, "", true},
        // The width of SubFamilias.Subfamilia and Arts.Subfamilia.
        {subfamilia, nullptr, 50, "", true},
        {ubicacion, proveedor, 100, "", true},
        {proveedor, observaciones, 100, "", true},
        {observaciones, nullptr, 0, "", true},
        {actuales, minimas, 0, "", true},
        {minimas, maximas, 0, "", true},
        {maximas, nullptr, 0, "", false},
    };
    for (const auto& c : cajas) {
        if (c.resalta) c.box->installEventFilter(resalte);
        c.box->installEventFilter(new ArtsNomTeclas(top, c.siguiente, c.limite, QString::fromUtf8(c.descartados)));
    }
    // Pasted text as well never exceeds what the article's columns hold.
    const std::pair<QComboBox*, int> anchos[] = {{marca, 100}, {familia, 50}, {subfamilia, 50}, {ubicacion, 100},
                                                 {proveedor, 100}};
    for (const auto& [box, ancho] : anchos)
        if (box->lineEdit()) box->lineEdit()->setMaxLength(ancho);
    // Picking a family from its list offers that family's subfamilies;
    // typing one does not.
    QObject::connect(familia, &QComboBox::activated, top, [this] { Rellena_Subfamilias(); });
}
