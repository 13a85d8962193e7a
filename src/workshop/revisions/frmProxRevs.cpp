/*
 * Gathers what one vehicle is next due for into a list, sorts it by kilometres and paints it in a
 * grid. Entrar copies its arguments into the form's fields, from which Rellena_Revisiones works,
 * so they must be set first, as must the grid's columns. The lines come from the vehicle's plan in
 * Revisiones.mdb or from a simple next revision in Aparatos.mdb, and the ITV is added in both
 * cases. A database that cannot be opened only means fewer lines.
 */
#include "workshop/revisions/frmProxRevs.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "workshop/AparatoServicios.h"
#include "workshop/revisions/ProxRevs.h"
#include "workshop/revisions/frmConfAvsRevs.h"

#include <QLabel>
#include <QPushButton>
#include <cmath>

GARVENDO_FORM_IMPL(FrmProxRevs, frmProxRevs)

namespace {

// One grid line before sorting. textos fills grid columns 1 to 5 in order, with "?" for an unknown
// figure. The sort and the colours read the next kilometres from textos[3], while the raw date is
// kept because the displayed text cannot be compared with today.
struct ProxRevsLinea {
    QString textos[5];
    QString fecha;   // next date "yyyymmdd", "" when none
    long kms = 0;    // next kilometres, 0 when none
};

// Yields a closed database when the file does not exist, so callers must test IsOpen before
// querying.
db::Database ProxRevsVentana(const QString& nombre) {
    const QString path = Basico::Ruta_Fichero(nombre);
    return files::Exists(path) ? db::Database::Open(path) : db::Database();
}

// The "?" is more than display: Rellena_Revisiones tests for it when it picks the line's colour.
QString ProxRevsFecha(const QString& ymd) {
    const QString f = Basico::Formatea_Fecha(ymd);
    return f.isEmpty() ? QStringLiteral("?") : f;
}

}  // namespace

FrmProxRevs::FrmProxRevs() : ui::Form(QStringLiteral("frmProxRevs"), false) {}

void FrmProxRevs::Build(QWidget* top) {
    SetCaption(QStringLiteral("Próximas revisiones"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    auto* Label1 = new QLabel(QStringLiteral("&Matrícula vehículo:"), top);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(letra);
    ui::Place(Label1, 120, 150, 1960, 285);
    lblMatricula = new QLabel(top);
    lblMatricula->setObjectName(QStringLiteral("lblMatricula"));
    lblMatricula->setFont(letra);
    ui::Place(lblMatricula, 2100, 150, 3000, 285);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(Grid, 120, 540, 9600, 3900);
    // The ampersand in the label's text works as a shortcut only with a buddy: Alt+M moves the
    // focus to the grid.
    Label1->setBuddy(Grid);
    auto* Command7 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setFont(letra);
    ui::Place(Command7, 8160, 4560, 1560, 600);
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(9840, 5280);
}

// The grid and the label are null until Build has run, hence the IsLoaded test before the first
// use of either.
void FrmProxRevs::Entrar(const QString& Mat_Entrada, long Kms_Actuales, long KMS_Mes, const QString& TRevision_Entrada) {
    Matricula_Actual = Mat_Entrada;
    Widget();
    if (!IsLoaded()) return;
    Basico::Centra_Formulario(*this);
    Cabecera_Grid();
    Kms_Actual = Kms_Actuales;
    Kms_Mes_Actual = KMS_Mes;
    Plantilla_Actual = TRevision_Entrada;
    lblMatricula->setText(Mat_Entrada);
    Rellena_Revisiones();
    // Rellena_Revisiones can show a message box, so the window is checked again before it is
    // shown.
    if (IsLoaded()) ShowModal();
}

// Cutting the grid to one row also drops the lines of the vehicle shown before. The last column
// has no width and serves only to park the current cell.
void FrmProxRevs::Cabecera_Grid() {
    Grid->SetRows(1);
    Grid->SetCols(7);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    const int ancho = ui::toTwips(Grid->width());
    // The operation takes two fifths: each of the four figures keeps room
    // for its head.
    const int c1 = ancho * 2 / 5;
    // The 600 covers the 300 of the fixed column and leaves 300 spare. With a width of 9600, the
    // operation gets 3840 and each figure (9600 - 600 - 3840) / 4 = 1290, which adds up to 9300.
    const int w = int(std::lround((ancho - 600 - c1) / 4.0));
    const int anchos[] = {300, c1, w, w, w, w, 0};
    const char* const titulos[] = {"", "Operación", "Kms.Ant.Rev", "F.Ant.Rev", "Kms.Próx.Rev", "F.Próx.Rev", ""};
    for (int c = 0; c < 7; ++c) {
        // Below a width of 1000 the four figure columns would come out negative, so they stop at
        // 0.
        Grid->SetColWidth(c, std::max(0, anchos[c]));
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
}

// Works in three stages: read the plan or the simple revision, add the ITV, then sort and paint.
// The grid is not touched before the last stage.
void FrmProxRevs::Rellena_Revisiones() {
    ui::WaitCursor espera;
    QList<ProxRevsLinea> lineas;
    // A vehicle without a template name is treated like "Simple": its next revision is read as
    // stored, not computed from periods.
    const bool simple = Plantilla_Actual == QLatin1String("Simple") || Plantilla_Actual.isEmpty();
    bool plantillaPerdida = false;
    if (!simple) {
        // The empty date and the 0 stand for "no earlier revision"; if they are still there after
        // the call, the two previous-revision columns show "?".
        QString ultimaFecha;
        long ultimosKms = 0;
        proxrevs::Ultima_Revision(Matricula_Actual, ultimaFecha, ultimosKms);
        long id = -1;
        // The vehicle's own plan wins over the template named in Plantilla_Actual, and the same
        // flag must choose both the header query and the detail query, since each pair has its own
        // IDs.
        const bool propio = aparatos::Es_Particular(Matricula_Actual);
        db::Database base = ProxRevsVentana(QStringLiteral("Revisiones.mdb"));
        if (base.IsOpen()) {
            const QVariant v = propio
                                   ? base.Scalar(QStringLiteral("SELECT ID FROM Personalizacion WHERE Matricula = ?"),
                                                 {Matricula_Actual})
                                   : base.Scalar(QStringLiteral("SELECT ID FROM Plantillas WHERE Nombre = ?"),
                                                 {Plantilla_Actual});
            if (v.isValid() && !v.isNull()) id = long(v.toLongLong());
            if (id != -1) {
                db::Recordset rs = base.OpenRecordset(
                    propio ? QStringLiteral("SELECT Descripcion, Kms FROM Det_Personalizacion WHERE ID = ? ORDER BY rowid")
                           : QStringLiteral("SELECT Descripcion, Kms FROM Det_Plantillas WHERE ID = ? ORDER BY rowid"),
                    {qint64(id)});
                for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                    ProxRevsLinea l;
                    l.textos[0] = rs.FieldText(0);
                    l.textos[1] = ultimosKms > 0 ? QString::number(ultimosKms) : QStringLiteral("?");
                    l.textos[2] = ultimaFecha.isEmpty() ? QStringLiteral("?") : ProxRevsFecha(ultimaFecha);
                    // Rounds to a whole number, halves to the even one by default, so a period of
                    // 0.4 becomes 0 and is handled as having no period.
                    const long periodo = long(std::nearbyint(rs.FieldDouble(1)));
                    if (periodo > 0) {
                        // The period, the last revision's kilometres and the vehicle's current and
                        // monthly kilometres go in; the next date and kilometres come back in the
                        // line itself.
                        proxrevs::Prox_Rev(periodo, ultimosKms, Kms_Actual, Kms_Mes_Actual, l.fecha, l.kms);
                        l.textos[3] = QString::number(l.kms);
                        l.textos[4] = ProxRevsFecha(l.fecha);
                    } else {
                        // An operation that never falls due.
                        l.textos[3] = l.textos[4] = QStringLiteral("?");
                    }
                    lineas << l;
                }
                rs.Close();
            }
            base.Close();
        }
        db::Err::Clear();
        // The id is still -1 when no plan row was found, and also when the database did not open.
        // The message waits until the grid is filled.
        plantillaPerdida = id == -1;
    } else {
        db::Database ap = ProxRevsVentana(QStringLiteral("Aparatos.mdb"));
        if (ap.IsOpen()) {
            db::Recordset rs = ap.OpenRecordset(
                QStringLiteral("SELECT F_Prox_Rev, Kms_Prox_Rev FROM Aparatos WHERE NSerie = ?"), {Matricula_Actual});
            // The stored date decides whether there is a line at all; missing kilometres only turn
            // that column into "?".
            if (rs.IsOpen() && !rs.Eof() && !rs.FieldIsNull(0) && !rs.FieldText(0).trimmed().isEmpty()) {
                ProxRevsLinea l;
                l.textos[0] = QStringLiteral("Revisión simple");
                l.textos[1] = l.textos[2] = QStringLiteral("?");
                l.fecha = rs.FieldText(0).trimmed();
                l.kms = rs.FieldIsNull(1) ? 0 : long(rs.FieldLong(1));
                l.textos[3] = rs.FieldIsNull(1) ? QStringLiteral("?") : Basico::Numero_SQL(double(l.kms));
                l.textos[4] = ProxRevsFecha(l.fecha);
                lineas << l;
            }
            rs.Close();
            ap.Close();
        }
        db::Err::Clear();
    }
    // The ITV, whether or not the vehicle follows a template.
    {
        db::Database ap = ProxRevsVentana(QStringLiteral("Aparatos.mdb"));
        const QVariant itv = ap.IsOpen() ? ap.Scalar(QStringLiteral("SELECT FITV FROM Aparatos WHERE NSerie = ?"),
                                                     {Matricula_Actual})
                                         : QVariant();
        ap.Close();
        db::Err::Clear();
        if (itv.isValid() && !itv.isNull() && !itv.toString().isEmpty()) {
            ProxRevsLinea l;
            l.textos[0] = QStringLiteral("ITV");
            l.textos[1] = l.textos[2] = QStringLiteral("?");
            l.fecha = itv.toString();
            // The ITV is set by date alone, so the kilometres for that date are worked out to give
            // it a place in an order based on kilometres.
            l.kms = aparatos::Kms_A_Fecha_Dada(Matricula_Actual, l.fecha);
            l.textos[3] = QString::number(l.kms);
            l.textos[4] = ProxRevsFecha(l.fecha);
            lineas << l;
        }
    }
    if (!IsLoaded()) return;
    // By next kilometres ("?" counts as 0); equal ones keep their order.
    auto valor = [](const ProxRevsLinea& l) { return l.textos[3] == QLatin1String("?") ? 0.0 : Basico::Val(l.textos[3]); };
    QList<ProxRevsLinea> orden;
    for (const ProxRevsLinea& l : lineas) {
        // Each line goes in after every line that is not greater. Kilometres 30000, "?", 30000 and
        // 15000, read in that order, end as "?", 15000, 30000, 30000, with the first 30000 still
        // ahead of the second.
        int i = 0;
        while (i < orden.size() && valor(orden[i]) <= valor(l)) ++i;
        orden.insert(i, l);
    }
    // In year, month, day order with fixed width, comparing the texts compares the dates.
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const long dias = frmConfAvsRevs().Periodo_Revision();
    const long margen = frmConfAvsRevs().Kms_Revision();
    Grid->SetRows(1 + int(orden.size()));
    for (int i = 0; i < orden.size(); ++i) {
        const ProxRevsLinea& l = orden[i];
        const QDate fecha = QDate::fromString(l.fecha, QStringLiteral("yyyyMMdd"));
        // The first test that holds sets the colour, so a line already due is never shown as
        // merely near. With dias at 15, a revision due on 20 June changes colour from 5 June; with
        // margen at 1000 and the vehicle at 49200 km, one due at 50000 km does too, as 800 is
        // within the margin.
        int color = 0xFFFFFF;
        if (!fecha.isValid() || l.textos[4] == QLatin1String("?") || l.fecha <= hoy) color = 0x8080FF;
        else if (QDate::currentDate() >= fecha.addDays(-dias)) color = 0x80C0FF;
        else if (valor(l) - Kms_Actual <= margen) color = 0x80C0FF;
        // The background colour applies to the current cell, so row and column must be moved
        // first; SetTextMatrix takes its own coordinates.
        Grid->SetRow(i + 1);
        for (int c = 1; c <= 5; ++c) {
            Grid->SetCol(c);
            Grid->SetCellBackColor(color);
            Grid->SetTextMatrix(i + 1, c, l.textos[c - 1]);
        }
    }
    // Leaves the current cell in the column without width, out of sight.
    Grid->SetCol(6);
    if (plantillaPerdida)
        ui::MsgBox(QStringLiteral("La plantilla de revisiones de dicho vehículo ya no existe, asígnele otra"),
                   ui::vbExclamation, QStringLiteral("Atención"));
}

bool FrmProxRevs::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

// The list is read-only, so the accept action is empty.
bool FrmProxRevs::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [] {}, false);
}
