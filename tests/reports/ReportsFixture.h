#pragma once
// The report windows' fixture: an installed data folder with the main
// window up, two-decimal amounts and yearly files filled row by row.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QDir>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QMainWindow>

#include <vector>

class Informes : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        Basico::Reinicia_Sesion();
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(monedas::Graba("Euro", "2", "2", "€"));
        MDIPrinc().Actualiza_Mod();
        MDIPrinc().Muestra();
        Basico::Moneda_Activa = "1";
        ui::Dialogs::ClearShown();
    }
    void TearDown() override {
        for (ui::Form* f : abiertas_)
            if (f->IsLoaded()) f->Close();
        CierraPrincipal();
        TestEnv::TearDown();
    }
    void Cierra_Despues(std::initializer_list<ui::Form*> formas) { abiertas_.insert(abiertas_.end(), formas); }

    void Sql(const QString& fichero, const QString& sql, const QVariantList& params = {}) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(fichero));
        ASSERT_TRUE(d.IsOpen()) << fichero.toStdString();
        ASSERT_TRUE(d.Execute(sql, params)) << sql.toStdString() << ": " << db::Err::Description().toStdString();
        d.Close();
    }
    // The yearly file of a date, created when missing.
    QString Ano(const QDate& fecha) {
        const QString f = yearly::FileName(fecha.year());
        if (!QFile::exists(Basico::Ruta_Fichero(f))) Basico::Crea_Base_Ano(fecha.year());
        return f;
    }
    QAction* Item(const char* name) {
        auto* a = MDIPrinc().MainWindow()->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    // The main window's output list names a printer that is not installed,
    // so printouts stay on the test's recorder.
    static void Impresora_De_Pruebas() {
        auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        ASSERT_NE(list, nullptr);
        list->addItem("Impresora de pruebas");
        list->setCurrentIndex(list->count() - 1);
    }

    // A key pressed and released on a control of the window.
    static void Tecla(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }

private:
    std::vector<ui::Form*> abiertas_;
};
