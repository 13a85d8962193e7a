/*
 * Lists the repairs of one vehicle by searching the yearly database files for its plate, from the
 * current year backwards. The search, Localizar, is reached from the button, from Enter in the
 * plate box, from F6 and from Muestra_Matricula, and it takes the plate from txtSerie in each
 * case. Every matching document becomes a grid row labelled with its kind. Build creates the
 * controls that the base class then loads, prints and drops.
 */
#include "workshop/frmHistorialAp.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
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
#include "workshop/frmHistorialRepu.h"
#include "workshop/frmLocAparatos.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

GARVENDO_FORM_IMPL(FrmHistorialAp, frmHistorialAp)

namespace {


// Enter typed in the plate box searches.
class HistApTeclas : public QObject {
public:
    // Two objects are watched because an editable combo box has a line edit of its own, and the
    // key can arrive at either.
    HistApTeclas(QObject* parent, QObject* caja, QObject* texto, std::function<void()> busca)
        : QObject(parent), caja_(caja), texto_(texto), busca_(std::move(busca)) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::KeyPress && (obj == caja_ || obj == texto_)) {
            const int k = static_cast<QKeyEvent*>(ev)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                busca_();
                // Enter is consumed here, so it goes no further than the search.
                return true;
            }
        }
        return false;
    }

private:
    QObject* caja_;
    QObject* texto_;
    std::function<void()> busca_;
};

struct HistApClase {
    const char* tabla;
    const char* etiqueta;
};
// Each table is paired with the label shown in the "Doc." column. Within a year the rows appear in
// the order of this list.
constexpr HistApClase kHistApClases[] = {
    {"GralFact", "Fact"}, {"GralAlb", "Alb"}, {"GralReps", "Rep"}, {"GralPres", "Pres"}};

}  // namespace

FrmHistorialAp::FrmHistorialAp() : FrmHistorialBase(QStringLiteral("frmHistorialAp")) {}

void FrmHistorialAp::Build(QWidget* top) {
    SetCaption(QStringLiteral("Historial de reparaciones"));
    SetClientSize(9825, 5145);
    SetMaxButton(false);
    ui::OwnBackground(top, QColor(0xC0, 0xC0, 0xFF));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    tahoma.setBold(true);
    QObject* focus = Basico::Filtro_Resalte(top);

    auto* lbSerie = new QLabel(QStringLiteral("&Matrícula:"), top);
    lbSerie->setObjectName(QStringLiteral("Label2"));
    lbSerie->setFont(tahoma);
    ui::Place(lbSerie, 2700, 150, 1100, 255);
    txtSerie = new QComboBox(top);
    txtSerie->setObjectName(QStringLiteral("txtSerie"));
    ui::HazEditable(txtSerie);
    // A plate typed and confirmed with Enter is searched for without being added to the drop-down
    // list.
    txtSerie->setInsertPolicy(QComboBox::NoInsert);
    QFont serie(QStringLiteral("Tahoma"));
    serie.setPointSizeF(9.75);
    serie.setBold(true);
    txtSerie->setFont(serie);
    txtSerie->installEventFilter(focus);
    txtSerie->lineEdit()->installEventFilter(focus);
    ui::Place(txtSerie, 3840, 120, 2055, 360);
    lbSerie->setBuddy(txtSerie);

    auto button = [&](const QString& name, const QString& text, int left, int topT, int width, int height) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFont(tahoma);
        ui::Place(b, left, topT, width, height);
        return b;
    };
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("..."), 5880, 120, 340, 330);
    Command4->setToolTip(QStringLiteral("Localizar vehículo"));
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("Buscar"), 4080, 600, 1590, 510);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 1200, 9615, 3300);

    Command3 = button(QStringLiteral("Command3"), QStringLiteral("Ver &historial de repuestos"), 120, 4560, 3000, 510);
    Command26 = button(QStringLiteral("Command26"), QStringLiteral("Imprimir"), 6480, 4560, 1590, 510);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("Salir (Esc)"), 8160, 4560, 1590, 510);

    // Owned by the window through its parent; teclas_ is a plain reference to it, which Unload
    // sets to null.
    teclas_ = new HistApTeclas(top, txtSerie, txtSerie->lineEdit(), [this] { Localizar(); });
    top->installEventFilter(teclas_);
    // findChildren returns only the widgets that exist at this moment, so this loop has to come
    // after the last control is created.
    for (QWidget* w : top->findChildren<QWidget*>()) w->installEventFilter(teclas_);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Localizar(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Historial(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Historial_Repuestos(); });
    QObject::connect(Command4, &QPushButton::clicked, top, [] { frmLocAparatos().Gestiona(); });
}



void FrmHistorialAp::Unload() {
    FrmHistorialBase::Unload();
    teclas_ = nullptr;
}

void FrmHistorialAp::Muestra_Matricula(const QString& matricula) {
    // The window is shown first because txtSerie is null until Build has run.
    Show();
    txtSerie->setEditText(matricula);
    Localizar();
    Show();
    txtSerie->setFocus();
}


void FrmHistorialAp::Prepara_Grid() {
    // The last column says which kind of document the row comes from.
    const char* const titulos[] = {"", "Fecha", "Avería", "Reparación", "Núm.", "Doc."};
    const int anchos[] = {300, 1300, 3150, 3150, 1000, 500};
    // The 4 aligns the columns from "Fecha" to "Núm." left; "Doc." keeps the grid's own alignment.
    Prepara_Rejilla(titulos, anchos, 4);
    Grid->SetRow(1);
    Grid->SetColSel(1);
}

void FrmHistorialAp::Localizar() {
    Widget();
    ui::WaitCursor wait;
    const int ano = QDate::currentDate().year();
    const QString matricula = txtSerie->currentText();
    // Imprime_Historial prints the caption as the title, so the plate appears on paper too.
    SetCaption(QStringLiteral("Historial de reparaciones vehículo: ") + matricula);
    // Going down to the header row drops the previous results. The single row added back is the
    // blank line that the first match will fill.
    Grid->SetRows(1);
    Grid->SetRows(2);
    for (int c = 0; c < Grid->Cols(); ++c) Grid->SetTextMatrix(1, c, QString());

    // Drawing stays off while rows are added one by one, and has to be switched on again after the
    // walk.
    Grid->SetRedraw(false);
    // From this year back; the first missing year ends the walk. Headers are
    // found by plate through their index, the plate bound as typed.
    for (int a = ano;; --a) {
        const QString ruta = Basico::Ruta_Fichero(yearly::FileName(a));
        // This is the only way out of the loop, so a gap in the years hides the files older than
        // it.
        if (!QFile::exists(ruta)) break;
        db::Err::Clear();
        db::Database base = db::Database::Open(ruta);
        if (!base.IsOpen()) continue;   // an unreadable year gives nothing; the walk goes on
        for (const HistApClase& clase : kHistApClases) {
            db::Err::Clear();
            // Only read, row after row; an old year without this table gives none.
            base.ForEachRow(QStringLiteral("SELECT Fecha, Averia, Reparacion, Numero FROM %1 WHERE NSerie = ?")
                                .arg(QLatin1String(clase.tabla)),
                            {matricula}, [&](const db::RowTexts& fila) {
                                // The last row is always the blank one: it takes this document and
                                // a new blank row is added below. For the first match the grid has
                                // 2 rows, so r is 1 and the grid grows to 3.
                                const int r = Grid->Rows() - 1;
                                Grid->SetRows(r + 2);
                                Grid->SetTextMatrix(
                                    r, 1, fila.nulls[0] ? QString() : Fecha_Historial(QVariant(fila.texts[0])));
                                // The query's fields 1 to 3 go one column further right, since
                                // column 0 is fixed: Averia to 2, Reparacion to 3 and Numero to 4.
                                for (int c = 1; c <= 3; ++c) Grid->SetTextMatrix(r, c + 1, fila.texts[c]);
                                Grid->SetTextMatrix(r, 5, QLatin1String(clase.etiqueta));
                            });
        }
        base.Close();
    }
    db::Err::Clear();
    Grid->SetRedraw(true);
    // Selects the last match, just above the blank row: three matches make 5 rows, so row 3.
    // Without matches there are 2 rows, and max keeps the selection on row 1 instead of the
    // header.
    Grid->SetRow(std::max(1, Grid->Rows() - 2));
    // From column 5 back to column 1, the selection covers the whole row except the fixed column.
    Grid->SetCol(5);
    Grid->SetColSel(1);
}


// The plate in the box goes along; with an empty one this window stays open.
void FrmHistorialAp::Historial_Repuestos() { Abre_Otro_Historial(frmHistorialRepu()); }

bool FrmHistorialAp::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press only arms the key; KeyUp carries out the action.
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_F6;
}

bool FrmHistorialAp::KeyUp(int key, Qt::KeyboardModifiers) {
    // A release that does not belong to an armed key is passed on untouched.
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_F6) {
        // F6 repeats the search for the plate in the box and leaves the window open.
        Localizar();
        return true;
    }
    return false;
}
