/*
 * Finds the vehicles whose next revision or ITV is near or past and shows them in two grids.
 * Lee_Alertas does the database work without touching the window and returns a Leidas, which
 * Pon_Alertas moves into the grids. On demand, Entrar reads and shows in one go; at program start,
 * Adelanta_Inicio begins the reading apart and Entrar_Inicio collects it. Both routes meet in
 * Entra, which decides whether there is anything to show. The column order is shared by
 * Lee_Alertas, Formatea_Grids and Proximas_Revisiones, so a change in one must be made in the
 * others.
 */
#include "workshop/revisions/frmAlertas.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Lectura_Aparte.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "workshop/AparatoServicios.h"
#include "workshop/revisions/frmConfAvsRevs.h"
#include "workshop/revisions/frmProxRevs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <charconv>
#include <cmath>

GARVENDO_FORM_IMPL(FrmAlertas, frmAlertas)

namespace {

// Row colours: the first marks a date or reading that is coming up, the second one already past.
constexpr int kAlertasDebida = 0x80C0FF;
constexpr int kAlertasVencida = 0x8080FF;

// `n` in digits, as QString::number gives it, written over `out`.
void Numero_En(long long n, QString& out) {
    // The longest 64-bit value takes 20 characters with its sign, so 24 always suffice and the
    // conversion cannot run out of room.
    char digits[24];
    // to_chars writes no terminator; the pointer it returns is what gives the length.
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.resize(end - digits);
    std::copy(digits, end, out.data());
}

}  // namespace

// The two lists as the window shows them, read apart from it.
struct FrmAlertas::Leidas {
    // Tells a reading that found nothing from one that was not made; in the second case Entra
    // reads the file itself.
    bool leidas = false;
    ui::GridFilas revisiones;
    ui::GridFilas itv;
};

namespace {

// Reads the alerts from the vehicles' file at `ruta` (any thread: nothing of
// the window is touched). Listed by the next revision only: its date within
// `periodo` days, or its kilometres (above 0) reached within `margen`; and
// the ITVs within 30 days.
FrmAlertas::Leidas Lee_Alertas(const QString& ruta, const QDate& hoy, long periodo, long margen) {
    FrmAlertas::Leidas l;
    // Set before the file is opened, so a missing or unreadable file counts as read, with both
    // lists empty.
    l.leidas = true;
    // Dates are compared as yyyyMMdd text, whose alphabetical order is also the order of the
    // calendar.
    const QString hoyYmd = hoy.toString(QStringLiteral("yyyyMMdd"));
    const QString d = hoy.addDays(periodo).toString(QStringLiteral("yyyyMMdd"));
    db::Database base = files::Exists(ruta) ? db::Database::Open(ruta) : db::Database();
    if (!base.IsOpen()) {
        db::Err::Clear();
        return l;
    }
    // The numeric kilometres, refreshed in one statement (the column is added
    // when missing); only the rows whose kilometres changed are rewritten.
    if (!base.FieldExists(QStringLiteral("Aparatos"), QStringLiteral("Kms_Numerico")))
        base.Execute(QStringLiteral("ALTER TABLE Aparatos ADD COLUMN Kms_Numerico LONG"));
    // Runs before the query below, which compares Kms_Numerico. The Null test is needed because a
    // comparison with Null is never true and would leave new rows unfilled.
    base.Execute(QStringLiteral("UPDATE Aparatos SET Kms_Numerico = Val(Tipo) WHERE Kms_Numerico Is Null OR Kms_Numerico <> Val(Tipo)"));
    db::Err::Clear();

    QString kms, fecha;
    // Column 1 stays empty (as the row's colour); the texts from column 2.
    QList<QStringView> textos(6);
    // Either condition is enough. With a margin of 1000, a vehicle at 14500 km whose revision is
    // at 15000 is listed even if its date is far off, since 15500 reaches 15000.
    base.ForEachRow(
        QStringLiteral("SELECT NSerie, Tipo, Kms_Prox_Rev, KmsMes, F_Prox_Rev, TRevision FROM Aparatos "
                       "WHERE F_Prox_Rev Is Not Null AND F_Prox_Rev <> '' AND "
                       "(F_Prox_Rev <= ? OR (Kms_Prox_Rev > 0 AND Kms_Numerico + ? >= Kms_Prox_Rev)) ORDER BY NSerie"),
        {d, qint64(margen)}, [&](const db::RowTexts& r) {
            int color = kAlertasDebida;
            const QString& tipo = r.texts[1];
            const long actuales = long(std::nearbyint(Basico::Val(tipo)));
            const long proxKms = long(std::llround(r.Number(2)));
            const double mes = r.Number(3);
            const QString& proxFecha = r.texts[4];
            // The kilometres and the date written over the same two texts
            // row after row (each row keeps its own copy).
            if (std::abs(proxKms) > 1) {
                Numero_En(proxKms, kms);
            } else {
                // A question mark stands in the column unless the kilometres can be estimated from
                // the monthly average and the days left. At 20000 km, with 10 days to go and a
                // daily rate of 50, the text becomes 20500.
                kms.resize(1);
                kms.data()[0] = u'?';
                if (std::fabs(mes) > 1) {
                    const QDate f = QDate::fromString(proxFecha, QStringLiteral("yyyyMMdd"));
                    const long long n = f.isValid() ? hoy.daysTo(f) : 0;
                    // A date of today or earlier leaves no days to project, so the question mark
                    // stays.
                    if (f.isValid() && n >= 1) Numero_En(actuales + n * aparatos::TasaDiaria(mes), kms);
                }
            }
            // Kilometres of 0 mean none: they make no row overdue.
            if (proxKms > 0 && proxKms < actuales) color = kAlertasVencida;
            // The comparison is strict: a revision dated today keeps the colour of one coming up,
            // unless its kilometres have already been passed.
            if (proxFecha < hoyYmd) color = kAlertasVencida;
            Basico::Formatea_Fecha_En(proxFecha, fecha);
            // Entry k of textos lands in grid column k + 1. The entries are views of texts that
            // the next row overwrites, so they are filled again for each row.
            textos[1] = r.texts[0];
            textos[2] = tipo;
            textos[3] = kms;
            textos[4] = fecha;
            textos[5] = r.texts[5];
            l.revisiones.Add(textos, 1, color);
        });

    textos.resize(4);
    // The limit day itself is excluded: on 1 March the limit is 31 March, so an ITV on the 30th is
    // listed and one on the 31st is not.
    base.ForEachRow(QStringLiteral("SELECT NSerie, Tipo, FITV, TRevision FROM Aparatos WHERE FITV < ?"),
                    {hoy.addDays(30).toString(QStringLiteral("yyyyMMdd"))}, [&](const db::RowTexts& r) {
                        const QString& itv = r.texts[2];
                        // An empty text sorts before any date and so passes the query, but it
                        // means the vehicle has no ITV date.
                        if (itv.isEmpty()) return;
                        Basico::Formatea_Fecha_En(itv, fecha);
                        // The template goes into column 1, which has no width in this grid;
                        // Proximas_Revisiones reads it from there.
                        textos[0] = r.texts[3];
                        textos[1] = r.texts[0];
                        textos[2] = r.texts[1];
                        textos[3] = fecha;
                        l.itv.Add(textos, 1, itv < hoyYmd ? kAlertasVencida : kAlertasDebida);
                    });
    base.Close();
    db::Err::Clear();
    return l;
}

}  // namespace

FrmAlertas::FrmAlertas() : ui::Form(QStringLiteral("frmAlertas"), false) {}

void FrmAlertas::Build(QWidget* top) {
    SetCaption(QStringLiteral("Avisos de revisiones e ITV's"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    auto etiqueta = [&](const QString& nombre, const QString& texto, int topT) {
        auto* l = new QLabel(texto, top);
        l->setObjectName(nombre);
        l->setFont(letra);
        l->setWordWrap(true);
        ui::Place(l, 120, topT, 11400, 420);
        return l;
    };
    etiqueta(QStringLiteral("Label1"),
             QStringLiteral("Los siguientes vehículos precisan su atención puesto que está próxima una revisión, o ya "
                            "debería haberse realizado ésta."),
             120);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(Grid, 120, 600, 11400, 2700);
    etiqueta(QStringLiteral("Label2"),
             QStringLiteral("Los siguientes vehículos precisan su atención puesto que está próxima una ITV, o ya "
                            "debería haberse realizado ésta."),
             3420);
    Grid2 = new ui::Grid(top);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    Grid2->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(Grid2, 120, 3900, 11400, 2100);
    Check1 = new QCheckBox(QStringLiteral("Mostrar avisos de revisiones e ITV's al iniciar Garvendo"), top);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(letra);
    ui::Place(Check1, 120, 6180, 6000, 300);
    auto* Command2 = new QPushButton(QStringLiteral("Próximas\nrevisiones"), top);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(letra);
    ui::Place(Command2, 8160, 6120, 1620, 600);
    auto* Command3 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setFont(letra);
    ui::Place(Command3, 9900, 6120, 1620, 600);
    // The last grid clicked decides which list "Próximas revisiones" takes its vehicle from.
    QObject::connect(Grid, &ui::Grid::Click, top, [this] { iLista_Activa = 1; });
    QObject::connect(Grid2, &ui::Grid::Click, top, [this] { iLista_Activa = 2; });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Proximas_Revisiones(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(11640, 6840);
}

void FrmAlertas::Entrar(bool boInicio) { Entra(boInicio, nullptr); }

// Shows the window if either list has rows. With boInicio it works silently and at most once;
// `leidas` may be null or hold no reading, and the file is then read here.
void FrmAlertas::Entra(bool boInicio, Leidas* leidas) {
    // Keeps Unload from saving the check box until the window has really been shown with the
    // stored setting in it.
    boMostrado = false;
    FrmConfAvsRevs& conf = frmConfAvsRevs();
    // These limits apply only to the start; a window opened on demand ignores both the setting and
    // earlier showings.
    if (boInicio && (Entro || !conf.Muestra_Alerta())) return;
    Widget();
    if (!IsLoaded()) return;
    Basico::Centra_Formulario(*this);
    // Must come before the rows are added, as it cuts both grids down to their heading row.
    Formatea_Grids();
    if (leidas && leidas->leidas) Pon_Alertas(std::move(*leidas));
    else Carga_Alertas();
    // Row 0 is the heading, so fewer than two rows means an empty list.
    if (Grid->Rows() < 2 && Grid2->Rows() < 2) {
        Close();
        if (!boInicio)
            ui::MsgBox(QStringLiteral("No existen vehículos con alertas de revisiones o ITV's"), ui::vbInformation,
                       QStringLiteral("Atención"));
    } else {
        boMostrado = true;
        // The box takes the stored setting just before the window is shown, because Unload writes
        // back whatever it holds.
        Check1->setChecked(conf.Muestra_Alerta());
        ShowModal();
    }
    // Set whether or not there were alerts, so an opening on demand also rules out a later one at
    // start.
    Entro = true;
}

void FrmAlertas::Unload() {
    if (boMostrado && Check1) frmConfAvsRevs().Graba_Muestra_Alerta(Check1->isChecked() ? 1 : 0);
    boMostrado = false;
}

void FrmAlertas::Formatea_Grids() {
    const int w = ui::toTwips(Grid->width());
    // Three columns share what is left after the fixed widths of 300, 1500 and 4000 and another
    // 300. A grid of 11400 twips gives (11400 - 6100) / 3, rounded to 1767 each.
    const int tercio = int(std::nearbyint((w - 6100) / 3.0));
    Grid->SetRows(1);
    Grid->SetCols(7);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    const int anchos[] = {300, 0, tercio, tercio, tercio, 1500, 4000};
    const char* const titulos[] = {"", "", "Matrícula", "Kms.actuales", "Kms.revision", "F.estimada rev.",
                                   "Plantilla revisiones"};
    for (int c = 0; c < 7; ++c) {
        // In a grid narrower than 6100 the shared width comes out negative, and it is raised to 0
        // here.
        Grid->SetColWidth(c, std::max(0, anchos[c]));
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
    const int w2 = ui::toTwips(Grid2->width());
    const int tercio2 = int(std::nearbyint((w2 - 600) / 3.0));
    Grid2->SetRows(1);
    Grid2->SetCols(5);
    Grid2->SetFixedRows(1);
    Grid2->SetFixedCols(1);
    const int anchos2[] = {300, 0, tercio2, tercio2, tercio2};
    const char* const titulos2[] = {"", "", "Matrícula", "Kms. Actuales", "Fecha ITV"};
    for (int c = 0; c < 5; ++c) {
        Grid2->SetColWidth(c, std::max(0, anchos2[c]));
        Grid2->SetTextMatrix(0, c, QString::fromUtf8(titulos2[c]));
    }
}

// The direct route: reads the file there and then with the current settings, and the caller waits
// for it.
void FrmAlertas::Carga_Alertas() {
    FrmConfAvsRevs& conf = frmConfAvsRevs();
    Pon_Alertas(Lee_Alertas(Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb")), QDate::currentDate(),
                            conf.Periodo_Revision(), conf.Kms_Revision()));
}

void FrmAlertas::Pon_Alertas(Leidas&& leidas) {
    // Redrawing is held back while the rows go in, so the grid is not repainted for each one.
    Grid->SetRedraw(false);
    Grid->AddRows(std::move(leidas.revisiones));
    Grid->SetRedraw(true);
    Grid2->SetRedraw(false);
    Grid2->AddRows(std::move(leidas.itv));
    Grid2->SetRedraw(true);
    // Each row added became the current one: the lists stay on their last
    // rows, which "Próximas revisiones" takes before any click.
    for (ui::Grid* g : {Grid, Grid2})
        if (g->Rows() > 1) {
            g->SetRow(g->Rows() - 1);
            g->SetCol(1);
        }
}

// ------------------------------------------------------------------ start

namespace {

// The start's reading, begun by Adelanta_Inicio and taken by Entrar_Inicio.
Basico::Lectura_Aparte<FrmAlertas::Leidas> g_alertasInicio;

}  // namespace

// Settings, date and path are worked out here and copied into the task, so the reading apart uses
// neither the window nor the settings form.
void FrmAlertas::Adelanta_Inicio() {
    FrmConfAvsRevs& conf = frmConfAvsRevs();
    const bool lee = !Entro && conf.Muestra_Alerta();
    const QDate hoy = QDate::currentDate();
    const long periodo = lee ? conf.Periodo_Revision() : 0;
    const long kms = lee ? conf.Kms_Revision() : 0;
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb"));
    // A start begun again (another data folder) waits for the older one.
    g_alertasInicio.Empieza([=] {
        // Done even when no alerts will be shown, and before the reading so that the lists start
        // from the updated kilometres.
        aparatos::Actualiza_Kilometrajes(hoy);
        return lee ? Lee_Alertas(ruta, hoy, periodo, kms) : Leidas();
    });
}

void FrmAlertas::Entrar_Inicio() {
    // If no reading was begun in advance, it is started now, so both cases continue the same way.
    if (!g_alertasInicio.Pendiente()) Adelanta_Inicio();
    Leidas leidas = g_alertasInicio.Toma();
    Entra(true, &leidas);
}

void FrmAlertas::Proximas_Revisiones() {
    // Any value other than 1 selects the ITV list.
    ui::Grid* g = iLista_Activa == 1 ? Grid : Grid2;
    const int fila = g->Row();
    // Leaves out the heading and a row that no longer exists.
    if (fila < 1 || fila >= g->Rows()) return;
    const QString matricula = g->TextMatrix(fila, 2);
    const long kms = long(std::nearbyint(Basico::Val(g->TextMatrix(fila, 3))));
    // The template is in the last column of the revisions grid but in the hidden column 1 of the
    // ITV grid; the plate and the kilometres share columns 2 and 3 in both.
    const QString plantilla = g->TextMatrix(fila, iLista_Activa == 1 ? 6 : 1);
    frmProxRevs().Entrar(matricula, kms, aparatos::Devuelve_Kms_Mes(matricula), plantilla);
    // This window may have been closed while the other was open, so it is checked before the grid
    // is used.
    if (IsLoaded() && Grid->Rows() > 1) Grid->SetCol(1);
}

bool FrmAlertas::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Only Esc is claimed; other keys go on to the control with the focus.
    return key == Qt::Key_Escape;
}

bool FrmAlertas::KeyUp(int key, Qt::KeyboardModifiers) {
    // There is nothing to accept in this window, so the accept action is empty.
    return AcceptCancelOnRelease(key, [] {}, false);
}
