/*
 * Lists one vehicle's stored revisions and opens the one selected. Entrar builds the window, sets
 * up the grid, fills it from the database and only then shows it modally. The revision's ID
 * travels in a hidden last column, from which Abre_Revision takes it to open the record.
 */
#include "workshop/revisions/frmLocRevision.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "workshop/revisions/frmRevision.h"

#include <QPushButton>

GARVENDO_FORM_IMPL(FrmLocRevision, frmLocRevision)

FrmLocRevision::FrmLocRevision() : ui::Form(QStringLiteral("frmLocRevision"), false) {}

void FrmLocRevision::Build(QWidget* top) {
    SetCaption(QStringLiteral("Revisiones anteriores"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(Grid, 120, 120, 5400, 3600);
    auto* Command2 = new QPushButton(QStringLiteral("Abrir"), top);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(letra);
    ui::Place(Command2, 2280, 3840, 1560, 600);
    auto* Command3 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setFont(letra);
    ui::Place(Command3, 3960, 3840, 1560, 600);
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Abre_Revision(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(5640, 4560);
}

void FrmLocRevision::Entrar(const QString& Matricula) {
    Widget();
    if (!IsLoaded()) return;
    Grid->SetRows(1);
    Grid->SetCols(4);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    // The two visible columns share what is left after 600 twips: a grid of 5400 gives 2400 each.
    // Column 3 has width 0 because it carries the ID.
    const int mitad = (ui::toTwips(Grid->width()) - 600) / 2;
    const int anchos[] = {300, mitad, mitad, 0};
    const char* const titulos[] = {"", "Fecha", "Kms", ""};
    for (int c = 0; c < 4; ++c) {
        Grid->SetColWidth(c, std::max(0, anchos[c]));
        Grid->SetTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    }
    const QString path = Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
    db::Database base = files::Exists(path) ? db::Database::Open(path) : db::Database();
    if (base.IsOpen()) {
        // ID Desc settles the order of revisions with the same date, so the one with the higher ID
        // comes first.
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT ID, Fecha, Kms FROM Revisiones WHERE Matricula = ? ORDER BY Fecha Desc, ID Desc"),
            {Matricula});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            // The old row count is the index of the row being added: with only the header present,
            // r is 1 and the grid grows to 2 rows.
            const int r = Grid->Rows();
            Grid->SetRows(r + 1);
            Grid->SetTextMatrix(r, 1, Basico::Formatea_Fecha(rs.FieldText(1)));
            // Null kilometres stay blank, so they can be told from a recorded 0.
            Grid->SetTextMatrix(r, 2, rs.FieldIsNull(2) ? QString() : QString::number(rs.FieldDouble(2), 'f', 0));
            Grid->SetTextMatrix(r, 3, rs.FieldText(0));
        }
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
    Basico::Centra_Formulario(*this);
    // Has to come last: the call blocks until the window closes, so rows added after it would not
    // be seen.
    ShowModal();
}

void FrmLocRevision::Abre_Revision() {
    if (!IsLoaded()) return;
    const int fila = Grid->Row();
    if (fila <= 0 || fila >= Grid->Rows()) return;
    // The ID alone picks out the stored revision; the remaining arguments are passed empty or 0.
    frmRevision().Entrar(long(Basico::Val(Grid->TextMatrix(fila, 3))), QString(), 0, 0, QString());
}

bool FrmLocRevision::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

// The accept action is empty because this window has nothing to save; KeyPress claims only Escape.
bool FrmLocRevision::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [] {}, false);
}
