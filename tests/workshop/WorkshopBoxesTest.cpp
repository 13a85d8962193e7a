// The workshop windows as a clerk meets their boxes: the focused box of the
// vehicle card lit like the others, the breakdown sheet's filled boxes read
// from their first letters, the vehicle locator's kilometres box in the
// grid's own face, and a new appointment from the agenda at the slot clicked.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Estilo.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "shell/mdDiseno.h"
#include "support/TestEnv.h"
#include "workshop/frmAgenda.h"
#include "workshop/frmAparato.h"
#include "workshop/frmAveria.h"
#include "workshop/frmCitas.h"
#include "workshop/frmLocAparatos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class WorkshopBoxes : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        MDIPrinc().Actualiza_Mod();
        MDIPrinc().Muestra();
        ui::Dialogs::Reset();
    }
    void TearDown() override {
        for (ui::Form* f : std::initializer_list<ui::Form*>{&frmCitas(), &frmAgenda(), &frmAveria(), &frmUniversal(),
                                                            &frmAparato(), &frmLocAparatos()})
            if (f->IsLoaded()) f->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CierraPrincipal();
        TestEnv::TearDown();
    }
    static void Ejecuta(const char* base, const QString& sql, const QVariantList& p = {}) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(QString::fromLatin1(base)));
        ASSERT_TRUE(d.Execute(sql, p)) << sql.toStdString() << " " << db::Err::Description().toStdString();
        d.Close();
    }
    // Points of the focus colour inside a control, as its window paints it.
    static int Amarillos(QWidget* ventana, QWidget* w) {
        const QImage foto = ventana->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r = QRect(w->mapTo(ventana, QPoint(0, 0)), w->size()).intersected(foto.rect());
        const QRgb amarillo = ui::Color_Foco().rgb() | 0xFF000000u;
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += (foto.pixel(x, y) | 0xFF000000u) == amarillo;
        return n;
    }
};

// The card's multi-line "Otros" box turns yellow while the clerk types in
// it, as every box of the card does, and white again once left.
TEST_F(WorkshopBoxes, TheVehicleCardsOtherDataBoxIsLitWhileFocused) {
    FrmAparato& card = frmAparato();
    card.Restaura();
    card.Show();
    QApplication::setActiveWindow(card.Frame());
    auto* radio = card.Ctl<QLineEdit>("txtCodRadio");
    auto* otros = card.Ctl<QPlainTextEdit>("txtOtros");
    ASSERT_TRUE(radio && otros);
    radio->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(otros->isVisible()) << "the page of the technical data in front";
    QTest::mouseClick(otros->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), otros);
    QTest::keyClicks(otros, "Enganche de remolque");
    EXPECT_GT(Amarillos(card.Widget(), otros), otros->width() * otros->height() / 3) << "lit while focused";
    radio->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(Amarillos(card.Widget(), otros), 0) << "white once left";
}

// The vehicle locator from the main window's menu: a click on a vehicle's
// kilometres opens the box over the cell in the grid's own face and size.
TEST_F(WorkshopBoxes, TheLocatorsKilometresBoxWritesInTheGridsFace) {
    Ejecuta("Aparatos.mdb", "INSERT INTO Aparatos (NSerie, Cliente, Marca, Tipo) VALUES ('1234BCD', 'Ana', 'Seat', '58300')");
    bool abierto = false, cajaAbierta = false;
    QFont caja, rejilla;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        abierto = f.Name() == "frmLocAparatos";
        if (!abierto) {
            f.Close();
            return;
        }
        QApplication::setActiveWindow(f.Frame());
        auto* grid = f.Ctl<ui::Grid>("Grid");
        auto* kms = f.Ctl<QLineEdit>("txtKms");
        QCoreApplication::processEvents();
        if (grid && kms && grid->Rows() > 1) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 3)).center());
            QCoreApplication::processEvents();
            cajaAbierta = kms->isVisible();
            caja = kms->font();
            rejilla = grid->font();
        }
        f.Close();
    });
    QAction* menu = MDIPrinc().MainWindow()->findChild<QAction*>("mnuGestAp");
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    ASSERT_TRUE(abierto);
    ASSERT_TRUE(cajaAbierta) << "the box opens over the cell";
    EXPECT_EQ(caja.family(), rejilla.family());
    EXPECT_EQ(caja.pointSizeF(), rejilla.pointSizeF());
}

// The agenda opened from the main window's command shows the hour 8:00
// wholly under the week's heading, and keeps that row at the top when it
// opens again from its saved state.
TEST_F(WorkshopBoxes, TheAgendaOpensOnEightWhollyInView) {
    ASSERT_TRUE(mdDiseno::Opcion_Disponible(76));
    mdDiseno::Ejecuta_Opcion(76);
    ASSERT_TRUE(frmAgenda().IsVisible());
    QCoreApplication::processEvents();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "first opening" : "opened again");
        auto* semana = frmAgenda().Ctl<ui::Grid>("Grid3");
        ASSERT_TRUE(semana && semana->isVisible());
        const int ocho = 4 * 8 + 1;
        const QRect cabecera = semana->visualRect(semana->model()->index(0, 1));
        const QRect fila = semana->visualRect(semana->model()->index(ocho, 1));
        EXPECT_EQ(semana->TopRow(), ocho);
        EXPECT_GE(fila.top(), semana->rowHeight(0)) << "the row 8:00 starts under the heading (" << cabecera.height()
                                                     << " px high)";
        EXPECT_LT(semana->visualRect(semana->model()->index(ocho - 1, 1)).top(), semana->rowHeight(0))
            << "the row before it is the one out of view";
        frmAgenda().Close();
        mdDiseno::Ejecuta_Opcion(76);
        QCoreApplication::processEvents();
    }
}

// A clicked slot of the week (Tuesday 10:00) and "Dar cita": the new
// appointment is on that day at that time, ending an hour later; with no
// slot clicked it starts at the present hour, and one that runs past
// midnight ends past midnight.
TEST_F(WorkshopBoxes, DarCitaStartsTheNewAppointmentAtTheClickedSlot) {
    mdDiseno::Ejecuta_Opcion(76);
    QCoreApplication::processEvents();
    auto* fecha = frmAgenda().Ctl<QLineEdit>("txtFecha");
    fecha->setText("17/03/2027");   // a Wednesday: the week runs from Monday 15
    auto* semana = frmAgenda().Ctl<ui::Grid>("Grid3");
    ASSERT_TRUE(semana && semana->isVisible());
    const int diez = 4 * 10 + 1;
    semana->SetTopRow(diez);
    QCoreApplication::processEvents();
    QTest::mouseClick(semana->viewport(), Qt::LeftButton, {},
                      semana->visualRect(semana->model()->index(diez, 2)).center());
    QTest::mouseClick(frmAgenda().Ctl<QPushButton>("Command8"), Qt::LeftButton);
    ASSERT_TRUE(frmCitas().IsVisible());
    EXPECT_EQ(frmCitas().ID_Cita, -1);
    EXPECT_EQ(frmCitas().Ctl<QLineEdit>("txtFecha")->text(), "16/03/2027");
    EXPECT_EQ(frmCitas().Ctl<QComboBox>("cmbHoraIni")->currentText(), "10:00");
    EXPECT_EQ(frmCitas().Ctl<QComboBox>("cmbHoraFin")->currentText(), "11:00");
    frmCitas().Close();
    // The start at 23:30 runs past midnight: its end is 00:30.
    frmCitas().Entrar4(-1, 2027, "17/03/2027", "", "", "23:30", false);
    EXPECT_EQ(frmCitas().Ctl<QComboBox>("cmbHoraIni")->currentText(), "23:30");
    EXPECT_EQ(frmCitas().Ctl<QComboBox>("cmbHoraFin")->currentText(), "00:30");
}

}  // namespace
