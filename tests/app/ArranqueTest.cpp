// The start up to the login makes no window but the login itself: the
// schema upgrade, the database checks and the technicians' list run as data
// services, and the main window is made only once somebody logs in.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/frmAcceso.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs alone in its test program: windows are made once per run, so a
// window made by an earlier test would hide one made by the start.
TEST(ArranqueVentanas, BeforeTheLoginOnlyTheLoginWindowIsMade) {
    ASSERT_TRUE(ui::Form::Constructed().isEmpty()) << ui::Form::Constructed().join(", ").toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    files::SetProgramFolder(dir.path());
    Basico::Ruta_Datos.clear();
    ASSERT_TRUE(files::WriteLines(dir.path() + "/ConfIni.ini", {"0", "España"}));
    // A new installation (schema version 0, so the start runs every upgrade
    // step) with one technician, so the login is shown.
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    db::Database ventas = db::Database::Open(dir.path() + "/Ventas.mdb");
    ASSERT_TRUE(ventas.Execute("INSERT INTO Vendedores (Codigo, Nombre) VALUES ('001', 'Ana')"));
    ventas.Close();
    ui::Dialogs::ClearShown();

    frmAcceso().Entrar();

    EXPECT_TRUE(frmAcceso().IsVisible());
    EXPECT_EQ(ui::Form::Constructed(), QStringList{"frmAcceso"});
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << ui::Dialogs::Shown().value(0).prompt.toStdString();
    // The ladder ran, the steps that windows name among them.
    ventas = db::Database::Open(dir.path() + "/Ventas.mdb");
    EXPECT_TRUE(ventas.TableExists("Conf_Resguardos"));
    EXPECT_TRUE(ventas.TableExists("Vehiculos"));
    EXPECT_TRUE(ventas.FieldExists("Estado", "Manda_EMail"));
    EXPECT_TRUE(ventas.FieldExists("Arts", "Especifica"));
    ventas.Close();
    frmAcceso().Close();
    Basico::Reinicia_Sesion();
}

}  // namespace
