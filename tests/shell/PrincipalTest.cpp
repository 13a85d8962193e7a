// The main window's load and first activation as the start runs them: the
// installation flags, the article caches, the first-run set-up with the tax
// defaults read again, the first activation run once; and the time the
// start's own work takes on a big workshop.
#include "ArranqueFixture.h"

#include "common/Basico_Controles.h"
#include "common/Basico_Sesion.h"
#include "data/ValoresDefecto.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmSeries.h"
#include "shell/MDIPrinc.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QFile>
#include <QPushButton>

using namespace ui;

namespace {

class Principal : public Arranque {
protected:
    void Cierra() {
        if (!MDIPrinc().IsLoaded()) return;
        Dialogs::QueueAnswer(vbYes);
        MDIPrinc().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(Principal, LoadReadsTheInstallationFlags) {
    struct Case { const char* content; QVector<unsigned char> flags; const char* what; };
    const Case cases[] = {
        {nullptr, {0, 0, 0, 0, 0, 0, 0, 0, 0}, "no ConfGen.jpg"},
        {"1,1,0,1,0\r\n", {0, 1, 1, 0, 1, 0, 0, 0, 0}, "one line"},
        {"0\r\n1\r\n1\r\n0\r\n1\r\n", {0, 0, 1, 1, 0, 1, 0, 0, 0}, "one per line"},
        {"1,1,1,1,1,1,1\r\n", {0, 1, 1, 1, 1, 1, 0, 0, 0}, "only five values are read"},
        {"0,1\r\n", {0, 0, 1, 0, 0, 0, 0, 0, 0}, "a short file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(PathOf("ConfGen.jpg"));
        if (c.content) {
            QFile f(PathOf("ConfGen.jpg"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        Basico::Reinicia_Sesion();
        MDIPrinc().Muestra();
        EXPECT_EQ(Basico::Conf_General, c.flags);
        EXPECT_TRUE(Basico::Acceso_Permitido);   // no pass.bru
        Cierra();
    }
}

TEST_F(Principal, LoadFillsCaptionOutputListAndArticleCaches) {
    Ejecuta("INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (1, 'B2', 'Zapata')");
    Ejecuta("INSERT INTO Arts (CInt, CBarras, Concepto) VALUES (2, 'A1', 'Aceite')");
    Basico::Num_Articulos = -1;
    MDIPrinc().Muestra();
    EXPECT_EQ(MDIPrinc().Caption(), "Garvendo");
    EXPECT_EQ(MDIPrinc().Ctl<QComboBox>("cmbImpresora")->itemText(0), "Vista Previa-Crear PDF");
    // The article caches are taken once the window has painted.
    EXPECT_EQ(Basico::Num_Articulos, -1);
    for (int i = 0; i < 50 && Basico::Num_Articulos < 0; ++i) {
        MDIPrinc().MainWindow()->repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(Basico::Num_Articulos, 2);
    EXPECT_EQ(Basico::Conceptos_Articulos.value(1), "Aceite");
    EXPECT_EQ(Basico::Codigos_Barras.value(1).trimmed(), "A1");
    // Nothing asked on a data folder already set up.
    EXPECT_TRUE(Dialogs::Shown().isEmpty()) << Mensajes().join(" | ").toStdString();
}

TEST_F(Principal, FirstRunChoosesCountryAndCurrencyThenReadsTheTaxesAgain) {
    QFile::remove(PathOf("ConfIni.ini"));
    Basico::ResetTaxDefaults();
    Dialogs::QueueModal([](Form& f) {
        f.Ctl<QComboBox>("List1")->setCurrentText("México");
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    MDIPrinc().Muestra();
    QStringList orden;
    for (const ShownMessage& m : Dialogs::Shown()) orden << m.kind + ":" + (m.kind == "msgbox" ? m.prompt.left(9) : m.prompt);
    EXPECT_EQ(orden, QStringList({"modal:frmPais", "modal:frmMonedas2", "modal:frmImpuestos", "msgbox:Recuerde:"}));
    QStringList conf;
    files::ReadLines(PathOf("ConfIni.ini"), conf);
    EXPECT_EQ(conf, QStringList({"0", "México"}));
    // The load read Spain's 21 %; the country's reset tax table is what counts.
    EXPECT_DOUBLE_EQ(Basico::Tasas_Impuesto.value(1), 16);

    // Later activations, and the next start, ask nothing.
    Dialogs::ClearShown();
    frmSeries().Entrar();
    MDIPrinc().Show();
    frmSeries().Close();
    Cierra();
    MDIPrinc().Muestra();
    for (const ShownMessage& m : Dialogs::Shown()) EXPECT_NE(m.kind, "modal") << m.prompt.toStdString();
}

TEST_F(Principal, TheStartsOwnWorkIsQuickOnABigWorkshop) {
    {
        // 50,000 articles, their codes and concepts out of order.
        db::Database d = db::Database::Open(PathOf("Ventas.mdb"));
        ASSERT_TRUE(d.BeginTrans());
        for (qint64 i = 0; i < 50000; ++i)
            ASSERT_TRUE(d.Execute("INSERT INTO Arts (CInt, CBarras, Concepto, PVPMon1, PVPMon2) VALUES (?, ?, ?, 1, 1)",
                                  {i + 1, QString("%1").arg((i * 7919) % 50000, 8, 10, QChar('0')),
                                   QString("Artículo %1").arg((i * 104729) % 50000)}));
        ASSERT_TRUE(d.CommitTrans());
        d.Close();
    }
    QElapsedTimer t;
    t.start();
    MDIPrinc().Actualiza_Mod();
    const qint64 escalera = t.restart();
    Basico::Carga_Articulos();
    const qint64 cachés = t.elapsed();
    EXPECT_EQ(Basico::Num_Articulos, 50000);
    std::printf("[ figures ] ladder pass with the schema current: %lld ms; article caches of 50,000 articles: %lld ms\n",
                static_cast<long long>(escalera), static_cast<long long>(cachés));
    // Well under a second each on a workstation; the margin is for a busy build machine.
    EXPECT_LT(escalera, Budget(1500));
    EXPECT_LT(cachés, Budget(1500));
}

}  // namespace
