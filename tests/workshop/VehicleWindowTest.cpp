// The vehicle record window, opened as the vehicle locator opens it.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"
#include "workshop/frmAparato.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class VehicleWindow : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(v.Execute("CREATE TABLE MarcaV (Nombre VARCHAR(100))"));
        ASSERT_TRUE(v.Execute("INSERT INTO MarcaV (Nombre) VALUES ('Seat')"));
        v.Close();
    }
    void TearDown() override {
        if (frmAparato().IsLoaded()) frmAparato().Close();
        TestEnv::TearDown();
    }
    db::Database Db() { return db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb")); }
};

TEST_F(VehicleWindow, NewVehicleIsSavedAndADuplicateRefused) {
    FrmAparato& w = frmAparato();
    w.Restaura();
    EXPECT_EQ(w.Caption(), "Vehículos");
    EXPECT_EQ(w.txtmarca->count(), 1);
    EXPECT_EQ(w.cmbTRevision->itemText(0), "Simple");
    EXPECT_EQ(w.txtColor->maxLength(), 20);
    EXPECT_EQ(w.cmbClientes->lineEdit()->maxLength(), 150);
    w.cmbClientes->setEditText("Ana");
    w.Fila = 0;
    w.txtNSerie->setText("1234ABC");
    w.txtTipo->setText("15000");
    w.txtmarca->setEditText("Renault");
    w.txtOtros->setPlainText("Cliente habitual");
    EXPECT_TRUE(w.Guarda_Vehiculo());
    db::Database d = Db();
    EXPECT_EQ(d.Scalar("SELECT Otros FROM Aparatos WHERE NSerie = '1234ABC'").toString(), "Cliente habitual");
    d.Close();

    FrmAparato& again = frmAparato();
    again.Restaura();
    EXPECT_EQ(again.txtmarca->count(), 2);   // the new make joined the list
    again.cmbClientes->setEditText("Ana");
    again.txtNSerie->setText("1234abc");
    ui::Dialogs::QueueAnswer(ui::vbOK);
    EXPECT_FALSE(again.Guarda_Vehiculo());
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ya está dado de alta dicho vehículo.");
}

TEST_F(VehicleWindow, PlanPanelsAndNextRevision) {
    FrmAparato& w = frmAparato();
    w.Restaura();
    w.Widget()->show();
    EXPECT_TRUE(w.pctSubFrame[1]->isHidden());   // no plan selected: the template panel
    w.cmbTRevision->setCurrentText("Simple");
    EXPECT_FALSE(w.pctSubFrame[1]->isHidden());
    EXPECT_TRUE(w.pctSubFrame[0]->isHidden());
    w.txtLimiteKms->setText("20000");
    w.txtKmsReales->setText("15000");
    w.txtKmsMes->setText("1000");
    w.Command1->click();
    QString msg; int foco = 0;
    const QString expected = aparatos::Calcula_Revision_Kms("20000", "15000", "1000", QDate::currentDate(), msg, foco);
    EXPECT_EQ(w.lblRevision->text(), expected);
    EXPECT_FALSE(expected.isEmpty());
    w.Muestra_Pestana(2);
    EXPECT_TRUE(w.pctFrame[2]->isVisible());
    EXPECT_FALSE(w.pctFrame[0]->isVisible());
    w.Muestra_Pestana(1);
    if (qEnvironmentVariableIsSet("GARVENDO_SHOT")) w.Widget()->grab().save(qEnvironmentVariable("GARVENDO_SHOT"));
}

TEST_F(VehicleWindow, PhotoFitsTheFrame) {
    QImage wide(800, 200, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QString path = Basico::Ruta_Fichero("wide.png");
    ASSERT_TRUE(wide.save(path));
    FrmAparato& w = frmAparato();
    w.Restaura();
    w.Dibuja_Imagen();
    EXPECT_FALSE(w.Image1->isVisible());
    w.Widget()->show();
    w.lblRuta->setText(path);
    w.Dibuja_Imagen();
    EXPECT_TRUE(w.Image1->isVisible());
    EXPECT_EQ(w.Image1->width(), w.pctFoto->width());
    EXPECT_LT(w.Image1->height(), w.pctFoto->height());
}

}  // namespace

namespace {

TEST_F(VehicleWindow, SavingAVehicleStoresItsNextRevision) {
    FrmAparato& w = frmAparato();
    w.Restaura();
    w.Fila = 0;
    w.cmbClientes->setEditText("Ana");
    w.txtNSerie->setText("5555BCD");
    w.txtTipo->setText("25300");
    w.cmbTRevision->setCurrentText("Simple");
    w.txtLimiteKms->setText("40000");
    w.txtKmsMes->setText("1500");
    w.cmdOk->click();
    EXPECT_FALSE(w.IsLoaded());
    db::Database d = Db();
    EXPECT_EQ(d.Scalar("SELECT Kms_Prox_Rev FROM Aparatos WHERE NSerie = '5555BCD'").toLongLong(), 40000);
    EXPECT_EQ(d.Scalar("SELECT F_Prox_Rev FROM Aparatos WHERE NSerie = '5555BCD'").toString(),
              aparatos::Fecha_A_Kms_Dados(25300, 40000, 1500).toString("yyyyMMdd"));
    d.Close();
}

}  // namespace
