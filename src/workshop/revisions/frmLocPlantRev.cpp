/*
 * Searches the revision templates by name and opens the chosen one in the editor. Entrar stores
 * the mission, prepares the grid and runs a first search, which lists all the templates while the
 * name box is blank. Busca_Plantillas refills the grid with names and a hidden ID column, and
 * Selecciona_Plantilla reads the ID back from the current row. The grid must have its three
 * columns before Cabecera_Grid or a search runs.
 */
#include "workshop/revisions/frmLocPlantRev.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Localizador.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "workshop/frmPlantrev.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmLocPlantRev, frmLocPlantRev)

FrmLocPlantRev::FrmLocPlantRev() : ui::Form(QStringLiteral("frmLocPlantRev"), true) {}

void FrmLocPlantRev::Build(QWidget* top) {
    SetCaption(QStringLiteral("Localización de plantilla de revision"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    txtNombre = Basico::Casilla_Busqueda(top, QStringLiteral("txtNombre"), Basico::Filtro_Resalte(top));
    ui::Place(txtNombre, 1200, 120, 3900, 315);
    ui::Place(Basico::Etiqueta_Busqueda(top, QStringLiteral("&Nombre:"), txtNombre, letra), 120, 150, 1060, 285);
    auto boton = [&](const QString& nombre, const QString& texto, int left, int topT) {
        auto* b = new QPushButton(texto, top);
        b->setObjectName(nombre);
        b->setFont(letra);
        ui::Place(b, left, topT, 1380, 495);
        return b;
    };
    auto* Command1 = boton(QStringLiteral("Command1"), QStringLiteral("&Localizar"), 5220, 60);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(Grid, 120, 660, 6480, 3600);
    auto* Command3 = boton(QStringLiteral("Command3"), QStringLiteral("Abrir"), 3780, 4380);
    auto* Command5 = boton(QStringLiteral("Command5"), QStringLiteral("Salir\nEsc"), 5220, 4380);
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Busca_Plantillas(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Selecciona_Plantilla(); });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Grid, &ui::Grid::DblClick, top, [this] { Selecciona_Plantilla(); });
    QWidget::setTabOrder(txtNombre, Command1);
    QWidget::setTabOrder(Command1, Grid);
    SetSize(6720, 5000);
}

// Mision is set before the window is built and is read only when a template is chosen, so the list
// is the same for every mission.
void FrmLocPlantRev::Entrar(long iMision_Entrada) {
    Mision = iMision_Entrada;
    Widget();
    if (!IsLoaded()) return;
    Basico::Centra_Formulario(*this);
    Show();
    if (!IsLoaded()) return;
    Grid->SetRows(1);
    Grid->SetCols(3);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Cabecera_Grid();
    Busca_Plantillas();
}

// Column 2 has no width because it holds the template's ID, which Selecciona_Plantilla needs and
// the user does not see. For a grid 6480 twips wide, the name column gets 5880.
void FrmLocPlantRev::Cabecera_Grid() {
    Grid->SetColWidth(0, 300);
    Grid->SetColWidth(1, std::max(600, ui::toTwips(Grid->width()) - 600));
    Grid->SetTextMatrix(0, 1, QStringLiteral("Nombre plantilla de revisiones"));
    Grid->SetColWidth(2, 0);
    // Parks the current cell on the header row, so after each search Selecciona_Plantilla asks for
    // a selection until the user picks a row.
    Grid->SetRow(0);
    Grid->SetCol(2);
}

void FrmLocPlantRev::Busca_Plantillas() {
    if (!IsLoaded()) return;
    const QString texto = txtNombre->text();
    QVariantList params;
    QString sql = QStringLiteral("SELECT Nombre, ID FROM Plantillas");
    // A blank text adds no condition and lists everything. Otherwise the text goes in as a
    // parameter between wildcards, so "aceite" becomes "*aceite*" and a quote in it cannot break
    // the statement.
    if (!texto.trimmed().isEmpty()) {
        sql += QStringLiteral(" WHERE Nombre Like ?");
        params << QStringLiteral("*") + texto + QStringLiteral("*");
    }
    sql += QStringLiteral(" ORDER BY Nombre");
    QList<QPair<QString, QString>> filas;
    const QString path = Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
    // A default Database is not open, so a missing file skips the query and leaves only the header
    // row.
    db::Database base = files::Exists(path) ? db::Database::Open(path) : db::Database();
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(sql, params);
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) filas << qMakePair(rs.FieldText(0), rs.FieldText(1));
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
    // Setting the row count also drops what is left of a longer earlier search: 12 templates give
    // 13 rows, with template i on row i + 1.
    Grid->SetRows(1 + int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        Grid->SetTextMatrix(i + 1, 1, filas[i].first);
        Grid->SetTextMatrix(i + 1, 2, filas[i].second);
    }
    Cabecera_Grid();
    txtNombre->setFocus();
}

void FrmLocPlantRev::Selecciona_Plantilla() {
    if (!IsLoaded()) return;
    const int fila = Grid->Row();
    if (fila <= 0 || fila >= Grid->Rows()) {
        ui::MsgBox(QStringLiteral("Se ha de seleccionar alguna línea."), ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    // Only mission 1 has an action; with another value a valid selection does nothing.
    if (Mision != 1) return;
    frmPlantrev().Entrar(long(Basico::Val(Grid->TextMatrix(fila, 2))));
}

bool FrmLocPlantRev::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Enter repeats the search wherever the focus is, even in the grid, so opening a template takes
// the button or a double click.
bool FrmLocPlantRev::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Busca_Plantillas();
        return true;
    }
    return false;
}
