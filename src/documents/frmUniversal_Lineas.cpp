// The entry row of the document window: its events, the line total and
// price computations, the entry of a line into the grid with the offer to
// create an unknown article and the purchase-price check, and the merging
// of equal lines.

#include "documents/frmUniversal.h"
#include "documents/frmLCon.h"

#include "catalogue/frmArts.h"
#include "catalogue/frmLocArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/frmYesNoMem.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal_Formato.h"
#include "documents/frmUniversal_Geometria.h"
#include "platform/db/Database.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/frmConfGral.h"
#include "settings/frmImpuestos.h"
#include "usedvehicles/frmLocVehiculos.h"

#include <QApplication>
#include <cmath>
#include <initializer_list>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kLineasAtencion = QStringLiteral("Atención");

// True when one of the boxes holds a text that entering the line refuses
// (no number, or one too big to keep its cents).
bool LineasRechazada(std::initializer_list<const QLineEdit*> cajas) {
    for (const QLineEdit* caja : cajas) {
        double v = 0;
        if (!caja) continue;
        const Basico::Lectura_Importe l = Basico::Lee_Importe(caja->text(), v);
        if (l == Basico::Lectura_Importe::NoNumero || l == Basico::Lectura_Importe::Excesivo) return true;
    }
    return false;
}

// Turns a typed "," into "." in the amount boxes, and runs an action when
// a box loses the focus (not to its own drop-down list).
class LineasFiltro : public QObject {
public:
    LineasFiltro(QObject* parent, bool coma, std::function<void(Qt::FocusReason)> alSalir)
        : QObject(parent), coma_(coma), alSalir_(std::move(alSalir)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (coma_ && e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->text() == QLatin1String(",")) {
                if (auto* box = qobject_cast<QLineEdit*>(o)) {
                    Basico::Escribe_Coma_Decimal(box);
                    return true;
                }
            }
        }
        if (alSalir_ && e->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
            alSalir_(static_cast<QFocusEvent*>(e)->reason());
        return QObject::eventFilter(o, e);
    }
private:
    bool coma_;
    std::function<void(Qt::FocusReason)> alSalir_;
};

// The code and concept boxes are highlighted with their text selected on
// getting the focus; their lookups on leaving reset the colour.
class LineasFoco : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) Basico::Resalta_Control(qobject_cast<QWidget*>(o));
        return QObject::eventFilter(o, e);
    }
};

// Units and amounts of a line stay below this, so line totals, stock and
// document totals keep their cents.
constexpr double kLineasMaximo = 1e12;

// Surcharge percentage that goes with a tax rate.
double LineasRecargo(double tasa) {
    const float t = float(tasa);
    if (t == 16.0f || t == 18.0f) return 4;
    if (t == 21.0f) return 5.2;
    if (t == 7.0f || t == 8.0f) return 1;
    if (t == 10.0f) return 1.4;
    if (t == 4.0f) return 0.5;
    return 0;
}


}  // namespace

// ------------------------------------------------------------------ events

void FrmUniversal::Conecta_Lineas(QWidget* top) {
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    lstBase->setFont(mono);
    Command5->setToolTip(QStringLiteral("Localizar Artículos"));
    Command8->setToolTip(QStringLiteral("Cambiar precio con impuestos a precio sin impuestos"));

    // Units, price and discount keep the line total; a typed total gives the price.
    for (QLineEdit* box : {txtUds.data(), txtPrecio.data(), txtDto.data()}) {
        QObject::connect(box, &QLineEdit::textChanged, top, [this] { Calcula_Total_Linea(); });
        box->installEventFilter(new LineasFiltro(box, true, nullptr));
    }
    QObject::connect(txtTotal_Linea, &QLineEdit::textChanged, top, [this] { Calcula_Precio_Linea(); });
    txtTotal_Linea->installEventFilter(new LineasFiltro(txtTotal_Linea, true, nullptr));

    // Each box of the row gets the focus with its whole text selected, so
    // what is typed after Enter or a lookup replaces it.
    for (QWidget* box : {static_cast<QWidget*>(txtUds.data()), static_cast<QWidget*>(txtPrecio.data()),
                         static_cast<QWidget*>(txtDto.data()), static_cast<QWidget*>(txtTotal_Linea.data()),
                         static_cast<QWidget*>(txtSerie.data()), static_cast<QWidget*>(txtPorcIva.data()),
                         static_cast<QWidget*>(txtPorcRec.data()), static_cast<QWidget*>(txtPorcRet.data())})
        if (box) box->installEventFilter(Basico::Filtro_Resalte(box));

    // Enter walks the row; the line total and the serial number enter the line.
    QObject::connect(txtUds, &QLineEdit::returnPressed, top, [this] { txtPrecio->setFocus(); });
    QObject::connect(txtPrecio, &QLineEdit::returnPressed, top, [this] { txtDto->setFocus(); });
    QObject::connect(txtDto, &QLineEdit::returnPressed, top, [this] { txtTotal_Linea->setFocus(); });
    QObject::connect(txtTotal_Linea, &QLineEdit::returnPressed, top, [this] { Introduce_Linea(); });
    QObject::connect(txtSerie, &QLineEdit::returnPressed, top, [this] { Introduce_Linea(); });
    if (QLineEdit* e = cmbCodigo_->lineEdit())
        QObject::connect(e, &QLineEdit::returnPressed, top, [this] { Codigo_Enter(); });
    if (QLineEdit* e = cmbConcepto->lineEdit())
        QObject::connect(e, &QLineEdit::returnPressed, top, [this] { Concepto_Enter(); });
    if (auto* b = qobject_cast<QPushButton*>(Picture3.data()))
        QObject::connect(b, &QPushButton::clicked, top, [this] { Introduce_Linea(); });
    QObject::connect(Command8, &QPushButton::clicked, top, [this] { Quita_Impuestos_Precio(); });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] { Localiza_Linea(); });

    // A concept too long for its box is edited in the long-concept window:
    // one the program writes at once, one the clerk types on leaving the box.
    auto* vigia = new LConVigia(
        cmbConcepto, 50, [this] { return IsLoaded() && !cerrando_ && !Mostrando; },
        [](const QString& texto) { frmLCon().Entrar(texto, 1); });

    // Leaving the code or the concept looks the article up.
    for (QComboBox* box : {cmbCodigo_.data(), cmbConcepto.data()})
        box->installEventFilter(new LineasFoco(box));
    cmbCodigo_->installEventFilter(new LineasFiltro(cmbCodigo_, false, [this](Qt::FocusReason) {
        if (cerrando_ || !IsLoaded()) return;
        if (!Mostrando) Localiza_Articulo_Codigo();
        Basico::Quita_Resalte(cmbCodigo_);
    }));
    cmbConcepto->installEventFilter(new LineasFiltro(cmbConcepto, false, [this, vigia](Qt::FocusReason razon) {
        if (cerrando_ || !IsLoaded()) return;
        // A long concept typed goes to its window first; the lookup follows
        // when the focus leaves the box from there.
        if (!Mostrando && vigia->Al_Salir(razon)) return;
        if (!Mostrando) Localiza_Articulo_Concepto();
        Basico::Quita_Resalte(cmbConcepto);
    }));

    // The rates and the base recompute the totals; the total gives the amount to pay.
    for (QLineEdit* box : {txtBase.data(), txtPorcIva.data(), txtPorcRec.data(), txtPorcRet.data()}) {
        // While a document is being shown its own run of the totals comes
        // last: the boxes it fills first must not total the previous lines.
        QObject::connect(box, &QLineEdit::textChanged, top, [this] {
            if (!Mostrando) Actualiza_Final();
        });
        if (box != txtBase) box->installEventFilter(new LineasFiltro(box, true, nullptr));
    }
    for (QLineEdit* box : {txtTotal.data(), txtFranquicia.data()})
        QObject::connect(box, &QLineEdit::textChanged, top, [this] { Total_A_Pagar(); });

    // The labour button merges equal labour lines before the labour window;
    // a click on the labour total opens it as they are.
    // Left without accepting, the window changes nothing: the lines stay as
    // they were, unmerged.
    QObject::connect(Command3, &QPushButton::clicked, top, [this] {
        const QList<Basico::Linea_Obra> antes = Basico::Lineas_Obra;
        const long numAntes = Basico::Num_Lineas_Obra;
        Agrupa_Mano_Obra();
        Actualiza_Final();
        QApplication::processEvents();
        if (!Abre_Mano_Obra() && IsLoaded()) {
            Basico::Lineas_Obra = antes;
            Basico::Num_Lineas_Obra = numAntes;
            Actualiza_Final();
        }
    });
    ui::OnClick(lblMObra, [this] { Abre_Mano_Obra(); });
}

// ------------------------------------------------------------------ line total and price

void FrmUniversal::Calcula_Total_Linea() {
    if (!boRecalcula || !txtUds || txtUds->text().isEmpty()) return;
    boRecalcula = false;
    // The total comes from the price as the line keeps it: rounded to the
    // line-amount decimals ("3,335" is the price 3.34).
    const frmu::Formato formato;
    // Units, price or discount that entering the line will refuse give no
    // total: the box shows none rather than a figure read out of a typo.
    if (LineasRechazada({txtUds, txtPrecio, txtDto})) {
        frmu::PonTexto(txtTotal_Linea, QString());
        boRecalcula = true;
        return;
    }
    const double precio = Basico::Val(formato.Articulo(Basico::ParseAmount(txtPrecio->text())));
    const double a = Basico::ParseAmount(txtUds->text()) * precio;
    const double total = a * (1 - Basico::ParseAmount(txtDto->text()) * 0.01);
    frmu::PonTexto(txtTotal_Linea, formato.Articulo(total));
    const QString codigo = cmbCodigo_->currentText();
    if (!codigo.trimmed().isEmpty() && frmArts().Existe_Codigo(codigo))
        frmu::PonTexto(cmbTasa, Basico::Numero_SQL(frmArts().Devuelve_Tasa(codigo)));
    db::Err::Clear();
    boRecalcula = true;
}

void FrmUniversal::Calcula_Precio_Linea() {
    if (!boRecalcula || !txtTotal_Linea) return;
    boRecalcula = false;
    if (LineasRechazada({txtTotal_Linea, txtUds, txtDto})) {
        frmu::PonTexto(txtPrecio, QString());
    } else if (!txtTotal_Linea->text().isEmpty()) {
        const double d = (1 - Basico::ParseAmount(txtDto->text()) * 0.01) * Basico::ParseAmount(txtUds->text());
        const double precio = d == 0 ? 0 : Basico::ParseAmount(txtTotal_Linea->text()) / d;
        frmu::PonTexto(txtPrecio, frmu::Formato().Articulo(precio));
    }
    boRecalcula = true;
}

// ------------------------------------------------------------------ entering a line

void FrmUniversal::Introduce_Linea() {
    Widget();
    if (!IsLoaded() || boIntroduciendo) return;
    {
        // A text that is no number would be stored as another value: said,
        // with the focus on its box.
        const std::pair<QLineEdit*, const char*> cajas[] = {{txtUds, "Las unidades"},
                                                            {txtPrecio, "El precio"},
                                                            {txtTotal_Linea, "El total de la línea"},
                                                            {txtDto, "El descuento"}};
        for (const auto& [caja, nombre] : cajas) {
            double v = 0;
            if (Basico::Lee_Importe(caja->text(), v) != Basico::Lectura_Importe::NoNumero) continue;
            ui::MsgBox(Basico::Aviso_Importe(Basico::Lectura_Importe::NoNumero, QString::fromUtf8(nombre), caja->text()),
                       ui::vbExclamation, QStringLiteral("Atención"));
            caja->setFocus();
            return;
        }
        // Amounts the line, stock and totals columns cannot hold to the cent.
        const double uds = Basico::ParseAmount(txtUds->text());
        const double valores[] = {uds, Basico::ParseAmount(txtPrecio->text()),
                                  Basico::ParseAmount(txtTotal_Linea->text()), Basico::ParseAmount(txtDto->text())};
        for (const double v : valores) {
            if (!std::isfinite(v) || std::fabs(v) >= kLineasMaximo) {
                ui::MsgBox(QStringLiteral("Las unidades o el importe de la línea son demasiado grandes para "
                                          "guardarse. Revise los datos de la línea."),
                           ui::vbExclamation, QStringLiteral("Atención"));
                return;
            }
        }
    }
    boIntroduciendo = true;
    ui::Grid* grid = Grid_;
    const frmu::Formato formato;

    const int destino = iFila_Editada < 0 ? grid->Rows() - 1 : iFila_Editada;
    bool abrioFicha = false;
    if (iOrigen_Linea == 0) abrioFicha = Alta_Articulo(destino);
    iOrigen_Linea = 0;
    if (!IsLoaded()) {
        boIntroduciendo = false;
        return;
    }

    int fila = iFila_Editada;
    if (fila < 0 || fila >= grid->Rows() - 1) {
        grid->SetRows(grid->Rows() + 1);
        fila = grid->Rows() - 2;
    }
    grid->SetRow(fila);

    // The line shows the numbers as they are read and stored ("1.234,56"
    // typed is 1234.56 units).
    auto numero = [](const QString& texto) {
        return texto.trimmed().isEmpty() ? QString() : Basico::Numero_Texto(Basico::ParseAmount(texto));
    };
    const QString unidades = numero(txtUds->text());
    const QString codigo = cmbCodigo_->currentText();
    const double precio = Basico::ParseAmount(txtPrecio->text());
    const double total = Basico::ParseAmount(txtTotal_Linea->text());
    grid->SetTextMatrix(fila, 0, QString::number(fila + 1));
    grid->SetTextMatrix(fila, 1, codigo);
    grid->SetTextMatrix(fila, 2, cmbConcepto->currentText());
    grid->SetTextMatrix(fila, 3, unidades);
    grid->SetTextMatrix(fila, 4, unidades.isEmpty() ? QString() : formato.Articulo(precio));
    grid->SetTextMatrix(fila, 5, numero(txtDto->text()));
    grid->SetTextMatrix(fila, 6, unidades.isEmpty() ? numero(txtTotal_Linea->text()) : formato.Articulo(total));
    grid->SetTextMatrix(fila, 7, txtSerie->text());
    const QString tasaTexto = cmbTasa->currentText().trimmed();
    const QString tasa = tasaTexto.isEmpty() ? QString() : Basico::Numero_SQL(Basico::ParseAmount(tasaTexto));
    if (total == 0) {
        grid->SetTextMatrix(fila, 8, QString());
    } else {
        grid->SetTextMatrix(fila, 8, tasa);
        if (fila == 0) {
            // The first line sets the document's tax and surcharge.
            frmu::PonTexto(txtPorcIva, tasa);
            const double recargo = Tiene_Recargo() ? LineasRecargo(Basico::ParseAmount(txtPorcIva->text())) : 0;
            frmu::PonTexto(txtPorcRec, Basico::Numero_SQL(recargo));
        }
    }

    // Colours: the rate greyed, the lines striped.
    grid->SetCol(8);
    grid->SetCellForeColor(0x808080);
    const int fondo = fila % 2 == 0 ? 0xFFFFFF : 0xE0E0E0;
    for (int c = 1; c < grid->Cols(); ++c) {
        grid->SetCol(c);
        grid->SetCellBackColor(fondo);
    }
    grid->SetCol(8);

    grid->SetRow(grid->Rows() - 1);
    if (grid->Rows() > 4) grid->SetTopRow(grid->Rows() - 4);
    iFila_Editada = -1;
    Actualiza_Final();
    Limpia_Linea();
    Auna_Lineas_Grid();
    cmbCodigo_->setFocus();

    if (abrioFicha) {
        frmArts().SetFocus();
    } else if (EsCompra(Nombre_Form) && Nombre_Form != QLatin1String("Peds") && precio != 0 && !codigo.isEmpty()) {
        Revisa_Precio_Compra(codigo, precio);
    }
    if (IsLoaded()) Posicion_Grid();
    boIntroduciendo = false;
}

// The purchase price entered against the article's last purchase price: a
// difference offers the article card to review the prices.
void FrmUniversal::Revisa_Precio_Compra(const QString& codigo, double precio) {
    const frmu::Formato formato;
    const double p = Basico::Val(formato.Articulo(precio));
    const double c = frmArts().Devuelve_Precio_Compra(codigo);
    db::Err::Clear();
    if (formato.Articulo(p) == formato.Articulo(c)) return;
    if (frmYesNoMem().Pregunta(QStringLiteral("Existe variación en el precio de compra del artículo introducido. "
                                              "¿Desea ver la ficha del mismo para revisar sus precios?"),
                               kLineasAtencion, 1) != 1)
        return;
    const long cint = frmArts().Devuelve_Codigo_Interno(codigo);
    db::Err::Clear();
    if (cint < 0) return;
    frmArts().Close();
    frmArts().Abre_Articulo(cint);
    frmArts().iMision = 1;
    if (auto* b = frmArts().Ctl<QWidget>(QStringLiteral("Command6"))) b->hide();
    if (auto* puc = frmArts().Ctl<QLineEdit>(QStringLiteral("puc"))) puc->setText(formato.Articulo(precio));
    frmArts().SetFocus();
}

bool FrmUniversal::Alta_Articulo(long fila) {
    const QString codigo = cmbCodigo_->currentText();
    const QString concepto = cmbConcepto->currentText();
    QString columna;
    QString valor;
    if (!codigo.isEmpty()) {
        columna = QStringLiteral("CBarras");
        valor = codigo;
    } else if (!concepto.isEmpty()) {
        columna = QStringLiteral("Concepto");
        valor = concepto;
    } else {
        return false;
    }
    bool existe = true;   // a lookup that fails makes no offer
    {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT CInt FROM Arts WHERE ") + columna + QStringLiteral(" = ? LIMIT 1"), {valor});
            if (rs.IsOpen()) existe = !rs.Eof();
            rs.Close();
        }
        base.Close();
        db::Err::Clear();
    }
    if (existe) return false;
    if (frmYesNoMem().Pregunta(QStringLiteral("Dicho Artículo no fue dado de alta. ¿ Desea darlo de alta ahora ?"),
                               kLineasAtencion, 1) != 1)
        return false;

    ui::WaitCursor espera;
    FrmArts& ficha = frmArts();
    ficha.Close();
    ficha.iMision = 2;
    ficha.iPos = fila;
    ficha.Show();
    auto caja = [&ficha](const char* nombre) { return ficha.Ctl<QLineEdit>(QLatin1String(nombre)); };
    if (QLineEdit* e = caja("codigo"); e && !codigo.isEmpty()) e->setText(codigo);
    if (QLineEdit* e = caja("concepto")) e->setText(concepto);
    const char* precio = EsCompra(Nombre_Form) ? "puc" : Nombre_Form == QLatin1String("Ticket") ? "pvpImp" : "PVP";
    if (QLineEdit* e = caja(precio)) {
        e->setText(txtPrecio->text());
        e->setFocus();
    }
    if (auto* m = ficha.Ctl<QComboBox>(QStringLiteral("marca"))) m->setFocus();
    return true;
}

void FrmUniversal::Posicion_Grid_Serie() {
    frmu::SetTop(Grid_, 2200);
    frmu::SetHeight(Grid_, frmu::Top(Picture2) - 2200);
    txtSerie->show();
    lblSerie->show();
}

// ------------------------------------------------------------------ merging equal lines

bool FrmUniversal::Lineas_Iguales(int fila1, int fila2) {
    ui::Grid* grid = Grid_;
    if (grid->TextMatrix(fila1, 1).isEmpty() && grid->TextMatrix(fila1, 2).isEmpty()) return false;
    for (int c : {1, 2, 4, 5, 7, 8})
        if (grid->TextMatrix(fila1, c) != grid->TextMatrix(fila2, c)) return false;
    return true;
}

void FrmUniversal::Auna_Lineas_Grid() {
    if (!frmConfGral().Auna_Lineas()) return;
    ui::Grid* grid = Grid_;
    const frmu::Formato formato;
    const int inicio = grid->Rows();
    for (int i = 0; i <= inicio - 2 && i < grid->Rows() - 1; ++i) {
        for (int j = i + 1; j < grid->Rows();) {
            if (!Lineas_Iguales(i, j)) {
                ++j;
                continue;
            }
            const double u = Basico::Val(grid->TextMatrix(i, 3)) + Basico::Val(grid->TextMatrix(j, 3));
            grid->SetTextMatrix(i, 3, Basico::Numero_Texto(u));
            const double p = Basico::Val(grid->TextMatrix(i, 4));
            const double d = Basico::Val(grid->TextMatrix(i, 5));
            grid->SetTextMatrix(i, 6, formato.Articulo(u * p * (100 - d) / 100));
            Basico::Elimina_Fila_Grid(*grid, j);
        }
    }
    for (int r = 0; r <= grid->Rows() - 2; ++r) grid->SetTextMatrix(r, 0, QString::number(r + 1));
    grid->SetRow(grid->Rows() - 1);
    grid->SetCol(8);
    if (grid->Rows() > 4) grid->SetTopRow(grid->Rows() - 4);
}

void FrmUniversal::Agrupa_Conceptos() {
    ui::Grid* grid = Grid();
    if (!grid) return;
    const frmu::Formato formato;
    for (int i = 0; i <= grid->Rows() - 3; ++i) {
        for (int j = i + 1; j <= grid->Rows() - 2;) {
            bool iguales = true;
            for (int c = 1; c < grid->Cols() && iguales; ++c)
                if (c != 3 && c != 6 && grid->TextMatrix(i, c) != grid->TextMatrix(j, c)) iguales = false;
            if (!iguales) {
                ++j;
                continue;
            }
            const double u = Basico::Val(grid->TextMatrix(i, 3)) + Basico::Val(grid->TextMatrix(j, 3));
            grid->SetTextMatrix(i, 3, Basico::Numero_Texto(u));
            const double t = Basico::Val(grid->TextMatrix(i, 6)) + Basico::Val(grid->TextMatrix(j, 6));
            grid->SetTextMatrix(i, 6, formato.Articulo(t));
            Basico::Elimina_Fila_Grid(*grid, j);
        }
    }
}

void FrmUniversal::Localiza_Linea() {
    if (ui::MsgBox(QStringLiteral("¿Desea localizar un vehículo de venta?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Atención")) == ui::vbYes) {
        // The vehicle's line goes in without the article lookup, once.
        frmLocVehiculos().Entrar(4);
        iOrigen_Linea = 1;
        return;
    }
    frmLocArts().Entrar(QStringLiteral("Concepto"), 1);
}
