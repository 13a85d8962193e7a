// Labour types: created, renamed, overwritten and deleted with their hourly
// prices; the price with tax follows the price and the rate; without the
// administration right nothing is written.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "workshop/frmObra.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// Drives the one shared frmObra() window through its named controls, then reads Ventas.mdb with
// SQL to check what was really stored. The window, the active currency and the profile are global
// and outlive a test, so setup and teardown put them back around every case. The Sql and One
// helpers open and close their own connection on each call. Questions are answered from a queue,
// so an answer must be queued before the click that raises its question.
class LabourTypesTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Perfil_Actual.clear();
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 2 ", " 2 ", "2", "2", "2", "2", "E", "$"}));
        Sql("DELETE FROM MObra");
        Sql("DELETE FROM Tasas_Imp");
        // Only 21 gets PVentas = 1; the tests expect it preselected in a new window and returned
        // for an unknown name.
        for (double t : {21.0, 10.0, 4.0}) Sql("INSERT INTO Tasas_Imp (Tasa1, PVentas) VALUES (?, ?)", {t, t == 21.0 ? 1 : 0});
    }
    void TearDown() override {
        frmObra().Close();
        Basico::Perfil_Actual.clear();
        Basico::Moneda_Activa = "1";
        TestEnv::TearDown();
    }
    void Sql(const QString& sql, const QVariantList& p = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        // A failed ASSERT here leaves only Sql; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(base.Execute(sql, p)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    QVariant One(const QString& sql) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        const QVariant v = base.Scalar(sql);
        base.Close();
        return v;
    }
    static QLineEdit* E(const char* n) { return frmObra().Ctl<QLineEdit>(n); }
    static void Click(const char* n) { frmObra().Ctl<QPushButton>(n)->click(); }
    // Types only the price without tax and leaves the other one to the window: 30 at 21 % is
    // stored with 36.30.
    static void Save(const QString& name, const QString& price) {
        E("txtNombre")->setText(name);
        E("txtPVPMon")->setText(price);
        Click("cmdOk");
    }
    static void Open(long id) {
        frmObra().Close();
        // The ID must be set before Show, which fills the controls from that record.
        frmObra().ID_Actual = id;
        frmObra().Show();
    }
};

TEST_F(LabourTypesTest, PriceWithTaxFollowsThePriceAndTheRate) {
    frmObra().Entrar();
    QComboBox* tasa = frmObra().Ctl<QComboBox>("cmbTasa");
    EXPECT_EQ(tasa->currentText(), "21");
    E("txtPVPMon")->setText("30");
    EXPECT_EQ(E("txtPVPMonIva")->text(), "36.30");
    tasa->setCurrentIndex(tasa->findText("10"));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it is
    // emitted by hand. 30 at 10 % then gives 33.00.
    emit tasa->activated(tasa->currentIndex());
    EXPECT_EQ(E("txtPVPMonIva")->text(), "33.00");
    tasa->setCurrentIndex(tasa->findText("21"));
    // The calculation also runs backwards: 121 / 1.21 = 100.00.
    E("txtPVPMonIva")->setText("121");
    EXPECT_EQ(E("txtPVPMon")->text(), "100.00");
}

TEST_F(LabourTypesTest, CreateRenameOverwriteAndDelete) {
    frmObra().Entrar();
    Save("Chapa", "30");
    Save("Pintura", "40");
    EXPECT_EQ(One("SELECT ID FROM MObra WHERE Nombre = 'Chapa'").toInt(), 1);
    EXPECT_EQ(One("SELECT ID FROM MObra WHERE Nombre = 'Pintura'").toInt(), 2);
    EXPECT_DOUBLE_EQ(One("SELECT PVP1HoraIva FROM MObra WHERE ID = 1").toDouble(), 36.3);
    EXPECT_EQ(One("SELECT ImpVenta FROM MObra WHERE ID = 1").toString(), "21");
    EXPECT_EQ(E("txtNombre")->text(), "") << "a save clears the window";

    // Renamed to a free name: stored under the largest ID plus 1.
    Open(1);
    EXPECT_EQ(E("txtNombre")->text(), "Chapa");
    EXPECT_EQ(E("txtPVPMon")->text(), "30.00");
    Save("Chapa y pintura", "35");
    // Row 1 gives way to row 3, so the count below stays at 2.
    EXPECT_EQ(One("SELECT ID FROM MObra WHERE Nombre = 'Chapa y pintura'").toInt(), 3);
    EXPECT_EQ(One("SELECT COUNT(*) FROM MObra").toInt(), 2);

    // A new one under an existing name: No writes nothing, Yes overwrites it.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    // The lower-case name still matches "Pintura": the comparison ignores case.
    Save("pintura", "50");
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Dicho Nombre ya existe, ¿ sobreescribir ?");
    EXPECT_EQ(E("txtPVPMon")->text(), "50") << "the window keeps its content";
    EXPECT_DOUBLE_EQ(One("SELECT PVP1Hora FROM MObra WHERE ID = 2").toDouble(), 40.0);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    // After the No the name and price are still in the window, so a second click is enough.
    Click("cmdOk");
    EXPECT_DOUBLE_EQ(One("SELECT PVP1Hora FROM MObra WHERE ID = 2").toDouble(), 50.0);

    // Empty name refused; deleting a new one deletes nothing; then a stored one.
    ui::Dialogs::ClearShown();
    // The overwrite has cleared the window, so this click saves with an empty name.
    Click("cmdOk");
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "No puede dejarse el nombre en blanco.");
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Click("Command1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM MObra").toInt(), 2);
    Open(2);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Click("Command1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM MObra").toInt(), 1);
    // -1 means that no stored record is open.
    EXPECT_EQ(frmObra().ID_Actual, -1);

    EXPECT_EQ(frmObra().Devuelve_Tasa_MObra("Chapa y pintura"), "21");
    EXPECT_EQ(frmObra().Devuelve_Tasa_MObra("Nadie"), "21");
}

TEST_F(LabourTypesTest, TheOverwriteQuestionIsAskedWithoutHoldingOtherWorkstationsUp) {
    frmObra().Entrar();
    Save("Chapa", "30");
    // Another workstation is saving: the question comes at once, and a No
    // leaves the lock alone (it used to wait for it and then fail).
    db::Database otra = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
    ASSERT_TRUE(otra.BeginTrans());
    const int antes = db::Database::BusyTimeout();
    // A short wait makes a save that does need the lock fail soon instead of stalling the test.
    db::Database::SetBusyTimeout(200);
    ui::Dialogs::ClearShown();
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Save("chapa", "45");
    // Restored before the ASSERT below, which could leave the test early and pass the short wait
    // on to later ones.
    db::Database::SetBusyTimeout(antes);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Dicho Nombre ya existe, ¿ sobreescribir ?");
    // One dialog only: the question, with no error message after the No.
    EXPECT_EQ(ui::Dialogs::Shown().size(), 1);
    ASSERT_TRUE(otra.CommitTrans());
    otra.Close();
    // With the lock free again, a Yes overwrites it under the lock.
    ui::Dialogs::QueueAnswer(ui::vbYes);
    Click("cmdOk");
    EXPECT_DOUBLE_EQ(One("SELECT PVP1Hora FROM MObra WHERE ID = 1").toDouble(), 45.0);
    EXPECT_EQ(One("SELECT COUNT(*) FROM MObra").toInt(), 1);
}

TEST_F(LabourTypesTest, SecondCurrencyAndNoAdministrationRight) {
    Sql("INSERT INTO MObra (ID, Nombre, PVP1Hora, PVP1HoraIva, PVP2Hora, PVP2HoraIva, ImpVenta) "
        "VALUES (1, 'Chapa', 30, 36.3, 5, 6.05, '21')");
    Basico::Moneda_Activa = "2";
    Open(1);
    // Saving a record under its own name updates it in place, and only the active currency's price
    // changes.
    Save("Chapa", "10");
    EXPECT_DOUBLE_EQ(One("SELECT PVP2Hora FROM MObra WHERE ID = 1").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(One("SELECT PVP1Hora FROM MObra WHERE ID = 1").toDouble(), 30.0);

    Basico::Moneda_Activa = "1";
    Basico::Perfil_Actual = "1111111000";   // no administration
    Open(1);
    EXPECT_FALSE(frmObra().Ctl<QPushButton>("cmdOk")->isEnabled());
    EXPECT_FALSE(frmObra().Ctl<QPushButton>("Command1")->isEnabled());
    E("txtPVPMon")->setText("99");
    // click() does nothing on a disabled button, so it is enabled by hand to show that the save
    // itself also checks the right.
    frmObra().Ctl<QPushButton>("cmdOk")->setEnabled(true);   // even if reached
    Click("cmdOk");
    EXPECT_DOUBLE_EQ(One("SELECT PVP1Hora FROM MObra WHERE ID = 1").toDouble(), 30.0);
}
