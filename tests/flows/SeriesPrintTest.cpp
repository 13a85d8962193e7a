// "Impresión de documentos en Serie": reached from its menu item, the range
// checks, and a run that hands to the page printout exactly the numbers of
// the range stored in the editor's series and that year, in order, as one
// job; a year without database is said and prints nothing.
#include "common/Basico.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal.h"
#include "flows/frmIFacSer.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using ui::Dialogs;

class SeriesPrint : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        MDIPrinc().Widget();
        // The main window's printer choice names no installed printer, so the
        // recorder stays the output whatever printer the machine has.
        auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        ASSERT_NE(impresoras, nullptr);
        impresoras->addItem("Impresora de pruebas");
        impresoras->setCurrentIndex(impresoras->count() - 1);
        year_ = QDate::currentDate().year();
        Basico::Crea_Base_Ano(year_);
        Ventas("DELETE FROM Series");
        Ventas("INSERT INTO Series (Serie, Defecto) VALUES ('A', 1), ('B', 0)");
        rec_ = &print::UseRecorder();
    }
    void TearDown() override {
        frmIFacSer().Close();
        frmUniversal().Close();
        TestEnv::TearDown();
    }
    void Ventas(const QString& sql) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql));
        base.Close();
    }
    void Factura(long n, const char* serie) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_)));
        ASSERT_TRUE(base.Execute("INSERT INTO GralFact (Numero, Serie, Fecha, Cliente) VALUES (?, ?, ?, ?)",
                                 {qint64(n), serie, QDate::currentDate(), Cliente(n, serie)}));
        base.Close();
    }
    // Every invoice has a client of its own, so its pages are told apart.
    static QString Cliente(long n, const char* serie) { return QStringLiteral("Cliente %1%2").arg(serie).arg(n); }
    // The clients printed by the last job, in page order.
    QStringList Impresos() const {
        QStringList out;
        for (const QString& t : rec_->Texts())
            if (t.trimmed().startsWith("Cliente ") && !out.contains(t.trimmed())) out << t.trimmed();
        return out;
    }
    static FrmIFacSer& W() { return frmIFacSer(); }
    template <class T = QLineEdit>
    static T* C(const char* name) { return W().Ctl<T>(QLatin1String(name)); }
    void Abre() {
        QAction* a = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuIFacSer");
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        ASSERT_TRUE(W().IsVisible());
    }
    static void Rango(const QString& a, const QString& b) {
        C("Text1")->setText(a);
        C("Text2")->setText(b);
    }
    static void Imprime() { QTest::mouseClick(C<QPushButton>("Command1"), Qt::LeftButton); }
    int year_ = 0;
    print::Recorder* rec_ = nullptr;
};

TEST_F(SeriesPrint, TheRangeIsCheckedBeforeAnythingPrints) {
    Abre();
    EXPECT_EQ(C("Text3")->text(), QString::number(year_));
    EXPECT_EQ(C<QComboBox>("cmbDoc")->currentText(), "Facturas de venta");
    EXPECT_EQ(C<QComboBox>("cmbDoc")->count(), 7);
    struct Case { const char* a; const char* b; const char* mensaje; };
    const Case cases[] = {
        {"", "5", "Se ha de rellenar el intervalo de números de documento."},
        {"5", "", "Se ha de rellenar el intervalo de números de documento."},
        {"7", "3", "El número inicial no puede ser mayor que el final."},
    };
    for (const Case& c : cases) {
        Rango(c.a, c.b);
        Dialogs::ClearShown();
        Imprime();
        EXPECT_EQ(Dialogs::LastPrompt(), c.mensaje) << c.a << "-" << c.b;
        EXPECT_TRUE(W().IsLoaded());
    }
    EXPECT_EQ(rec_->Documents(), 0);
    // A year without its database is said once; nothing printed.
    Rango("1", "3");
    C("Text3")->setText("1990");
    Dialogs::ClearShown();
    Imprime();
    EXPECT_EQ(Dialogs::Shown().size(), 1);
    EXPECT_TRUE(Dialogs::LastPrompt().contains("1990"));
    EXPECT_EQ(rec_->Documents(), 0);
}

TEST_F(SeriesPrint, PrintsTheStoredNumbersOfTheEditorsSeriesInOrderAndCloses) {
    for (long n : {1, 2, 4, 6}) Factura(n, "A");
    Factura(3, "B");
    Abre();
    Rango("1", "5");
    C("Text1")->setFocus();
    Imprime();
    EXPECT_EQ(rec_->Documents(), 1) << "one job";
    EXPECT_EQ(rec_->EndedDocuments(), 1);
    EXPECT_GE(rec_->Pages(), 3);
    EXPECT_EQ(Impresos(), QStringList({"Cliente A1", "Cliente A2", "Cliente A4"}));
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_FALSE(W().boImprimiendo);
    EXPECT_FALSE(frmUniversal().IsLoaded());

    // The editor open on series B prints that series.
    frmUniversal().Abre_Tipo("Fact");
    frmUniversal().Impon_Serie("B");
    Abre();
    Rango("2.5", "3.5");   // 2 to 4
    Imprime();
    EXPECT_EQ(rec_->Documents(), 2);
    EXPECT_EQ(Impresos(), QStringList({"Cliente B3"}));
}

// A bound typed beyond any whole number stands for the far end ("1" to
// "1e19" prints as "1" to "9999999999"); a year no int holds has no database.
TEST_F(SeriesPrint, HugeBoundsReadAsTheFarEndAndAHugeYearHasNoDatabase) {
    for (long n : {1, 2, 4}) Factura(n, "A");
    struct Caso { const char *a, *b; QStringList impresos; };
    const Caso casos[] = {
        {"1", "9999999999", {"Cliente A1", "Cliente A2", "Cliente A4"}},
        {"1", "1e19", {"Cliente A1", "Cliente A2", "Cliente A4"}},
        {"2", "1e308", {"Cliente A2", "Cliente A4"}},
        {"-1e308", "2", {"Cliente A1", "Cliente A2"}},
        {"-1e19", "1e19", {"Cliente A1", "Cliente A2", "Cliente A4"}},
    };
    int trabajos = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.a) + " - " + c.b);
        Abre();
        Rango(c.a, c.b);
        Dialogs::ClearShown();
        Imprime();
        for (const ui::ShownMessage& m : Dialogs::Shown())
            EXPECT_NE(m.kind, "msgbox") << m.prompt.toStdString();
        EXPECT_EQ(rec_->Documents(), ++trabajos);
        EXPECT_EQ(Impresos(), c.impresos);
        EXPECT_FALSE(W().IsLoaded());
    }
    for (const char* ano : {"1e308", "-1e308", "9999999999", "1e10"}) {
        SCOPED_TRACE(ano);
        Abre();
        Rango("1", "5");
        C("Text3")->selectAll();
        QTest::keyClicks(C("Text3"), QString::fromLatin1(ano));
        Dialogs::ClearShown();
        Imprime();
        EXPECT_EQ(Dialogs::Shown().size(), 1);
        EXPECT_EQ(Dialogs::LastPrompt(),
                  QStringLiteral("No existe la base de datos del año %1: no se ha impreso nada.").arg(ano));
        EXPECT_EQ(rec_->Documents(), trabajos);
        EXPECT_TRUE(W().IsLoaded());
    }
}
