// The agenda as it reaches the screen: opened from the modern bar (command
// 76), its filter labels, date arrows and picker are painted without being
// touched, and the week view's first draw keeps names whole.
#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "shell/frmDiseno.h"
#include "shell/mdDiseno.h"
#include "support/TestEnv.h"
#include "workshop/frmAgenda.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

class AgendaPintura : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        FrmDiseno::Fija_Ancho_Pantalla(1280 * 15);
        ASSERT_TRUE(files::WriteLines(PathOf("conf_diseno.ini"), {" 1 "}));
    }
    void TearDown() override {
        if (frmAgenda().IsLoaded()) frmAgenda().Close();
        if (MDIPrinc().IsLoaded()) {
            ui::Dialogs::QueueAnswer(ui::vbYes);
            MDIPrinc().Close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrmDiseno::Fija_Ancho_Pantalla(0);
        TestEnv::TearDown();
    }
    // What the screen shows of the main window now.
    static QImage Pantalla() {
        QMainWindow* w = MDIPrinc().MainWindow();
        return w->screen()->grabWindow(w->winId()).toImage();
    }
    // How much of a control's ink (its text, its arrow) the screen shows at
    // its place: the dark pixels of the control drawn afresh that are dark on
    // the screen too, as a fraction.
    static double Tinta(const QImage& pantalla, QWidget* control) {
        const QImage propia = control->grab().toImage();
        const QPoint en = control->mapTo(MDIPrinc().MainWindow(), QPoint(0, 0));
        int oscuros = 0, vistos = 0;
        for (int y = 0; y < propia.height(); ++y)
            for (int x = 0; x < propia.width(); ++x) {
                if (qGray(propia.pixel(x, y)) >= 128) continue;
                ++oscuros;
                const QPoint p = en + QPoint(x, y);
                if (pantalla.rect().contains(p) && qGray(pantalla.pixel(p)) < 128) ++vistos;
            }
        return oscuros ? double(vistos) / oscuros : 0.0;
    }
};

TEST_F(AgendaPintura, OpenedFromTheModernBarItPaintsItsFilterBarUntouched) {
    MDIPrinc().Muestra();
    QTest::qWait(200);
    mdDiseno::Ejecuta_Opcion(76);
    ASSERT_TRUE(frmAgenda().IsVisible());
    QTest::qWait(300);
    const QImage pantalla = Pantalla();
    if (qEnvironmentVariableIsSet("GARVENDO_SCREENSHOTS"))
        pantalla.save(QDir(qEnvironmentVariable("GARVENDO_SCREENSHOTS")).filePath("agenda_moderno.png"));
    QWidget* top = frmAgenda().Widget();
    for (QLabel* l : top->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(top) || l->text().isEmpty()) continue;
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_GT(Tinta(pantalla, l), 0.9);
    }
    for (const char* nombre : {"Picture5", "Picture4", "Picture6"}) {
        SCOPED_TRACE(nombre);
        EXPECT_GT(Tinta(pantalla, frmAgenda().Ctl<QToolButton>(nombre)), 0.9);
    }
}

// A name that does not fit the week's column flows over its rows in whole
// words, from the first draw on.
TEST_F(AgendaPintura, TheWeekViewKeepsNamesWholeFromItsFirstDraw) {
    const QDate hoy = QDate::currentDate();
    Basico::Crea_Base_Ano(hoy.year());
    {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(QString::number(hoy.year()) + ".mdb"));
        ASSERT_TRUE(d.Execute("INSERT INTO Cita (ID, Fecha, Hora, Duracion, Nombre, Tecnico) VALUES (1, ?, '0900', 60, ?, '')",
                              {hoy.toString("yyyyMMdd"), QString::fromUtf8("María López García de la Fuente Villanueva")}));
        d.Close();
    }
    MDIPrinc().Muestra();
    mdDiseno::Ejecuta_Opcion(76);
    ASSERT_TRUE(frmAgenda().IsVisible());
    QTest::qWait(200);
    ui::Grid* semana = frmAgenda().Ctl<ui::Grid>("Grid3");
    const int columna = hoy.dayOfWeek();
    QStringList trozos;
    for (int r = 37; r <= 40; ++r)
        if (!semana->TextMatrix(r, columna).isEmpty()) trozos << semana->TextMatrix(r, columna);
    ASSERT_FALSE(trozos.isEmpty());
    const QStringList palabras = QString::fromUtf8("María López García de la Fuente Villanueva").split(' ');
    for (const QString& t : trozos)
        for (const QString& w : t.split(' ')) EXPECT_TRUE(palabras.contains(w)) << t.toStdString();
    // What fits is shown whole: the pieces are the name's first words.
    EXPECT_TRUE(palabras.join(' ').startsWith(trozos.join(' '))) << trozos.join('|').toStdString();
}

}  // namespace
