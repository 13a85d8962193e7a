/*
 * Reads, advances and edits the last-used numbers held in the Contadores table of Ventas.mdb. The
 * service methods serve one counter at a time through InVentas or numeracion and report a failure
 * to the user themselves. The window works on boxes_, filled by Build: Muestra_Contadores loads
 * the chosen series into the boxes and records in each what it read, and Graba_Contadores later
 * compares with that record to find the boxes to write and to notice rows changed meanwhile. A
 * save must therefore follow a load, and both treat their rows as one transaction.
 */
#include "settings/frmContadores.h"
#include "settings/frmSeries.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/Numeracion.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

GARVENDO_FORM_IMPL(FrmContadores, frmContadores)

namespace {

QString VentasPath() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// "" is the default series: stored as an empty text, never as Null.
QVariant NameValue(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

// These statements only narrow the rows down; FindCounter makes the final, exact comparison in
// code.
const QString kSelectByKey = QStringLiteral("SELECT * FROM Contadores WHERE Nombre_Form = ?");
const QString kSelectByKeySeries = QStringLiteral("SELECT * FROM Contadores WHERE Nombre_Form = ? AND Serie = ?");

// Opens the rows of a counter key (and series, unless `serie` is null) and
// leaves the recordset on the first row, in stored order, whose key (and
// series) equal the given ones exactly, case counting. Returns false when
// there is none or the table cannot be read (then `rs` is not open).
bool FindCounter(db::Database& base, db::Recordset& rs, const QString& key, const QString* serie) {
    // A null `serie` leaves the series out of the query, so a key kept without series matches its
    // first row whatever series that row carries.
    rs = serie ? base.OpenRecordset(kSelectByKeySeries, {key, NameValue(*serie)})
               : base.OpenRecordset(kSelectByKey, {key});
    if (!rs.IsOpen()) return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Compared again because the SQL engine may ignore case: a row named "fact" must not serve
        // for "Fact".
        if (rs.Field(QStringLiteral("Nombre_Form")).toString() != key) continue;
        if (serie && rs.Field(QStringLiteral("Serie")).toString() != *serie) continue;
        return true;
    }
    // Here `rs` is still open, at its end. Callers rely on that: false with rs.IsOpen() means the
    // row is missing, false without it means the table could not be read.
    return false;
}

bool AddCounter(db::Database& base, const QString& key, const QVariant& serie, qint64 value) {
    return base.Execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES (?, ?, ?)"),
                        {key, serie, value});
}

// A stored counter as a whole number; false for Null, text that is no
// number, or a value outside `max`.
bool CounterValue(const QVariant& v, qint64& out, qint64 max) {
    // Null is refused before the conversion, so that an unset counter is never taken for a stored
    // 0.
    if (v.isNull()) return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The range is checked before rounding, because llround has no defined result for a value too
    // large for 64 bits. Negative values down to -max pass. Halves round away from zero, so 12.5
    // gives 13.
    if (!ok || !std::isfinite(d) || std::fabs(d) > double(max)) return false;
    out = static_cast<qint64>(std::llround(d));
    return true;
}

// Keys the counters window finds by key alone; the others by key and series.
bool WindowKeyAlone(const QString& key) {
    static const QStringList alone = {QStringLiteral("Recibos"), QStringLiteral("Vales"), QStringLiteral("Movs"),
                                      QStringLiteral("Arts"), QStringLiteral("Clientes"),
                                      QStringLiteral("Proveedores")};
    return alone.contains(key);
}

// Largest value a counter box takes: the document counters are read as
// 32-bit numbers; the article counter may hold a long numeric code.
qint64 BoxMax(const QString& key) {
    return key == QLatin1String("Arts") ? qint64(999999999999999) : qint64(std::numeric_limits<qint32>::max());
}

}  // namespace

FrmContadores::FrmContadores() : ui::Form(QStringLiteral("frmContadores"), true) {}

// ------------------------------------------------------------------ services

namespace {

// Names a counter for the messages: "Fact" of series "B" -> "Fact (serie B)".
QString CounterName(const QString& key, const QString& serie, bool alone) {
    // The || binds before the ?:, so the plain key is returned both for a key without series and
    // for the default series "".
    return alone || serie.isEmpty() ? key : QStringLiteral("%1 (serie %2)").arg(key, serie);
}

// Opens Ventas.mdb and runs `work` in one write transaction (which waits for
// another workstation's lock as every write does). False, with the error
// recorded, when anything failed; nothing is stored then.
bool InVentas(const std::function<bool(db::Database&)>& work) {
    // Cleared first, so that the description a caller puts in its message belongs to this run.
    db::Err::Clear();
    db::Database base = db::Database::Open(VentasPath());
    // `work` runs only once the file is open and the transaction has begun; its result then
    // decides between commit and rollback.
    bool ok = base.IsOpen() && base.BeginTrans();
    if (ok) ok = work(base);
    if (ok) ok = base.CommitTrans();
    if (!ok && base.InTransaction()) {
        // The error is copied before the Rollback and raised again after it, so that the caller
        // reports the original failure and not the outcome of the Rollback. A failed commit takes
        // this path too if the transaction is still open.
        const int number = db::Err::Number();
        const QString description = db::Err::Description();
        base.Rollback();
        db::Err::Raise(number, description);
    }
    base.Close();
    return ok;
}

}  // namespace

// Returns the last number used, or -1 after telling the user that the counter could not be read.
// `ok` may be null; when given, it tells whether the read succeeded.
int FrmContadores::Devuelve_Ultimo(const QString& Nombre_Form, const QString& Serie, bool* ok) {
    const bool alone = Nombre_Form == QLatin1String("Recibos") || Nombre_Form == QLatin1String("Vales");
    qint64 value = 0;
    // Reading and adding the missing row go together, so that two
    // workstations never both add it.
    const bool read = InVentas([&](db::Database& base) {
        return numeracion::Lee_Contador(base, Nombre_Form, Serie, alone, value);
    });
    if (ok) *ok = read;
    if (!read) {
        // Never 0 as for a new series: the caller would propose number 1.
        ui::MsgBox(QStringLiteral("No se ha podido leer el contador de %1: %2\nNo se continúa, para no repetir "
                                  "un número ya usado. Inténtelo de nuevo.")
                       .arg(CounterName(Nombre_Form, Serie, alone), db::Err::Description()),
                   ui::vbExclamation, QStringLiteral("Atención"));
        db::Err::Clear();
        return -1;
    }
    db::Err::Clear();
    // Tested before the cast to int, so that a large stored number is never cut down to an
    // unrelated one.
    if (value < 0 || value > std::numeric_limits<qint32>::max()) return 0;
    return static_cast<int>(value);
}

// Stores `Valor` as the last number used. A failure is shown here, so the caller only needs the
// result to decide whether to go on.
bool FrmContadores::Actualiza_Contador(qint64 Valor, const QString& Nombre_Form, const QString& Serie) {
    const bool alone = Nombre_Form == QLatin1String("Vales") || Nombre_Form == QLatin1String("Recibos") ||
                       Nombre_Form == QLatin1String("Movs");
    const bool stored = InVentas([&](db::Database& base) {
        return numeracion::Graba_Contador(base, Valor, Nombre_Form, Serie, alone);
    });
    // The three texts go into a single arg() call, which replaces the placeholders in one pass, so
    // a percent sign inside the error description is not taken for another placeholder.
    if (!stored)
        ui::MsgBox(QStringLiteral("No se ha podido guardar el contador de %1 (%2): %3")
                       .arg(CounterName(Nombre_Form, Serie, alone), QString::number(Valor), db::Err::Description()),
                   ui::vbExclamation, QStringLiteral("Atención"));
    db::Err::Clear();
    return stored;
}

// Zero or less from numeracion::Toma_Numero means that no number was taken. It is handed on
// unchanged after the message, so callers must test for a positive result before using it.
qint64 FrmContadores::Toma_Numero(const QString& Nombre_Form, const QString& Serie) {
    const qint64 numero = numeracion::Toma_Numero(Nombre_Form, Serie);
    if (numero <= 0)
        ui::MsgBox(QStringLiteral("No se ha podido tomar un número del contador de %1: %2\nNo se ha guardado nada; "
                                  "inténtelo de nuevo.")
                       .arg(CounterName(Nombre_Form, Serie, numeracion::PorClave(Nombre_Form)),
                            db::Err::Description()),
                   ui::vbExclamation, QStringLiteral("Atención"));
    db::Err::Clear();
    return numero;
}

// Gives the client, article and supplier counters that still stand at 0 a starting value: the
// highest numeric code already in their table. A counter already above 0 is left alone.
void FrmContadores::Actualiza_Nuevos() {
    struct Source { const char* key; const char* column; const char* table; };
    static const Source sources[] = {{"Clientes", "Codigo", "Clientes"},
                                     {"Arts", "CBarras", "Arts"},
                                     {"Proveedores", "Codigo", "Proveedores"}};
    db::Err::Clear();
    // This connection serves only the MAX queries and begins no transaction here. Devuelve_Ultimo
    // and Actualiza_Contador open the same file on their own and need its write lock.
    db::Database base = db::Database::Open(VentasPath());
    if (!base.IsOpen()) {
        db::Err::Clear();
        return;
    }
    for (const Source& s : sources) {
        const QString key = QString::fromLatin1(s.key);
        // A failed read returns -1 and is skipped as well, so a counter that could not be read is
        // not overwritten.
        if (Devuelve_Ultimo(key, QStringLiteral("")) != 0) continue;
        db::Err::Clear();
        // Val makes the maximum numeric. Compared as text, "9" would come after "0010"; as numbers
        // the result is 10. Column and table names cannot be query parameters, so they are
        // inserted from the fixed list above.
        const QVariant max = base.Scalar(QStringLiteral("SELECT MAX(Val(%1)) AS Maximo FROM %2")
                                             .arg(QString::fromLatin1(s.column), QString::fromLatin1(s.table)));
        qint64 value = 0;
        // MAX over an empty table is Null, which CounterValue refuses, so the counter is then
        // written as 0. A code beyond the limit ends the same way.
        if (!CounterValue(max, value, BoxMax(QStringLiteral("Arts")))) value = 0;
        Actualiza_Contador(value, key, QStringLiteral(""));
    }
    base.Close();
    db::Err::Clear();
}

// ------------------------------------------------------------------ window

void FrmContadores::Build(QWidget* top) {
    SetCaption(QStringLiteral("Contadores"));
    auto* main = new QVBoxLayout(top);

    auto* serieRow = new QHBoxLayout();
    Label8 = new QLabel(QStringLiteral("&Serie:"), top);
    Label8->setObjectName(QStringLiteral("Label8"));
    cmbSerie = new QComboBox(top);
    cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    cmbSerie->setEditable(false);
    Label8->setBuddy(cmbSerie);
    serieRow->addWidget(Label8);
    serieRow->addWidget(cmbSerie, 1);
    main->addLayout(serieRow);

    auto* hint = new QLabel(
        QStringLiteral("Introduzca el número anterior al que desea que aparezca en el formulario."), top);
    hint->setObjectName(QStringLiteral("Label9"));
    hint->setWordWrap(true);
    main->addWidget(hint);

    // Emptied before the rows are appended, so that no entry keeps a pointer to a box of an
    // earlier build.
    boxes_.clear();
    // Builds one titled group. Each row gives the caption, the object name of the box, the counter
    // key and the name used in messages; the last three go into boxes_ along with the box.
    auto frame = [&](const QString& name, const QString& caption,
                     std::initializer_list<std::array<const char*, 4>> rows) {
        auto* box = new QGroupBox(caption, top);
        box->setObjectName(name);
        auto* grid = new QGridLayout(box);
        int r = 0;
        for (const auto& row : rows) {
            // Captions and message names hold accented letters and are read as UTF-8; object names
            // and keys are plain ASCII.
            auto* label = new QLabel(QString::fromUtf8(row[0]), box);
            auto* edit = new QLineEdit(box);
            edit->setObjectName(QString::fromLatin1(row[1]));
            label->setBuddy(edit);
            grid->addWidget(label, r, 0);
            grid->addWidget(edit, r, 1);
            ++r;
            boxes_.append({QString::fromLatin1(row[2]), edit->objectName(), QString::fromUtf8(row[3]), edit});
        }
        main->addWidget(box);
    };
    frame(QStringLiteral("Frame1"), QStringLiteral("Documentos de venta"),
          {{"&Presupuestos:", "txtNumPres", "Pres", "Presupuestos"},
           {"&Albaranes:", "txtNumAlb", "Alb", "Albaranes de venta"},
           {"&Tickets:", "txtNumTicket", "Ticket", "Tickets"},
           {"&Facturas:", "txtNumFact", "Fact", "Facturas de venta"},
           {"&Recibos:", "txtNumRecs", "Recibos", "Recibos"},
           {"&Reparaciones:", "txtNumRep", "Reps", "Reparaciones"}});
    frame(QStringLiteral("Frame2"), QStringLiteral("Documentos de compra"),
          {{"&Pedidos:", "txtNumPeds", "Peds", "Pedidos"},
           {"&Albaranes:", "txtNumACompra", "ACompra", "Albaranes de compra"},
           {"&Facturas:", "txtNumCompras", "Compras", "Facturas de compra"}});
    frame(QStringLiteral("Frame3"), QStringLiteral("Otros:"),
          {{"&Artículos:", "txtNumArts", "Arts", "Artículos"},
           {"&Clientes:", "txtNumClis", "Clientes", "Clientes"},
           {"&Proveedores:", "txtNumProvs", "Proveedores", "Proveedores"},
           {"&Movimientos:", "txtNumMovs", "Movs", "Movimientos"}});
    // The three groups' boxes in one column: every caption as wide as the widest.
    int rotulo = 0;
    QList<QLabel*> rotulos;
    for (QGroupBox* g : top->findChildren<QGroupBox*>())
        for (QLabel* l : g->findChildren<QLabel*>()) {
            rotulos << l;
            rotulo = std::max(rotulo, l->sizeHint().width());
        }
    for (QLabel* l : rotulos) l->setMinimumWidth(rotulo);

    // The vouchers counter is kept but never shown.
    auto* valesRow = new QHBoxLayout();
    auto* label10 = new QLabel(QStringLiteral("&Vales:"), top);
    label10->setObjectName(QStringLiteral("Label10"));
    auto* vales = new QLineEdit(top);
    vales->setObjectName(QStringLiteral("txtNumVales"));
    label10->setBuddy(vales);
    valesRow->addWidget(label10);
    valesRow->addWidget(vales);
    main->addLayout(valesRow);
    label10->hide();
    vales->hide();
    // The hidden box needs its entry too: the load and the save look up every key of their lists
    // with BoxOf and use the result without testing for null.
    boxes_.append({QStringLiteral("Vales"), vales->objectName(), QStringLiteral("Vales"), vales});

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), top);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setToolTip(QStringLiteral("Grabar los contadores (F6)"));
    auto* close = new QPushButton(QStringLiteral("Salir"), top);
    close->setObjectName(QStringLiteral("Command7"));
    close->setToolTip(QStringLiteral("Salir sin grabar (Esc)"));
    buttons->addWidget(ok);
    buttons->addWidget(close);
    main->addLayout(buttons);

    // These are the same nine boxes that SiguienteCaja steps through, so a box renamed in Build
    // must be renamed in both lists.
    auto* colours = Basico::Filtro_Resalte(top);
    for (const char* name : {"txtNumPres", "txtNumRep", "txtNumAlb", "txtNumTicket", "txtNumFact",
                             "txtNumCompras", "txtNumRecs", "txtNumVales", "txtNumMovs"})
        top->findChild<QLineEdit*>(QString::fromLatin1(name))->installEventFilter(colours);
    // textEdited fires for the user's typing but not for setText, so filling the boxes from the
    // table does not mark the window as modified.
    for (const Box& b : boxes_)
        QObject::connect(b.edit, &QLineEdit::textEdited, top, [this] { modificado_ = true; });

    // While Rellena_Series fills the list, its index changes are ignored; otherwise the counters
    // would be read from the file during the filling.
    QObject::connect(cmbSerie, QOverload<int>::of(&QComboBox::currentIndexChanged), top, [this] {
        if (!rellenando_) Muestra_Contadores();
    });
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Graba_Contadores(); });
    QObject::connect(close, &QPushButton::clicked, top, [this] { Close(); });

    SetSize(5400, 7800);
}

void FrmContadores::Load() {
    modificado_ = false;
    Basico::Centra_Formulario(*this);
    Rellena_Series();
    // The first box has the focus, so F6, Enter and Esc act at once (the
    // series list, hidden with a single series, must not keep it).
    BoxOf(QStringLiteral("Pres"))->edit->setFocus();
}

void FrmContadores::Activate() {
    // Coming back to the window shows the counters as stored now, unless
    // the user has typed something not yet saved.
    if (!modificado_) Muestra_Contadores();
}

// The pointer leads into boxes_ itself, so it holds only until the list grows or is cleared.
// Graba_Contadores turns it into an index by subtracting the start of the list.
FrmContadores::Box* FrmContadores::BoxOf(const QString& key) {
    for (Box& b : boxes_)
        if (b.key == key) return &b;
    return nullptr;
}

void FrmContadores::Rellena_Series() {
    Widget();
    rellenando_ = true;
    const int elegida = Rellena_Combo_Series(cmbSerie);
    cmbSerie->setCurrentIndex(elegida);
    rellenando_ = false;
    const bool varias = cmbSerie->count() > 1;
    cmbSerie->setVisible(varias);
    Label8->setVisible(varias);
    // Called outright because the index change above was ignored, and choosing an index that is
    // already current sends no signal at all.
    Muestra_Contadores();
}

void FrmContadores::Muestra_Contadores() {
    Widget();
    // With nothing selected in the list, the default series "" is used.
    const QString s = cmbSerie->currentIndex() >= 0 ? cmbSerie->currentText() : QStringLiteral("");
    // Every key of boxes_ must appear here: a box left out would keep the text of the series shown
    // before. Missing rows are added in this order.
    static const char* const order[] = {"Fact", "Alb", "Reps", "Pres", "Compras", "Recibos", "Ticket",
                                        "Vales", "Movs", "Peds", "ACompra", "Arts", "Clientes", "Proveedores"};
    db::Err::Clear();
    // Forgetting the earlier reading first means that a box whose read fails below keeps leidoOk
    // false, and Graba_Contadores then refuses to write it.
    for (Box& b : boxes_) {
        b.leido = QVariant();
        b.leidoOk = false;
    }
    db::Database base = db::Database::Open(VentasPath());
    if (!base.IsOpen()) {
        for (Box& b : boxes_) {
            b.edit->clear();
            // The emptied text also counts as the text shown, so a later save does not take the
            // blank boxes for changes.
            b.mostrado = b.edit->text();
        }
        db::Err::Clear();
        modificado_ = false;
        return;
    }
    // Without a transaction the counters are still read and shown; only the adding of missing rows
    // is given up, since it depends on `ok`.
    bool ok = base.BeginTrans();
    for (const char* k : order) {
        const QString key = QString::fromLatin1(k);
        Box* box = BoxOf(key);
        db::Recordset rs;
        const bool found = FindCounter(base, rs, key, WindowKeyAlone(key) ? nullptr : &s);
        // An unreadable counter shows as blank, not as 0. It also clears `ok`, so no further row
        // is added and those added before it in this pass are rolled back.
        if (!rs.IsOpen()) {
            box->edit->clear();
            box->mostrado = box->edit->text();
            ok = false;
            continue;
        }
        box->leidoOk = true;
        if (found) {
            const QVariant v = rs.Field(QStringLiteral("Contador"));
            // The raw value is kept, not the number shown: a stored text such as "abc" appears as
            // 0, but the save must compare with "abc" to see whether the row has changed.
            box->leido = v;
            qint64 n = 0;
            if (key == QLatin1String("Arts")) {
                if (!v.isNull()) box->edit->setText(QString::number(CounterValue(v, n, BoxMax(key)) ? n : 0));
            } else {
                // The limit is wider than BoxMax so that a stored 3000000000 still appears as it
                // is. Half the 64-bit maximum is used because the full maximum, turned into a
                // double, rounds up to a value that no longer fits in a qint64.
                box->edit->setText(CounterValue(v, n, std::numeric_limits<qint64>::max() / 2)
                                       ? QString::number(n)
                                       : QStringLiteral("0"));
            }
        } else {
            rs.Close();
            // The row is added with the series shown, also for the keys
            // found by key alone.
            if (ok) ok = AddCounter(base, key, NameValue(s), 0);
            box->edit->setText(QStringLiteral("0"));
            // Stands for the row just added, which reads back as 0 and so passes the comparison
            // when saving.
            box->leido = qint64(0);
        }
        // Taken from the box and not from the number, so that the test for changes compares
        // exactly what the box holds.
        box->mostrado = box->edit->text();
        rs.Close();
    }
    if (ok) ok = base.CommitTrans();
    if (!ok && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    modificado_ = false;
}

// Checks every changed box before opening the file, then writes them all in one transaction.
// Returns true after closing the window; on false nothing has been stored and the window stays
// open.
bool FrmContadores::Graba_Contadores() {
    Widget();
    const QString s = cmbSerie->currentIndex() >= 0 ? cmbSerie->currentText() : QStringLiteral("");

    // Only the boxes the user changed are written; each must hold a whole
    // number, digits only.
    QVector<qint64> values(boxes_.size(), 0);
    // `values` and `use` run parallel to boxes_: the same index means the same counter.
    QVector<bool> use(boxes_.size(), false);
    for (int i = 0; i < boxes_.size(); ++i) {
        Box& b = boxes_[i];
        // The text decides, not the act of typing: a number changed and then typed back as it was
        // is not written.
        if (b.edit->text() == b.mostrado) continue;
        const QString t = b.edit->text().trimmed();
        bool digits = !t.isEmpty();
        // Only the ASCII digits pass. QChar::isDigit would also admit digits of other scripts, and
        // toLongLong alone would accept a sign. "-5" and "1.000" are refused.
        for (const QChar c : t) digits = digits && c >= u'0' && c <= u'9';
        bool ok = false;
        // Eighteen digits fit in a qint64 whatever they are, so the conversion cannot overflow.
        // When the text is not accepted, `ok` stays false and the 0 is not used.
        const qint64 v = digits && t.size() <= 18 ? t.toLongLong(&ok) : 0;
        if (ok && v <= BoxMax(b.key)) {
            values[i] = v;
            use[i] = true;
            continue;
        }
        if (b.edit->isHidden()) continue;   // the hidden vouchers box is never refused
        ui::MsgBox(QStringLiteral("El contador de %1 debe ser un número entero de 0 a %2, escrito sólo con cifras.")
                       .arg(b.caption)
                       .arg(BoxMax(b.key)),
                   ui::vbExclamation, QStringLiteral("Atención"));
        b.edit->setFocus();
        b.edit->selectAll();
        return false;
    }

    // A stored value compared with the one read when the window was filled.
    auto igual = [](const QVariant& a, const QVariant& b) {
        // Null equals only Null, never an empty text or 0. Other values are compared as text, so
        // 12 matches 12 even if the two reads return different numeric types.
        return a.isNull() == b.isNull() && (a.isNull() || a.toString() == b.toString());
    };
    static const char* const order[] = {"Fact", "Ticket", "Alb", "Reps", "Pres", "Compras", "Recibos",
                                        "Vales", "Movs", "Peds", "ACompra", "Arts", "Clientes", "Proveedores"};
    db::Err::Clear();
    db::Database base = db::Database::Open(VentasPath());
    bool ok = base.IsOpen() && base.BeginTrans();
    bool cambiado = false;   // moved by another workstation since shown
    for (const char* k : order) {
        if (!ok) break;
        const QString key = QString::fromLatin1(k);
        const int i = static_cast<int>(BoxOf(key) - boxes_.data());
        if (!use[i]) continue;
        db::Recordset rs;
        // Only rows that exist are written; none is added here. Each is
        // written only while it still holds the value that was shown.
        if (FindCounter(base, rs, key, WindowKeyAlone(key) ? nullptr : &s)) {
            const QVariant actual = rs.Field(QStringLiteral("Contador"));
            // A failed read of the field is handled first, so that it is not reported as a change
            // made by another workstation.
            if (db::Err::Failed()) {
                ok = false;
            } else if (!boxes_[i].leidoOk || !igual(actual, boxes_[i].leido)) {
                cambiado = true;
                ok = false;
            } else {
                rs.Edit();
                rs.SetField(QStringLiteral("Contador"), values[i]);
                ok = rs.Update();
            }
        } else {
            // A missing row is passed over without stopping the save; a table that could not be
            // read stops it.
            ok = rs.IsOpen();
        }
        rs.Close();
    }
    if (ok) ok = base.CommitTrans();
    // Undoes the boxes already written too: if "Fact" was updated and "Ticket" then turns out to
    // have changed, "Fact" returns to its old value.
    if (!ok && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    // Tested before the general failure, because a changed counter also leaves `ok` false and
    // needs its own message. The reload replaces everything the user typed with the stored values.
    if (cambiado) {
        ui::MsgBox(QStringLiteral("Otro puesto ha cambiado los contadores mientras estaban en pantalla; no se ha "
                                  "grabado nada. Se muestran de nuevo como están ahora."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        Muestra_Contadores();
        return false;
    }
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se han podido grabar los contadores; quedan como estaban."), ui::vbCritical,
                   QStringLiteral("Atención"));
        // modificado_ stays true here, so Activate does not reload the boxes and the typed numbers
        // remain for another try.
        return false;
    }
    modificado_ = false;
    Close();
    return true;
}

// Moves the focus to the next box of the chain that is not hidden: from txtNumRecs it passes over
// the hidden txtNumVales to txtNumMovs. From the last box, a widget outside the chain or null, the
// focus stays where it is.
void FrmContadores::SiguienteCaja(QWidget* from) {
    static const char* const chain[] = {"txtNumPres", "txtNumRep", "txtNumAlb", "txtNumTicket", "txtNumFact",
                                        "txtNumCompras", "txtNumRecs", "txtNumVales", "txtNumMovs"};
    const int n = int(std::size(chain));
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (from && from->objectName() == QLatin1String(chain[i])) at = i;
    if (at < 0) return;
    for (int j = at + 1; j < n; ++j) {
        auto* next = Widget()->findChild<QLineEdit*>(QString::fromLatin1(chain[j]));
        // isHidden is true only for a box hidden explicitly, whereas isVisible would also be false
        // whenever the window itself is not showing.
        if (next && !next->isHidden()) {
            next->setFocus();
            return;
        }
    }
}

bool FrmContadores::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // While a popup such as the open series list is showing, Enter is left to it, so that it can
    // pick the highlighted entry.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !QApplication::activePopupWidget()) {
        // Enter typed in a box of the chain moves on to the next box.
        SiguienteCaja(QApplication::focusWidget());
        return true;
    }
    // F6 and Esc are only claimed on the press; what they do is left to KeyUp, when the key is
    // released.
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmContadores::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba_Contadores(); }, true);
}
