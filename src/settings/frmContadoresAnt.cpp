/*
 * Loads ten document counters from table Contadores of Ventas.mdb into text boxes and writes the
 * edited values back in one transaction. Build fills boxes_, which ties each counter key to its
 * caption and edit, and both the loading and the saving run over that vector, so they call
 * Widget() before touching it. Both find a counter through FirstOfKeyAnt, so the row that was
 * shown is also the row that gets updated. Enter walks the boxes named in kCadena and accepts when
 * released in the last one.
 */
#include "settings/frmContadoresAnt.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>
#include <limits>

GARVENDO_FORM_IMPL(FrmContadoresAnt, frmContadoresAnt)

namespace {

QString VentasPathAnt() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// The boxes of the Enter chain, in its order; Enter in the last one accepts.
const char* const kCadena[] = {"txtNumPres", "txtNumRep",     "txtNumAlb",  "txtNumTicket", "txtNumFact",
                               "txtNumCompras", "txtNumRecs", "txtNumPeds", "txtNumMovs"};

// The first row of a key, in stored order, compared exactly (case counting).
// Returns the row's Contador (Null when it has none); invalid when there is
// no row. `failed` is set when the table cannot be read.
QVariant FirstOfKeyAnt(db::Database& base, const QString& key, bool& failed, qint64* rowid = nullptr) {
    // Ordering by rowid fixes which row wins when a key is stored twice. The rowid is read under
    // the name Fila so that the caller can update exactly that row.
    db::Recordset rs = base.OpenRecordset(
        QStringLiteral("SELECT Nombre_Form, Contador, rowid AS Fila FROM Contadores WHERE Nombre_Form = ? ORDER BY rowid"),
        {key});
    if (!rs.IsOpen()) {
        // The flag is only ever set here, so the caller must give it a starting value.
        failed = true;
        return QVariant();
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.Field(QStringLiteral("Nombre_Form")).toString() != key) continue;
        if (rowid) *rowid = rs.Field(QStringLiteral("Fila")).toLongLong();
        const QVariant v = rs.Field(QStringLiteral("Contador"));
        // An empty string stands in for the Null because callers take an invalid result to mean
        // that there is no row. Without it, saving would treat the existing row as missing.
        return v.isValid() ? v : QVariant(QString());   // a row with a Null counter
    }
    return QVariant();
}

}  // namespace

FrmContadoresAnt::FrmContadoresAnt() : ui::Form(QStringLiteral("frmContadoresAnt"), true) {}

void FrmContadoresAnt::Build(QWidget* top) {
    SetCaption(QStringLiteral("Contadores"));
    auto* main = new QVBoxLayout(top);
    auto* grid = new QGridLayout();
    // Rebuilding the window must not leave entries that point at the edits of an earlier build.
    boxes_.clear();
    // Each row gives the label with its shortcut, the object name, the counter key and the caption
    // for messages. This is the order on screen; the Enter order is in kCadena and the write order
    // in Graba_Contadores.
    static const char* const rows[][4] = {
        {"&Presupuestos:", "txtNumPres", "Pres", "Presupuestos"},
        {"&Reparaciones:", "txtNumRep", "Reps", "Reparaciones"},
        {"&Albaranes:", "txtNumAlb", "Alb", "Albaranes"},
        {"&Facturas:", "txtNumFact", "Fact", "Facturas"},
        {"&Tickets:", "txtNumTicket", "Ticket", "Tickets"},
        {"&Recibos:", "txtNumRecs", "Recibos", "Recibos"},
        {"P&edidos:", "txtNumPeds", "Peds", "Pedidos"},
        {"Alb. C&ompras:", "txtNumACompra", "ACompra", "Albaranes de compra"},
        {"Fact. &Compras:", "txtNumCompras", "Compras", "Facturas de compra"},
        {"&Movimientos:", "txtNumMovs", "Movs", "Movimientos"},
    };
    int r = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(QString::fromUtf8(row[0]), top);
        auto* edit = new QLineEdit(top);
        edit->setObjectName(QString::fromLatin1(row[1]));
        label->setBuddy(edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        ++r;
        boxes_.append({QString::fromLatin1(row[2]), QString::fromUtf8(row[3]), edit});
    }
    main->addLayout(grid);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), top);
    ok->setObjectName(QStringLiteral("CmdOk"));
    ok->setToolTip(QStringLiteral("Grabar los contadores"));
    auto* close = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    close->setObjectName(QStringLiteral("Command7"));
    close->setToolTip(QStringLiteral("Salir sin grabar"));
    for (QPushButton* b : {ok, close}) {
        b->setAutoDefault(false);   // Enter is the window's own key
        b->setDefault(false);
    }
    buttons->addWidget(ok);
    buttons->addWidget(close);
    main->addLayout(buttons);

    auto* colours = Basico::Filtro_Resalte(top);
    // The result of findChild is used unchecked, so each name in kCadena must also be an object
    // name in the table above.
    for (const char* name : kCadena) top->findChild<QLineEdit*>(QString::fromLatin1(name))->installEventFilter(colours);

    QObject::connect(ok, &QPushButton::clicked, top, [this] { Graba_Contadores(); });
    QObject::connect(close, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(4200, 5400);
}

void FrmContadoresAnt::Load() {
    Basico::Centra_Formulario(*this);
    Muestra_Contadores();
    // The first entry is txtNumPres, which is also where the Enter chain starts.
    boxes_.first().edit->setFocus();
}

// The pointer leads into the storage of boxes_, so it holds only while the vector is unchanged. An
// unknown key gives nullptr.
FrmContadoresAnt::Box* FrmContadoresAnt::BoxOf(const QString& key) {
    for (Box& b : boxes_)
        if (b.key == key) return &b;
    return nullptr;
}

void FrmContadoresAnt::Muestra_Contadores() {
    Widget();
    db::Err::Clear();
    db::Database base = db::Database::Open(VentasPathAnt());
    // Reading runs inside a transaction because a missing Ticket row may be inserted on the way.
    bool ok = base.IsOpen() && base.BeginTrans();
    for (Box& b : boxes_) {
        // Once opening or inserting has failed, the remaining boxes are left empty instead of
        // showing 0. Graba_Contadores refuses an empty box, so a counter that could not be read is
        // not overwritten with a made-up 0.
        bool failed = !ok;
        const QVariant v = ok ? FirstOfKeyAnt(base, b.key, failed) : QVariant();
        if (failed) {
            b.edit->clear();
            continue;
        }
        if (!v.isValid()) {
            // Only a missing ticket counter is added.
            if (b.key == QLatin1String("Ticket"))
                ok = base.Execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador) VALUES ('Ticket', 0)"));
            b.edit->setText(QStringLiteral("0"));
            continue;
        }
        bool number = false;
        const double d = v.toDouble(&number);
        // Text or an empty value shows as 0, and a fraction is rounded, halves away from zero: a
        // stored 12.5 shows as 13. The finite check comes first because llround has no defined
        // result for infinity or NaN.
        b.edit->setText(number && std::isfinite(d) ? QString::number(qint64(std::llround(d))) : QStringLiteral("0"));
    }
    if (ok) ok = base.CommitTrans();
    // ok can also be false because the database never opened, in which case there is no
    // transaction to undo.
    if (!ok && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
}

bool FrmContadoresAnt::Graba_Contadores() {
    Widget();
    // Every box must hold a whole number, digits only, as in the counters window.
    QVector<qint64> values(boxes_.size(), 0);
    // All the boxes are checked before the database is opened, so a refused one leaves every
    // counter as it was. The values keep the positions of boxes_.
    for (int i = 0; i < boxes_.size(); ++i) {
        const QString t = boxes_[i].edit->text().trimmed();
        bool digits = !t.isEmpty();
        // toLongLong alone would also take a sign, such as "-5" or "+5". This test leaves only the
        // digits 0 to 9, and an empty box has already failed.
        for (const QChar c : t) digits = digits && c >= u'0' && c <= u'9';
        bool ok = false;
        // Ten characters are enough for the largest value, 2147483647. "9999999999" still parses
        // as a qint64 and is then refused by the range test, while eleven characters are refused
        // even with leading zeros.
        const qint64 v = digits && t.size() <= 10 ? t.toLongLong(&ok) : 0;
        if (ok && v <= std::numeric_limits<qint32>::max()) {
            values[i] = v;
            continue;
        }
        ui::MsgBox(QStringLiteral("El contador de %1 debe ser un número entero de 0 a %2, escrito sólo con cifras.")
                       .arg(boxes_[i].caption)
                       .arg(std::numeric_limits<qint32>::max()),
                   ui::vbExclamation, QStringLiteral("Atención"));
        boxes_[i].edit->setFocus();
        boxes_[i].edit->selectAll();
        return false;
    }

    static const char* const order[] = {"Fact", "Ticket", "Alb", "Reps", "Pres",
                                        "ACompra", "Compras", "Recibos", "Movs", "Peds"};
    db::Err::Clear();
    db::Database base = db::Database::Open(VentasPathAnt());
    bool ok = base.IsOpen() && base.BeginTrans();
    for (const char* k : order) {
        if (!ok) break;
        const QString key = QString::fromLatin1(k);
        // Subtracting the start of the vector turns the pointer into an index: "Fact" is the
        // fourth row in Build, so it reads values[3]. Each key in order must therefore exist in
        // boxes_, since a nullptr is not checked for.
        const qint64 value = values[int(BoxOf(key) - boxes_.data())];
        bool failed = false;
        qint64 rowid = -1;
        const QVariant found = FirstOfKeyAnt(base, key, failed, &rowid);
        if (failed) {
            ok = false;
        } else if (found.isValid()) {
            // Updating by rowid changes only the first row of the key; further rows with the same
            // key keep their numbers.
            ok = base.Execute(QStringLiteral("UPDATE Contadores SET Contador = ? WHERE rowid = ?"), {value, rowid});
        } else if (key == QLatin1String("ACompra") || key == QLatin1String("Compras") || key == QLatin1String("Peds")) {
            // Where counters are kept per series the row belongs to the default one.
            ok = base.FieldExists(QStringLiteral("Contadores"), QStringLiteral("Serie"))
                     ? base.Execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador, Serie) "
                                                   "VALUES (?, ?, '')"),
                                    {key, value})
                     : base.Execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador) VALUES (?, ?)"),
                                    {key, value});
        }
    }
    if (ok) ok = base.CommitTrans();
    // This also covers a commit that failed with the transaction still open.
    if (!ok && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se han podido grabar los contadores; quedan como estaban."), ui::vbCritical,
                   QStringLiteral("Atención"));
        return false;
    }
    // The window closes only after a successful commit; on failure it stays open with the typed
    // values.
    Close();
    return true;
}

// Moves the focus to the box after `from` in kCadena. The last box has no successor, and a null
// widget or one outside the chain leaves the focus where it is.
void FrmContadoresAnt::SiguienteCaja(QWidget* from) {
    const int n = int(std::size(kCadena));
    for (int i = 0; i + 1 < n; ++i) {
        if (from && from->objectName() == QLatin1String(kCadena[i])) {
            Widget()->findChild<QLineEdit*>(QString::fromLatin1(kCadena[i + 1]))->setFocus();
            return;
        }
    }
}

bool FrmContadoresAnt::KeyPress(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* focus = Widget()->focusWidget();
        // Enter in the last box of the chain accepts when released; in the
        // others it moves on to the next box.
        if (focus && focus->objectName() == QLatin1String("txtNumMovs")) {
            ArmKey(key);
        } else {
            // Disarming matters when Enter moves from txtNumPeds to txtNumMovs: the release
            // arrives with the focus already in the last box and must not count as accepting
            // there.
            ArmKey(0);
            SiguienteCaja(focus);
        }
        return true;
    }
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmContadoresAnt::KeyUp(int key, Qt::KeyboardModifiers) {
    // F6 is stopped here because AcceptCancelOnRelease would otherwise get to handle it.
    if (key == Qt::Key_F6) return false;   // this window has no F6
    return AcceptCancelOnRelease(key, [this] { Graba_Contadores(); }, true);
}
