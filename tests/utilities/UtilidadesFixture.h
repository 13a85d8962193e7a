#pragma once
// A data folder set up as a start leaves it, with the main window open, for
// the desk tools and the start assistant.
#include "support/TestEnv.h"

#include "common/Basico_Perfil.h"
#include "common/Basico_Sesion.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/AfterPaint.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"

#include <QApplication>
#include <QMainWindow>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QStringList>
#include <initializer_list>

class Utilidades : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        Basico::Reinicia_Sesion();
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        MDIPrinc().Muestra();
        // What the start leaves for after the first paint is done before a test drives the windows.
        ui::RunAfterFirstPaint(MDIPrinc().MainWindow());
        ui::Dialogs::ClearShown();
    }
    void TearDown() override {
        for (ui::Form* f : abiertas_)
            if (f->IsLoaded()) f->Close();
        if (MDIPrinc().IsLoaded()) {
            ui::Dialogs::QueueAnswer(ui::vbYes);
            MDIPrinc().Close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Basico::Perfil_Actual.clear();
        Basico::Reinicia_Sesion();
        shell::ClearRequests();
        TestEnv::TearDown();
    }
    // Windows to close after the test.
    void Cierra_Despues(std::initializer_list<ui::Form*> formas) { abiertas_.insert(abiertas_.end(), formas); }

    void Sql(const QString& fichero, const QString& sql, const QVariantList& params = {}) {
        db::Database d = db::Database::Open(PathOf(fichero));
        ASSERT_TRUE(d.IsOpen()) << fichero.toStdString();
        ASSERT_TRUE(d.Execute(sql, params)) << sql.toStdString() << ": " << db::Err::Description().toStdString();
        d.Close();
    }
    QVariant Valor(const QString& fichero, const QString& sql) {
        db::Database d = db::Database::Open(PathOf(fichero));
        const QVariant v = d.Scalar(sql);
        d.Close();
        db::Err::Clear();
        return v;
    }
    QString Texto(const QString& nombre) {
        QString t;
        files::ReadText(PathOf(nombre), t);
        return t;
    }
    // A key pressed and released on the control that has the focus in the window.
    static void Tecla(ui::Form& f, int key, QWidget* en = nullptr) {
        QWidget* w = en ? en : (f.Widget()->focusWidget() ? f.Widget()->focusWidget() : f.Widget());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    static QStringList Mensajes() {
        QStringList out;
        for (const ui::ShownMessage& m : ui::Dialogs::Shown()) out << m.kind + ":" + m.prompt;
        return out;
    }

private:
    std::vector<ui::Form*> abiertas_;
};
