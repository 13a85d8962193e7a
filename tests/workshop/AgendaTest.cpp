// The agenda: the day and week views drawn from the yearly appointment
// tables, opening appointments from cells, filters, dates, the saved state,
// the document panel, and its openings from the main window.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "documents/frmUniversal.h"
#include "flows/search/frmLoc.h"
#include "money/frmRec.h"
#include "parties/frmLocClientes.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/AfterPaint.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "shell/frmLocVendedores.h"
#include "shell/mdDiseno.h"
#include "support/TestEnv.h"
#include "workshop/frmAgenda.h"
#include "workshop/frmAveria.h"
#include "workshop/frmCitas.h"

#include <QMdiArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using ui::Dialogs;

namespace {

class Agenda : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        Basico::Perfil_Actual.clear();
        Ventas("DELETE FROM Vendedores");
        Ventas("INSERT INTO Vendedores (Codigo, Nombre) VALUES ('1', 'Luis')");
        Ventas("INSERT INTO Vendedores (Codigo, Nombre) VALUES ('2', 'Marta, jefa')");
        Ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Ana O''Neil')");
        Ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('2', 'Talleres del Norte Sociedad Limitada')");
        MDIPrinc().Muestra();
    }
    void TearDown() override {
        for (ui::Form* f : std::initializer_list<ui::Form*>{&frmCitas(), &frmAgenda(), &frmUniversal(), &frmLoc(),
                                                            &frmRec(), &frmLocClientes(), &frmLocVendedores()})
            if (f->IsLoaded()) f->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }
    void Ventas(const QString& sql) {
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        v.Execute(sql);
        v.Close();
    }
    // An appointment in the yearly file of its date ("yyyymmdd").
    void Cita(long id, const QString& fecha, const QString& hora, int duracion, const QString& nombre,
              const QString& tecnico = "Luis") {
        const int ano = fecha.left(4).toInt();
        const QString ruta = Basico::Ruta_Fichero(QString::number(ano) + ".mdb");
        if (!QFile::exists(ruta)) Basico::Crea_Base_Ano(ano);
        db::Database d = db::Database::Open(ruta);
        ASSERT_TRUE(d.Execute("INSERT INTO Cita (ID, Fecha, Hora, Duracion, Nombre, Tecnico) VALUES (?, ?, ?, ?, ?, ?)",
                              {qint64(id), fecha, hora, duracion, nombre, tecnico}));
        d.Close();
    }
    static ui::Grid* G(const char* n) { return frmAgenda().Ctl<ui::Grid>(n); }
    static QComboBox* Combo(const char* n) { return frmAgenda().Ctl<QComboBox>(n); }
    static QLineEdit* Fecha() { return frmAgenda().Ctl<QLineEdit>("txtFecha"); }
    static void Elige(QComboBox* c, const QString& t) { c->setCurrentIndex(c->findText(t)); }
    static void Abre(const QString& fecha) {
        frmAgenda().Entrar();
        Fecha()->setText(fecha);
    }
    static int Fondo(ui::Grid* g, int r, int c) {
        g->SetRow(r);
        g->SetCol(c);
        return g->CellBackColor();
    }
    // A double click on a cell, as the user makes it.
    static void DobleClic(ui::Grid* g, int r, int c) {
        g->SetTopRow(r);
        QApplication::processEvents();
        const QPoint p = g->visualRect(g->model()->index(r, c)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    }
    static QString Campo(const char* n) {
        if (auto* c = frmCitas().Ctl<QComboBox>(n)) return c->currentText();
        return frmCitas().Ctl<QLineEdit>(n)->text();
    }
};

// ---- The views ----

TEST_F(Agenda, DayAndWeekViewsPlaceAndColourEachAppointment) {
    // Wednesday 17/03/2027.
    Cita(1, "20270317", "0905", 30, "Ana O'Neil");
    Cita(2, "20270317", "0907", 15, "Fuera de paso");       // off the 5-minute steps
    Cita(3, "20270317", "0530", 30, "Madrugador");          // before the morning grid
    Cita(4, "20270317", "1000", 0, "Sin duración");
    Cita(5, "20270317", "1100", 10, "Diez minutos");
    Cita(6, "20270317", "1330", 60, "Cruza mediodía");
    Cita(7, "20270317", "2200", 30, "Noche");
    Cita(8, "20270317", "1600", 12, "Doce");
    Cita(9, "20270317", "1700", 13, "Trece");
    Abre("17/03/2027");
    ui::Grid* m = G("Grid1");
    ui::Grid* t = G("Grid2");
    ui::Grid* s = G("Grid3");
    ui::Grid* ids = G("Grid4");
    auto fila = [](int h, int min) { return (h - 6) * 12 + min / 5 + 1; };
    auto filaT = [](int h, int min) { return (h - 14) * 12 + min / 5 + 1; };

    // 09:05 for 30 minutes: six rows, the name on the first, its ID on each.
    EXPECT_EQ(m->TextMatrix(fila(9, 5), 0), "09:05 ");
    EXPECT_EQ(m->TextMatrix(fila(9, 5), 1), "Ana O'Neil");
    for (int r = fila(9, 5); r <= fila(9, 30); ++r) {
        EXPECT_EQ(m->TextMatrix(r, 2), "1") << r;
        EXPECT_NE(Fondo(m, r, 1), FrmAgenda::kLibre) << r;
    }
    EXPECT_EQ(Fondo(m, fila(9, 35), 1), FrmAgenda::kLibre);
    EXPECT_EQ(m->TextMatrix(fila(9, 10), 1), "");
    // Off the steps or outside the hours: not in the day view.
    for (int r = 1; r <= 96; ++r) {
        EXPECT_NE(m->TextMatrix(r, 2), "2");
        EXPECT_NE(m->TextMatrix(r, 2), "3");
        EXPECT_NE(t->TextMatrix(r, 2), "7");
    }
    // No duration: name and ID on a white row.
    EXPECT_EQ(m->TextMatrix(fila(10, 0), 1), "Sin duración");
    EXPECT_EQ(m->TextMatrix(fila(10, 0), 2), "4");
    EXPECT_EQ(Fondo(m, fila(10, 0), 1), FrmAgenda::kLibre);
    // Ten minutes: two rows. 12 minutes two, 13 three.
    EXPECT_EQ(m->TextMatrix(fila(11, 5), 2), "5");
    EXPECT_EQ(m->TextMatrix(fila(11, 10), 2), "");
    EXPECT_EQ(t->TextMatrix(filaT(16, 5), 2), "8");
    EXPECT_EQ(t->TextMatrix(filaT(16, 10), 2), "");
    EXPECT_EQ(t->TextMatrix(filaT(17, 10), 2), "9");
    EXPECT_EQ(t->TextMatrix(filaT(17, 15), 2), "");
    // 13:30 for an hour stops at the morning grid's end; nothing after 14:00.
    EXPECT_EQ(m->TextMatrix(96, 2), "6");
    EXPECT_EQ(t->TextMatrix(1, 2), "");

    // Colours in turn: the day view starts at orange, taken by 05:30 that it
    // cannot place, then yellow for 09:05; 09:07 (not placed) moves it to
    // blue, 10:00 (no rows) does not, 11:00 is orange again. The week view
    // starts at blue.
    EXPECT_EQ(Fondo(m, fila(9, 5), 1), FrmAgenda::kColores[3]);
    EXPECT_EQ(Fondo(m, fila(11, 0), 1), FrmAgenda::kColores[2]);

    // Week: Monday 15 to Sunday 21; Wednesday is column 3.
    EXPECT_EQ(s->TextMatrix(0, 1), "Lun-15/03/2027");
    EXPECT_EQ(s->TextMatrix(0, 7), "Dom-21/03/2027");
    auto q = [](int h, int min) { return 4 * h + min / 15 + 1; };
    EXPECT_EQ(ids->TextMatrix(q(9, 15), 3), "1");       // 09:05 for 30: the 09:00 and 09:15 quarters,
    EXPECT_EQ(ids->TextMatrix(q(9, 0), 3), "2");        // the first taken over by 09:07 in its quarter
    EXPECT_EQ(ids->TextMatrix(q(9, 30), 3), "");
    EXPECT_EQ(ids->TextMatrix(q(5, 30), 3), "3");
    EXPECT_EQ(ids->TextMatrix(q(22, 0), 3), "7");
    EXPECT_EQ(ids->TextMatrix(q(10, 0), 3), "");       // no duration
    EXPECT_EQ(ids->TextMatrix(q(11, 0), 3), "");       // under a quarter
    EXPECT_EQ(s->TextMatrix(q(5, 30), 3), "Madrugador");
    EXPECT_EQ(Fondo(s, q(5, 30), 3), FrmAgenda::kColores[1]);
    EXPECT_EQ(Fondo(s, q(9, 15), 3), FrmAgenda::kColores[2]);
    EXPECT_EQ(Fondo(s, q(9, 0), 3), FrmAgenda::kColores[3]);
    EXPECT_EQ(Fondo(s, q(9, 0), 2), FrmAgenda::kLibre);
    // The hour labels: one merged label over each hour's four rows.
    EXPECT_EQ(s->TextMatrix(q(8, 45), 0), "8:00");
    EXPECT_EQ(s->rowSpan(q(8, 0), 0), 4);
}

TEST_F(Agenda, ALongNameFlowsOverTheWeekCellsOfItsAppointment) {
    Cita(1, "20270317", "1000", 60, "Talleres del Norte Sociedad Limitada");
    Abre("17/03/2027");
    ui::Grid* s = G("Grid3");
    const int r = 4 * 10 + 1;
    // In whole words, one row after another.
    QStringList trozos;
    for (int k = 0; k < 4; ++k)
        if (!s->TextMatrix(r + k, 3).isEmpty()) trozos << s->TextMatrix(r + k, 3);
    const QString junto = trozos.join(' ');
    EXPECT_EQ(junto, "Talleres del Norte Sociedad Limitada");
    EXPECT_GT(trozos.size(), 1);   // it did not fit one row
    EXPECT_FALSE(s->TextMatrix(r, 3).isEmpty());
}

// The week's headings are whole in the columns the window's width leaves:
// on one line when they fit, else the day's name over its date, in a heading
// row high enough for both lines; the heading keeps its text.
TEST_F(Agenda, TheWeekHeadingsShowWholeInTheirColumns) {
    Abre("17/03/2027");
    Elige(Combo("cmbVista"), "Semanal");
    ui::Grid* s = G("Grid3");
    QWidget* w = frmAgenda().Widget();
    const QFontMetrics fm(s->font());
    bool partida = false;
    for (int ancho : {1260, 1000, 760, 560}) {
        SCOPED_TRACE(ancho);
        w->resize(ancho, w->height());
        QApplication::processEvents();
        EXPECT_EQ(s->TextMatrix(0, 1), "Lun-15/03/2027");
        const QRect caja = s->visualRect(s->model()->index(0, 1));
        ASSERT_GT(caja.width(), 0);
        for (int c = 1; c <= 7; ++c) {
            const QString visto = ui::HeadingLines(s->TextMatrix(0, c), fm, s->columnWidth(c) - 6);
            const QStringList lineas = visto.split('\n');
            partida = partida || lineas.size() > 1;
            EXPECT_EQ(lineas.join(QString()), s->TextMatrix(0, c));
            for (const QString& l : lineas) EXPECT_LE(fm.horizontalAdvance(l), s->columnWidth(c) - 6) << l.toStdString();
            EXPECT_GE(s->rowHeight(0), lineas.size() * fm.height()) << visto.toStdString();
        }
    }
    EXPECT_TRUE(partida) << "the narrowest window breaks its headings";
}

// Names start at the left and flow down their appointment's rows in both
// views; a word wider than the column is cut with "…" and goes on in the
// next row, and a name longer than its rows ends in "…".
TEST_F(Agenda, NamesStartAtTheLeftAndACutOneEndsInAMark) {
    const QString largo = "Talleres y Recambios del Norte de la Provincia Sociedad Limitada Unipersonal de Reparaciones "
                          "y Mantenimiento Integral de Vehiculos Industriales";
    const QString palabra = "Electromecánicaautomovilísticadelnoroestepeninsular";
    Cita(1, "20270317", "0900", 30, largo);     // six rows of the day, two quarters of the week
    Cita(2, "20270317", "1000", 5, largo);      // one row of the day
    Cita(3, "20270317", "1100", 60, palabra);   // four quarters of the week
    Abre("17/03/2027");
    ui::Grid* m = G("Grid1");
    ui::Grid* s = G("Grid3");
    auto fila = [](int h, int min) { return (h - 6) * 12 + min / 5 + 1; };
    auto q = [](int h, int min) { return 4 * h + min / 15 + 1; };
    auto trozos = [](ui::Grid* g, int desde, int n, int col) {
        QStringList out;
        for (int r = desde; r < desde + n; ++r)
            if (!g->TextMatrix(r, col).isEmpty()) out << g->TextMatrix(r, col);
        return out;
    };
    const QString mas = QStringLiteral("…");

    // Pictures of both views, for looking at them, when a folder is named.
    if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS")) {
        const QDir carpeta(qEnvironmentVariable("GARVENDO_SCREENSHOTS"));
        Elige(Combo("cmbVista"), "Diaria");
        m->SetTopRow(fila(9, 0));
        frmAgenda().Widget()->grab().save(carpeta.filePath("agenda_dia.png"));
        s->SetTopRow(q(9, 0));
        Elige(Combo("cmbVista"), "Semanal");
        frmAgenda().Widget()->grab().save(carpeta.filePath("agenda_semana.png"));
        Elige(Combo("cmbVista"), "Diaria");
    }
    EXPECT_TRUE(m->DisplayAlignment(fila(9, 0), 1) & Qt::AlignLeft);
    const QStringList dia = trozos(m, fila(9, 0), 6, 1);
    ASSERT_GT(dia.size(), 1) << "a long name flows over the day's rows";
    EXPECT_EQ(dia.join(' '), largo) << dia.join('|').toStdString();

    const QString uno = m->TextMatrix(fila(10, 0), 1);
    EXPECT_TRUE(uno.endsWith(mas)) << uno.toStdString();
    EXPECT_TRUE(largo.startsWith(uno.chopped(1))) << uno.toStdString();

    const QStringList semana = trozos(s, q(9, 0), 2, 3);
    ASSERT_EQ(semana.size(), 2);
    EXPECT_TRUE(semana[1].endsWith(mas)) << semana.join('|').toStdString();
    EXPECT_TRUE(largo.startsWith(semana[0] + ' ' + semana[1].chopped(1))) << semana.join('|').toStdString();

    const QStringList cortada = trozos(s, q(11, 0), 4, 3);
    ASSERT_GT(cortada.size(), 1) << cortada.join('|').toStdString();
    EXPECT_TRUE(cortada[0].endsWith(mas)) << cortada.join('|').toStdString();
    QString junta;
    for (const QString& t : cortada) junta += t.endsWith(mas) ? t.chopped(1) : t;
    EXPECT_TRUE(palabra.startsWith(junta)) << cortada.join('|').toStdString();
    EXPECT_GT(junta.size(), palabra.size() / 2);
}

TEST_F(Agenda, AWeekAcrossNewYearReadsBothYearlyFilesAndOpensEachFromItsOwn) {
    Cita(7, "20241231", "1000", 60, "Ana O'Neil");
    Cita(7, "20250102", "1000", 60, "Talleres del Norte Sociedad Limitada");
    Abre("01/01/2025");
    ui::Grid* s = G("Grid3");
    EXPECT_EQ(s->TextMatrix(0, 1), "Lun-30/12/2024");
    EXPECT_EQ(s->TextMatrix(0, 7), "Dom-05/01/2025");
    const int r = 41;
    EXPECT_EQ(G("Grid4")->TextMatrix(r, 2), "7");
    EXPECT_EQ(G("Grid4")->TextMatrix(r, 4), "7");
    // Clicked on Tuesday, consulted without moving the date: the 2024 file.
    s->SetRow(r);
    s->SetCol(2);
    emit s->Click();
    frmAgenda().Consultar_Cita();
    ASSERT_TRUE(frmCitas().IsVisible());
    EXPECT_EQ(Campo("cmbClientesB"), "Ana O'Neil");
    EXPECT_EQ(Campo("txtFecha"), "31/12/2024");
    frmCitas().Close();
    // A double click on Thursday moves the date to that day and opens it.
    DobleClic(s, r, 4);
    EXPECT_EQ(Fecha()->text(), "02/01/2025");
    EXPECT_EQ(Campo("cmbClientesB"), "Talleres del Norte Sociedad Limitada");
}

TEST_F(Agenda, FiltersMatchEqualTextAndAChoiceInOneClearsTheOther) {
    Cita(1, "20270317", "0900", 30, "Ana O'Neil", "Luis");
    Cita(2, "20270317", "1000", 30, "Talleres del Norte Sociedad Limitada", "Marta, jefa");
    Abre("17/03/2027");
    ui::Grid* m = G("Grid1");
    auto hay = [m](const char* id) {
        for (int r = 1; r <= 96; ++r)
            if (m->TextMatrix(r, 2) == id) return true;
        return false;
    };
    EXPECT_TRUE(hay("1") && hay("2"));
    Elige(Combo("cmbTecnico"), "Marta, jefa");
    EXPECT_FALSE(hay("1"));
    EXPECT_TRUE(hay("2"));
    Elige(Combo("cmbCliente"), "Ana O'Neil");   // an apostrophe selects exactly her
    EXPECT_EQ(Combo("cmbTecnico")->currentText(), "");
    EXPECT_TRUE(hay("1"));
    EXPECT_FALSE(hay("2"));
    Elige(Combo("cmbTecnico"), "Luis");
    EXPECT_EQ(Combo("cmbCliente")->currentText(), "");
    EXPECT_TRUE(hay("1"));
}

TEST_F(Agenda, ArrowsMoveADayOrAWeekAndABadDateChangesNothing) {
    Abre("17/03/2027");
    auto* adelante = frmAgenda().Ctl<QToolButton>("Picture5");
    auto* atras = frmAgenda().Ctl<QToolButton>("Picture4");
    Elige(Combo("cmbVista"), "Diaria");
    EXPECT_TRUE(G("Grid1")->isVisibleTo(frmAgenda().Widget()));
    EXPECT_FALSE(G("Grid3")->isVisibleTo(frmAgenda().Widget()));
    QTest::mouseClick(adelante, Qt::LeftButton);
    EXPECT_EQ(Fecha()->text(), "18/03/2027");
    Elige(Combo("cmbVista"), "Semanal");
    QTest::mouseClick(atras, Qt::LeftButton);
    EXPECT_EQ(Fecha()->text(), "11/03/2027");
    EXPECT_EQ(G("Grid3")->TextMatrix(0, 1), "Lun-08/03/2027");
    Fecha()->setText("31/02/2027");
    QTest::mouseClick(adelante, Qt::LeftButton);
    EXPECT_EQ(Fecha()->text(), "31/02/2027");
    EXPECT_EQ(G("Grid3")->TextMatrix(0, 1), "Lun-08/03/2027");   // left as it was
}

// ---- Opening appointments ----

TEST_F(Agenda, ADoubleClickOpensTheAppointmentUnderTheCellOrANewOneAtItsTime) {
    Cita(1, "20270317", "0900", 60, "Ana O'Neil");
    Cita(2, "20270317", "0930", 60, "Talleres del Norte Sociedad Limitada");
    Abre("17/03/2027");
    Elige(Combo("cmbVista"), "Diaria");
    Elige(Combo("cmbTecnico"), "Luis");
    ui::Grid* m = G("Grid1");
    // A free row: a new appointment at its time with the agenda's date and filters.
    DobleClic(m, (10 - 6) * 12 + 45 / 5 + 1, 1);
    ASSERT_TRUE(frmCitas().IsVisible());
    EXPECT_EQ(frmCitas().ID_Cita, -1);
    EXPECT_EQ(Campo("cmbHoraIni"), "10:45");
    EXPECT_EQ(Campo("txtFecha"), "17/03/2027");
    EXPECT_EQ(Campo("cmbTecnico"), "Luis");
    // A shared row of two overlapping ones opens the later.
    DobleClic(m, (9 - 6) * 12 + 40 / 5 + 1, 1);
    EXPECT_EQ(frmCitas().ID_Cita, 2);
    EXPECT_EQ(frmCitas().Ano_Cita, 2027);
    // Week view: a free quarter opens a new appointment at its time.
    Elige(Combo("cmbVista"), "Semanal");
    DobleClic(G("Grid3"), 40, 5);
    EXPECT_EQ(Fecha()->text(), "19/03/2027");
    EXPECT_EQ(Campo("cmbHoraIni"), "09:45");
    EXPECT_EQ(frmCitas().ID_Cita, -1);
}

TEST_F(Agenda, ConsultarWantsAClickedAppointmentAndDarCitaANewOne) {
    Cita(1, "20270317", "0900", 60, "Ana O'Neil");
    Abre("17/03/2027");
    auto* consultar = frmAgenda().Ctl<QPushButton>("Command1");
    Dialogs::ClearShown();
    QTest::mouseClick(consultar, Qt::LeftButton);
    EXPECT_EQ(Dialogs::LastPrompt(), "Seleccione previamente, pinchando sobre la agenda, la cita a consultar.");
    EXPECT_FALSE(frmCitas().IsLoaded());
    ui::Grid* s = G("Grid3");
    s->SetRow(4 * 12 + 1);
    s->SetCol(3);
    emit s->Click();
    Dialogs::ClearShown();
    QTest::mouseClick(consultar, Qt::LeftButton);   // a white cell
    EXPECT_EQ(Dialogs::Shown().size(), 1);
    EXPECT_FALSE(frmCitas().IsLoaded());

    Elige(Combo("cmbCliente"), "Ana O'Neil");
    QTest::mouseClick(frmAgenda().Ctl<QPushButton>("Command8"), Qt::LeftButton);
    ASSERT_TRUE(frmCitas().IsVisible());
    EXPECT_EQ(frmCitas().ID_Cita, -1);
    EXPECT_EQ(Campo("cmbClientesB"), "Ana O'Neil");
    EXPECT_EQ(Campo("txtFecha"), "17/03/2027");
}

TEST_F(Agenda, SavingOrDeletingInTheAppointmentWindowRedrawsTheAgenda) {
    Abre("17/03/2027");
    Elige(Combo("cmbVista"), "Diaria");
    ui::Grid* m = G("Grid1");
    const int r = (11 - 6) * 12 + 1;
    DobleClic(m, r, 1);
    ASSERT_TRUE(frmCitas().IsVisible());
    frmCitas().Ctl<QComboBox>("cmbClientesB")->setEditText("Ana O'Neil");
    // F6 in the appointment window saves it; the agenda shows it at once.
    QTest::keyClick(frmCitas().Ctl<QComboBox>("cmbClientesB"), Qt::Key_F6);
    EXPECT_FALSE(frmCitas().IsVisible());
    EXPECT_EQ(m->TextMatrix(r, 1), "Ana O'Neil");
    EXPECT_EQ(m->TextMatrix(r, 2), "1");
    DobleClic(m, r, 1);
    Dialogs::QueueAnswer(ui::vbYes);
    frmCitas().Elimina_Cita();
    EXPECT_EQ(m->TextMatrix(r, 2), "");
}

// ---- Saved state and start-up ----

TEST_F(Agenda, TheStateIsKeptInItsFileAndDecidesTheOpeningAtStart) {
    const QString ini = PathOf("frmAgenda.ini");
    ASSERT_FALSE(QFile::exists(ini));
    EXPECT_TRUE(FrmAgenda::Inicia_Agenda());
    frmAgenda().Entrar();
    EXPECT_TRUE(frmAgenda().Ctl<QCheckBox>("chMostrar")->isChecked());
    Elige(Combo("cmbTecnico"), "Marta, jefa");
    Elige(Combo("cmbVista"), "Diaria");
    G("Grid1")->SetTopRow(20);
    frmAgenda().Close();
    QStringList lineas;
    ASSERT_TRUE(files::ReadLines(ini, lineas));
    ASSERT_EQ(lineas.size(), 6);
    EXPECT_EQ(lineas[1], "Diaria");
    EXPECT_EQ(lineas[2], "20");
    EXPECT_EQ(lineas[5], "1");
    // Read back whole, comma included; the view and the first row too.
    frmAgenda().Entrar();
    EXPECT_EQ(Combo("cmbTecnico")->currentText(), "Marta, jefa");
    EXPECT_EQ(Combo("cmbVista")->currentText(), "Diaria");
    EXPECT_EQ(G("Grid1")->TopRow(), 20);
    frmAgenda().Close();

    const struct { const char* sexta; bool abre; } casos[] = {{" 1 ", true}, {"1", true}, {"0", false}, {"", false}, {"2", false}};
    for (const auto& c : casos) {
        ASSERT_TRUE(files::WriteLines(ini, {"", "Semanal", "1", "1", "33", c.sexta}));
        EXPECT_EQ(FrmAgenda::Inicia_Agenda(), c.abre) << c.sexta;
    }
    // A technician no longer listed and a strange view leave the opening's.
    ASSERT_TRUE(files::WriteLines(ini, {"Nadie", "Mensual", "1", "1", "33", "0"}));
    frmAgenda().Entrar();
    EXPECT_EQ(Combo("cmbTecnico")->currentText(), "");
    EXPECT_EQ(Combo("cmbVista")->currentText(), "Semanal");
    EXPECT_FALSE(frmAgenda().Ctl<QCheckBox>("chMostrar")->isChecked());
}

TEST_F(Agenda, OpensAtStartWithoutItsFileAndFromTheAgendaCommand) {
    // Some of this week's appointments, so the picture shows a working week.
    const QDate hoy = QDate::currentDate();
    const QDate lunes = hoy.addDays(1 - hoy.dayOfWeek());
    const struct { int dia; const char* hora; int minutos; const char* nombre; } semana[] = {
        {0, "0830", 60, "Ana O'Neil"}, {0, "1000", 90, "Talleres del Norte Sociedad Limitada"},
        {1, "0900", 45, "Luis Pérez Gil"}, {2, "0815", 120, "Autocares Rivera"}, {3, "0930", 60, "Ana O'Neil"},
        {3, "1100", 30, "Carmen Soto"}, {4, "0800", 240, "Flota Municipal"}, {5, "1000", 60, "Pedro Ruiz"},
    };
    long id = 1;
    for (const auto& c : semana)
        Cita(id++, lunes.addDays(c.dia).toString("yyyyMMdd"), c.hora, c.minutos, QString::fromUtf8(c.nombre));
    Dialogs::QueueAnswer(ui::vbYes);
    MDIPrinc().Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MDIPrinc().startupWindows = true;
    MDIPrinc().Muestra();
    ui::RunAfterFirstPaint(MDIPrinc().MainWindow());
    MDIPrinc().startupWindows = false;
    ASSERT_TRUE(frmAgenda().IsVisible());
    EXPECT_EQ(Fecha()->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(frmAgenda().Left(), 0);
    // Never smaller than 12675 twips, nor beyond the main window's area: on
    // a narrower area it fills it and scrolls, its inside as wide as ever.
    const int area = ui::toTwips(MDIPrinc().MdiArea()->viewport()->width());
    EXPECT_GE(frmAgenda().Width(), std::min(12675, area));
    EXPECT_LE(frmAgenda().Width(), area);
    if (area < 12675) EXPECT_GE(frmAgenda().Widget()->width(), ui::twips(12675) - 20);
    // A picture of it, for looking at it, when a folder is named.
    if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS")) {
        const QDir carpeta(qEnvironmentVariable("GARVENDO_SCREENSHOTS"));
        MDIPrinc().MainWindow()->grab().save(carpeta.filePath("agenda_inicio.png"));
        frmAgenda().Frame()->resize(1300, 760);
        QApplication::processEvents();
        frmAgenda().Frame()->grab().save(carpeta.filePath("agenda_semana.png"));
        Elige(Combo("cmbVista"), "Diaria");
        G("Grid1")->SetTopRow(25);
        QApplication::processEvents();
        frmAgenda().Frame()->grab().save(carpeta.filePath("agenda_dia.png"));
    }
    EXPECT_FALSE(G("Grid4")->TextMatrix(4 * 10 + 1, 1).isEmpty());
    frmAgenda().Close();
    ASSERT_TRUE(mdDiseno::Opcion_Disponible(76));
    mdDiseno::Ejecuta_Opcion(76);
    EXPECT_TRUE(frmAgenda().IsVisible());
    // The technician filter hides itself without technicians.
    Ventas("DELETE FROM Vendedores");
    frmAgenda().Rellena_Tecnicos();
    EXPECT_FALSE(Combo("cmbTecnico")->isVisibleTo(frmAgenda().Widget()));
    EXPECT_FALSE(frmAgenda().Ctl<QWidget>("Command4")->isVisibleTo(frmAgenda().Widget()));
}

// ---- Pickers and the document panel ----

TEST_F(Agenda, ClientsReadAheadServeTheNextOpeningOnly) {
    const auto clientes = [] {
        QStringList l;
        for (int i = 0; i < Combo("cmbCliente")->count(); ++i) l << Combo("cmbCliente")->itemText(i);
        return l;
    };
    frmAgenda().Adelanta_Clientes();
    frmAgenda().Entrar();
    EXPECT_EQ(clientes(), QStringList({"", "Ana O'Neil", "Talleres del Norte Sociedad Limitada"}));
    // Opened again, the list is read again: the one read ahead is not kept.
    Ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('3', 'Bea')");
    frmAgenda().Close();
    frmAgenda().Entrar();
    EXPECT_EQ(clientes(), QStringList({"", "Ana O'Neil", "Bea", "Talleres del Norte Sociedad Limitada"}));
}

TEST_F(Agenda, TheLocatorsPickTheFilters) {
    Abre("17/03/2027");
    QTest::mouseClick(frmAgenda().Ctl<QPushButton>("Command4"), Qt::LeftButton);
    ASSERT_TRUE(frmLocVendedores().IsVisible());
    EXPECT_EQ(frmLocVendedores().iMision, 3);
    frmLocVendedores().Localizar();
    ui::Grid* v = frmLocVendedores().Grid();
    for (int r = 1; r < v->Rows(); ++r)
        if (v->TextMatrix(r, 2) == "Luis") v->SetRow(r);
    frmLocVendedores().Acepta_Tecnico();
    EXPECT_EQ(Combo("cmbTecnico")->currentText(), "Luis");
    EXPECT_FALSE(frmLocVendedores().IsLoaded());

    QTest::mouseClick(frmAgenda().Ctl<QPushButton>("Command3"), Qt::LeftButton);
    ASSERT_TRUE(frmLocClientes().IsVisible());
    EXPECT_EQ(frmLocClientes().iMision, 12);
    frmLocClientes().Localizar();
    ui::Grid* g = frmLocClientes().Grid();
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 2) == "Ana O'Neil") g->SetRow(r);
    frmLocClientes().Acepta_Cliente();
    EXPECT_EQ(Combo("cmbCliente")->currentText(), "Ana O'Neil");
    EXPECT_EQ(Combo("cmbTecnico")->currentText(), "");   // the other filter cleared
}

TEST_F(Agenda, TheDocumentListFollowsTheProfile) {
    const struct { const char* perfil; QStringList lista; const char* elegido; } casos[] = {
        {"1111111111",
         {"Orden de reparación", "Factura", "Recibo", "Ticket o Fact.Simp.", "Albarán o nota de entrega", "Presupuesto",
          "--------------", "Pedido", "Albarán de compra", "Factura de compra"},
         "Orden de reparación"},
        {"1011111111",
         {"Orden de reparación", "Factura", "Recibo", "Ticket o Fact.Simp.", "Albarán o nota de entrega", "Presupuesto"},
         "Orden de reparación"},
        {"0111111111", {"Pedido", "Albarán de compra", "Factura de compra"}, "Factura de compra"},
        {"0011111111", {}, ""},
    };
    for (const auto& c : casos) {
        Basico::Perfil_Actual = c.perfil;
        frmAgenda().Entrar();
        QStringList lista;
        for (int i = 0; i < Combo("cmbDocumento")->count(); ++i) lista << Combo("cmbDocumento")->itemText(i);
        EXPECT_EQ(lista, c.lista) << c.perfil;
        EXPECT_EQ(Combo("cmbDocumento")->currentText(), QString::fromUtf8(c.elegido)) << c.perfil;
    }
    Dialogs::ClearShown();
    frmAgenda().Nuevo_Documento();
    frmAgenda().Localizar_Documento();
    ASSERT_EQ(Dialogs::Shown().size(), 2);
    EXPECT_EQ(Dialogs::Shown()[0].prompt, "Seleccione el documento a crear.");
    EXPECT_EQ(Dialogs::Shown()[1].prompt, "Seleccione el documento a localizar.");
    EXPECT_FALSE(frmUniversal().IsLoaded());
}

TEST_F(Agenda, TheDocumentPanelOpensTheChosenKindForTheClientOfTheFilter) {
    Abre("17/03/2027");
    Elige(Combo("cmbCliente"), "Ana O'Neil");
    auto* nuevo = frmAgenda().Ctl<QPushButton>("command6");
    auto* localizar = frmAgenda().Ctl<QPushButton>("command10");

    Elige(Combo("cmbDocumento"), "Albarán de compra");
    QTest::mouseClick(nuevo, Qt::LeftButton);
    ASSERT_TRUE(frmUniversal().IsVisible());
    EXPECT_EQ(frmUniversal().Nombre_Form, "ACompra");
    EXPECT_EQ(frmUniversal().Corrector, -1);
    EXPECT_EQ(frmUniversal().cmbClientes()->currentText(), "");   // no party for purchases

    Elige(Combo("cmbDocumento"), "Ticket o Fact.Simp.");
    QTest::mouseClick(nuevo, Qt::LeftButton);
    EXPECT_EQ(frmUniversal().Nombre_Form, "Ticket");
    EXPECT_EQ(frmUniversal().Caption(), "Tickets o F. Simpl.");
    EXPECT_EQ(frmUniversal().cmbClientes()->currentText(), "Ana O'Neil");
    frmUniversal().Close();

    Elige(Combo("cmbDocumento"), "Recibo");
    QTest::mouseClick(nuevo, Qt::LeftButton);
    ASSERT_TRUE(frmRec().IsVisible());
    EXPECT_EQ(frmRec().ID_Actual, -1);
    EXPECT_EQ(frmRec().Ctl<QComboBox>("cmbNombre")->currentText(), "Ana O'Neil");

    Elige(Combo("cmbDocumento"), "Factura");
    QTest::mouseClick(localizar, Qt::LeftButton);
    ASSERT_TRUE(frmLoc().IsVisible());
    EXPECT_EQ(frmLoc().Nombre_Form, "Fact");
    EXPECT_EQ(frmLoc().Caption(), "Localización de Factura");
    EXPECT_EQ(frmLoc().Ctl<QComboBox>("cmbClientes")->currentText(), "Ana O'Neil");
}

TEST_F(Agenda, AClientTypedInTheBreakdownSheetOfANewOrderStaysOnTheOrder) {
    // A repair order opens with its breakdown sheet; the client typed there
    // is the order's, whether the agenda's filter names none or another one.
    for (const char* filtro : {"", "Ana O'Neil"}) {
        SCOPED_TRACE(filtro);
        Abre("17/03/2027");
        Combo("cmbCliente")->setEditText(filtro);
        Elige(Combo("cmbDocumento"), "Orden de reparación");
        bool hoja = false;
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            hoja = &f == &frmAveria();
            frmAveria().cmbClientes->setEditText("Talleres del Norte Sociedad Limitada");
            frmAveria().Acepta_Datos();
        });
        QTest::mouseClick(frmAgenda().Ctl<QPushButton>("command6"), Qt::LeftButton);
        ASSERT_TRUE(hoja);
        ASSERT_TRUE(frmUniversal().IsVisible());
        EXPECT_EQ(frmUniversal().Nombre_Form, "Reps");
        EXPECT_EQ(frmUniversal().cmbClientes()->currentText(), "Talleres del Norte Sociedad Limitada");
        frmUniversal().Close();
    }
}

// ---- Speed ----

TEST_F(Agenda, ARedrawOfBothViewsStaysQuickOnABigYear) {
    // 20,000 appointments over the year, about 55 a day.
    Basico::Crea_Base_Ano(2027);
    {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero("2027.mdb"));
        ASSERT_TRUE(d.BeginTrans());
        const QDate inicio(2027, 1, 1);
        for (int i = 0; i < 20000; ++i) {
            const QDate dia = inicio.addDays(i % 365);
            const int minutos = 8 * 60 + (i / 365) * 10;
            d.Execute("INSERT INTO Cita (ID, Fecha, Hora, Duracion, Nombre, Tecnico) VALUES (?, ?, ?, 30, ?, 'Luis')",
                      {qint64(i + 1), dia.toString("yyyyMMdd"),
                       QString("%1%2").arg(minutos / 60 % 24, 2, 10, QChar('0')).arg(minutos % 60, 2, 10, QChar('0')),
                       QString("Cliente %1").arg(i % 500)});
        }
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    Abre("17/03/2027");
    EXPECT_FALSE(G("Grid4")->TextMatrix(4 * 9 + 1, 3).isEmpty());
    QElapsedTimer reloj;
    reloj.start();
    const int vueltas = 10;
    for (int i = 0; i < vueltas; ++i)
        QTest::mouseClick(frmAgenda().Ctl<QToolButton>(i % 2 ? "Picture4" : "Picture5"), Qt::LeftButton);
    const double ms = double(reloj.elapsed()) / vueltas;
    std::printf("[ figures ] agenda redraw (day and week) on 20,000 appointments: %.1f ms\n", ms);
    EXPECT_LT(ms, Budget(100));
}

}  // namespace
