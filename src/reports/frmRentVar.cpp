/*
 * Works out sales, cost and profit per client, supplier or technician from the sales documents of
 * a period, and shows, prints or exports them. Entrar_Modo picks the texts for a mode and Entrar
 * stores it in modo_, which Prepara_Grid and Calcula then read, so it must be set before either
 * runs. Calcula reads the yearly files, adds each document line to a row in memory, moves small
 * rows into "Varios", then computes profit and share, sorts and fills the grid. Printing and
 * exporting use the grid as it stands.
 */
#include "reports/frmRentVar.h"

#include "catalogue/frmArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/MonedaActiva.h"
#include "data/ValoresDefecto.h"
#include "data/YearlyFiles.h"
#include "parties/frmProvs.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <optional>

GARVENDO_FORM_IMPL(FrmRentVar, frmRentVar)

namespace frmrentvar_impl {

FrmInforme::Opciones Marco() {
    FrmInforme::Opciones o;
    o.enter = FrmInforme::Opciones::EnterCalcula;
    o.fijaImpresora = false;
    o.colocacion = FrmInforme::Opciones::LlenaArea;
    return o;
}

// One row of the result. The sums importe and coste grow while the documents are read; beneficio
// and porc stay 0 until the small rows have been merged, as both depend on the final sums.
struct Fila {
    QString nombre, cif, poblacion, provincia;
    double importe = 0, coste = 0, beneficio = 0, porc = 0;
};

struct Ficha {
    QString cif, poblacion, provincia;
};

// A document line, with total taken from the column of the active currency.
struct Linea {
    QString codigo;
    double cantidad = 0, total = 0;
};

// Ties a document's lines to its heading, as the two are read by separate queries. The series is
// case-folded, and the separator keeps number 1 with series "23" apart from 12 with "3".
QString Clave_Doc(qint64 numero, const QString& serie) {
    return QString::number(numero) + QLatin1Char('\x1f') + serie.toCaseFolded();
}

}  // namespace frmrentvar_impl

FrmRentVar::FrmRentVar() : FrmInforme(QStringLiteral("frmRentVar"), frmrentvar_impl::Marco()) {}

void FrmRentVar::Build(QWidget* top) {
    SetCaption(QStringLiteral("Informe de rentabilidad de clientes"));
    SetClientSize(11600, 7600);
    Picture2 = new QWidget(top);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    ui::Place(Picture2, 400, 0, 10800, 1500);   // as Coloca puts it in the window's first size
    Crea_Periodo(Picture2, QStringLiteral("Fecha &Inicial:"), 60, 60, QStringLiteral("Fecha &Final:"), 3500, 60);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));
    Check1 = new QCheckBox(QStringLiteral("&Calcular importes sobre la base imp."), Picture2);
    Check1->setObjectName(QStringLiteral("Check1"));
    ui::Place(Check1, 6900, 60, 3800, 315);
    Label1 = new QLabel(Picture2);
    Label1->setObjectName(QStringLiteral("Label1"));
    ui::Place(Label1, 60, 560, 5600, 285);
    Text1 = new QLineEdit(Picture2);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(15);
    ui::Place(Text1, 5700, 520, 1300, 330);
    Label1->setBuddy(Text1);
    auto* l4 = new QLabel(QStringLiteral("euros"), Picture2);
    ui::Place(l4, 7060, 560, 700, 285);
    Label5 = new QLabel(QStringLiteral("&Agrupar por:"), Picture2);
    Label5->setObjectName(QStringLiteral("Label5"));
    ui::Place(Label5, 60, 1040, 1300, 285);
    cmbAgrupar = new QComboBox(Picture2);
    cmbAgrupar->setObjectName(QStringLiteral("cmbAgrupar"));
    // These texts are compared literally in Prepara_Grid and Calcula; changing one here means
    // changing it there too.
    cmbAgrupar->addItems({QStringLiteral("Sin agrupar"), QStringLiteral("Población"), QStringLiteral("Provincia")});
    ui::Place(cmbAgrupar, 1360, 1000, 2000, 330);
    Label5->setBuddy(cmbAgrupar);
    auto* l6 = new QLabel(QStringLiteral("&Ordenar por:"), Picture2);
    ui::Place(l6, 3500, 1040, 1300, 285);
    cmbOrden = new QComboBox(Picture2);
    cmbOrden->setObjectName(QStringLiteral("cmbOrden"));
    // Calcula chooses its sort by these texts, with "Nombre" as the case left over when none of
    // the three amounts matches. Entrar selects the last one by its position, 3.
    cmbOrden->addItems({QStringLiteral("Nombre"), QStringLiteral("Imp. Ventas"), QStringLiteral("Imp. Compras"),
                        QStringLiteral("Beneficios")});
    ui::Place(cmbOrden, 4800, 1000, 2000, 330);
    l6->setBuddy(cmbOrden);
    Command1 = new QPushButton(QStringLiteral("Ca&lcular"), Picture2);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Calcular el informe (Intro)"));
    ui::Place(Command1, 8000, 960, 1500, 400);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 1680, 11360, 4800);
    Picture3 = new QWidget(top);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    ui::Place(Picture3, 6500, 6800, 5100, 800);
    Command8 = Crea_Boton(Picture3, "Command8", "E&xportar", "Exportar el informe", 60, 60, 1500, 600);
    command3 = Crea_Boton(Picture3, "command3", "Im&primir", "Imprimir el informe", 1660, 60, 1500, 600);
    Command2 = Crea_Boton(Picture3, "Command2", "Salir (Esc)", "Cerrar la ventana (Esc)", 3260, 60, 1500, 600);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Calcula_Informe(); });
    QObject::connect(Command8, &QPushButton::clicked, top, [this] { Exporta_Informe(); });
    QObject::connect(command3, &QPushButton::clicked, top, [this] { Imprime_Informe(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Close(); });
}

// The pointers go back to null with the window, so the IsLoaded and Cede checks elsewhere have to
// come before any use of them.
void FrmRentVar::Unload() {
    FrmInforme::Unload();
    Picture2 = Picture3 = nullptr;
    Check1 = nullptr;
    Label1 = Label5 = nullptr;
    Text1 = nullptr;
    cmbAgrupar = cmbOrden = nullptr;
    Command1 = Command8 = command3 = Command2 = nullptr;
    Grid = nullptr;
}

void FrmRentVar::Entrar(const QString& Orientacion_Entrada, const QString& Cabecera, const QString& Res_Totaliza) {
    Widget();
    // Stored before anything else that depends on it: the headings, the hidden columns and the way
    // lines are assigned to rows.
    modo_ = Orientacion_Entrada;
    SetCaption(Cabecera);
    Label1->setText(Res_Totaliza);
    const QDate hoy = QDate::currentDate();
    txtFechaIni->setText(QStringLiteral("01/01/") + QString::number(hoy.year()));
    txtFechaFin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    // Technicians have no town or province to group by, so the box is hidden; Calcula takes the
    // hidden box to mean no grouping.
    const bool agrupa = modo_ != QStringLiteral("Técnicos");
    cmbAgrupar->setVisible(agrupa);
    Label5->setVisible(agrupa);
    // Starts sorted by profit and without grouping, whatever was chosen the last time.
    cmbOrden->setCurrentIndex(3);
    cmbAgrupar->setCurrentIndex(0);
    Show();
    Coloca();
    // Drops the rows of an earlier run, which may belong to another mode, before the headings
    // change.
    Grid->SetRows(1);
    Prepara_Grid();
    txtFechaIni->setFocus();
    if (!Cede()) return;
    Calcula_Informe();
}

// Any text other than the two tested opens the client report, and "Clientes" is passed on instead
// of the text received, so modo_ gets one of the three known values from here.
void FrmRentVar::Entrar_Modo(const QString& modo) {
    if (modo == QLatin1String("Proveedores"))
        Entrar(modo, QStringLiteral("Informe de rentabilidad de proveedores"),
               QStringLiteral("&Totalizar en VARIOS los proveedores con ventas inferiores a:"));
    else if (modo == QStringLiteral("Técnicos"))
        Entrar(modo, QStringLiteral("Informe de rentabilidad de técnicos"),
               QStringLiteral("&Totalizar en VARIOS los técnicos con ventas inferiores a:"));
    else
        Entrar(QStringLiteral("Clientes"), QStringLiteral("Informe de rentabilidad de clientes"),
               QStringLiteral("&Totalizar en VARIOS los clientes con compras inferiores a:"));
}

// Centres the filter strip, stretches the grid and puts the buttons in the lower right corner. In
// a window 15000 twips wide the strip of 10800 starts at 2100; the lower limits of 0 keep both
// panels from starting outside a small window.
void FrmRentVar::Coloca() {
    Llena_Area();
    QWidget* top = Widget();
    const int ancho = ui::toTwips(top->width());
    const int alto = ui::toTwips(top->height());
    Picture2->move(ui::twips(std::max(0, (ancho - ui::toTwips(Picture2->width())) / 2)), 0);
    // The grid keeps its top and leaves 1200 twips below it for the buttons, which take 800: with
    // a height of 9000 and a top of 1680 it gets 6120. The minimum sizes keep it from vanishing in
    // a small window.
    Grid->resize(ui::twips(std::max(2000, ancho - 300)),
                 ui::twips(std::max(600, alto - ui::toTwips(Grid->y()) - 1200)));
    Picture3->move(ui::twips(std::max(0, ancho - ui::toTwips(Picture3->width()))),
                   ui::twips(std::max(0, alto - ui::toTwips(Picture3->height()))));
}

// Sets every width afresh, so columns hidden by an earlier mode or grouping come back. Column 0 is
// a narrow fixed margin, 1 the name, 2 to 4 the personal data and 5 to 8 the figures. The rows are
// left alone, which lets Calcula call it after filling them.
void FrmRentVar::Prepara_Grid() {
    Grid->SetCols(9);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    const bool tecnicos = modo_ == QStringLiteral("Técnicos");
    const bool proveedores = modo_ == QLatin1String("Proveedores");
    Grid->SetColWidth(0, 300);
    Grid->SetColWidth(1, 3500);
    Grid->SetTextMatrix(0, 1, modo_ == QLatin1String("Clientes") ? QStringLiteral("Cliente") : QStringLiteral("Nombre"));
    const char* const datos[] = {"CIF", "Población", "Provincia"};
    for (int c = 2; c <= 4; ++c) {
        // Width 0 hides the column while keeping its number, so the rows are filled the same way
        // in all modes.
        Grid->SetColWidth(c, tecnicos ? 0 : 2000);
        if (!tecnicos) Grid->SetTextMatrix(0, c, QString::fromUtf8(datos[c - 2]));
    }
    const QString importes[] = {QStringLiteral("Imp. Ventas"), QStringLiteral("Imp. Compras"), QStringLiteral("Beneficio"),
                                proveedores ? QStringLiteral("% Compras") : QStringLiteral("% Ventas")};
    for (int c = 5; c <= 8; ++c) {
        Grid->SetColWidth(c, 1500);
        Grid->SetTextMatrix(0, c, importes[c - 5]);
    }
    if (tecnicos) return;
    // When grouped, column 1 carries the town or province itself, so the CIF and the column that
    // would repeat the group's name are hidden.
    const QString agrupar = cmbAgrupar->currentText();
    if (agrupar == QStringLiteral("Población")) {
        Grid->SetTextMatrix(0, 1, agrupar);
        Grid->SetColWidth(2, 0);
        Grid->SetColWidth(3, 0);
    } else if (agrupar == QLatin1String("Provincia")) {
        Grid->SetTextMatrix(0, 1, agrupar);
        Grid->SetColWidth(2, 0);
        Grid->SetColWidth(4, 0);
    }
}

void FrmRentVar::Calcula_Informe() { Ejecuta_Calculo(false); }

void FrmRentVar::Calcula() {
    using namespace frmrentvar_impl;
    // A threshold that is no amount is said, not taken as none.
    double umbralEscrito = 0;
    if (!Basico::Importe_Caja(Text1, QStringLiteral("El importe mínimo"), umbralEscrito)) return;
    ui::WaitCursor espera;
    QDate inicio, fin;
    // A date that can't be read is replaced by the first of January or by today, and written back
    // into its box so that the printed criteria agree with what was computed.
    if (!Lee_Fecha(txtFechaIni->text(), inicio)) {
        inicio = QDate(QDate::currentDate().year(), 1, 1);
        txtFechaIni->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (!Lee_Fecha(txtFechaFin->text(), fin)) {
        fin = QDate::currentDate();
        txtFechaFin->setText(fin.toString(QStringLiteral("dd/MM/yyyy")));
    }
    const bool clientes = modo_ == QLatin1String("Clientes");
    const bool proveedores = modo_ == QLatin1String("Proveedores");
    // isHidden tells whether the box itself was hidden, as Entrar does for technicians; isVisible
    // would also be false whenever a parent is not on screen.
    const QString agrupar = cmbAgrupar->isHidden() ? QStringLiteral("Sin agrupar") : cmbAgrupar->currentText();
    const bool base = Check1->isChecked();
    // The two rates are added and one factor serves for every line: rates summing to 21 give f =
    // 1.21.
    const double t = Basico::Tasas_Impuesto.value(1) + Basico::Tasas_Impuesto.value(2);
    const double f = 1 + t * 0.01;
    const QString n = Numero_Moneda();

    // Row 0 is "Varios" from the start and is indexed under its folded name, so a client or
    // technician of that name falls into it too. It also takes whatever can't be assigned. Its
    // position must stay 0 until the merge below.
    QVector<Fila> filas{Fila{QStringLiteral("Varios"), {}, {}, {}}};
    QHash<QString, int> indice{{QStringLiteral("varios"), 0}};
    // Finds the row of a name without regard to case, or appends it with the data of the first
    // record that asked for it. The reference returned holds until the next append, which may move
    // the rows; code that needs the row for longer keeps its index.
    auto fila = [&](const QString& clave, const Ficha& ficha) -> Fila& {
        auto it = indice.constFind(clave.toCaseFolded());
        if (it == indice.constEnd()) {
            it = indice.insert(clave.toCaseFolded(), int(filas.size()));
            filas.append(Fila{clave, ficha.cif, ficha.poblacion, ficha.provincia});
        }
        return filas[*it];
    };

    // The client file read once, each name with its records in file order.
    QHash<QString, QVector<Ficha>> fichas;
    // Just the client report needs this file. Several records can share a name, hence a list for
    // each.
    if (clientes) {
        db::Database v = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        db::Recordset rs = v.IsOpen()
                               ? v.OpenRecordset(QStringLiteral("SELECT Nombre, DNI, [Población], Provincia FROM Clientes"))
                               : db::Recordset();
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (!rs.FieldText(0).isEmpty())
                fichas[rs.FieldText(0).toCaseFolded()].append({rs.FieldText(1), rs.FieldText(2), rs.FieldText(3)});
        rs.Close();
        v.Close();
        db::Err::Clear();
    }
    // Articles and suppliers looked up once each per run.
    struct Articulo { double coste = 0; QString proveedor; };
    QHash<QString, Articulo> articulos;
    // The cost and supplier are asked of the article form once per code, as the same article can
    // stand on many lines. The reference is used at once, since a later insertion may invalidate
    // it.
    auto articulo = [&](const QString& codigo) -> const Articulo& {
        auto it = articulos.constFind(codigo);
        if (it == articulos.constEnd())
            it = articulos.insert(codigo, {frmArts().Devuelve_Precio_Compra(codigo), frmArts().Devuelve_Proveedor(codigo)});
        return *it;
    };
    QHash<QString, Ficha> proveedoresFicha;
    auto ficha_proveedor = [&](const QString& nombre) -> const Ficha& {
        auto it = proveedoresFicha.constFind(nombre);
        if (it == proveedoresFicha.constEnd())
            it = proveedoresFicha.insert(nombre, {frmProvs().Devuelve_Cif(nombre), frmProvs().Devuelve_Poblacion(nombre),
                                                  frmProvs().Devuelve_Provincia(nombre)});
        return *it;
    };

    // The end is exclusive and one day on, so documents with a time on the final day are included.
    const QVariantList params{inicio, fin.addDays(1)};
    const QList<yearly::File> anos =
        inicio.year() <= fin.year() ? yearly::Existing(inicio.year(), fin.year()) : QList<yearly::File>();
    for (const yearly::File& y : anos) {
        db::Database bd = db::Database::Open(y.path);
        // The word completes the table names, as in GralTicket for the headings and DetTicket for
        // the lines.
        for (const char* tipoC : {"Ticket", "Fact", "Alb", "Reps"}) {
            if (!bd.IsOpen()) break;
            const QString tipo = QLatin1String(tipoC);
            const bool ticket = tipo == QLatin1String("Ticket");
            // Documents with a link in Envio are left out: a repair order passed on to an invoice
            // would otherwise count twice, once under Reps and once under Fact.
            const QString donde = QStringLiteral(" WHERE g.Fecha >= ? AND g.Fecha < ? AND (g.Envio Is Null OR g.Envio = '')");
            // The lines of the period's documents, through the (number, series) index.
            QHash<QString, QVector<Linea>> lineas;
            db::Recordset rl = bd.OpenRecordset(QStringLiteral("SELECT d.Numero, d.Serie, d.CBarras, d.Cantidad, d.TotalMon") + n +
                                                    QStringLiteral(" FROM Gral") + tipo + QStringLiteral(" AS g INNER JOIN Det") +
                                                    tipo + QStringLiteral(" AS d ON d.Numero = g.Numero AND d.Serie = g.Serie") + donde,
                                                params);
            for (; rl.IsOpen() && !rl.Eof(); rl.MoveNext())
                lineas[Clave_Doc(rl.FieldLong(0), rl.FieldText(1))].append(
                    {rl.FieldText(2), Basico::Val(rl.FieldText(3)), Basico::Val(rl.FieldText(4))});
            rl.Close();
            db::Err::Clear();
            db::Recordset rs = bd.OpenRecordset(QStringLiteral("SELECT g.Numero, g.Serie, g.Cliente, g.Provincia, g.Tecnico FROM Gral") +
                                                    tipo + QStringLiteral(" AS g") + donde,
                                                params);
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                // A document without lines gives an empty list and adds nothing, though its client
                // or technician still gets a row.
                const QVector<Linea> ls = lineas.value(Clave_Doc(rs.FieldLong(0), rs.FieldText(1)));
                // Brings sales and cost to the same footing. Ticket totals are taken as including
                // tax, the other totals and the costs as net. With f = 1.21, an invoice line of
                // 100 costing 60 counts as 121 and 72.60, or as 100 and 60 when the tax base is
                // asked for; a ticket line of 121 stays 121, or becomes 100.
                auto importes = [&](const Linea& l, double& a, double& c) {
                    a = l.total;
                    // A line without an article code has no cost to look up, so its whole amount
                    // counts as profit.
                    c = l.codigo.isEmpty() ? 0 : articulo(l.codigo).coste * l.cantidad;
                    if (t == 0) return;
                    if (!base) {
                        if (!ticket) a *= f;
                        c *= f;
                    } else if (ticket) {
                        a /= f;
                    }
                };
                // Suppliers are assigned line by line, since one document can hold articles of
                // several; in the other modes a whole document goes to one row.
                if (proveedores) {
                    for (const Linea& l : ls) {
                        const QString prov = l.codigo.isEmpty() ? QString() : articulo(l.codigo).proveedor;
                        QString clave = prov;
                        if (!prov.isEmpty() && agrupar == QStringLiteral("Población")) clave = ficha_proveedor(prov).poblacion;
                        else if (!prov.isEmpty() && agrupar == QLatin1String("Provincia")) clave = ficha_proveedor(prov).provincia;
                        // Lines without a supplier, or whose supplier has no town or province when
                        // grouping by it, go to row 0. The reference is taken after any append,
                        // and no row is added before the line is done with it.
                        Fila& r = clave.isEmpty() || clave.compare(QLatin1String("Varios"), Qt::CaseInsensitive) == 0
                                      ? filas[0]
                                      : fila(clave, ficha_proveedor(prov));
                        double a = 0, c = 0;
                        importes(l, a, c);
                        r.importe += a;
                        r.coste += c;
                    }
                    continue;
                }
                // Row 0, "Varios", unless a client or technician is found below.
                int destino = 0;
                if (clientes) {
                    const QString cliente = rs.FieldText(2);
                    // The client's records are read where the table keeps
                    // them, and the one found is kept by value.
                    std::optional<Ficha> encontrada;
                    const auto deCliente = fichas.constFind(cliente.toCaseFolded());
                    if (deCliente != fichas.constEnd()) {
                        // Grouped by town, a record counts only if its province is the document's,
                        // which tells apart clients of the same name; if none fits, the document
                        // goes to "Varios". Otherwise the first record is taken.
                        for (const Ficha& fc : *deCliente) {
                            if (agrupar == QStringLiteral("Población") &&
                                fc.provincia.compare(rs.FieldText(3), Qt::CaseInsensitive) != 0)
                                continue;
                            encontrada = fc;
                            break;
                        }
                    }
                    // A sale to a name that isn't in the client file is not given a row of its
                    // own, but is added to "Varios".
                    if (!cliente.isEmpty() && encontrada) {
                        const Ficha fc = *encontrada;
                        const QString clave = agrupar == QStringLiteral("Población") ? fc.poblacion
                                              : agrupar == QLatin1String("Provincia") ? fc.provincia
                                                                                       : cliente;
                        // Called for the row it may append; the index is then looked up, because
                        // it stays good when the rows move.
                        fila(clave, fc);
                        destino = indice.value(clave.toCaseFolded());
                    }
                } else {
                    // Technicians carry no personal data, so the row is made with an empty record;
                    // a blank name stays in "Varios".
                    const QString tecnico = rs.FieldText(4);
                    if (!tecnico.isEmpty()) {
                        fila(tecnico, {});
                        destino = indice.value(tecnico.toCaseFolded());
                    }
                }
                for (const Linea& l : ls) {
                    double a = 0, c = 0;
                    importes(l, a, c);
                    filas[destino].importe += a;
                    filas[destino].coste += c;
                }
            }
            rs.Close();
            db::Err::Clear();
        }
        bd.Close();
        db::Err::Clear();
        // After a close the boxes and the grid are null, so nothing below may run.
        if (!Cede()) return;   // the window was closed meanwhile
    }

    // Rows below the threshold go into "Varios", sales and cost alike; the
    // profit is worked out afterwards.
    // Amounts compare and share to the cent.
    const auto centimos = [](double v) { return std::round(v * 100.0) / 100.0; };
    // Both sides are rounded, so a sum of 299.9999999 left by adding doubles counts as 300.00 and
    // is not below a threshold of 300.
    const double umbral = centimos(umbralEscrito);
    // A threshold of 0 merges nothing. Row 0 is kept without being tested, however small it is.
    // After the merge the positions in indice no longer match the rows.
    if (umbral > 0) {
        QVector<Fila> quedan{filas[0]};
        for (int i = 1; i < filas.size(); ++i) {
            if (centimos(filas[i].importe) < umbral) {
                quedan[0].importe += filas[i].importe;
                quedan[0].coste += filas[i].coste;
            } else {
                quedan.append(filas[i]);
            }
        }
        filas = quedan;
    }
    double total = 0;
    for (Fila& r : filas) {
        r.beneficio = r.importe - r.coste;
        // Merging moves amounts without changing their sum, so the shares are of the whole sales
        // of the period with or without a threshold.
        total += r.importe;
    }
    total = centimos(total);
    // The share is cut, not rounded, to two decimals: 200 of 300 gives 6666.67, cut to 6666, shown
    // as 66.66, so the column can add up to a little less than 100. The tiny addition keeps a
    // quotient that falls just short of a whole number from losing a hundredth. A total of 0 gives
    // 0 instead of a division by zero.
    for (Fila& r : filas)
        r.porc = total != 0 ? std::floor(centimos(r.importe) * 10000.0 / total + 1e-9) / 100.0 : 0;

    const QString orden = cmbOrden->currentText();
    // Amounts run from the highest down and names by the rules of the locale. Ties keep the order
    // in which the rows were made, and "Varios" is sorted among the others.
    std::stable_sort(filas.begin(), filas.end(), [&orden](const Fila& a, const Fila& b) {
        if (orden == QLatin1String("Imp. Ventas")) return a.importe > b.importe;
        if (orden == QLatin1String("Imp. Compras")) return a.coste > b.coste;
        if (orden == QLatin1String("Beneficios")) return a.beneficio > b.beneficio;
        return QString::localeAwareCompare(a.nombre.toCaseFolded(), b.nombre.toCaseFolded()) < 0;
    });
    auto numero = [](double v) { return monedas::Formatea(v, 2); };
    Grid->SetRedraw(false);
    Grid->SetRows(1 + int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        const Fila& r = filas[i];
        // The texts start at column 1, as column 0 is the margin.
        Grid->SetRowTexts(i + 1, {r.nombre, r.cif, r.poblacion, r.provincia, numero(r.importe), numero(r.coste),
                                  numero(r.beneficio), numero(r.porc)},
                          1);
    }
    Grid->SetRedraw(true);
    Prepara_Grid();
}

void FrmRentVar::Imprime_Informe() {
    if (!IsLoaded() || Calculando()) return;
    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbTwips);
    // The orientation found is put back at the end, so the landscape page doesn't carry over to
    // whatever is printed next.
    const int orientacion = p.Orientation();
    p.SetOrientation(print::vbPRORLandscape);
    Imprime_Con_Marco([this](int& pagina, const QString& titulo) {
        Imprime_Criterios();
        // The grid can be printed directly, without a copy, because its first column is the empty
        // margin that the printed table leaves out.
        Basico::Imprime_Grid(pagina, *Grid, titulo);
    });
    p.SetOrientation(orientacion);
}

void FrmRentVar::Imprime_Criterios() {
    print::PrinterObject& p = print::Printer();
    // Both labels start at the same left position, so each asks for the current height anew; an
    // empty date box prints no label.
    if (!txtFechaIni->text().isEmpty())
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha inicial: "), txtFechaIni->text(), 1000, p.CurrentY());
    if (!txtFechaFin->text().isEmpty())
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha final: "), txtFechaFin->text(), 1000, p.CurrentY());
    p.Print();
    p.Print();
}

void FrmRentVar::Exporta_Informe() {
    if (!IsLoaded() || Calculando()) return;
    Exporta_Rejilla(*Grid);
}
