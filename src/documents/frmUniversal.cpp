#include "documents/frmUniversal.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/Upgrade.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "settings/frmMonedas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmUniversal, frmUniversal)

FrmUniversal::FrmUniversal() : ui::Form(QStringLiteral("frmUniversal"), true) {
    // The openers give the caption of the document kind.
}

bool FrmUniversal::EsCompra(const QString& tipo) const {
    static const QStringList ventas = {QStringLiteral("Alb"), QStringLiteral("Pres"), QStringLiteral("Reps"),
                                       QStringLiteral("Fact"), QStringLiteral("Ticket")};
    return !ventas.contains(tipo);
}

void FrmUniversal::Build(QWidget* top) {
    auto* main = new QVBoxLayout(top);
    auto* party = new QComboBox(top);
    party->setObjectName(QStringLiteral("cmbClientes"));
    party->setEditable(true);
    main->addWidget(party);

    auto* entry = new QHBoxLayout();
    auto* code = new QComboBox(top);
    code->setObjectName(QStringLiteral("cmbCodigo"));
    code->setEditable(true);
    auto* conceptBox = new QComboBox(top);
    conceptBox->setObjectName(QStringLiteral("cmbConcepto"));
    conceptBox->setEditable(true);
    entry->addWidget(code, 1);
    entry->addWidget(conceptBox, 3);
    main->addLayout(entry);

    auto* grid = new ui::Grid(top);
    grid->setObjectName(QStringLiteral("Grid"));
    grid->SetCols(8);
    grid->SetFixedCols(0);
    grid->SetRows(2);
    grid->SetFixedRows(1);
    static const char* const headers[] = {"", "Código", "Concepto", "Uds.", "Precio", "Dto.", "Importe", "Tasa"};
    for (int c = 0; c < 8; ++c) grid->SetTextMatrix(0, c, QString::fromUtf8(headers[c]));
    main->addWidget(grid, 1);

    auto* total = new QLabel(top);
    total->setObjectName(QStringLiteral("lblTotal"));
    total->setAlignment(Qt::AlignRight);
    main->addWidget(total);
    SetSize(12000, 7000);
}

ui::Grid* FrmUniversal::Grid() { return Ctl<ui::Grid>(QStringLiteral("Grid")); }
QComboBox* FrmUniversal::cmbCodigo() { return Ctl<QComboBox>(QStringLiteral("cmbCodigo")); }
QComboBox* FrmUniversal::cmbClientes() { return Ctl<QComboBox>(QStringLiteral("cmbClientes")); }

void FrmUniversal::Actualiza_Final() {
    ui::Grid* grid = Grid();
    if (!grid) return;
    double total = 0;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) total += Basico::ParseAmount(grid->TextMatrix(r, 6));
    QString text = frmMonedas().Formato_Moneda_Final(Basico::Moneda_Activa, total);
    if (text.isNull()) text = monedas::Formatea(total, 2);
    db::Err::Clear();
    if (auto* label = Ctl<QLabel>(QStringLiteral("lblTotal"))) label->setText(text);
}

void FrmUniversal::Rellena_Articulos() {
    QComboBox* code = cmbCodigo();
    auto* conceptBox = Ctl<QComboBox>(QStringLiteral("cmbConcepto"));
    if (!code || !conceptBox) return;
    const QString codeText = code->currentText();
    const QString conceptText = conceptBox->currentText();
    code->clear();
    conceptBox->clear();
    for (int i = 1; i < Basico::Codigos_Barras.size(); ++i) code->addItem(Basico::Codigos_Barras[i].trimmed());
    for (int i = 1; i < Basico::Conceptos_Articulos.size(); ++i) conceptBox->addItem(Basico::Conceptos_Articulos[i]);
    code->setEditText(codeText);
    conceptBox->setEditText(conceptText);
}

void FrmUniversal::Rellena_Clientes() {
    QComboBox* party = cmbClientes();
    if (!party) return;
    const bool compra = EsCompra(Nombre_Form);
    party->clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(compra ? QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor")
                                                     : QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            if (!v.isNull()) party->addItem(v.toString());
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
}

namespace {

// The line tables of the file that lack the order column.
QStringList SinOrden(db::Database& base) {
    static const char* const lineTables[] = {
        "DetCompras",  "DetFact",  "DetPres",  "DetReps",  "DetAlb",  "DetTicket",  "DetACompra",  "DetPeds",
        "ObraCompras", "ObraFact", "ObraPres", "ObraReps", "ObraAlb", "ObraTicket", "ObraACompra", "ObraPeds",
    };
    QStringList missing;
    for (const char* name : lineTables) {
        const QString table = QLatin1String(name);
        // A table that holds the column already is done: orders stored are
        // never overwritten, and nothing is written.
        if (base.TableExists(table) && !base.FieldExists(table, QStringLiteral("iOrden"))) missing << table;
    }
    db::Err::Clear();
    return missing;
}

}  // namespace

bool FrmUniversal::Ordenes_Lineas_Ano(db::Database& base) {
    if (!base.IsOpen()) return false;
    bool ok = true;
    for (const QString& table : SinOrden(base)) {
        if (upgrade::Run(base, QStringLiteral("ALTER TABLE %1 ADD COLUMN iOrden INT").arg(table)))
            ok = upgrade::Run(base, QStringLiteral("UPDATE %1 SET iOrden=1").arg(table)) && ok;
        else
            ok = false;
    }
    db::Err::Clear();
    return ok;
}

bool FrmUniversal::Actualiza_Ordenes_Lineas() {
    bool result = true;
    const int year = upgrade::CurrentYear();
    for (const yearly::File& file : yearly::Existing(year - 100, year + 100)) {
        db::Database base = upgrade::Open(file.path);
        if (!base.IsOpen()) {
            result = false;   // a yearly file that does not open
            continue;
        }
        if (SinOrden(base).isEmpty()) {
            base.Close();
            continue;
        }
        // The column and the first orders of a table go in together.
        const bool inTransaction = base.BeginTrans();
        bool ok = inTransaction && Ordenes_Lineas_Ano(base);
        if (inTransaction) ok = (ok && base.CommitTrans()) || (base.Rollback() && false);
        if (!ok) result = false;
        base.Close();
    }
    db::Err::Clear();
    return result;
}
