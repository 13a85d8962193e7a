#pragma once
// The document window on a fresh Spanish installation, driven as a clerk
// drives it: one article (code 00001) and one client (000001, "Talleres
// Ruiz") stored, this year's file made and the main window shown.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal.h"
#include "flows/search/frmLoc.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDate>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

class EditorFixture : public TestEnv {
protected:
    // The stored article's concept and price.
    EditorFixture(const char* concepto, double precio) : concepto_(QString::fromUtf8(concepto)), precio_(precio) {}

    void SetUp() override {
        TestEnv::SetUp();
        Basico::Reinicia_Sesion();
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Usuario_Actual = QStringLiteral("Ana");
        Basico::Perfil_Actual.clear();
        Basico::Moneda_Activa = QStringLiteral("1");
        Basico::Cambio_Monedas = 0;
        Basico::ClearSchedule();
        Basico::Vacia_Lineas_Obra();
        year_ = QDate::currentDate().year();
        Basico::Crea_Base_Ano(year_);
        Ventas("DELETE FROM Series");
        Ventas(QStringLiteral("INSERT INTO Arts (CInt, CBarras, Concepto, PVPMon1, ImpVenta, Existencias) "
                              "VALUES (1, '00001', '%1', %2, '21', 10)")
                   .arg(concepto_, QString::number(precio_)));
        Ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('000001', 'Talleres Ruiz')");
        MDIPrinc().Muestra();
        ui::Dialogs::ClearShown();
        Activa();
    }
    void TearDown() override {
        for (QMdiSubWindow* sub : MDIPrinc().MdiArea()->subWindowList()) sub->close();
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        CierraPrincipal();
        TestEnv::TearDown();
    }
    void Ventas(const QString& sql) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql)) << sql.toStdString();
        base.Close();
    }
    // A value of this year's file.
    QVariant Ano(const QString& sql) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_)));
        const QVariant v = base.Scalar(sql);
        base.Close();
        db::Err::Clear();
        return v;
    }
    static void Activa() {
        MDIPrinc().MainWindow()->activateWindow();
        QApplication::processEvents();
    }
    static FrmUniversal& W() { return frmUniversal(); }
    // The locator of a kind, its documents of today listed, the first one
    // opened with its open button (the locator stays open).
    static void AbreDeHoyEnElLocalizador(const char* tipo, const char* rotulo, const char* titulo) {
        frmLoc().Abre(QLatin1String(tipo), 1, QString::fromUtf8(rotulo), QString::fromUtf8(titulo));
        ASSERT_TRUE(frmLoc().IsLoaded());
        const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
        frmLoc().Ctl<QLineEdit>("txtFechaIni")->setText(hoy);
        frmLoc().Ctl<QLineEdit>("txtFechaFin")->setText(hoy);
        frmLoc().Localizar();
        frmLoc().Ctl<ui::Grid>("Grid")->SetRow(1);
        QTest::mouseClick(frmLoc().Ctl<QPushButton>("Command2"), Qt::LeftButton);
    }
    template <class T = QWidget>
    static T* C(const char* name) { return W().Ctl<T>(QLatin1String(name)); }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    // Keys go where the focus is, as the user's keyboard sends them.
    static void Type(const QString& text) { QTest::keyClicks(Focused(), text); }
    static void Press(Qt::Key key) { QTest::keyClick(Focused(), key); }
    static bool Has(QWidget* box) { return box && (Focused() == box || box->isAncestorOf(Focused())); }

    int year_ = 0;

private:
    QString concepto_;
    double precio_ = 0;
};
