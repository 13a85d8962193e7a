/*
 * Fills a grid with the article lines of one plate, for one kind of document at a time. The Buscar
 * button and the release of Enter go through Busca_Historial, which turns away an empty plate,
 * while Muestra_Matricula makes that test itself; both end in Localizar. Localizar turns the kind
 * in cmbDoc into a table suffix, opens the yearly databases one after another from this year back,
 * and appends a row for each line found. The last grid row is kept blank and takes the next
 * record.
 */
#include "workshop/frmHistorialRepu.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "workshop/frmHistorialAp.h"
#include "workshop/frmLocAparatos.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmHistorialRepu, frmHistorialRepu)

namespace {


// The kind code of the document kind chosen: "Reps", "Fact", "Alb"; "" for
// anything else.
QString HistRepuTipo(const QString& elegido) {
    // The code serves twice in Localizar: as the suffix of the table names and in the title of
    // column 2. "Facturas" gives "Fact", so the query reads GralFact and DetFact and the title is
    // "Num.Fact". The comparison is exact, so these texts must stay equal to the items Build puts
    // in cmbDoc.
    if (elegido == QStringLiteral("Reparaciones")) return QStringLiteral("Reps");
    if (elegido == QStringLiteral("Facturas")) return QStringLiteral("Fact");
    if (elegido == QStringLiteral("Albaranes")) return QStringLiteral("Alb");
    return {};
}


}  // namespace

FrmHistorialRepu::FrmHistorialRepu() : FrmHistorialBase(QStringLiteral("frmHistorialRepu")) {}

void FrmHistorialRepu::Build(QWidget* top) {
    SetCaption(QStringLiteral("Historial de repuestos"));
    SetSize(10260, 6255);
    ui::OwnBackground(top, QColor(0xC0, 0xC0, 0xFF));
    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPointSizeF(9);
    captionFont.setBold(true);
    QObject* focus = Basico::Filtro_Resalte(top);

    auto* lbSerie = new QLabel(QStringLiteral("&Matrícula:"), top);
    lbSerie->setFont(captionFont);
    ui::Place(lbSerie, 120, 180, 1200, 300);
    txtSerie = new QComboBox(top);
    txtSerie->setObjectName(QStringLiteral("txtSerie"));
    ui::HazEditable(txtSerie);
    // Without this, Qt would add the typed plate to the list when Enter is pressed.
    txtSerie->setInsertPolicy(QComboBox::NoInsert);
    txtSerie->installEventFilter(focus);
    txtSerie->lineEdit()->installEventFilter(focus);
    ui::Place(txtSerie, 1320, 120, 2175, 360);
    lbSerie->setBuddy(txtSerie);

    auto* lbDoc = new QLabel(QStringLiteral("Ver los repuestos empleados en:"), top);
    lbDoc->setFont(captionFont);
    ui::Place(lbDoc, 3600, 180, 3500, 300);
    cmbDoc = new QComboBox(top);
    cmbDoc->setObjectName(QStringLiteral("cmbDoc"));
    cmbDoc->addItems({QStringLiteral("Reparaciones"), QStringLiteral("Facturas"), QStringLiteral("Albaranes")});
    ui::Place(cmbDoc, 7140, 120, 1700, 360);
    lbDoc->setBuddy(cmbDoc);

    auto button = [&](const QString& name, const QString& text, int left, int topT, int width) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFont(captionFont);
        ui::Place(b, left, topT, width, 510);
        return b;
    };
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("Buscar"), 8960, 60, 1180);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 720, 10020, 4680);

    Command4 = button(QStringLiteral("Command4"), QStringLiteral("Localizar vehículo"), 120, 5580, 2200);
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("Ver &historial de reparaciones"), 2440, 5580, 3200);
    Command26 = button(QStringLiteral("Command26"), QStringLiteral("Imprimir"), 6960, 5580, 1500);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("Salir (Esc)"), 8640, 5580, 1500);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Busca_Historial(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Historial(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Command4, &QPushButton::clicked, top, [] { frmLocAparatos().Gestiona(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Historial_Reparaciones(); });
}



void FrmHistorialRepu::Unload() {
    FrmHistorialBase::Unload();
    cmbDoc = nullptr;
}

// The window is shown before the plate is written because txtSerie is made in Build. An empty
// plate opens the window without a search, which keeps Localizar's precondition.
void FrmHistorialRepu::Muestra_Matricula(const QString& matricula) {
    Show();
    txtSerie->setEditText(matricula);
    if (!matricula.isEmpty()) Localizar();
    Show();
    txtSerie->setFocus();
}


void FrmHistorialRepu::Prepara_Grid() {
    const char* const titulos[] = {"", "Fecha", "N.Doc", "Código", "Concepto", "Uds"};
    const int anchoGrid = ui::toTwips(Grid->width());
    // Concepto takes the width the other columns leave, and at least 300 twips. A grid of 10020
    // gives it 10020 - 5100 = 4920; the others add up to 4800, so 300 stay spare.
    const int anchos[] = {300, 1300, 1300, 1300, std::max(300, anchoGrid - 5100), 600};
    Prepara_Rejilla(titulos, anchos, 3);
    cmbDoc->setCurrentIndex(0);
    // The selection runs from column 5 back to column 1, so it covers the data of the row and
    // leaves out the narrow column 0.
    Grid->SetRow(1);
    Grid->SetCol(5);
    Grid->SetColSel(1);
}

void FrmHistorialRepu::Busca_Historial() {
    if (txtSerie->currentText().isEmpty()) {
        ui::MsgBox(QStringLiteral("La matrícula es obligatoria."), ui::vbExclamation, QStringLiteral("Atención"));
        txtSerie->setFocus();
        return;
    }
    Localizar();
}

void FrmHistorialRepu::Localizar() {
    Widget();
    ui::WaitCursor wait;
    const QString matricula = txtSerie->currentText();
    SetCaption(QStringLiteral("Historial de repuestos vehículo: ") + matricula);
    const QString tipo = HistRepuTipo(cmbDoc->currentText());
    Grid->SetTextMatrix(0, 2, QStringLiteral("Num.") + tipo);
    // Going down to the title row throws away the former listing; going back to 2 gives the blank
    // row that the first record will fill.
    Grid->SetRows(1);
    Grid->SetRows(2);

    auto falla = [](const QString& descripcion) {
        ui::MsgBox(descripcion, ui::vbExclamation, QStringLiteral("Atención"));
    };
    // The kind becomes part of the table names, which cannot be bound as parameters, so an unknown
    // one must stop here, before the SQL is built.
    if (tipo.isEmpty()) {
        falla(QStringLiteral("No se reconoce el tipo de documento elegido."));
        return;
    }
    // A line belongs to the document of the same number and series; the
    // headers are found by plate and the lines by number and series, both
    // through their indexes.
    const QString sql =
        QStringLiteral("SELECT g.Fecha, g.Numero, d.CBarras, d.Concepto, d.Cantidad FROM Gral%1 AS g "
                       "INNER JOIN Det%1 AS d ON d.Numero = g.Numero AND "
                       "(d.Serie = g.Serie OR (d.Serie IS NULL AND g.Serie IS NULL)) "
                       "WHERE g.NSerie = ? ORDER BY g.rowid, d.rowid")
            .arg(tipo);
    const int ano = QDate::currentDate().year();
    const QList<yearly::File> ficheros = yearly::Existing(ano, ano - 1000);
    // The year the next file must have. With files for years N, N-1 and N-3, the first two are
    // listed and the walk stops at the third, since N-2 was expected. Without a file for the
    // current year nothing is listed.
    int esperado = ano;
    // Each way out from here on must turn the redraw on again, the error returns included.
    Grid->SetRedraw(false);
    for (const yearly::File& f : ficheros) {
        if (f.year != esperado) break;   // a gap ends the walk
        --esperado;
        db::Err::Clear();
        db::Database base = db::Database::Open(f.path);
        if (!base.IsOpen()) {
            // The description is copied before the error is cleared. A failure ends the listing,
            // but the rows of the years already read stay in the grid.
            const QString d = db::Err::Description();
            db::Err::Clear();
            Grid->SetRedraw(true);
            falla(d.isEmpty() ? QStringLiteral("No se puede abrir ") + yearly::FileName(f.year) : d);
            return;
        }
        // The plate is bound as a value, exactly as typed. In SQL two NULLs do not compare as
        // equal, so documents without a series need the second branch of the join to find their
        // lines.
        db::Recordset rs = base.OpenRecordset(sql, {matricula});
        if (!rs.IsOpen()) {
            const QString d = db::Err::Description();
            base.Close();
            db::Err::Clear();
            Grid->SetRedraw(true);
            falla(d);
            return;
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            // The record goes into the blank last row and a new blank one is added under it. With
            // 2 rows r is 1 and the grid grows to 3; after n records it has n + 2 rows.
            const int r = Grid->Rows() - 1;
            Grid->SetRows(r + 2);
            Grid->SetTextMatrix(r, 1, Fecha_Historial(rs.Field(0)));
            Grid->SetTextMatrix(r, 2, Texto_Historial(rs.Field(1)));
            Grid->SetTextMatrix(r, 3, Texto_Historial(rs.Field(2)));
            Grid->SetTextMatrix(r, 4, Texto_Historial(rs.Field(3)));
            Grid->SetTextMatrix(r, 5, Texto_Historial(rs.Field(4)));
        }
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
    Grid->SetRedraw(true);
    Grid->SetRow(Grid->Rows() - 1);
    Grid->SetCol(5);
    Grid->SetColSel(1);
}


void FrmHistorialRepu::Historial_Reparaciones() { Abre_Otro_Historial(frmHistorialAp()); }

// Press and release work as a pair: the key is armed here, and KeyUp does nothing with a key that
// ReleaseArmedKey does not confirm.
bool FrmHistorialRepu::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Enter acts at its release; the plate box must not take it meanwhile.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

bool FrmHistorialRepu::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Busca_Historial();
        return true;
    }
    return false;
}
