/*
 * Prepares and takes down a start of the program for tests, and drives the login and main window
 * for them. SetUp resets the session, writes the country file, makes the sales database ready and
 * clears the recorded messages last, so that a test sees its own alone. Ejecuta and Valor each
 * open Ventas.mdb for one statement and close it again, so tests and program share data through
 * the file. TearDown works backwards: the login, the main window, pending deletions, the session,
 * the folder.
 */
#include "ArranqueFixture.h"

#include "common/Basico_Sesion.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Registro.h"
#include "shell/MDIPrinc.h"
#include "shell/frmAcceso.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

void Arranque::SetUp() {
    TestEnv::SetUp();
    Basico::Reinicia_Sesion();
    Instalacion::Olvida_Avisos();
    ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
    ASSERT_TRUE(Instalacion::Prepara_Ventas());
    MDIPrinc().Actualiza_Mod();
    ui::Dialogs::ClearShown();
}

void Arranque::TearDown() {
    if (frmAcceso().IsLoaded()) frmAcceso().Close();
    if (MDIPrinc().IsLoaded()) {
        // The close asks for confirmation, so the answer has to be waiting before Close is called.
        ui::Dialogs::QueueAnswer(ui::vbYes);
        MDIPrinc().Close();
    }
    // Without a running event loop, deleteLater objects survive until their events are sent by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Basico::Reinicia_Sesion();
    TestEnv::TearDown();
}

void Arranque::Tecnico(const QVariant& nombre, const QVariant& password, const QVariant& perfil) {
    // Each row gets the code 001; tests tell technicians apart by list position.
    Ejecuta("INSERT INTO Vendedores (Codigo, Nombre, [Password], Perfil) VALUES ('001', ?, ?, ?)",
            {nombre, password, perfil});
}

void Arranque::Ejecuta(const QString& sql, const QVariantList& params) {
    db::Database d = db::Database::Open(PathOf("Ventas.mdb"));
    ASSERT_TRUE(d.Execute(sql, params)) << sql.toStdString() << ": " << db::Err::Description().toStdString();
    d.Close();
}

QVariant Arranque::Valor(const QString& sql, const QVariantList& params) {
    db::Database d = db::Database::Open(PathOf("Ventas.mdb"));
    const QVariant v = d.Scalar(sql, params);
    d.Close();
    return v;
}

void Arranque::Entra(int fila, const QString& password) {
    auto* lista = frmAcceso().Ctl<QListWidget>("List1");
    // A failed ASSERT leaves this helper alone; the calling test carries on.
    ASSERT_NE(lista, nullptr);
    lista->setCurrentRow(fila);
    frmAcceso().Ctl<QLineEdit>("txtPassword")->setText(password);
    frmAcceso().Ctl<QPushButton>("cmdOk")->click();
}

QStringList Arranque::Mensajes() {
    QStringList out;
    for (const ui::ShownMessage& m : ui::Dialogs::Shown()) out << m.kind + ":" + m.prompt;
    return out;
}

void Arranque::MuestraPrincipal() {
    QWidget* main = MDIPrinc().MainWindow();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
}

void Arranque::CierraVentanas() {
    for (const ui::VentanaRegistrada& v : ui::Ventanas_Registradas()) {
        if (QLatin1String(v.accessor) == QLatin1String("MDIPrinc")) continue;
        ui::Form& f = v.ventana();
        if (f.IsLoaded()) f.Close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
