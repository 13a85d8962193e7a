// Editing a document on screen: the actions on a clicked line of the grid,
// the party boxes (code and name lookups, the client and supplier locators),
// the Enter chain of the header boxes and the header and totals buttons.

#include "documents/frmUniversal.h"

#include "catalogue/frmEtiquetas.h"
#include "flows/frmPasar.h"
#include "documents/frmGestLinea.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/frmCalendar.h"
#include "common/frmYesNoMem.h"
#include "documents/frmUniversal_Geometria.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "settings/frmConfGral.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

QString EdicionVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// Focus colours, a typed "," as "." and an action on leaving the box.
class EdicionFiltro : public QObject {
public:
    EdicionFiltro(QObject* parent, bool coma, std::function<void()> alEntrar, std::function<void()> alSalir)
        : QObject(parent), coma_(coma), alEntrar_(std::move(alEntrar)), alSalir_(std::move(alSalir)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (coma_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QLatin1String(",")) {
            if (auto* box = qobject_cast<QLineEdit*>(o)) {
                Basico::Escribe_Coma_Decimal(box);
                return true;
            }
        }
        if (e->type() == QEvent::FocusIn && alEntrar_) alEntrar_();
        if (e->type() == QEvent::FocusOut && alSalir_ &&
            static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
            alSalir_();
        return QObject::eventFilter(o, e);
    }
private:
    bool coma_;
    std::function<void()> alEntrar_, alSalir_;
};

// The party name box: the lookup runs when the clerk leaves the box for
// another of the window. Another window taking the focus (a question, the
// window manager, the list of the box itself) is no leaving: the box still
// has it when that window goes.
class ClienteSalida : public QObject {
public:
    ClienteSalida(QObject* parent, std::function<void()> alEntrar, std::function<void()> alSalir)
        : QObject(parent), alEntrar_(std::move(alEntrar)), alSalir_(std::move(alSalir)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) alEntrar_();
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason) alSalir_();
        }
        return QObject::eventFilter(o, e);
    }
private:
    std::function<void()> alEntrar_, alSalir_;
};

// Sets a flag on a mouse press in the grid, before the grid moves its cursor,
// and clears it on the release: a press that changed no selection (a second
// click on the selected cell) leaves nothing armed for a later key.
class EdicionPulsacion : public QObject {
public:
    EdicionPulsacion(QObject* parent, bool& flag) : QObject(parent), flag_(flag) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) flag_ = true;
        if (e->type() == QEvent::MouseButtonRelease) flag_ = false;
        return QObject::eventFilter(o, e);
    }
private:
    bool& flag_;
};

// "4 4 2 10": bank, branch, check digits and account separated by blanks.
QString EdicionCuenta(const QString& ccc) {
    return ccc.mid(0, 4) + QLatin1Char(' ') + ccc.mid(4, 4) + QLatin1Char(' ') + ccc.mid(8, 2) + QLatin1Char(' ') +
           ccc.mid(10, 10);
}

QString EdicionTexto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

void EdicionBoton(QWidget* w, std::function<void()> accion, QObject* ctx) {
    if (auto* b = qobject_cast<QPushButton*>(w)) QObject::connect(b, &QPushButton::clicked, ctx, std::move(accion));
}

}  // namespace

// Until the line-action window exists the chooser is closed without a choice.
std::function<int(bool, bool)> FrmUniversal::Elige_Accion_Linea;

void FrmUniversal::Conecta_Edicion(QWidget* top) {
    // The line grid: a mouse press arms the question of the next selection change.
    Grid_->viewport()->installEventFilter(new EdicionPulsacion(Grid_, boClick_Grid));
    QObject::connect(Grid_, &ui::Grid::SelChange, top, [this] { Grid_SelChange(); });

    // The party boxes.
    txtCodCli->installEventFilter(new EdicionFiltro(
        txtCodCli, false, [this] { Basico::Resalta_Control(txtCodCli); },
        [this] {
            if (cerrando_ || !IsLoaded()) return;
            Nombre_Cliente_Codigo();
            Basico::Quita_Resalte(txtCodCli);
        }));
    QObject::connect(txtCodCli, &QLineEdit::returnPressed, top, [this] { cmbClientes_->setFocus(); });
    cmbClientes_->installEventFilter(new ClienteSalida(cmbClientes_, [this] { Basico::Resalta_Control(cmbClientes_); },
                                                       [this] { Sale_Cliente(); }));
    if (QLineEdit* e = cmbClientes_->lineEdit())
        QObject::connect(e, &QLineEdit::returnPressed, top, [this] { cmbCodigo_->setFocus(); });

    // The Enter chain of the header and the totals panel.
    QObject::connect(txtFecha, &QLineEdit::returnPressed, top, [this] { Foco_Cliente(); });
    QObject::connect(txtObservaciones, &QLineEdit::returnPressed, top, [this] { txtFPago->setFocus(); });
    if (QLineEdit* e = txtFPago->lineEdit())
        QObject::connect(e, &QLineEdit::returnPressed, top, [this] { Finalizar(); });
    for (QWidget* box : {static_cast<QWidget*>(txtFecha.data()), static_cast<QWidget*>(txtObservaciones.data()),
                         static_cast<QWidget*>(txtFPago.data())})
        box->installEventFilter(new EdicionFiltro(
            box, false, [box] { Basico::Resalta_Control(box); }, [box] { Basico::Quita_Resalte(box); }));
    // The franchise takes a decimal comma like the rates.
    txtFranquicia->installEventFilter(new EdicionFiltro(txtFranquicia, true, nullptr, nullptr));

    // Buttons.
    EdicionBoton(Picture4, [this] { Cambia_Numero(-1); }, top);
    EdicionBoton(Picture5, [this] { Cambia_Numero(1); }, top);
    EdicionBoton(Picture6, [this] { txtFecha->setText(frmCalendar().Devuelve_Fecha(txtFecha->text())); }, top);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    Command4->setToolTip(QStringLiteral("Localizar Clientes"));
    QObject::connect(Command4, &QPushButton::clicked, top, [this] {
        if (EsCompra(Nombre_Form))
            frmLocProveedores().Entrar(QStringLiteral("Proveedor"), 1);
        else
            frmLocClientes().Entrar(QStringLiteral("Nombre"), 1);
    });
    // Each box takes no more than its column holds.
    const std::pair<QWidget*, int> anchos[] = {
        {txtCodCli, 50}, {cmbClientes_, 100}, {txtCProv, 50}, {cmbCodigo_, 50}, {txtSerie, 50},
        {txtUds, 15},    {txtPrecio, 15},     {txtDto, 10},   {txtTotal_Linea, 15}};
    for (const auto& [box, ancho] : anchos) Basico::Limita_Longitud(box, ancho);

    QObject::connect(Command12.data(), &QPushButton::clicked, top, [this] {
        if (Grid_) frmEtiquetas().Entrar_Compras(*Grid_);
    });
    // Passing the document on to another kind or into a receipt.
    QObject::connect(command2, &QPushButton::clicked, top, [] { frmPasar().ShowModal(); });

    // A client chosen in the locator for this window.
    frmLocClientes().Registra_Mision(1, [this](const FrmLocClientes::Elegido& c) {
        if (!IsLoaded()) return;
        frmu::PonTexto(txtCodCli, c.codigo);
        frmu::PonTexto(cmbClientes_, c.nombre);
        if (c.enFichero) {
            Nombre = c.nombre;
            Calle = c.calle;
            DNI = c.dni;
            Poblacion = c.poblacion;
            Provincia = c.provincia;
            CPostal = c.cpostal;
            Tfno = c.tfno;
            EMail = c.email;
            FacturarA = c.facturarA;
        }
        if (QWidget* w = Widget()) w->activateWindow();
        cmbCodigo_->setFocus();
    });
}

// ------------------------------------------------------------------ line actions

void FrmUniversal::Grid_SelChange() {
    if (boAccion_Linea || !Grid_) return;
    ui::Grid& g = *Grid_;
    const int r = g.Row();
    if (r >= 0 && r < g.Rows() - 1 && boClick_Grid) {
        boAccion_Linea = true;
        const int codigo = Elige_Accion_Linea ? Elige_Accion_Linea(r == 0, r == g.Rows() - 2) : frmGestLinea().Devuelve_Accion(g);
        Accion_Linea(codigo, r);
        boAccion_Linea = false;
    }
    if (cmbCodigo_) cmbCodigo_->setFocus();
    boClick_Grid = false;
}

void FrmUniversal::Cursor_Fin_Grid() {
    ui::Grid& g = *Grid_;
    iFila_Editada = -1;
    g.SetRow(g.Rows() - 1);
    if (g.Rows() > 4) g.SetTopRow(g.Rows() - 4);
    g.SetCol(8);
    g.SetColSel(1);
}

void FrmUniversal::Accion_Linea(int codigo, int r) {
    Widget();
    ui::Grid& g = *Grid_;
    const bool guarda = boAccion_Linea;
    boAccion_Linea = true;
    const int ultima = g.Rows() - 2;   // the last line; the row after it is blank
    auto copia = [&g](int destino, int origen) {
        for (int c = 1; c <= 8; ++c) g.SetTextMatrix(destino, c, g.TextMatrix(origen, c));
    };
    auto renumera = [&g](int desde) {
        for (int i = desde; i <= g.Rows() - 2; ++i) g.SetTextMatrix(i, 0, QString::number(i + 1));
    };
    if (codigo < 1 || codigo > 7 || r < 0 || r > ultima) {
        g.SetRow(g.Rows() - 1);
        g.SetCol(8);
        g.SetColSel(1);
        boAccion_Linea = guarda;
        return;
    }
    iFila_Editada = r;
    switch (codigo) {
    case 1: {   // delete
        for (int i = r; i < g.Rows() - 1; ++i) copia(i, i + 1);
        g.SetRows(g.Rows() - 1);
        g.SetTextMatrix(g.Rows() - 1, 0, QString());
        g.SetRow(std::min(r, g.Rows() - 1));
        g.SetCol(0);
        Actualiza_Final();
        iFila_Editada = -1;
        if (g.Rows() > 4) g.SetTopRow(g.Rows() - 4);
        g.SetColSel(1);
        break;
    }
    case 2: {   // take it back into the entry row
        boRecalcula = false;
        frmu::PonTexto(cmbCodigo_, g.TextMatrix(r, 1));
        frmu::PonTexto(cmbConcepto, g.TextMatrix(r, 2));
        frmu::PonTexto(txtUds, g.TextMatrix(r, 3));
        frmu::PonTexto(txtPrecio, g.TextMatrix(r, 4));
        frmu::PonTexto(txtDto, g.TextMatrix(r, 5));
        frmu::PonTexto(txtTotal_Linea, g.TextMatrix(r, 6));
        frmu::PonTexto(txtSerie, g.TextMatrix(r, 7));
        frmu::PonTexto(cmbTasa, g.TextMatrix(r, 8));
        boRecalcula = true;
        g.SetRow(r);
        break;
    }
    case 3:
    case 4: {   // up, down
        const int otra = codigo == 3 ? r - 1 : r + 1;
        if (otra >= 0 && otra <= ultima) {
            QStringList guardada;
            for (int c = 1; c <= 8; ++c) guardada << g.TextMatrix(r, c);
            copia(r, otra);
            for (int c = 1; c <= 8; ++c) g.SetTextMatrix(otra, c, guardada[c - 1]);
        }
        Cursor_Fin_Grid();
        break;
    }
    case 5:
    case 6: {   // a blank line above or below
        const int fila = codigo == 5 ? r : r + 1;
        Basico::Inserta_Fila_Debajo(g, fila);
        for (int c = 0; c <= 8; ++c) g.SetTextMatrix(fila, c, QString());
        renumera(fila);
        Cursor_Fin_Grid();
        break;
    }
    case 7: {   // duplicate
        Basico::Inserta_Fila_Debajo(g, r);
        copia(r, r + 1);
        renumera(r);
        Actualiza_Final();
        Cursor_Fin_Grid();
        break;
    }
    }
    boAccion_Linea = guarda;
}

// ------------------------------------------------------------------ entry row Enter

void FrmUniversal::Codigo_Enter() {
    const QString codigo = cmbCodigo_->currentText();
    bool hallado = false;
    if (!codigo.isEmpty()) {
        db::Database base = db::Database::Open(EdicionVentas());
        if (base.IsOpen()) {
            db::Recordset rs =
                base.OpenRecordset(QStringLiteral("SELECT CBarras FROM Arts WHERE CBarras = ? LIMIT 1"), {codigo});
            hallado = rs.IsOpen() && !rs.Eof();
            rs.Close();
            base.Close();
        }
        db::Err::Clear();
    }
    if (hallado)
        txtUds->setFocus();
    else
        cmbConcepto->setFocus();
}

void FrmUniversal::Concepto_Enter() {
    if (cmbCodigo_->currentText().isEmpty() && cmbConcepto->currentText().isEmpty()) {
        if (Nombre_Form == QLatin1String("Ticket"))
            Finalizar();
        else
            txtObservaciones->setFocus();
        return;
    }
    txtUds->setFocus();
}

// ------------------------------------------------------------------ party

void FrmUniversal::Nombre_Cliente_Codigo() {
    Widget();
    QString nombre;
    db::Database base = db::Database::Open(EdicionVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT Nombre FROM Clientes WHERE Codigo = ? ORDER BY rowid LIMIT 1"), {txtCodCli->text()});
        if (rs.IsOpen() && !rs.Eof()) nombre = EdicionTexto(rs.Field(0));
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
    frmu::PonTexto(cmbClientes_, nombre);
}

void FrmUniversal::Sale_Cliente() {
    if (cerrando_ || !IsLoaded() || !cmbClientes_) return;
    // One lookup at a time: its question or "Datos del Cliente" may take the
    // focus while it runs, and nothing is asked again meanwhile.
    if (buscandoCliente_) return;
    const QString nombre = cmbClientes_->currentText();
    // A name already looked up (or shown with the document) is not looked up
    // again: a name not on file is asked about once, and a stored document's
    // payment data stay as they were stored when the clerk only goes through
    // the box.
    if (!Mostrando && nombre == nombreBuscado_) {
        Basico::Quita_Resalte(cmbClientes_);
        return;
    }
    buscandoCliente_ = true;
    if (!Mostrando) nombreBuscado_ = nombre;
    // Looked up again after "Datos del Cliente" handed it back: the client
    // it registered is found; one it did not is not asked about again.
    sinPreguntarAlta_ = !nombre.isEmpty() && nombre == nombrePreguntado_;
    Busca_Cliente_Nombre();
    sinPreguntarAlta_ = false;
    buscandoCliente_ = false;
}

void FrmUniversal::Busca_Cliente_Nombre() {
    Widget();
    if (Mostrando) return;
    const QString nombre = cmbClientes_->currentText();
    const bool compra = EsCompra(Nombre_Form);
    if (!nombre.isEmpty()) {
        db::Database base = db::Database::Open(EdicionVentas());
        if (base.IsOpen()) {
            const QString sql =
                compra ? QStringLiteral("SELECT [Datos Bancarios] FROM Proveedores WHERE Proveedor = ? "
                                        "ORDER BY rowid LIMIT 1")
                       : QStringLiteral("SELECT Codigo, [Datos Bancarios], CCC, Banco, FacturarA FROM Clientes "
                                        "WHERE Nombre = ? ORDER BY rowid LIMIT 2");
            db::Recordset rs = base.OpenSnapshot(sql, {nombre});
            const bool hallado = rs.IsOpen() && !rs.Eof();
            if (compra) {
                if (hallado) {
                    const QString fpago = EdicionTexto(rs.Field(0));
                    if (!fpago.isEmpty()) frmu::PonTexto(txtFPago, fpago);
                    FacturarA.clear();
                }
                rs.Close();
                base.Close();
            } else if (!hallado) {
                rs.Close();
                base.Close();
                // A new client is offered only to whom may create clients,
                // and once for a name.
                if (Permite_Alta_Clientes() && !sinPreguntarAlta_) {
                    nombrePreguntado_ = nombre;
                    if (frmYesNoMem().Pregunta(QStringLiteral("Dicho cliente no existe, ¿desea darlo de alta ahora?"),
                                               QStringLiteral("Atención"), 1) == 1)
                        Ventana_Datos_Cliente(false);
                }
            } else {
                const QString codigo = EdicionTexto(rs.Field(0));
                const QString fpago = EdicionTexto(rs.Field(1));
                const QVariant ccc = rs.Field(2);
                const QString banco = EdicionTexto(rs.Field(3));
                const QString facturar = EdicionTexto(rs.Field(4));
                bool segundo = false;
                if (frmConfGral().boRepite_Clientes()) {
                    rs.MoveNext();
                    segundo = !rs.Eof();
                }
                rs.Close();
                base.Close();
                if (segundo) {
                    // Several clients share the name: the one picked in the
                    // locator brings its own data; the payment is the user's.
                    FrmLocClientes& loc = frmLocClientes();
                    loc.Entrar(QStringLiteral("Nombre"), 1);
                    loc.Aviso_Repetido()->setVisible(true);
                    loc.Nombre()->setEditText(nombre);
                    loc.Localizar();
                    loc.SetFocus();
                } else {
                    frmu::PonTexto(txtCodCli, codigo);
                    if (!fpago.isEmpty()) frmu::PonTexto(txtFPago, fpago);
                    if (!txtFPago->currentText().isEmpty()) {
                        QString cuenta;
                        if (!ccc.isNull()) cuenta = EdicionCuenta(ccc.toString());
                        if (!banco.isEmpty()) cuenta += QStringLiteral(" (") + banco + QLatin1Char(')');
                        frmu::PonTexto(txtCCC, cuenta);
                    }
                    FacturarA = facturar;
                }
            }
        }
        db::Err::Clear();
    }
    Basico::Quita_Resalte(cmbClientes_);
}

// ------------------------------------------------------------------ buttons

void FrmUniversal::Cambia_Numero(int paso) {
    Widget();
    // Another number shows another document: typed work is asked about
    // first, and No leaves the document and the focus where they were.
    if (!Abandona_Trabajo()) return;
    numeroPendiente_ = false;
    if (txtNumero->isVisible()) txtNumero->setFocus();
    QApplication::processEvents();
    // A number the Numero column (Long) cannot hold steps from 0, as a text
    // that is no number does.
    qint64 numero = 0;
    if (!Basico::Entero_Valido(Basico::ParseAmount(txtNumero->text()), std::numeric_limits<qint32>::min(),
                               std::numeric_limits<qint32>::max(), numero))
        numero = 0;
    // Below 1 there is no document: 0, which leaving the box always looks up
    // (a new document, as any free number).
    txtNumero->setText(QString::number(std::max<qint64>(0, numero + paso)));
    if (numero + paso < 1) iNumero_Anterior = -1;
    QApplication::processEvents();
    if (cmbClientes_->isVisible()) Foco_Cliente();
}
